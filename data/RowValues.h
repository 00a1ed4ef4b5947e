#pragma once

#include "FieldDef.h"

#include <QVariant>

// Where each field of a dataset keeps its value in a row: the one-character fields (the Y/N
// flags: two hundred of them in a summary row) as one character each of a text, every other
// field as a QVariant. A wide result then costs a fraction of the memory and time.
class RowLayout {
public:
    explicit RowLayout(const FieldDefs &fields = {});

    int fieldCount() const { return int(m_slots.size()); }
    bool isChar(int field) const { return m_slots[field] < 0; }
    int slot(int field) const { return m_slots[field] < 0 ? -m_slots[field] - 1 : m_slots[field]; }
    int variantCount() const { return m_variantCount; }
    int charCount() const { return m_charCount; }

private:
    QList<int> m_slots; // >= 0: index into the variants; < 0: -(index into the characters) - 1
    int m_variantCount = 0;
    int m_charCount = 0;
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
    // `value` must already be of the field's type (a one-character field takes a text).
    void set(int field, const QVariant &value);

    bool operator==(const RowValues &other) const { return m_variants == other.m_variants && m_chars == other.m_chars; }
    bool operator!=(const RowValues &other) const { return !(*this == other); }

private:
    const RowLayout *m_layout = nullptr;
    QVariantList m_variants;
    QString m_chars;
};
