#pragma once

#include <QWidget>

class DatasetGrid;
class DrugLinesModel;
class DrugRecord;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class Tdm_1;

// The "Drugs and Medicine" tab of the clinical summary: the medicine record's lines (tb_Drugs)
// with their generation, save and deletion, and the three no-medicine categories of the summary.
// Adding a medicine, a frequency or a route, and showing an item's charges, belong to dialogs of
// their own: the tab asks for them through its signals.
class DrugsTab : public QWidget {
    Q_OBJECT
public:
    DrugsTab(Tdm_1 &dm, DrugRecord &record, QWidget *parent = nullptr);

    // The editing rule: everything that changes the record is enabled exactly while the summary is
    // not posted, generation also only for a discharged patient.
    void refreshControls();
    // The tab's completeness check: every line with dosage, frequency and route, or no lines and
    // a no-medicine category ticked; warns and returns false otherwise.
    bool check();

    enum Column { Generic, Quantity, Dosage, Frequency, AddFrequency, Route, AddRoute, TotalCost, DateGenerated, GeneratedBy };

    QPushButton *generateButton, *addMedicineButton, *saveRecordButton;
    QLabel *pharmacyChargesLabel, *manualDrugsLabel, *noteLabel, *generationLabel;
    QGroupBox *noMedicineGroup;
    QCheckBox *opdBox, *newbornBox, *wellBabyBox;
    DatasetGrid *grid;
    QTableView *drugsTable;
    QAction *deleteLineAction;

signals:
    void addMedicineRequested();
    void addFrequencyRequested(); // for the selected line
    void addRouteRequested();     // for the selected line
    void chargesRequested(qint64 invid); // the pharmacy item of the double-clicked line

private:
    QWidget *buildTopPanel();
    void buildGrid();
    void updateTotalCost();
    void updateGenerationLabel();

    Tdm_1 &m_dm;
    DrugRecord &m_record;
    DrugLinesModel *m_model;
};
