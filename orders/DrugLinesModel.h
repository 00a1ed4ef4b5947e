#pragma once

#include "DatasetTableModel.h"

#include <QStyledItemDelegate>

// The medicine grid's model over tb_Drugs: while the record may be edited, the quantity and the
// dosage are typed in and the frequency and route names chosen. A change is written to the line
// of the cell it was made in, and only when it changes the line.
class DrugLinesModel : public DatasetTableModel {
    Q_OBJECT
public:
    DrugLinesModel(AbstractDataset &lines, QList<ColumnSpec> columns, QStringList editableFields, QObject *parent = nullptr);

    // Editors open only while the record may be edited (a view asks for the flags as it opens one).
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QStringList m_editableFields;
    bool m_editable = false;
};

// The editors of the medicine grid: a number box for QTY, a text box of at most `dosageWidth`
// characters for DOSAGE, and for FREQ and ROUTE a drop-down of the offered names (brw_Frequency,
// brw_Route). What the user types or chooses is written to the line at once, so that nothing typed
// waits in an editor while the lines are saved, generated or reloaded.
class DrugLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    DrugLineDelegate(AbstractDataset &frequencies, AbstractDataset &routes, int dosageWidth, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    // Writes the editor that signalled to its line.
    void commitSender();
    // The list of names offered for the column's field; null for a typed-in field.
    AbstractDataset *namesFor(const QModelIndex &index) const;

    AbstractDataset &m_frequencies;
    AbstractDataset &m_routes;
    int m_dosageWidth;
};
