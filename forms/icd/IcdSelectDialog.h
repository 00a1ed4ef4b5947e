#pragma once

#include <QDialog>

class DatasetGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Tdm_1;

// "Select ICD": the ICD 10 catalogue searched by code or by description; OK takes the grid's
// current code. One instance, shown modally.
class IcdSelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit IcdSelectDialog(Tdm_1 &dm, QWidget *parent = nullptr);

    // Before showing: the catalogue searched with the text left from the last use, then "Code"
    // chosen, the filter box emptied and in focus.
    void prepareShowing();
    // The catalogue's codes (or descriptions, as chosen) holding `filter`.
    void search(const QString &filter);

    QLabel *filterLabel;
    QLineEdit *filterEdit; // the filter, in capitals
    QComboBox *searchByBox;   // "Code" or "Description"
    DatasetGrid *grid;
    QTableView *catalogueTable;
    QPushButton *okButton, *cancelButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm_1 &m_dm;
};
