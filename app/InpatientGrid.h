#pragma once

#include <QColor>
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
    // The filter stays through new searches, shown on the POSTED header and in the count.
    void setPostedFilter(const QString &state);
    QString postedFilter() const;

    // The name cell's background of a posted summary and of a draft.
    static QColor postedColour();
    static QColor draftColour();

signals:
    void rowDoubleClicked();

private:
    void updateFooter();
    void showSortColumn();

    DatasetGrid *m_grid;
    PostedFilterProxy *m_proxy;
};
