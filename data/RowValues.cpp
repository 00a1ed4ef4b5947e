#include "RowValues.h"

#include "Values.h"

#include <algorithm>
#include <array>
#include <bit>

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

bool isText(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QString>();
}

// The text a value holds: its own QString, or its conversion kept in `converted`.
const QString &textOf(const QVariant &value, QString &converted)
{
    return isText(value) ? *static_cast<const QString *>(value.constData()) : (converted = value.toString());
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

bool isNumber(RowLayout::Kind kind)
{
    return kind == RowLayout::Kind::Int32 || kind == RowLayout::Kind::Int64 || kind == RowLayout::Kind::Double;
}

// Writes a number (a value of its field's type, or null) at `at`: its mark, then its 64 bits.
void putNumber(char16_t *at, RowLayout::Kind kind, const QVariant &value)
{
    const QVariant::Private &d = value.data_ptr(); // inline, unlike isNull() and metaType()
    if (d.is_null) {
        std::fill_n(at, RowLayout::numberWidth, nullCode);
        return;
    }
    const QMetaType type = d.type();
    quint64 bits;
    if (kind == RowLayout::Kind::Double)
        bits = std::bit_cast<quint64>(type == QMetaType::fromType<double>() ? *static_cast<const double *>(value.constData())
                                                                             : value.toDouble());
    else if (type == QMetaType::fromType<int>())
        bits = quint64(qint64(*static_cast<const int *>(value.constData())));
    else if (type == QMetaType::fromType<qlonglong>())
        bits = quint64(*static_cast<const qlonglong *>(value.constData()));
    else
        bits = quint64(value.toLongLong());
    at[0] = 0;
    for (int i = 1; i < RowLayout::numberWidth; ++i, bits >>= 16)
        at[i] = char16_t(bits & 0xFFFF);
}

// The number written at `at` (not null).
QVariant numberValue(const char16_t *at, RowLayout::Kind kind)
{
    quint64 bits = 0;
    for (int i = RowLayout::numberWidth - 1; i > 0; --i)
        bits = bits << 16 | at[i];
    switch (kind) {
    case RowLayout::Kind::Int32:
        return int(qint64(bits));
    case RowLayout::Kind::Int64:
        return qlonglong(bits);
    default:
        return std::bit_cast<double>(bits);
    }
}

// The number kind of a field's type; Variant for any other type.
RowLayout::Kind numberKind(FieldType type)
{
    switch (type) {
    case FieldType::Int32:
        return RowLayout::Kind::Int32;
    case FieldType::Int64:
        return RowLayout::Kind::Int64;
    case FieldType::Float:
    case FieldType::Single:
    case FieldType::Decimal:
        return RowLayout::Kind::Double;
    default:
        return RowLayout::Kind::Variant;
    }
}

} // namespace

RowLayout::RowLayout(const FieldDefs &fields)
{
    for (const FieldDef &field : fields) {
        const bool character = field.type == FieldType::String || field.type == FieldType::FixedString;
        const bool dated = field.type == FieldType::DateTime || field.type == FieldType::Date;
        if (character && field.size == 1 && !field.calculated) {
            m_slots << Slot{Kind::Char, m_charCount++};
        } else if (dated) {
            m_slots << Slot{Kind::DateTime, m_variantCount++, m_textCount++};
        } else if (isNumber(numberKind(field.type))) {
            m_slots << Slot{numberKind(field.type), m_numberCount++};
        } else if (character && field.size > 0 && field.size <= longestPackedText) {
            const int text = m_textCount++;
            m_slots << Slot{Kind::Text, text, text};
        } else {
            m_slots << Slot{Kind::Variant, m_variantCount++};
        }
    }
    // Each code's place, now that the counts are known.
    for (Slot &slot : m_slots) {
        if (slot.kind == Kind::Char)
            slot.code = charAt(slot.index);
        else if (slot.kind == Kind::Text || slot.kind == Kind::DateTime)
            slot.code = lengthAt(slot.textIndex);
        else if (isNumber(slot.kind))
            slot.code = numberAt(slot.index);
    }
}

RowValues::RowValues(const RowLayout &layout)
    : m_layout(&layout), m_text(layout.codeCount(), QChar(nullCode))
{
}

