#pragma once

#include <QWidget>

class AbstractDataset;
class DatasetGrid;
class PostedFilterProxy;
class QTableView;
class SpanBar;

// The in-patient grid over brw_IpdList: ten columns, the name cell coloured by the posting state
// of the summary, an icon for posted or not, the patient count under the first column, sorting by
// record number or posting state, and the POSTED column's filter.
class InpatientGrid : public QWidget {
    Q_OBJECT
public:
    enum Column { HospRecNo, CaseNo, PatientName, AdmType, Admitted, Discharged, Diagnosis, Physician, Disposition, Posted };

    explicit InpatientGrid(AbstractDataset &list, QWidget *parent = nullptr);

    QTableView *view() const;
    SpanBar *footer() const;
    void setDispositionVisible(bool visible);
    // Shows only posted ("Y") or only not posted ("N": drafts and empty) rows; empty: all rows.
    void setPostedFilter(const QString &state);

signals:
    void rowDoubleClicked();

private:
    void updateFooter();

    DatasetGrid *m_grid;
    PostedFilterProxy *m_proxy;
};
