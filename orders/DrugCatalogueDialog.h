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
class DrugCatalogueDialog : public QDialog {
    Q_OBJECT
public:
    DrugCatalogueDialog(Tdm_1 &dm, const Session &session, QWidget *parent = nullptr);

    // Before showing, with the catalogue open (Tdm_1::openCatalogue): the admission the lines go
    // to; typing mode off, `meds` set, the drug list in focus.
    void prepareShowing(qint64 refid);

    // The fill rule of a chosen drug: generic name, the library's descriptions and the default cost.
    void fillChosenDrug();
    void startTyping();
    void cancelTyping();
    void saveTypedDrug();
    void saveLine();

    QComboBox *drugBox; // drug description
    QComboBox *genericBox, *saltBox, *strengthBox, *formBox, *unitBox, *packageBox;
    QComboBox *frequencyBox, *routeBox;
    QToolButton *addFrequencyButton, *addRouteButton;
    QDoubleSpinBox *seQty;
    QLineEdit *costEdit;
    QPushButton *addTypedDrugButton, *cancelTypingButton, *saveGenericButton;
    QLabel *descriptionNote;
    QLineEdit *typedDrugEdit; // a medicine typed by hand
    QPushButton *saveButton, *closeButton;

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
