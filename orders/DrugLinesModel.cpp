#include "DrugLinesModel.h"

#include "AbstractDataset.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>

namespace {

QString fieldOf(const QModelIndex &index)
{
    const auto *model = static_cast<const DatasetTableModel *>(index.model());
    return model->columns()[index.column()].field;
}

constexpr int dropDownWidth = 200;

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
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    AbstractDataset &lines = dataset();
    lines.moveTo(index.row());
    lines.edit();
    lines[fieldOf(index)] = value;
    lines.post();
    return true;
}

DrugLineDelegate::DrugLineDelegate(AbstractDataset &frequencies, AbstractDataset &routes, QObject *parent)
    : QStyledItemDelegate(parent), m_frequencies(frequencies), m_routes(routes)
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
        for (int row = 0; names->isActive() && row < names->recordCount(); ++row)
            list->addItem(Values::asString(names->valueAt(row, name)));
        list->view()->setMinimumWidth(dropDownWidth);
        // A name is written as soon as it is chosen.
        connect(list, &QComboBox::activated, this, &DrugLineDelegate::commitChoice);
        return list;
    }
    if (fieldOf(index) == u"QTY") {
        auto *quantity = new QDoubleSpinBox(parent);
        quantity->setRange(0, 1e9);
        quantity->setDecimals(2);
        return quantity;
    }
    return new QLineEdit(parent);
}

void DrugLineDelegate::commitChoice()
{
    emit commitData(qobject_cast<QWidget *>(sender()));
}

void DrugLineDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto *list = qobject_cast<QComboBox *>(editor))
        list->setCurrentIndex(list->findText(Values::asString(value)));
    else if (auto *quantity = qobject_cast<QDoubleSpinBox *>(editor))
        quantity->setValue(Values::asFloat(value));
    else
        static_cast<QLineEdit *>(editor)->setText(Values::asString(value));
}

void DrugLineDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *list = qobject_cast<QComboBox *>(editor)) {
        if (list->currentIndex() >= 0)
            model->setData(index, list->currentText());
    } else if (auto *quantity = qobject_cast<QDoubleSpinBox *>(editor)) {
        model->setData(index, quantity->value());
    } else {
        model->setData(index, static_cast<QLineEdit *>(editor)->text());
    }
}
