#pragma once

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Session;
class Tdm_1;

// "Drugs and Medicines": adds medicines by hand to the admission's record, chosen from the drug
// library or typed into the library first. Each "&Save" writes one line at once and starts the
// next; "&Close" (or Esc) leaves, dropping the line not saved. The data module's `meds` is set
// while the dialog is open, so that a frequency or route added meanwhile goes to its line.
class Tf_Meds : public QDialog {
    Q_OBJECT
public:
    Tf_Meds(Tdm_1 &dm, const Session &session, QWidget *parent = nullptr);

    // Before showing, with the catalogue open (Tdm_1::openCatalogue): the admission the lines go
    // to; typing mode off, `meds` set, the drug list in focus.
    void FormShow(qint64 refid);

    // The fill rule of a chosen drug: generic name, the library's descriptions and the default cost.
    void cxDBLookupComboBox1PropertiesCloseUp();
    void btnAddClick();
    void cxButton5Click();
    void btnSaveGenericClick();
    void cxButton1Click();

    QComboBox *cxDBLookupComboBox1; // drug description
    QComboBox *cbGeneric, *cbSalt, *cbStrength, *cbForm, *cbUnit, *cbPackage;
    QComboBox *cbFrequency, *cbRoute;
    QToolButton *btnAddFreq, *btnAddRoute;
    QDoubleSpinBox *seQty;
    QLineEdit *edtCost;
    QPushButton *btnAdd, *cxButton5, *btnSaveGeneric;
    QLabel *lblDescriptionNote;
    QLineEdit *cxTextEdit1; // a medicine typed by hand
    QPushButton *cxButton1, *cxButton2;

public slots:
    void done(int result) override;

signals:
    void addFrequencyRequested();
    void addRouteRequested();

private:
    QWidget *buildLibraryPanel();
    QWidget *buildTypingPanel();
    void setTyping(bool typing);
    void updateMarks();

    Tdm_1 &m_dm;
    const Session &m_session;
    qint64 m_refid = 0;
};
