#pragma once

#include "Field.h"
#include "RowValues.h"

#include <QHash>
#include <QObject>

#include <functional>

// The row API shared by query datasets and memory tables: fields, a current row, navigation,
// an edit buffer and calculated fields. Bound controls and grids follow it through its signals,
// which are held back between disableControls() and enableControls().
class AbstractDataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    // Computes the calculated fields of one row from its stored fields.
    using CalcRule = std::function<void(CalcRow &)>;
    using Bookmark = int;

    explicit AbstractDataset(QObject *parent = nullptr);

    const QString &name() const { return m_name; }
    const FieldDefs &fields() const { return m_fields; }
    int fieldIndex(QStringView fieldName) const; // case-insensitive; -1 when there is none
    bool hasField(QStringView fieldName) const { return fieldIndex(fieldName) >= 0; }
    // The field of the current row; an unknown name is a programming error (std::logic_error).
    Field operator[](QStringView fieldName);
    Field operator[](const QString &fieldName) { return (*this)[QStringView(fieldName)]; }
    // Read-only access from a const dataset.
    const Field operator[](QStringView fieldName) const { return const_cast<AbstractDataset &>(*this)[fieldName]; }
    const Field operator[](const QString &fieldName) const { return (*this)[QStringView(fieldName)]; }
    Field field(int index) { return Field(*this, index); }

    void setCalcRule(CalcRule rule) { m_calcRule = std::move(rule); }

    virtual void open() = 0;
    void close(); // drops the rows and every change not applied
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // The current row is new: being inserted, or posted and not yet written to the database.
    bool currentRowIsNew() const;
    // Something differs from what was read: the row being edited or inserted, or a posted change
    // not yet written.
    bool isModified() const;
    // The current row's value of a field as the database last had it (read or written), before
    // any change not yet written; null for a new row.
    QVariant valueAsRead(int fieldIndex) const;
    bool canModify() const { return isActive() && !isReadOnly(); }

    // Changes whenever the rows are replaced (opened, closed, refilled); lets derived indexes
    // know when to rebuild.
    quint64 generation() const { return m_generation; }

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int currentRow() const { return m_current; } // 0-based; -1 without rows (and while appending to none)
    int recNo() const { return m_current + 1; }  // 1-based; 0 without rows
    bool locate(QStringView fieldName, const QVariant &value);
    Bookmark bookmark() const { return m_current; }
    void gotoBookmark(Bookmark bookmark) { moveTo(bookmark); }

    // Starts changing the current row; on an empty result starts a new row instead.
    void edit();
    // Posts a pending row, then starts a new one at the end.
    void append();
    // Stores the edited or new row (a query dataset keeps it for applyUpdates).
    void post();
    // Drops the edited or new row.
    void cancel();

    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Values by position, for grids: the edit buffer stands in for the row being edited.
    QVariant valueAt(int row, int fieldIndex) const;
    QVariant value(int fieldIndex) const { return valueAt(m_current, fieldIndex); }
    void setValue(int fieldIndex, const QVariant &value);

signals:
    void reset();          // opened, closed, refilled, re-sorted, or controls enabled again
    void currentChanged(); // another row became current, or editing started or ended
    void rowChanged(int row); // values of one row changed (of the edit buffer, for the row being edited)

public:
    // A dataset's own rows; public only so that a list of them can be declared relocatable below.
    enum class RowStatus { Unchanged, Modified, Inserted };
    struct Row {
        RowValues values;   // every field's value
        RowValues original; // the values as fetched, kept from the first change on
        RowStatus status = RowStatus::Unchanged;
        bool calculated = false; // the calculated fields are computed (on first reading of one)
    };

protected:
    void setDefinition(const QString &name, const FieldDefs &fields);
    // Replaces the rows (after a fetch) and makes the first one current.
    void setRows(QList<Row> rows);
    void computeCalculated(RowValues &values) const;
    // Computes a fetched row's calculated fields the first time one of them is read: a large list
    // computes them only for the rows that are shown or looked at.
    const RowValues &calculatedRow(int row) const;
    const RowLayout &layout() const { return m_layout; }
    void emitReset();

    // Whether posted rows are kept as changes to apply (query datasets) or simply stored.
    virtual bool keepsChanges() const = 0;
    virtual bool isReadOnly() const { return false; }
    // Where the row being inserted goes when posted; the end unless a memory table keeps an order.
    virtual int insertPosition() const { return int(m_rows.size()); }
    // The row being edited or inserted. Its calculated fields are brought up to date when they are
    // read, not at each value set (filling a row sets many values in a row), nor when a new row is
    // posted to a place that does not depend on them: a grid reads them only for the rows it shows.
    const RowValues &buffer() const;

    void checkBrowse(); // posts a pending row before the dataset moves on
    int requireField(QStringView fieldName) const; // std::logic_error for an unknown name

    mutable QList<Row> m_rows; // mutable: calculated fields are filled in on reading

private:
    friend class Field;
    friend class CalcRow;

    void setCurrent(int row);
    void emitCurrentChanged();
    void emitRowChanged(int row);

    QString m_name;
    FieldDefs m_fields;
    QHash<QString, int> m_fieldIndex; // upper-case name → index
    CalcRule m_calcRule;

    State m_state = State::Inactive;
    int m_current = -1;
    int m_beforeInsert = -1; // the row to return to when a new row is cancelled
    bool m_eof = true;
    bool m_bof = true;
    RowLayout m_layout;
    mutable RowValues m_buffer;
    mutable bool m_bufferCalculated = false;
    int m_disableCount = 0;
    quint64 m_generation = 0;
};

// A list of rows grows by moving its memory, not row by row.
Q_DECLARE_TYPEINFO(AbstractDataset::Row, Q_RELOCATABLE_TYPE);
