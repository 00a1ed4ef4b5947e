/*
 * A dialog gathers what one admission's CF4 XML export needs: the claim and transmittal numbers,
 * the output file, and whether to also write an encrypted attachment with a chosen padding. It
 * hands these to Cf4Export::run and reports the outcome. The constructor builds the widgets and
 * their connections once. Each call to exportAdmission re-reads the configured certification id
 * and insurer certificate, and resets the numbers and file name only when the admission changes. A
 * refused export emits refused with the problems and shows a warning, and the padding choice is
 * kept in QSettings between runs.
 */
#include "Tf_Cf4Export.h"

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

Tf_Cf4Export::Tf_Cf4Export(Tdm_1 &dm, Session &session, QWidget *parent) : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("f_Cf4Export"));
    setWindowTitle(caption);
    // Labels are made selectable so the user can copy the shown id or certificate path, and each
    // gets an object name so it can be looked up by name.
    const auto label = [this](const char *name) {
        auto *created = new QLabel(this);
        created->setObjectName(QString::fromLatin1(name));
        created->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return created;
    };
    lblCertification = label("lblCertification");
    lblInsurerCertificate = label("lblInsurerCertificate");
    lblInsurerCertificate->setWordWrap(true);
    edtClaimId = new QLineEdit(this);
    edtClaimId->setObjectName(QStringLiteral("edtClaimId"));
    // Both numbers are capped at the insurer's 21 characters while typing, so longer input is cut
    // off in the edit rather than refused later.
    edtClaimId->setMaxLength(claimNumberLength);
    edtTransmittalNo = new QLineEdit(this);
    edtTransmittalNo->setObjectName(QStringLiteral("edtTransmittalNo"));
    edtTransmittalNo->setMaxLength(claimNumberLength);
    edtFile = new QLineEdit(this);
    edtFile->setObjectName(QStringLiteral("edtFile"));
    edtFile->setMinimumWidth(420);
    btnBrowse = new QToolButton(this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setText(QStringLiteral("…"));
    auto *file = new QHBoxLayout;
    file->addWidget(edtFile, 1);
    file->addWidget(btnBrowse);

    chkEncrypt = new QCheckBox(QStringLiteral("Also write the encrypted attachment for PhilHealth (the file name + .enc)"), this);
    chkEncrypt->setObjectName(QStringLiteral("chkEncrypt"));
    cmbPadding = new QComboBox(this);
    cmbPadding->setObjectName(QStringLiteral("cmbPadding"));
    // Each item's data is the name from Cf4Attachment::nameOf. That name is what gets stored in
    // the settings, and paddingNamed turns it back into a padding at export.
    cmbPadding->addItem(QStringLiteral("Zero bytes (PhilHealth's annex)"), Cf4Attachment::nameOf(Cf4Attachment::Padding::Zero));
    cmbPadding->addItem(QStringLiteral("PKCS#7"), Cf4Attachment::nameOf(Cf4Attachment::Padding::Pkcs7));
    // The padding only matters for the attachment, so the combo box is enabled exactly while the
    // check box is checked.
    connect(chkEncrypt, &QCheckBox::toggled, cmbPadding, &QWidget::setEnabled);

    auto *buttons = new QDialogButtonBox(this);
    btnExport = buttons->addButton(QStringLiteral("&Export"), QDialogButtonBox::AcceptRole);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Software certification id:"), lblCertification);
    form->addRow(QStringLiteral("Claim number:"), edtClaimId);
    form->addRow(QStringLiteral("Transmittal number:"), edtTransmittalNo);
    form->addRow(QStringLiteral("File:"), file);
    form->addRow(chkEncrypt);
    form->addRow(QStringLiteral("PhilHealth's certificate:"), lblInsurerCertificate);
    form->addRow(QStringLiteral("Padding of the attachment:"), cmbPadding);
    form->addRow(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnBrowse, &QToolButton::clicked, this, [this] { browse(); });
    // Export is disabled while the path is blank or only spaces. The path is trimmed again before
    // use.
    connect(edtFile, &QLineEdit::textChanged, this, [this](const QString &text) { btnExport->setEnabled(!text.trimmed().isEmpty()); });
}

