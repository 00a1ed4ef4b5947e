#pragma once

#include <QDialog>

class DatasetGrid;
class QLabel;
class QTableView;
class Tdm_1;

// "Medicine Charges": every sale and return of one item for the admission (tb_Charges), returns
// with a red reference cell and counted negative; read only.
class Tf_Charges : public QDialog {
    Q_OBJECT
public:
    enum Column { RefNo, Date, ItemDescription, Quantity, Price, Amount, Order };

    explicit Tf_Charges(Tdm_1 &dm, QWidget *parent = nullptr);

    // Before each showing: the title, and the generic name of the line whose charges these are.
    void prepare(const QString &generic);

    QLabel *cxLabel1;
    DatasetGrid *grid;
    QTableView *cxGrid1DBTableView1;

private:
    void updateFooter();

    Tdm_1 &m_dm;
};
