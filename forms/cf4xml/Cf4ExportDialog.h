#pragma once

#include "Cf4Problem.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Session;
class Tdm_1;

// "Export CF4 XML": asks for the claim's numbers and the file, then writes the admission's
// electronic CF4 (and its encrypted attachment for the insurer) or says in plain words why it
// cannot.
class Cf4ExportDialog : public QDialog {
    Q_OBJECT
public:
    Cf4ExportDialog(Tdm_1 &dm, Session &session, QWidget *parent = nullptr);

    // Shows the dialog for the admission and, when the user goes on, exports its posted summary.
    void exportAdmission(qint64 refid);

    QLabel *certificationLabel, *insurerCertificateLabel;
    QLineEdit *claimIdEdit, *transmittalNoEdit, *fileEdit;
    QToolButton *browseButton;
    QCheckBox *encryptBox;  // also the encrypted attachment, "<file>.enc"
    QComboBox *paddingBox;  // its padding: zero bytes or PKCS#7, remembered on the workstation
    QPushButton *exportButton;

signals:
    // The export was refused for these problems (also shown in a message).
    void refused(const Cf4Problems &problems);

private:
    void browse();

    Tdm_1 &m_dm;
    Session &m_session;
    qint64 m_refid = -1; // the admission the dialog was last shown for
};
