#pragma once

#include "FieldDef.h"
#include "Values.h"

// Read access shared by the field views: a null reads as 0, an empty text or the zero date-time.
template <typename Derived>
class FieldReader {
public:
    bool isNull() const { return self().value().isNull(); }
    QString asString() const { return Values::asString(self().value()); }
    int asInteger() const { return Values::asInt(self().value()); }
    qint64 asLargeInt() const { return Values::asInt64(self().value()); }
    double asFloat() const { return Values::asFloat(self().value()); }
    QDateTime asDateTime() const { return Values::asDateTime(self().value()); }
    // A Y/N flag is set only when it holds "Y"; "N" and null are both unset.
    bool isY() const { return asString() == u"Y"; }
    // Empty after trimming blanks (null included).
    bool isBlank() const { return asString().trimmed().isEmpty(); }

private:
    const Derived &self() const { return static_cast<const Derived &>(*this); }
};

class AbstractDataset;
class RowValues;

// A field of a dataset's current row (of the edit buffer while the row is being edited).
class Field : public FieldReader<Field> {
public:
    Field(AbstractDataset &dataset, int index) : m_dataset(&dataset), m_index(index) {}

    const FieldDef &def() const;
    const QString &name() const { return def().name; }
    QVariant value() const;
    void setValue(const QVariant &value);
    void clear();
    Field &operator=(const QVariant &value)
    {
        setValue(value);
        return *this;
    }

private:
    AbstractDataset *m_dataset;
    int m_index;
};

// A row whose calculated fields a dataset's rule is computing.
class CalcRow {
public:
    class Value : public FieldReader<Value> {
    public:
        Value(CalcRow &row, int index) : m_row(&row), m_index(index) {}
        QVariant value() const;
        void setValue(const QVariant &value);
        Value &operator=(const QVariant &value)
        {
            setValue(value);
            return *this;
        }

    private:
        CalcRow *m_row;
        int m_index;
    };

    CalcRow(const AbstractDataset &dataset, RowValues &values) : m_dataset(dataset), m_values(values) {}
    Value operator[](QStringView fieldName);
    Value operator[](const QString &fieldName) { return (*this)[QStringView(fieldName)]; }
    // The value as the dataset keeps it (a fetched date-time may still be ISO text): for rules
    // that only format it.
    QVariant stored(QStringView fieldName) const;

private:
    const AbstractDataset &m_dataset;
    RowValues &m_values;
};
