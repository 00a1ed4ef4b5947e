#include "Tf_Cf4Export.h"

#include "Cf4Export.h"
#include "DialogRunner.h"
#include "MessageService.h"
#include "Session.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

namespace {
const QString caption = QStringLiteral("Export CF4 XML");
} // namespace

Tf_Cf4Export::Tf_Cf4Export(Tdm_1 &dm, Session &session, QWidget *parent) : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("f_Cf4Export"));
    setWindowTitle(caption);
    lblCertification = new QLabel(this);
    lblCertification->setObjectName(QStringLiteral("lblCertification"));
    lblCertification->setTextInteractionFlags(Qt::TextSelectableByMouse);
    edtClaimId = new QLineEdit(this);
    edtClaimId->setObjectName(QStringLiteral("edtClaimId"));
    edtTransmittalNo = new QLineEdit(this);
    edtTransmittalNo->setObjectName(QStringLiteral("edtTransmittalNo"));
    edtFile = new QLineEdit(this);
    edtFile->setObjectName(QStringLiteral("edtFile"));
    edtFile->setMinimumWidth(420);
    btnBrowse = new QToolButton(this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setText(QStringLiteral("…"));
    auto *file = new QHBoxLayout;
    file->addWidget(edtFile, 1);
    file->addWidget(btnBrowse);

    auto *buttons = new QDialogButtonBox(this);
    btnExport = buttons->addButton(QStringLiteral("&Export"), QDialogButtonBox::AcceptRole);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Software certification id:"), lblCertification);
    form->addRow(QStringLiteral("Claim number:"), edtClaimId);
    form->addRow(QStringLiteral("Transmittal number:"), edtTransmittalNo);
    form->addRow(QStringLiteral("File:"), file);
    form->addRow(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnBrowse, &QToolButton::clicked, this, [this] { browse(); });
    connect(edtFile, &QLineEdit::textChanged, this, [this](const QString &text) { btnExport->setEnabled(!text.trimmed().isEmpty()); });
}

void Tf_Cf4Export::browse()
{
    const QString chosen = QFileDialog::getSaveFileName(this, caption, edtFile->text(), QStringLiteral("CF4 XML (*.xml)"));
    if (!chosen.isEmpty())
        edtFile->setText(chosen);
}

void Tf_Cf4Export::exportAdmission(qint64 refid)
{
    const QString certification = Cf4Export::configuredCertificationId();
    lblCertification->setText(certification.isEmpty() ? QStringLiteral("(not set: the line \"certification:\" of config.txt)")
                                                      : certification);
    // A new admission starts with the claim's numbers empty and a file named after it.
    if (m_refid != refid) {
        m_refid = refid;
        edtClaimId->clear();
        edtTransmittalNo->clear();
        const QString folder = edtFile->text().isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                                          : QFileInfo(edtFile->text()).absolutePath();
        edtFile->setText(QDir(folder).filePath(QStringLiteral("CF4-%1.xml").arg(refid)));
    }
    if (execDialog(*this) != QDialog::Accepted)
        return;
    const QString path = edtFile->text().trimmed();
    const Cf4Export::Result result = Cf4Export::run(
        m_dm, refid, {certification, edtClaimId->text().trimmed(), edtTransmittalNo->text().trimmed(), m_session.username}, path);
    if (result.written)
        Messages::information(QStringLiteral("The CF4 XML file was written:\r\n%1").arg(QDir::toNativeSeparators(path)), caption);
    else
        Messages::warning(Cf4Export::describe(result.problems), caption);
}
