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
class Tf_brwICD : public QDialog {
    Q_OBJECT
public:
    explicit Tf_brwICD(Tdm_1 &dm, QWidget *parent = nullptr);

    // Before showing: the catalogue searched with the text left from the last use, then "Code"
    // chosen, the filter box emptied and in focus.
    void FormShow();
    // The catalogue's codes (or descriptions, as chosen) holding `filter`.
    void search(const QString &filter);

    QLabel *cxLabel1;
    QLineEdit *cxButtonEdit2; // the filter, in capitals
    QComboBox *cxComboBox1;   // "Code" or "Description"
    DatasetGrid *grid;
    QTableView *cxGrid1DBTableView1;
    QPushButton *btnOK, *btnCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm_1 &m_dm;
};
