/*
 * Gathers the claim numbers, the output path and the attachment choice for one admission, then
 * runs the export. The constructor only lays out the widgets. Each call to exportAdmission
 * refreshes the configuration-dependent labels, restores the stored padding, resets the fields
 * when the admission changes and shows the dialog modally. On acceptance it calls Cf4Export::run
 * with a claim assembled from the fields and the session's user. The outcome reaches the user
 * either as a warning listing the problems, which are also emitted through refused, or as a
 * confirmation naming the written files.
 */
#include "Cf4ExportDialog.h"

#include "Cf4Export.h"
#include "DialogRunner.h"
#include "MessageService.h"
#include "Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>

namespace {
const QString caption = QStringLiteral("Export CF4 XML");
const QString paddingSetting = QStringLiteral("cf4xml/padding");
// The longest claim and transmittal numbers the insurer takes.
constexpr int claimNumberLength = 21;
} // namespace

Cf4ExportDialog::Cf4ExportDialog(Tdm_1 &dm, Session &session, QWidget *parent) : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("cf4ExportDialog"));
    setWindowTitle(caption);
    // The labels are selectable so that the certification id and the certificate path can be
    // copied out of the dialog.
    const auto label = [this](const char *name) {
        auto *created = new QLabel(this);
        created->setObjectName(QString::fromLatin1(name));
        created->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return created;
    };
    certificationLabel = label("certificationLabel");
    insurerCertificateLabel = label("insurerCertificateLabel");
    insurerCertificateLabel->setWordWrap(true);
    claimIdEdit = new QLineEdit(this);
    claimIdEdit->setObjectName(QStringLiteral("claimIdEdit"));
    // The length limit keeps claim and transmittal numbers within what the insurer takes; longer
    // pasted text is cut to 21 characters.
    claimIdEdit->setMaxLength(claimNumberLength);
    transmittalNoEdit = new QLineEdit(this);
    transmittalNoEdit->setObjectName(QStringLiteral("transmittalNoEdit"));
    transmittalNoEdit->setMaxLength(claimNumberLength);
    fileEdit = new QLineEdit(this);
    fileEdit->setObjectName(QStringLiteral("fileEdit"));
    fileEdit->setMinimumWidth(420);
    browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    browseButton->setText(QStringLiteral("…"));
    auto *file = new QHBoxLayout;
    file->addWidget(fileEdit, 1);
    file->addWidget(browseButton);

    encryptBox = new QCheckBox(QStringLiteral("Also write the encrypted attachment for PhilHealth (the file name + .enc)"), this);
    encryptBox->setObjectName(QStringLiteral("encryptBox"));
    paddingBox = new QComboBox(this);
    paddingBox->setObjectName(QStringLiteral("paddingBox"));
    // Item data holds the name Cf4Attachment gives each padding. That name is what is stored in
    // the settings and later turned back into a padding with paddingNamed.
    paddingBox->addItem(QStringLiteral("Zero bytes (PhilHealth's annex)"), Cf4Attachment::nameOf(Cf4Attachment::Padding::Zero));
    paddingBox->addItem(QStringLiteral("PKCS#7"), Cf4Attachment::nameOf(Cf4Attachment::Padding::Pkcs7));
    connect(encryptBox, &QCheckBox::toggled, paddingBox, &QWidget::setEnabled);

    auto *buttons = new QDialogButtonBox(this);
    exportButton = buttons->addButton(QStringLiteral("&Export"), QDialogButtonBox::AcceptRole);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancelButton"));

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Software certification id:"), certificationLabel);
    form->addRow(QStringLiteral("Claim number:"), claimIdEdit);
    form->addRow(QStringLiteral("Transmittal number:"), transmittalNoEdit);
    form->addRow(QStringLiteral("File:"), file);
    form->addRow(encryptBox);
    form->addRow(QStringLiteral("PhilHealth's certificate:"), insurerCertificateLabel);
    form->addRow(QStringLiteral("Padding of the attachment:"), paddingBox);
    form->addRow(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browseButton, &QToolButton::clicked, this, [this] { browse(); });
    // Export is available only while the path holds something besides blanks; the state follows
    // each text change, including the file name set for a new admission.
    connect(fileEdit, &QLineEdit::textChanged, this, [this](const QString &text) { exportButton->setEnabled(!text.trimmed().isEmpty()); });
}

