/*
 * Maps dataset names to bound datasets and expands [DATE] and [Dataset."Field"] expressions in
 * template text. expand finds each bracketed expression, fieldText reads the field at the band's
 * master row or at the dataset's current row, and printed formats the value.
 */
#include "ReportData.h"

#include "AbstractDataset.h"

// Only the dataset's address is kept, so the dataset must outlive this object and every copy made
// by restrictedTo. Binding a name again replaces the earlier dataset.
void ReportData::bind(const QString &name, const AbstractDataset &source)
{
    m_sources.insert(name, &source);
}

ReportData ReportData::restrictedTo(const QStringList &names) const
{
    ReportData limited;
    limited.date = date;
    for (const QString &name : names) {
        // Names that are listed but not bound are left out, so they read as unbound.
        if (const AbstractDataset *dataset = m_sources.value(name))
            limited.m_sources.insert(name, dataset);
    }
    return limited;
}

const AbstractDataset *ReportData::source(QStringView name) const
{
    return m_sources.value(name.toString());
}

int ReportData::rowCount(QStringView name) const
{
    const AbstractDataset *dataset = source(name);
    return dataset && dataset->isActive() ? dataset->recordCount() : 0;
}

QString ReportData::expand(QStringView text, const Position &at) const
{
    QString out;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u'[', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open);
        // A '[' with no later ']' ends the scan, and the rest, bracket included, is copied as it
        // stands.
        if (close < 0) {
            out += text.mid(from);
            break;
        }
        out += text.mid(from, open - from);
        const QStringView expression = text.mid(open + 1, close - open - 1);
        // dot > 0 requires a non-empty dataset name before the ." separator: [Orders."Total"]
        // splits into dataset Orders and field Total, the field being what lies between ." and the
        // closing quote.
        const qsizetype dot = expression.indexOf(u".\"");
        if (expression == u"DATE") {
            out += date.toString(QStringLiteral("MM/dd/yyyy"));
        } else if (dot > 0 && expression.endsWith(u'"')) {
            out += fieldText(expression.left(dot), expression.mid(dot + 2).chopped(1), at);
        } else {
            out += text.mid(open, close - open + 1); // not an expression: printed as written
        }
        from = close + 1;
    }
    return out;
}

QString ReportData::fieldText(QStringView dataset, QStringView field, const Position &at) const
{
    const AbstractDataset *source = this->source(dataset);
    if (!source || !source->isActive())
        return {};
    const int index = source->fieldIndex(field);
    if (index < 0)
        return {};
    // Only the master dataset is read at the band's row; every other dataset is read at its
    // current row.
    const int row = dataset == at.master ? at.row : source->currentRow();
    // A record being edited at the current row is read even when that row is not below
    // recordCount.
    const bool editing = source->isEditing() && row == source->currentRow();
    if (!editing && (row < 0 || row >= source->recordCount()))
        return {};
    return printed(source->fields()[index], source->valueAt(row, index));
}

QString ReportData::printed(const FieldDef &field, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (field.type) {
    case FieldType::Float:
    case FieldType::Single:
        // The 'g' format drops trailing zeros, so 3.0 prints as 3. Single keeps 7 significant
        // digits and Float keeps 15.
        return QString::number(value.toDouble(), 'g', field.type == FieldType::Single ? 7 : 15);
    case FieldType::DateTime:
    case FieldType::Date: {
        const QDateTime moment = Values::asDateTime(value);
        // A value at exactly midnight prints as a date alone.
        return moment.time() == QTime(0, 0) ? Values::mdy(moment) : Values::mdyTime12(moment);
    }
    case FieldType::Time:
        return value.toTime().toString(QStringLiteral("hh:mm AP"));
    default:
        return Values::asString(value);
    }
}
