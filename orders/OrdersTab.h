#pragma once

#include <QWidget>

class DatasetGrid;
class QPushButton;
class QTableView;
class Session;
class Tdm_1;
class Tf_DoctorOrder;

// The "Doctors Order" tab of the clinical summary: the admission's orders, added and edited in
// the order dialog and saved at once, read-only once the summary is posted.
class OrdersTab : public QWidget {
    Q_OBJECT
public:
    OrdersTab(Tdm_1 &dm, const Session &session, Tf_DoctorOrder &dialog, QWidget *parent = nullptr);

    // The admission whose orders the tab shows (its hospital record id); shows them.
    void setAdmission(qint64 refid);
    qint64 refid() const { return m_refid; }

    // The order-list refresh: the admission's live orders, the first one selected.
    void search();
    void AddOrderExecute();
    void editOrderExecute();
    // "&Add Doctors Order" is enabled exactly while the summary is not posted.
    void UIDRORDERExecute();
    // The tab's completeness check: at least one order and none left unvalidated; warns and
    // returns false otherwise.
    bool check();

    QPushButton *AddOrder, *editOrder;
    DatasetGrid *grid;
    QTableView *cxGrid1DBTableView1;

private:
    // Shows the dialog on qry_DocOrder's current row, being edited; true when it was saved.
    bool runDialog(const QString &title);
    void updateFooter();

    Tdm_1 &m_dm;
    const Session &m_session;
    Tf_DoctorOrder &m_dialog;
    qint64 m_refid = 0;
};