inline char16_t RowValues::code(qsizetype at) const
{
    return at < m_text.size() ? m_text[at].unicode() : nullCode;
}

qsizetype RowValues::textStart(int index) const
{
    const qsizetype lengths = m_layout->lengthAt(0);
    qsizetype start = m_layout->codeCount();
    for (int i = 0; i < index; ++i) {
        const char16_t length = code(lengths + i);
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
        const char16_t c = code(slot.code);
        if (c == nullCode)
            return {};
        if (c == emptyCode)
            return QStringLiteral("");
        return c < 128 ? asciiValue(c) : QVariant(QString(QChar(c)));
    }
    case RowLayout::Kind::Text:
    case RowLayout::Kind::DateTime: {
        const char16_t length = code(slot.code);
        if (length != nullCode)
            return QString(m_text.constData() + textStart(slot.textIndex), length);
        if (slot.kind == RowLayout::Kind::DateTime && slot.index < m_variants.size())
            return m_variants[slot.index];
        return {};
    }
    case RowLayout::Kind::Int32:
    case RowLayout::Kind::Int64:
    case RowLayout::Kind::Double:
        if (code(slot.code) == nullCode)
            return {};
        return numberValue(reinterpret_cast<const char16_t *>(m_text.constData()) + slot.code, slot.kind);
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
    case RowLayout::Kind::Text:
    case RowLayout::Kind::Int32:
    case RowLayout::Kind::Int64:
    case RowLayout::Kind::Double:
        return code(slot.code) == nullCode;
    case RowLayout::Kind::DateTime:
        return code(slot.code) == nullCode &&
               (slot.index >= m_variants.size() || m_variants[slot.index].isNull());
    }
    return true;
}

void RowValues::expand()
{
    if (m_text.size() < m_layout->codeCount())
        m_text.resize(m_layout->codeCount(), QChar(nullCode));
}

void RowValues::set(int field, const QVariant &value)
{
    const RowLayout::Slot &slot = m_layout->slot(field);
    expand();
    switch (slot.kind) {
    case RowLayout::Kind::Variant:
        setVariant(m_variants, slot.index, m_layout->variantCount(), value);
        return;
    case RowLayout::Kind::Char: {
        QString converted;
        m_text[slot.code] = value.isNull() ? QChar(nullCode) : charCode(textOf(value, converted));
        return;
    }
    case RowLayout::Kind::Text:
        setText(slot, value);
        return;
    case RowLayout::Kind::DateTime: {
        // Held one way only: the row compares equal to one that was given the same value.
        const bool asText = isText(value);
        setText(slot, asText ? value : QVariant());
        if (!asText || slot.index < m_variants.size())
            setVariant(m_variants, slot.index, m_layout->variantCount(), asText ? QVariant() : value);
        return;
    }
    case RowLayout::Kind::Int32:
    case RowLayout::Kind::Int64:
    case RowLayout::Kind::Double:
        putNumber(reinterpret_cast<char16_t *>(m_text.data()) + slot.code, slot.kind, value);
        return;
    }
}

void RowValues::setText(const RowLayout::Slot &slot, const QVariant &value)
{
    QString converted;
    const QString &text = textOf(value, converted);
    const char16_t oldLength = m_text[slot.code].unicode();
    const qsizetype start = textStart(slot.textIndex);
    // The field's size bounds what a dataset stores; the bound only keeps the length one character.
    const QStringView kept = value.isNull() ? QStringView() : QStringView(text).left(longestPackedText);
    // A fetched row fills its texts in field order: each one goes at the end.
    if (start == m_text.size())
        m_text.append(kept);
    else
        m_text.replace(start, oldLength == nullCode ? 0 : oldLength, kept.constData(), kept.size());
    m_text[slot.code] = value.isNull() ? QChar(nullCode) : QChar(char16_t(kept.size()));
}

