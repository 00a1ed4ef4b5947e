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
    // A fetched row: `values[i]` is the value of field `fields[i]`, already of its field's type,
    // with `fields` in ascending order; every other field is null. The row's text is made at its
    // final size, in one allocation.
    RowValues(const RowLayout &layout, const QList<int> &fields, const QVariantList &values);

    bool isValid() const { return m_layout != nullptr; }
    int fieldCount() const { return m_layout ? m_layout->fieldCount() : 0; }
    QVariant get(int field) const;
    bool isNull(int field) const;
    // `value` must already be of the field's type (a text field takes a text of at most its size).
    void set(int field, const QVariant &value);

    bool operator==(const RowValues &other) const;
    bool operator!=(const RowValues &other) const { return !(*this == other); }

private:
    // Where the characters of text field `index` (of the Text kind) start in m_text.
    qsizetype textStart(int index) const;

    const RowLayout *m_layout = nullptr;
    QVariantList m_variants; // empty until a field of the Variant kind holds a value
    // The one-character fields, then the length of each text field, then the texts' characters.
    QString m_text;
};
