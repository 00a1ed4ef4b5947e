/*
 * Provides the medicine grid's model and its cell editors over a dataset of lines. flags opens a
 * cell for editing only while the model's switch is on, the column shows text and its field is
 * listed. setData writes a real change straight into its row with a move, edit and post. The
 * delegate chooses an editor by the column's field: a drop-down of names for FREQ and ROUTE, a
 * C-locale number edit for QTY, and a length-capped text edit otherwise. Every keystroke or choice
 * commits through commitSender, so setModelData runs many times while a cell is edited.
 */
#include "DrugLinesModel.h"

#include "AbstractDataset.h"
#include "DrugTexts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleValidator>
#include <QLineEdit>

namespace {

QString fieldOf(const QModelIndex &index)
{
    // The static_cast assumes every index comes from a DatasetTableModel; the cast itself checks
    // nothing.
    const auto *model = static_cast<const DatasetTableModel *>(index.model());
    return model->columns()[index.column()].field;
}

constexpr int dropDownWidth = 200;

// Quantities are typed with a decimal point whatever the workstation's locale, as they print.
QLineEdit *quantityEditor(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    // Accepts 0 to 1e9 with up to six decimals. Under the C locale "1.5" is accepted and "1,5" is
    // not.
    auto *validator = new QDoubleValidator(0, 1e9, 6, edit);
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The property tags the editor so later calls can tell a quantity edit from a dosage edit
    // without looking at the column.
    edit->setProperty("quantity", true);
    return edit;
}

bool isQuantityEditor(const QWidget *editor)
{
    return editor->property("quantity").toBool();
}

} // namespace

DrugLinesModel::DrugLinesModel(AbstractDataset &lines, QList<ColumnSpec> columns, QStringList editableFields, QObject *parent)
    : DatasetTableModel(lines, std::move(columns), parent), m_editableFields(std::move(editableFields))
{
}

Qt::ItemFlags DrugLinesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = DatasetTableModel::flags(index);
    const ColumnSpec &column = columns()[index.column()];
    if (m_editable && column.showText && m_editableFields.contains(column.field))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DrugLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Roles other than EditRole and cells that are not editable are refused with false.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    AbstractDataset &lines = dataset();
    const int field = lines.fieldIndex(fieldOf(index));
    // Entered and left, or committed again as the editor closes: the line keeps its value as
    // stored, and the current row stays where a handler may be moving it.
    if (Values::toField(lines.fields()[field], value) == lines.valueAt(index.row(), field))
        return true;
    // Each accepted change moves to its own row and posts it there, one row per change.
    lines.moveTo(index.row());
    lines.edit();
    lines.field(field) = value;
    lines.post();
    return true;
}

DrugLineDelegate::DrugLineDelegate(AbstractDataset &frequencies, AbstractDataset &routes, int dosageWidth, QObject *parent)
    : QStyledItemDelegate(parent), m_frequencies(frequencies), m_routes(routes), m_dosageWidth(dosageWidth)
{
}

AbstractDataset *DrugLineDelegate::namesFor(const QModelIndex &index) const
{
    const QString field = fieldOf(index);
    if (field == u"FREQ")
        return &m_frequencies;
    if (field == u"ROUTE")
        return &m_routes;
    return nullptr;
}

QWidget *DrugLineDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (AbstractDataset *names = namesFor(index)) {
        auto *list = new QComboBox(parent);
        const int name = names->fieldIndex(u"NAME");
        // A dataset that is not active gives an empty drop-down instead of reading rows.
        for (int row = 0; names->isActive() && row < names->recordCount(); ++row)
            list->addItem(Values::asString(names->valueAt(row, name)));
        list->view()->setMinimumWidth(dropDownWidth);
        // activated fires on the user's pick only, so the setCurrentIndex in setEditorData commits
        // nothing.
        connect(list, &QComboBox::activated, this, &DrugLineDelegate::commitSender);
        return list;
    }
    QLineEdit *edit = fieldOf(index) == u"QTY" ? quantityEditor(parent) : new QLineEdit(parent);
    if (!isQuantityEditor(edit))
        edit->setMaxLength(m_dosageWidth);
    // textEdited, unlike textChanged, is not raised by setText, so filling the editor does not
    // write back.
    connect(edit, &QLineEdit::textEdited, this, &DrugLineDelegate::commitSender);
    return edit;
}

void DrugLineDelegate::commitSender()
{
    // The sender is the editor that signalled, which is what commitData needs.
    emit commitData(qobject_cast<QWidget *>(sender()));
}

void DrugLineDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto *list = qobject_cast<QComboBox *>(editor))
        list->setCurrentIndex(list->findText(Values::asString(value)));
    else if (isQuantityEditor(editor))
        static_cast<QLineEdit *>(editor)->setText(value.isNull() ? QString() : DrugTexts::quantity(value.toDouble()));
    else
        static_cast<QLineEdit *>(editor)->setText(Values::asString(value));
}

void DrugLineDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *list = qobject_cast<QComboBox *>(editor)) {
        // With nothing chosen, nothing is written and the stored name stays.
        if (list->currentIndex() >= 0)
            model->setData(index, list->currentText());
        return;
    }
    const auto *edit = static_cast<QLineEdit *>(editor);
    if (!isQuantityEditor(editor))
        model->setData(index, edit->text());
    else if (edit->text().isEmpty())
        model->setData(index, QVariant());
    else if (edit->hasAcceptableInput()) // "1." on its way to "1.5" waits for the next key
        model->setData(index, QLocale::c().toDouble(edit->text()));
}