void Tf_Cf4Export::browse()
{
    const QString chosen = QFileDialog::getSaveFileName(this, caption, edtFile->text(), QStringLiteral("CF4 XML (*.xml)"));
    // A cancelled file dialog returns an empty string, which keeps the current path.
    if (!chosen.isEmpty())
        edtFile->setText(chosen);
}

void Tf_Cf4Export::exportAdmission(qint64 refid)
{
    const QString certification = Cf4Export::configuredCertificationId();
    lblCertification->setText(certification.isEmpty() ? QStringLiteral("(not set: the line \"certification:\" of config.txt)")
                                                      : certification);
    const QString insurerCertificate = Cf4Export::configuredCertificate();
    lblInsurerCertificate->setText(insurerCertificate.isEmpty()
                                       ? QStringLiteral("(not set: the line \"insurer-certificate:\" of config.txt)")
                                       : QDir::toNativeSeparators(insurerCertificate));
    // Without a configured certificate no attachment can be written, so the box is unchecked and
    // locked.
    chkEncrypt->setChecked(!insurerCertificate.isEmpty());
    chkEncrypt->setEnabled(!insurerCertificate.isEmpty());
    // This is set directly because toggled is not emitted when the checked state did not change.
    cmbPadding->setEnabled(chkEncrypt->isChecked());
    // The stored padding name defaults to the first item's. findData gives -1 for a name no item
    // carries, and max with 0 then falls back to the first item, zero bytes.
    const int padding = cmbPadding->findData(QSettings().value(paddingSetting, cmbPadding->itemData(0)));
    cmbPadding->setCurrentIndex(std::max(padding, 0));
    // A new admission starts with the claim's numbers empty and a file named after it.
    if (m_refid != refid) {
        m_refid = refid;
        edtClaimId->clear();
        edtTransmittalNo->clear();
        // The previous file's folder is kept. For example, a previous file /x/CF4-7.xml and refid
        // 12 give /x/CF4-12.xml. On the first export the user's documents folder is used.
        const QString folder = edtFile->text().isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                                          : QFileInfo(edtFile->text()).absolutePath();
        edtFile->setText(QDir(folder).filePath(QStringLiteral("CF4-%1.xml").arg(refid)));
    }
    if (execDialog(*this) != QDialog::Accepted)
        return;
    std::optional<Cf4Export::Attachment> attachment;
    if (chkEncrypt->isChecked()) {
        // The padding is remembered only when an attachment is actually requested.
        QSettings().setValue(paddingSetting, cmbPadding->currentData());
        // The combo box data comes from nameOf, and paddingNamed maps it back to the padding.
        attachment = Cf4Export::Attachment{insurerCertificate, *Cf4Attachment::paddingNamed(cmbPadding->currentData().toString())};
    }
    const QString path = edtFile->text().trimmed();
    const Cf4Export::Result result =
        Cf4Export::run(m_dm, refid, {certification, edtClaimId->text().trimmed(), edtTransmittalNo->text().trimmed(), m_session.username},
                       path, attachment);
    if (!result.written) {
        // The signal carries the same problems the warning then describes, and it is emitted
        // before the modal message.
        emit refused(result.problems);
        Messages::warning(QStringLiteral("The CF4 XML file was not written:\r\n\r\n") + Cf4Export::describe(result.problems), caption);
        return;
    }
    QString written = QStringLiteral("The CF4 XML file was written:\r\n%1").arg(QDir::toNativeSeparators(path));
    // attachmentPath stays empty when no attachment was written, so the message then names only
    // the XML file.
    if (!result.attachmentPath.isEmpty())
        written += QStringLiteral("\r\n\r\nand its encrypted attachment for PhilHealth:\r\n%1")
                       .arg(QDir::toNativeSeparators(result.attachmentPath));
    Messages::information(written, caption);
}
