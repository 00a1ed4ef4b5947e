#pragma once

#include <QWidget>

class DatasetGrid;
class QPushButton;
class QTableView;
class Session;
class Tdm_1;
class DoctorOrderDialog;

// The "Doctors Order" tab of the clinical summary: the admission's orders, added and edited in
// the order dialog and saved at once, read-only once the summary is posted.
class OrdersTab : public QWidget {
    Q_OBJECT
public:
    OrdersTab(Tdm_1 &dm, const Session &session, DoctorOrderDialog &dialog, QWidget *parent = nullptr);

    // The admission whose orders the tab shows (its hospital record id); shows them.
    void setAdmission(qint64 refid);
    qint64 refid() const { return m_refid; }

    // The order-list refresh: the admission's live orders, the first one selected.
    void search();
    void addDoctorsOrder();
    void editDoctorsOrder();
    // "&Add Doctors Order" is enabled exactly while the summary is not posted.
    void refreshControls();
    // The tab's completeness check: at least one order and none left unvalidated; warns and
    // returns false otherwise.
    bool check();

    QPushButton *addOrderButton, *editOrderButton;
    DatasetGrid *grid;
    QTableView *ordersTable;

private:
    // Shows the dialog on qry_DocOrder's current row, being edited; true when it was saved.
    bool runDialog(const QString &title);
    void updateFooter();

    Tdm_1 &m_dm;
    const Session &m_session;
    DoctorOrderDialog &m_dialog;
    qint64 m_refid = 0;
};
