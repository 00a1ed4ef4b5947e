/*
 * Implements the shared row model. setDefinition builds the field table and a name index, and
 * setRows or close replace the rows and bump a generation counter. Navigation moves a current
 * index and keeps eof and bof flags. edit and append fill a separate buffer, which post stores in
 * the row list and cancel drops. Calculated fields are computed lazily by the installed CalcRule,
 * once per row on first read and for the buffer when it is read after a change. All notifications
 * pass through emitReset, emitCurrentChanged or emitRowChanged, which stay silent while
 * disableControls has been called more often than enableControls.
 */
#include "AbstractDataset.h"

#include <stdexcept>

namespace {

// Misuse is a programming error, so it throws std::logic_error carrying the dataset's name and
// what was wrong.
[[noreturn]] void misuse(const QString &datasetName, const QString &what)
{
    throw std::logic_error(QStringLiteral("%1: %2").arg(datasetName, what).toStdString());
}

} // namespace

AbstractDataset::AbstractDataset(QObject *parent) : QObject(parent) {}

void AbstractDataset::setDefinition(const QString &name, const FieldDefs &fields)
{
    m_name = name;
    setObjectName(name);
    m_fields = fields;
    m_layout = RowLayout(fields);
    m_fieldIndex.clear();
    // Each field is indexed under its declared spelling and again in upper case, so fieldIndex can
    // find an exact spelling without building a string, and any other spelling after upper-casing
    // it.
    for (int i = 0; i < m_fields.size(); ++i) {
        m_fieldIndex.insert(m_fields[i].name, i);
        m_fieldIndex.insert(m_fields[i].name.toUpper(), i);
    }
}

int AbstractDataset::fieldIndex(QStringView fieldName) const
{
    // Most look-ups spell the name as declared: try it without copying the text first.
    const auto exact = m_fieldIndex.constFind(QString::fromRawData(fieldName.data(), fieldName.size()));
    if (exact != m_fieldIndex.constEnd())
        return exact.value();
    // Fallback path: the name is upper-cased, e.g. "patientid" becomes "PATIENTID"; -1 when
    // neither key exists.
    return m_fieldIndex.value(fieldName.toString().toUpper(), -1);
}

int AbstractDataset::requireField(QStringView fieldName) const
{
    const int index = fieldIndex(fieldName);
    if (index < 0)
        misuse(m_name, QStringLiteral("no field %1").arg(fieldName));
    return index;
}

Field AbstractDataset::operator[](QStringView fieldName)
{
    return Field(*this, requireField(fieldName));
}

void AbstractDataset::close()
{
    // Bumping the generation tells derived indexes that the old rows are gone before the reset
    // signal reaches them.
    ++m_generation;
    // Freed at once: a re-query closes first, so the old rows are gone before the new ones are read
    // (a row is a few allocations, cheap to free).
    m_rows = {};
    m_buffer = RowValues();
    m_state = State::Inactive;
    m_current = -1;
    m_eof = m_bof = true;
    emitReset();
}

void AbstractDataset::setRows(QList<Row> rows)
{
    ++m_generation;
    m_rows = std::move(rows);
    m_buffer = RowValues();
    m_state = State::Browse;
    // An empty result leaves no current row (-1) with eof set; otherwise row 0 is current with bof
    // set, as after first().
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_eof = m_rows.isEmpty();
    m_bof = true;
    emitReset();
}

void AbstractDataset::computeCalculated(RowValues &values) const
{
    // Without a rule the values stay as fetched.
    if (!m_calcRule)
        return;
    // Calculated fields are nulled first, so a field the rule leaves unset cannot keep a value
    // from an earlier computation.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].calculated)
            values.set(i, QVariant());
    }
    CalcRow row(*this, values);
    m_calcRule(row);
}

const RowValues &AbstractDataset::buffer() const
{
    // setValue and append clear this flag, so the rule runs once per batch of changes, when the
    // buffer is next read.
    if (!m_bufferCalculated) {
        computeCalculated(m_buffer);
        m_bufferCalculated = true;
    }
    return m_buffer;
}

const RowValues &AbstractDataset::calculatedRow(int row) const
{
    // The index is not checked, so callers pass a row inside m_rows; the computed values are
    // cached in the row itself, which is why m_rows is mutable.
    Row &fetched = m_rows[row];
    if (!fetched.calculated) {
        computeCalculated(fetched.values);
        fetched.calculated = true;
    }
    return fetched.values;
}

void AbstractDataset::checkBrowse()
{
    // Moving while a row is being edited or inserted posts it first, so navigation keeps the
    // changes.
    if (isEditing())
        post();
}

void AbstractDataset::setCurrent(int row)
{
    // An unchanged position sends no signal, e.g. first() while already on row 0.
    if (row == m_current)
        return;
    m_current = row;
    emitCurrentChanged();
}