void Cf4ExportDialog::browse()
{
    const QString chosen = QFileDialog::getSaveFileName(this, caption, fileEdit->text(), QStringLiteral("CF4 XML (*.xml)"));
    if (!chosen.isEmpty())
        fileEdit->setText(chosen);
}

void Cf4ExportDialog::exportAdmission(qint64 refid)
{
    const QString certification = Cf4Export::configuredCertificationId();
    // The configuration is read again on each call, so an edited config file shows up the next
    // time the dialog opens.
    certificationLabel->setText(certification.isEmpty() ? QStringLiteral("(not set: the line \"certification:\" of config.txt)")
                                                      : certification);
    const QString insurerCertificate = Cf4Export::configuredCertificate();
    insurerCertificateLabel->setText(insurerCertificate.isEmpty()
                                       ? QStringLiteral("(not set: the line \"insurer-certificate:\" of config.txt)")
                                       : QDir::toNativeSeparators(insurerCertificate));
    // The attachment is offered and preselected only when a certificate is configured.
    encryptBox->setChecked(!insurerCertificate.isEmpty());
    encryptBox->setEnabled(!insurerCertificate.isEmpty());
    // This is set explicitly because toggled fires only on a change; an unchanged check state
    // would otherwise leave the combo's enabled state from the previous run.
    paddingBox->setEnabled(encryptBox->isChecked());
    // The stored padding name is looked up among the items, defaulting to the first item's data.
    // An unknown stored name gives -1, which is clamped to the first item.
    const int padding = paddingBox->findData(QSettings().value(paddingSetting, paddingBox->itemData(0)));
    paddingBox->setCurrentIndex(std::max(padding, 0));
    // A new admission starts with the claim's numbers empty and a file named after it.
    if (m_refid != refid) {
        m_refid = refid;
        claimIdEdit->clear();
        transmittalNoEdit->clear();
        // The new file goes in the folder of the previous path, or in Documents the first time;
        // for admission 1234 it is named CF4-1234.xml.
        const QString folder = fileEdit->text().isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                                          : QFileInfo(fileEdit->text()).absolutePath();
        fileEdit->setText(QDir(folder).filePath(QStringLiteral("CF4-%1.xml").arg(refid)));
    }
    if (execDialog(*this) != QDialog::Accepted)
        return;
    std::optional<Cf4Export::Attachment> attachment;
    if (encryptBox->isChecked()) {
        // The padding is remembered only when the attachment was chosen.
        QSettings().setValue(paddingSetting, paddingBox->currentData());
        attachment = Cf4Export::Attachment{insurerCertificate, *Cf4Attachment::paddingNamed(paddingBox->currentData().toString())};
    }
    // The path is trimmed here, and this trimmed path is the one reported back on success.
    const QString path = fileEdit->text().trimmed();
    const Cf4Export::Result result =
        Cf4Export::run(m_dm, refid, {certification, claimIdEdit->text().trimmed(), transmittalNoEdit->text().trimmed(), m_session.username},
                       path, attachment);
    // refused is emitted before the modal warning is shown, so listeners get the problems first.
    if (!result.written) {
        emit refused(result.problems);
        Messages::warning(QStringLiteral("The CF4 XML file was not written:\r\n\r\n") + Cf4Export::describe(result.problems), caption);
        return;
    }
    QString written = QStringLiteral("The CF4 XML file was written:\r\n%1").arg(QDir::toNativeSeparators(path));
    if (!result.attachmentPath.isEmpty())
        written += QStringLiteral("\r\n\r\nand its encrypted attachment for PhilHealth:\r\n%1")
                       .arg(QDir::toNativeSeparators(result.attachmentPath));
    Messages::information(written, caption);
}
