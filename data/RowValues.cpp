#include "RowValues.h"

#include <array>

namespace {

// Codes of a one-character field that holds no character: both are Unicode noncharacters, which
// no text of the database holds.
constexpr char16_t nullCode = 0xFFFF;
constexpr char16_t emptyCode = 0xFFFE;

// One shared value for each ASCII character: reading a flag allocates nothing. Never destroyed,
// since rows may still be released in the background when the program ends.
const QVariant &asciiValue(char16_t c)
{
    static const auto *values = [] {
        auto *all = new std::array<QVariant, 128>;
        for (char16_t code = 0; code < 128; ++code)
            (*all)[code] = QString(QChar(code));
        return all;
    }();
    return (*values)[c];
}

} // namespace

RowLayout::RowLayout(const FieldDefs &fields)
{
    for (const FieldDef &field : fields) {
        const bool oneCharacter = !field.calculated && field.size == 1 &&
                                  (field.type == FieldType::String || field.type == FieldType::FixedString);
        m_slots << (oneCharacter ? -(m_charCount++) - 1 : m_variantCount++);
    }
}

RowValues::RowValues(const RowLayout &layout)
    : m_layout(&layout), m_variants(layout.variantCount()), m_chars(layout.charCount(), QChar(nullCode))
{
}

QVariant RowValues::get(int field) const
{
    const int slot = m_layout->slot(field);
    if (!m_layout->isChar(field))
        return m_variants[slot];
    const char16_t c = m_chars[slot].unicode();
    if (c == nullCode)
        return {};
    if (c == emptyCode)
        return QStringLiteral("");
    return c < 128 ? asciiValue(c) : QVariant(QString(QChar(c)));
}

bool RowValues::isNull(int field) const
{
    const int slot = m_layout->slot(field);
    return m_layout->isChar(field) ? m_chars[slot].unicode() == nullCode : m_variants[slot].isNull();
}

void RowValues::set(int field, const QVariant &value)
{
    const int slot = m_layout->slot(field);
    if (!m_layout->isChar(field)) {
        m_variants[slot] = value;
        return;
    }
    if (value.isNull()) {
        m_chars[slot] = QChar(nullCode);
        return;
    }
    const QString text = value.metaType() == QMetaType::fromType<QString>()
                             ? *static_cast<const QString *>(value.constData())
                             : value.toString();
    m_chars[slot] = text.isEmpty() ? QChar(emptyCode) : text[0];
}
