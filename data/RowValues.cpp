#include "RowValues.h"

#include <algorithm>
#include <array>

namespace {

// Codes of a one-character field that holds no character (nullCode also marks a text field's
// length as null): both are Unicode noncharacters, which no text of the database holds.
constexpr char16_t nullCode = 0xFFFF;
constexpr char16_t emptyCode = 0xFFFE;

// One shared value for each ASCII character: reading a flag allocates nothing.
const QVariant &asciiValue(char16_t c)
{
    static const std::array<QVariant, 128> values = [] {
        std::array<QVariant, 128> all;
        for (char16_t code = 0; code < 128; ++code)
            all[code] = QString(QChar(code));
        return all;
    }();
    return values[c];
}

// The longest text kept in a row's text: its length must fit one character below the codes.
constexpr int longestPackedText = 0xFFFD;

} // namespace

RowLayout::RowLayout(const FieldDefs &fields)
{
    for (const FieldDef &field : fields) {
        const bool character = field.type == FieldType::String || field.type == FieldType::FixedString;
        if (character && field.size == 1 && !field.calculated)
            m_slots << Slot{Kind::Char, m_charCount++};
        else if (character && field.size > 0 && field.size <= longestPackedText)
            m_slots << Slot{Kind::Text, m_textCount++};
        else
            m_slots << Slot{Kind::Variant, m_variantCount++};
    }
}

RowValues::RowValues(const RowLayout &layout)
    : m_layout(&layout), m_text(layout.charCount() + layout.textCount(), QChar(nullCode))
{
}

RowValues::RowValues(const RowLayout &layout, const QList<int> &fields, const QVariantList &values) : m_layout(&layout)
{
    const auto isString = [](const QVariant &value) { return value.metaType() == QMetaType::fromType<QString>(); };
    qsizetype size = layout.charCount() + layout.textCount();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QVariant &value = values[i];
        const RowLayout::Kind kind = layout.slot(fields[i]).kind;
        if (kind == RowLayout::Kind::Variant || value.isNull())
            continue;
        if (!isString(value)) {
            // A text field given another type: taken as set() takes it.
            QVariantList texts = values;
            for (QVariant &text : texts) {
                if (!text.isNull() && !isString(text))
                    text = text.toString();
            }
            *this = RowValues(layout, fields, texts);
            return;
        }
        if (kind == RowLayout::Kind::Text)
            size += std::min<qsizetype>(static_cast<const QString *>(value.constData())->size(), longestPackedText);
    }
    // Made at its final size: the codes and lengths all null, then the texts in field order.
    m_text = QString(size, Qt::Uninitialized);
    QChar *codes = m_text.data();
    QChar *lengths = codes + layout.charCount();
    QChar *characters = std::fill_n(codes, layout.charCount() + layout.textCount(), QChar(nullCode));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QVariant &value = values[i];
        const RowLayout::Slot &slot = layout.slot(fields[i]);
        if (slot.kind == RowLayout::Kind::Variant) {
            if (!value.isNull()) {
                if (m_variants.isEmpty())
                    m_variants.resize(layout.variantCount());
                m_variants[slot.index] = value;
            }
        } else if (!value.isNull()) {
            const QStringView text = *static_cast<const QString *>(value.constData());
            if (slot.kind == RowLayout::Kind::Char) {
                codes[slot.index] = text.isEmpty() ? QChar(emptyCode) : text[0];
            } else {
                const QStringView kept = text.left(longestPackedText);
                lengths[slot.index] = QChar(char16_t(kept.size()));
                characters = std::copy(kept.begin(), kept.end(), characters);
            }
        }
    }
}

qsizetype RowValues::textStart(int index) const
{
    const qsizetype lengths = m_layout->charCount();
    qsizetype start = lengths + m_layout->textCount();
    for (int i = 0; i < index; ++i) {
        const char16_t length = m_text[lengths + i].unicode();
        start += length == nullCode ? 0 : length;
    }
    return start;
}

QVariant RowValues::get(int field) const
{
    const RowLayout::Slot &slot = m_layout->slot(field);
    switch (slot.kind) {
    case RowLayout::Kind::Variant:
        return m_variants.isEmpty() ? QVariant() : m_variants[slot.index];
    case RowLayout::Kind::Char: {
        const char16_t c = m_text[slot.index].unicode();
        if (c == nullCode)
            return {};
        if (c == emptyCode)
            return QStringLiteral("");
        return c < 128 ? asciiValue(c) : QVariant(QString(QChar(c)));
    }
    case RowLayout::Kind::Text: {
        const char16_t length = m_text[m_layout->charCount() + slot.index].unicode();
        if (length == nullCode)
            return {};
        return QString(m_text.constData() + textStart(slot.index), length);
    }
    }
    return {};
}

bool RowValues::isNull(int field) const
{
    const RowLayout::Slot &slot = m_layout->slot(field);
    switch (slot.kind) {
    case RowLayout::Kind::Variant:
        return m_variants.isEmpty() || m_variants[slot.index].isNull();
    case RowLayout::Kind::Char:
        return m_text[slot.index].unicode() == nullCode;
    case RowLayout::Kind::Text:
        return m_text[m_layout->charCount() + slot.index].unicode() == nullCode;
    }
    return true;
}

void RowValues::set(int field, const QVariant &value)
{
    const RowLayout::Slot &slot = m_layout->slot(field);
    if (slot.kind == RowLayout::Kind::Variant) {
        if (m_variants.isEmpty())
            m_variants.resize(m_layout->variantCount());
        m_variants[slot.index] = value;
        return;
    }
    QString converted;
    const QString &text = value.metaType() == QMetaType::fromType<QString>()
                              ? *static_cast<const QString *>(value.constData())
                              : (converted = value.toString());
    if (slot.kind == RowLayout::Kind::Char) {
        m_text[slot.index] = value.isNull() ? QChar(nullCode) : text.isEmpty() ? QChar(emptyCode) : text[0];
        return;
    }
    const qsizetype lengthAt = m_layout->charCount() + slot.index;
    const char16_t oldLength = m_text[lengthAt].unicode();
    const qsizetype start = textStart(slot.index);
    // The field's size bounds what a dataset stores; the bound only keeps the length one character.
    const QStringView kept = value.isNull() ? QStringView() : QStringView(text).left(longestPackedText);
    // A fetched row fills its texts in field order: each one goes at the end.
    if (start == m_text.size())
        m_text.append(kept);
    else
        m_text.replace(start, oldLength == nullCode ? 0 : oldLength, kept.constData(), kept.size());
    m_text[lengthAt] = value.isNull() ? QChar(nullCode) : QChar(char16_t(kept.size()));
}

bool RowValues::operator==(const RowValues &other) const
{
    if (m_text != other.m_text)
        return false;
    if (m_variants.size() == other.m_variants.size())
        return m_variants == other.m_variants;
    // One of them has no variants yet: equal when the other's are all null.
    const QVariantList &made = m_variants.isEmpty() ? other.m_variants : m_variants;
    return std::all_of(made.cbegin(), made.cend(), [](const QVariant &value) { return value.isNull(); });
}
