#pragma once

#include <QDialog>

class DatasetGrid;
class QLabel;
class QTableView;
class Tdm_1;

// "Medicine Charges": every sale and return of one item for the admission (tb_Charges), returns
// with a red reference cell and counted negative; read only.
class MedicineChargesDialog : public QDialog {
    Q_OBJECT
public:
    enum Column { RefNo, Date, ItemDescription, Quantity, Price, Amount, Order };

    explicit MedicineChargesDialog(Tdm_1 &dm, QWidget *parent = nullptr);

    // Before each showing: the title, and the generic name of the line whose charges these are.
    void prepare(const QString &generic);

    QLabel *genericLabel;
    DatasetGrid *grid;
    QTableView *chargesTable;

private:
    void updateFooter();

    Tdm_1 &m_dm;
};
