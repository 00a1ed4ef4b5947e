#pragma once

#include <QWidget>

class AbstractDataset;
class DatasetTableModel;
class PostedFilterProxy;
class QLabel;
class QTableView;

// The in-patient grid over brw_IpdList: ten columns, the name cell coloured by the posting state
// of the summary, an icon for posted or not, the patient count under the first column, and the
// grid's row kept as the dataset's current row.
class InpatientGrid : public QWidget {
    Q_OBJECT
public:
    enum Column { HospRecNo, CaseNo, PatientName, AdmType, Admitted, Discharged, Diagnosis, Physician, Disposition, Posted };

    explicit InpatientGrid(AbstractDataset &list, QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    QLabel *footer() const { return m_footer; }
    void setDispositionVisible(bool visible);
    // Shows only posted ("Y") or only not posted ("N": drafts and empty) rows; empty: all rows.
    void setPostedFilter(const QString &state);

signals:
    void rowDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCurrentRow();
    void updateFooter();

    AbstractDataset &m_list;
    DatasetTableModel *m_model;
    PostedFilterProxy *m_proxy;
    QTableView *m_view;
    QLabel *m_footer;
    QLabel *m_emptyNote;
    bool m_syncing = false;
};
