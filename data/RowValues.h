#pragma once

#include "FieldDef.h"

#include <QVariant>

#include <vector>

// Where each field of a dataset keeps its value in a row. Most values live in one text per row:
// the one-character fields (the Y/N flags: two hundred of them in a summary row) as one character
// each, the numbers as four characters after a mark of null, every other bounded text as its
// characters after a length, and so do the date-times a driver gives as text (SQLite's), which are
// kept so until they are read. Only the remaining values (date-times given as such, unbounded
// texts, booleans) take a QVariant each. A row of the in-patient list is then one
// allocation, a fraction of the memory of a QVariant for each value.
class RowLayout {
public:
    explicit RowLayout(const FieldDefs &fields = {});

    enum class Kind : quint8 {
        Variant,
        Char,
        Text,
        DateTime, // a date or date-time: a text among the texts while it is one, else a QVariant
        Int32,
        Int64,
        Double,
    };
    struct Slot {
        Kind kind;
        int index;          // among the fields of its kind (the three numbers' together); a
                            // DateTime's QVariant among the variants
        int textIndex = -1; // a Text's or DateTime's text among the texts
        qsizetype code = -1; // where its code is in a row's text: a number's mark of null, a flag,
                             // a text's length (none for a Variant)
    };
    // The characters a number takes: the mark of null, then its 64 bits.
    static constexpr int numberWidth = 5;

    int fieldCount() const { return int(m_slots.size()); }
    const Slot &slot(int field) const { return m_slots[field]; }
    int variantCount() const { return m_variantCount; }
    // Where the length of text `index` is in a row's text.
    qsizetype lengthAt(int index) const { return charAt(m_charCount) + index; }
    // The characters before the texts' own: the numbers, the flags and the texts' lengths.
    qsizetype codeCount() const { return lengthAt(m_textCount); }

private:
    // Where number `index` and flag `index` are in a row's text: the numbers come first, so that a
    // row read in part (the few columns of a search) is short.
    qsizetype numberAt(int index) const { return qsizetype(numberWidth) * index; }
    qsizetype charAt(int index) const { return numberAt(m_numberCount) + index; }

    QList<Slot> m_slots;
    int m_variantCount = 0;
    int m_charCount = 0;
    int m_numberCount = 0;
    int m_textCount = 0;
};

// The values of one row, laid out as its dataset's RowLayout says. Starts all null.
class RowValues {
public:
    RowValues() = default;
    explicit RowValues(const RowLayout &layout);

    bool isValid() const { return m_layout != nullptr; }
    int fieldCount() const { return m_layout ? m_layout->fieldCount() : 0; }
    QVariant get(int field) const;
    bool isNull(int field) const;
    // `value` must already be of the field's type (a text field takes a text of at most its size).
    void set(int field, const QVariant &value);

    bool operator==(const RowValues &other) const;
    bool operator!=(const RowValues &other) const { return !(*this == other); }

private:
    friend class RowPacker;

    // Where the characters of text `index` (among the texts) start in m_text.
    qsizetype textStart(int index) const;
    void setText(const RowLayout::Slot &slot, const QVariant &value);
    // The code at `at`: null past the end of a row's text cut short.
    char16_t code(qsizetype at) const;
    // Gives a row's text cut short all its codes again, before one is written.
    void expand();

    const RowLayout *m_layout = nullptr;
    QVariantList m_variants; // up to the last field of the Variant kind that was given a value
    // The numbers, the one-character fields, the length of each text, then the texts' characters.
    // A fetched row that holds no text ends after its last value: the codes after it are null.
    QString m_text;
};

Q_DECLARE_TYPEINFO(RowValues, Q_RELOCATABLE_TYPE);

// Makes fetched rows one after another: each row's codes are gathered in room kept from row to row
// and its texts held as the driver gave them; the row is then made with its text at its final
// size, in one allocation and one copy, and the values it keeps as QVariants (if any) moved in, in
// one more.
class RowPacker {
public:
    RowPacker(const RowLayout &layout, const FieldDefs &fields);

    // The value of `field` as the driver gave it, kept as Values::keptAsFetched says; the fields
    // of a row come in ascending order, and those not added are null.
    void add(int field, QVariant fetched);
    // The row of the values added since the last one.
    RowValues take();

private:
    const RowLayout &m_layout;
    const FieldDefs &m_fields;
    std::vector<char16_t> m_codes;    // a row's numbers, flags and texts' lengths, as RowValues keeps them
    qsizetype m_codeEnd = 0;          // after the last code written
    std::vector<QVariant> m_texts;    // the texts added, in order, each a QString
    qsizetype m_textLength = 0;       // the characters of them that the row keeps
    std::vector<QVariant> m_variants; // one for each field of the Variant kind
    qsizetype m_variantEnd = 0;       // after the last one added
};
