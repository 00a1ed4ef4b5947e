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

// The text a value holds: its own QString, or its conversion kept in `converted`.
const QString &textOf(const QVariant &value, QString &converted)
{
    return value.metaType() == QMetaType::fromType<QString>() ? *static_cast<const QString *>(value.constData())
                                                              : (converted = value.toString());
}

// The code of a one-character field holding `text`.
QChar charCode(QStringView text)
{
    return text.isEmpty() ? QChar(emptyCode) : text[0];
}

// Sets a value of the Variant kind, making room for the fields up to it: the rest of a row read in
// part takes none.
void setVariant(QVariantList &variants, int index, int count, const QVariant &value)
{
    if (index >= variants.size()) {
        variants.reserve(count);
        variants.resize(index + 1);
    }
    variants[index] = value;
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
        return slot.index < m_variants.size() ? m_variants[slot.index] : QVariant();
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
        return slot.index >= m_variants.size() || m_variants[slot.index].isNull();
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
        setVariant(m_variants, slot.index, m_layout->variantCount(), value);
        return;
    }
    QString converted;
    const QString &text = textOf(value, converted);
    if (slot.kind == RowLayout::Kind::Char) {
        m_text[slot.index] = value.isNull() ? QChar(nullCode) : charCode(text);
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
    // A field past the end of the variants is null.
    const qsizetype common = std::min(m_variants.size(), other.m_variants.size());
    const auto null = [](const QVariant &value) { return value.isNull(); };
    return std::equal(m_variants.cbegin(), m_variants.cbegin() + common, other.m_variants.cbegin()) &&
           std::all_of(m_variants.cbegin() + common, m_variants.cend(), null) &&
           std::all_of(other.m_variants.cbegin() + common, other.m_variants.cend(), null);
}

RowPacker::RowPacker(const RowLayout &layout) : m_layout(layout), m_text(RowValues(layout).m_text)
{
}

void RowPacker::add(int field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return;
    const RowLayout::Slot &slot = m_layout.slot(field);
    if (slot.kind == RowLayout::Kind::Variant) {
        setVariant(m_variants, slot.index, m_layout.variantCount(), value);
        return;
    }
    QString converted;
    const QString &text = textOf(value, converted);
    if (slot.kind == RowLayout::Kind::Char) {
        m_text[slot.index] = charCode(text);
        return;
    }
    // The texts follow one another in field order, which is the order they are added in.
    const QStringView kept = QStringView(text).left(longestPackedText);
    m_text[m_layout.charCount() + slot.index] = QChar(char16_t(kept.size()));
    m_text.append(kept);
}

RowValues RowPacker::take()
{
    RowValues row;
    row.m_layout = &m_layout;
    row.m_text = QString(m_text.constData(), m_text.size());
    row.m_variants = std::move(m_variants);
    row.m_variants.squeeze();
    m_variants = QVariantList();
    const qsizetype codes = m_layout.charCount() + m_layout.textCount();
    m_text.resize(codes); // keeps its room
    std::fill_n(m_text.data(), codes, QChar(nullCode));
    return row;
}