bool RowValues::operator==(const RowValues &other) const
{
    if (m_text.size() == other.m_text.size()) {
        if (m_text != other.m_text)
            return false;
    } else {
        // One of them is cut short, and reads null past its end.
        const qsizetype codes = m_layout->codeCount();
        for (qsizetype at = 0; at < codes; ++at) {
            if (code(at) != other.code(at))
                return false;
        }
        const auto texts = [codes](const QString &text) { return QStringView(text).mid(std::min(codes, text.size())); };
        if (texts(m_text) != texts(other.m_text))
            return false;
    }
    // A field past the end of the variants is null.
    const qsizetype common = std::min(m_variants.size(), other.m_variants.size());
    const auto null = [](const QVariant &value) { return value.isNull(); };
    return std::equal(m_variants.cbegin(), m_variants.cbegin() + common, other.m_variants.cbegin()) &&
           std::all_of(m_variants.cbegin() + common, m_variants.cend(), null) &&
           std::all_of(other.m_variants.cbegin() + common, other.m_variants.cend(), null);
}

RowPacker::RowPacker(const RowLayout &layout, const FieldDefs &fields)
    : m_layout(layout), m_fields(fields), m_codes(layout.codeCount(), nullCode),
      m_variants(layout.variantCount())
{
}

void RowPacker::add(int field, QVariant fetched)
{
    // Read inline: this runs for every value of every row, and isNull() and metaType() are calls.
    const QVariant::Private &d = fetched.data_ptr();
    if (d.is_null)
        return;
    const FieldDef &def = m_fields[field];
    bool isString = d.type() == QMetaType::fromType<QString>();
    if (!Values::keptAsFetched(def, fetched)) {
        fetched = Values::toField(def, fetched);
        if (fetched.isNull())
            return;
        isString = isText(fetched);
    }
    const RowLayout::Slot &slot = m_layout.slot(field);
    if (isNumber(slot.kind)) {
        putNumber(m_codes.data() + slot.code, slot.kind, fetched);
        m_codeEnd = std::max(m_codeEnd, slot.code + RowLayout::numberWidth);
        return;
    }
    if (slot.kind == RowLayout::Kind::Variant || (slot.kind == RowLayout::Kind::DateTime && !isString)) {
        m_variants[slot.index] = std::move(fetched);
        m_variantEnd = slot.index + 1;
        return;
    }
    QString converted;
    const QString &text = isString ? *static_cast<const QString *>(fetched.constData()) : (converted = fetched.toString());
    if (slot.kind == RowLayout::Kind::Char) {
        m_codes[slot.code] = charCode(text).unicode();
        m_codeEnd = std::max(m_codeEnd, slot.code + 1);
        return;
    }
    // The texts follow one another in field order, which is the order they are added in; each is
    // held as it came until the row is made, and copied then, once. A row with a text, even an
    // empty one, keeps all its codes.
    m_codeEnd = m_layout.codeCount();
    const qsizetype length = std::min<qsizetype>(text.size(), longestPackedText);
    m_codes[slot.code] = char16_t(length);
    m_textLength += length;
    if (isString && length == text.size())
        m_texts.push_back(std::move(fetched));
    else
        m_texts.emplace_back(text.left(length));
}

RowValues RowPacker::take()
{
    RowValues row;
    row.m_layout = &m_layout;
    // A row without texts ends after its last value (a search's rows read a few columns of many).
    const qsizetype codes = m_texts.empty() ? m_codeEnd : m_layout.codeCount();
    row.m_text = QString(codes + m_textLength, Qt::Uninitialized);
    char16_t *at = std::copy_n(m_codes.data(), codes, reinterpret_cast<char16_t *>(row.m_text.data()));
    for (const QVariant &text : m_texts) {
        const QString &chars = *static_cast<const QString *>(text.constData());
        at = std::copy_n(reinterpret_cast<const char16_t *>(chars.constData()), chars.size(), at);
    }
    m_texts.clear();
    m_textLength = 0;
    std::fill_n(m_codes.begin(), m_codeEnd, nullCode); // every code written is before m_codeEnd
    m_codeEnd = 0;
    if (m_variantEnd > 0) {
        row.m_variants.reserve(m_variantEnd);
        for (qsizetype i = 0; i < m_variantEnd; ++i)
            row.m_variants.append(std::move(m_variants[i])); // leaves a null behind for the next row
        m_variantEnd = 0;
    }
    return row;
}
