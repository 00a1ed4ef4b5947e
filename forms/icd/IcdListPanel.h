#pragma once

#include <QGroupBox>

#include <functional>

class DatasetGrid;
class QTableView;
class QToolButton;
class Session;
class Tdm_1;
class IcdSelectDialog;

// "Diagnosis / ICD 10 Code": the admission's coded diagnoses (qry_icdrecord), added from the ICD
// catalogue through the selection window and deleted (marked cancelled) one at a time.
class IcdListPanel : public QGroupBox {
    Q_OBJECT
public:
    IcdListPanel(Tdm_1 &dm, const Session &session, IcdSelectDialog &selection, QWidget *parent = nullptr);

    void setAdmission(qint64 refid) { m_refid = refid; }
    // Reads the admission's diagnoses again as stored (the data module's GETICDRECORD).
    void reloadDiagnoses();
    void addDiagnosis();
    void deleteDiagnosis();

    QToolButton *addButton, *deleteButton;
    DatasetGrid *grid;
    QTableView *diagnosesTable;

private:
    void reloadAfter(const std::function<void()> &change);

    Tdm_1 &m_dm;
    const Session &m_session;
    IcdSelectDialog &m_selection;
    qint64 m_refid = 0;
};
