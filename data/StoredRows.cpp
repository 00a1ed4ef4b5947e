/*
 * Compares one dataset's current row with another's for a write refused as stale, column by column
 * with columns matched by name. It answers three questions: whether the stored row differs from
 * what was read, whether a new row adds anything of its own, and which typed texts differ from
 * what was read. Each function walks `record`'s field definitions and skips calculated fields and
 * the `skipped` names. sameContent decides equality for the first two.
 */
#include "StoredRows.h"

namespace {

bool sameContent(const FieldDef &def, const QVariant &a, const QVariant &b)
{
    if (def.type == FieldType::DateTime || def.type == FieldType::Date) {
        if (a.isNull() || b.isNull())
            return a.isNull() == b.isNull();
        return qAbs(Values::asDateTime(a).msecsTo(Values::asDateTime(b))) <= 5;
    }
    return Values::asString(a) == Values::asString(b);
}

} // namespace

bool StoredRows::contentDiffers(const AbstractDataset &record, const AbstractDataset &stored, const QStringList &skipped)
{
    const FieldDefs &defs = record.fields();
    for (int i = 0; i < defs.size(); ++i) {
        if (defs[i].calculated || skipped.contains(defs[i].name))
            continue;
        // A column that `stored` lacks (index below 0) is passed over, not counted as a
        // difference.
        const int column = stored.fieldIndex(defs[i].name);
        if (column >= 0 && !sameContent(defs[i], record.valueAsRead(i), stored.value(column)))
            return true;
    }
    return false;
}

bool StoredRows::addsContent(const AbstractDataset &record, const AbstractDataset &stored, const QStringList &skipped)
{
    const FieldDefs &defs = record.fields();
    for (int i = 0; i < defs.size(); ++i) {
        if (defs[i].calculated || skipped.contains(defs[i].name))
            continue;
        const QVariant value = record.value(i);
        const int column = stored.fieldIndex(defs[i].name);
        // Only a value whose text is not blank after trimming can count, so a new row's empty
        // fields never make it add content.
        if (!Values::asString(value).trimmed().isEmpty() && column >= 0 && !sameContent(defs[i], value, stored.value(column)))
            return true;
    }
    return false;
}

QStringList StoredRows::textsTyped(const AbstractDataset &record, const QStringList &skipped)
{
    QStringList texts;
    const FieldDefs &defs = record.fields();
    for (int i = 0; i < defs.size(); ++i) {
        // A text is a Text field, or a String or FixedString wider than one character, so the
        // one-character flags are left out.
        const bool text = defs[i].type == FieldType::Text ||
                          ((defs[i].type == FieldType::String || defs[i].type == FieldType::FixedString) && defs[i].size != 1);
        if (!text || defs[i].calculated || skipped.contains(defs[i].name))
            continue;
        const QString typed = Values::asString(record.value(i));
        // The value as edited is kept when it is not blank and its text differs from that of the
        // value as read.
        if (!typed.trimmed().isEmpty() && typed != Values::asString(record.valueAsRead(i)))
            texts << typed;
    }
    return texts;
}
