#pragma once

#include "FieldDef.h"

#include <QVariant>

// Where each field of a dataset keeps its value in a row. The character fields of a bounded size
// live in one text per row: the one-character fields (the Y/N flags: two hundred of them in a
// summary row) as one character each, every other bounded text as its characters after a length.
// Only the remaining fields (numbers, dates, unbounded texts) take a QVariant each. A row of the
// in-patient list then costs two allocations instead of one for each text, a fraction of the memory.
class RowLayout {
public:
    explicit RowLayout(const FieldDefs &fields = {});

    enum class Kind : quint8 { Variant, Char, Text };
    struct Slot {
        Kind kind;
        int index; // among the fields of its kind
    };

    int fieldCount() const { return int(m_slots.size()); }
    const Slot &slot(int field) const { return m_slots[field]; }
    int variantCount() const { return m_variantCount; }
    int charCount() const { return m_charCount; }
    int textCount() const { return m_textCount; }

private:
    QList<Slot> m_slots;
    int m_variantCount = 0;
    int m_charCount = 0;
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

    // Where the characters of text field `index` (of the Text kind) start in m_text.
    qsizetype textStart(int index) const;

    const RowLayout *m_layout = nullptr;
    QVariantList m_variants; // up to the last field of the Variant kind that was given a value
    // The one-character fields, then the length of each text field, then the texts' characters.
    QString m_text;
};

// Makes fetched rows one after another: each row's values are gathered in room kept from row to
// row, and the row is then made with its text at its final size, in one allocation.
class RowPacker {
public:
    explicit RowPacker(const RowLayout &layout);

    // The value of `field`, already of its type; the fields of a row come in ascending order, and
    // those not added are null.
    void add(int field, const QVariant &value);
    // The row of the values added since the last one.
    RowValues take();

private:
    const RowLayout &m_layout;
    QString m_text; // laid out as RowValues keeps it
    QVariantList m_variants;
};