void AbstractDataset::first()
{
    checkBrowse();
    setCurrent(m_rows.isEmpty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

void AbstractDataset::next()
{
    checkBrowse();
    // Any step forward clears bof. At the last row the position stays and only eof turns true:
    // with 3 rows and row 2 current, next() leaves row 2 current with eof set.
    m_bof = false;
    if (m_current + 1 < m_rows.size())
        setCurrent(m_current + 1);
    else
        m_eof = true;
}

void AbstractDataset::prior()
{
    checkBrowse();
    // Mirror of next(): any step back clears eof, and at row 0 only bof turns true.
    m_eof = false;
    if (m_current > 0)
        setCurrent(m_current - 1);
    else
        m_bof = true;
}

void AbstractDataset::last()
{
    checkBrowse();
    // With no rows this sets -1, and then bof is true as well as eof.
    setCurrent(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

void AbstractDataset::moveTo(int row)
{
    checkBrowse();
    // An empty dataset has nowhere to move, and its flags are left untouched.
    if (m_rows.isEmpty())
        return;
    // Out-of-range rows are clamped: over 10 rows, moveTo(99) lands on row 9 and moveTo(-5) on row
    // 0.
    setCurrent(std::clamp(row, 0, int(m_rows.size()) - 1));
    m_eof = m_bof = false;
}

bool AbstractDataset::locate(QStringView fieldName, const QVariant &value)
{
    checkBrowse();
    const int index = requireField(fieldName);
    // The wanted value is converted as a value being set would be, so that it compares like stored
    // data. A null wanted value matches no row, so locate returns false without moving.
    const QVariant wanted = Values::toField(m_fields[index], value);
    for (int row = 0; row < m_rows.size(); ++row) {
        if (!wanted.isNull() && valueAt(row, index) == wanted) {
            setCurrent(row);
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

void AbstractDataset::edit()
{
    if (!isActive())
        misuse(m_name, QStringLiteral("edit on a closed dataset"));
    if (isReadOnly())
        misuse(m_name, QStringLiteral("the dataset is read-only"));
    // A second edit() while editing keeps the buffer as it is.
    if (isEditing())
        return;
    // On an empty result, editing means inserting.
    if (m_rows.isEmpty()) {
        append();
        return;
    }
    // The buffer starts as a copy of the row with its calculated fields already computed, hence it
    // is marked calculated.
    m_buffer = calculatedRow(m_current);
    m_bufferCalculated = true;
    m_state = State::Edit;
    emitCurrentChanged();
}

void AbstractDataset::append()
{
    if (!isActive())
        misuse(m_name, QStringLiteral("append on a closed dataset"));
    if (isReadOnly())
        misuse(m_name, QStringLiteral("the dataset is read-only"));
    checkBrowse();
    m_buffer = RowValues(m_layout);
    m_bufferCalculated = false;
    // cancel returns to the remembered row. While inserting, m_current is one past the last row,
    // so valueAt reads the buffer at that index.
    m_beforeInsert = m_current;
    m_current = int(m_rows.size());
    m_state = State::Insert;
    m_eof = m_bof = false;
    emitCurrentChanged();
}

void AbstractDataset::post()
{
    if (m_state == State::Edit) {
        Row &row = m_rows[m_current];
        // When changes are kept, the first real change to an unchanged row saves the fetched
        // values into original and marks the row Modified. A row already Modified or Inserted
        // keeps its first original, and posting identical values marks nothing.
        if (keepsChanges() && row.status == RowStatus::Unchanged && row.values != buffer()) {
            row.original = row.values;
            row.status = RowStatus::Modified;
        }
        row.values = std::move(m_buffer);
        row.calculated = m_bufferCalculated;
        m_buffer = RowValues();
        m_state = State::Browse;
        emitRowChanged(m_current);
        emitCurrentChanged();
    } else if (m_state == State::Insert) {
        // The position is asked for before the insert, so a memory table can keep its order. Rows
        // after it shift, which is why the generation and a reset follow.
        const int position = insertPosition();
        m_rows.insert(position, Row{std::move(m_buffer), {}, keepsChanges() ? RowStatus::Inserted : RowStatus::Unchanged,
                                    m_bufferCalculated});
        ++m_generation;
        m_buffer = RowValues();
        m_state = State::Browse;
        m_current = position;
        emitReset();
    }
}

void AbstractDataset::cancel()
{
    if (m_state == State::Edit) {
        m_buffer = RowValues();
        m_state = State::Browse;
        emitRowChanged(m_current);
        emitCurrentChanged();
    } else if (m_state == State::Insert) {
        m_buffer = RowValues();
        m_state = State::Browse;
        // m_rows was never touched, so returning to the row that was current before append needs
        // no reset.
        m_current = m_beforeInsert;
        m_eof = m_rows.isEmpty();
        emitCurrentChanged();
    }
}

bool AbstractDataset::currentRowIsNew() const
{
    // True while inserting, or for a posted row still marked Inserted and not yet applied.
    return m_state == State::Insert ||
           (m_current >= 0 && m_current < m_rows.size() && m_rows[m_current].status == RowStatus::Inserted);
}

bool AbstractDataset::isModified() const
{
    // Edit mode counts only if the buffer differs from the stored row.
    if (m_state == State::Insert || (m_state == State::Edit && buffer() != m_rows[m_current].values))
        return true;
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &row) { return row.status != RowStatus::Unchanged; });
}

QVariant AbstractDataset::valueAsRead(int fieldIndex) const
{
    // A new row has nothing read from the database, so the result is null.
    if (currentRowIsNew() || m_current < 0 || m_current >= m_rows.size())
        return {};
    const Row &row = m_rows[m_current];
    const FieldDef &def = m_fields[fieldIndex];
    // A Modified row answers from original, the fetched values; any other row answers from its
    // values, with calculated fields computed.
    return Values::read(def, (row.status == RowStatus::Modified ? row.original : calculatedRow(m_current)).get(fieldIndex));
}

void AbstractDataset::disableControls()
{
    // Calls nest, and each disable needs a matching enable.
    ++m_disableCount;
}

void AbstractDataset::enableControls()
{
    // An extra enable is ignored, so the count never drops below zero.
    if (m_disableCount == 0)
        return;
    // Only the last enable emits, sending a single reset so that controls refresh once after the
    // signals they missed.
    if (--m_disableCount == 0)
        emitReset();
}

QVariant AbstractDataset::valueAt(int row, int fieldIndex) const
{
    // The row being edited or inserted is read from the buffer, which computes its calculated
    // fields if they are stale.
    if (isEditing() && row == m_current)
        return Values::read(m_fields[fieldIndex], buffer().get(fieldIndex));
    if (row < 0 || row >= m_rows.size())
        return {};
    const FieldDef &def = m_fields[fieldIndex];
    // Only calculated fields go through calculatedRow; stored fields are read straight from the
    // row's values.
    return Values::read(def, (def.calculated ? calculatedRow(row) : m_rows[row].values).get(fieldIndex));
}

void AbstractDataset::setValue(int fieldIndex, const QVariant &value)
{
    // Values go only into the edit buffer, never straight into a stored row.
    if (!isEditing())
        misuse(m_name, QStringLiteral("%1 set outside edit mode").arg(m_fields[fieldIndex].name));
    const FieldDef &def = m_fields[fieldIndex];
    // Calculated fields are written only by the CalcRule, through CalcRow.
    if (def.calculated)
        misuse(m_name, QStringLiteral("%1 is calculated").arg(def.name));
    m_buffer.set(fieldIndex, Values::toField(def, value));
    // The buffer's calculated fields are now stale and are recomputed on the next read.
    m_bufferCalculated = false;
    emitRowChanged(m_current);
}

void AbstractDataset::emitReset()
{
    if (m_disableCount > 0)
        return;
    // A reset is always followed by currentChanged, so listeners that follow only the current row
    // refresh too.
    emit reset();
    emit currentChanged();
}

void AbstractDataset::emitCurrentChanged()
{
    if (m_disableCount == 0)
        emit currentChanged();
}

void AbstractDataset::emitRowChanged(int row)
{
    if (m_disableCount == 0)
        emit rowChanged(row);
}

// Field and CalcRow

const FieldDef &Field::def() const
{
    return m_dataset->m_fields[m_index];
}

QVariant Field::value() const
{
    return m_dataset->value(m_index);
}

void Field::setValue(const QVariant &value)
{
    m_dataset->setValue(m_index, value);
}

void Field::clear()
{
    m_dataset->setValue(m_index, QVariant());
}

// Names resolve through requireField, so an unknown name in a rule throws std::logic_error.
CalcRow::Value CalcRow::operator[](QStringView fieldName)
{
    return Value(*this, m_dataset.requireField(fieldName));
}

QVariant CalcRow::stored(QStringView fieldName) const
{
    // Returns the raw stored entry, without the conversion that Value::value applies.
    return m_values.get(m_dataset.requireField(fieldName));
}

QVariant CalcRow::Value::value() const
{
    // A CalcRow works on its own RowValues, the row being calculated, not the dataset's current
    // row.
    return Values::read(m_row->m_dataset.fields()[m_index], m_row->m_values.get(m_index));
}

void CalcRow::Value::setValue(const QVariant &value)
{
    m_row->m_values.set(m_index, Values::toField(m_row->m_dataset.fields()[m_index], value));
}
