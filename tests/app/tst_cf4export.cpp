/*
 * The CF4 XML export is tested two ways here: from the clinical summary window, with scripted
 * dialogs and messages, and from the zud-cf4 binary started as a separate process. For each test,
 * init builds a fresh fixture: its own database and working folder, an accredited hospital row,
 * one library medicine and a certification line in config.txt. Each test then creates an admission
 * with admit and either starts the program and opens the window with open, or runs the command.
 * Dialog answers are queued before the click that opens the dialog. Encrypted attachments are
 * decrypted with the TestInsurer that issued the certificate and compared byte for byte with the
 * plain XML.
 */
#include "AppFixture.h"
#include "Cf4ReadinessPanel.h"
#include "TestInsurer.h"
#include "Cf4ExportDialog.h"
#include "SummaryWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// The code of the library medicine that init inserts. admit gives it to the medicine line by
// default, and exportFromTheWindow expects it in the XML as the drug code. Passing another code
// gives a line the library does not know.
const QString drugCode = QStringLiteral("PARAC0000000500000100000100020");

// A summary complete enough to be posted in the window.
const QVariantMap completeSummary = {
    {"HISTORYOFPRESENTILLNESS", "FEVER FOR 3 DAYS"}, {"PMH_ASTHMA", "Y"}, {"PERTINENTMEDHISTORY", "ASTHMA; "}, {"OBAPPLICABLE", "Y"}, {"FEVER", "Y"},
    {"SYSTOLIC", "120"}, {"DIALOTIC", "80"}, {"VITALHR", "88"}, {"VITALRR", "20"}, {"VITALTEMP", "37.8"},
    {"HEIGHT", 160.0}, {"WEIGHT", 55.0}, {"GENAWAKE", "Y"}, {"HEENTEN", "Y"}, {"CHESTEN", "Y"}, {"CVSEN", "Y"},
    {"ABDEN", "Y"}, {"GUEN", "Y"}, {"SKINEN", "Y"}, {"NEUROEN", "Y"}};

} // namespace

// The export from the clinical summary window and from the command line.
class TestCf4Export : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so each case starts from an empty
    // database and empty settings.
    void init();
    void cleanup();

    void buttonFollowsRightAndPosting_data();
    void buttonFollowsRightAndPosting();
    void postingEnablesTheExport();
    void exportFromTheWindow();
    void refusalFromTheWindowNamesTheMedicine();
    void exportWithTheAttachmentFromTheWindow();
    void claimReadinessInTheWindow();
    void commandLine_data();
    void commandLine();
    void commandLineAttachment_data();
    void commandLineAttachment();
    void commandLineCheck_data();
    void commandLineCheck();

private:
    // A discharged admission with a validated order, a medicine line of the drug library and a
    // complete summary, posted ("Y") or a draft ("N"), with `changes`.
    qint64 admit(const QString &posted = "Y", const QString &lineCode = drugCode, const QVariantMap &changes = {});
    // The insurer's certificate in the working folder, named by config.txt.
    void configureInsurer(const QByteArray &certificate);
    // Runs zud-cf4 as the doctor with `arguments`; returns its exit code and what it printed.
    std::pair<int, QString> runCommand(const QStringList &arguments);
    void open(qint64 id);
    SummaryWindow &window() { return *m_fixture->app->summaryWindow; }

    // Recreated by init and destroyed by cleanup, so no program, database row or working folder
    // outlives a test.
    std::unique_ptr<AppFixture> m_fixture;
    // Kept for the whole run: it issues the certificates configureInsurer writes and opens the
    // attachments made with them.
    TestInsurer m_insurer;
    QTemporaryDir m_settings;
};

void TestCf4Export::init()
{
    // Redirects user settings to the temporary folder, so choices saved by the program, such as
    // the padding in exportWithTheAttachmentFromTheWindow, never reach the real user's settings.
    // The folder is shared by all tests, which is why it is cleared next.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings().clear();
    // The fixture's constructor writes config.txt and makes the database folder current. It must
    // therefore come before the relative "config.txt" below is opened, and opening in append mode
    // keeps what the fixture wrote.
    m_fixture = std::make_unique<AppFixture>();
    TestDb &db = m_fixture->db;
    // The fixture's hospital row has no accreditation number, so one is added here for the export.
    db.exec("UPDATE SYS_COMPANYLIST SET PHICACCREDITATIONNO = 'H11012345'");
    db.insert("LIB_MEDICINE", {{"DRUGCODE", drugCode}, {"DRUGDESCRIPTION", "PARACETAMOL 500 MG TABLET"}, {"GENCODE", "PARAC"},
                               {"SALTCODE", "00000"}, {"STRENGTHCODE", "00500"}, {"FORMCODE", "00010"}, {"UNITCODE", "00001"},
                               {"PACKAGECODE", "00020"}, {"ISMANUAL", "N"}});
    QFile config("config.txt");
    QVERIFY(config.open(QIODevice::Append | QIODevice::Text));
    // exportFromTheWindow's dialog step accepts only when the dialog's certification label shows
    // exactly this value.
    config.write("certification:PCB-CERT-0001\n");
}

void TestCf4Export::cleanup()
{
    // Destroying the fixture shuts the program down and restores the previous working folder
    // before the next init makes another.
    m_fixture.reset();
}

qint64 TestCf4Export::admit(const QString &posted, const QString &lineCode, const QVariantMap &changes)
{
    TestDb &db = m_fixture->db;
    const QDateTime now = QDateTime::currentDateTime();
    // The name carries "&", "'" and accented letters so that escaping can be checked in the XML,
    // for example "&amp;". The admission is always discharged yesterday, which is why open selects
    // the discharged list.
    const qint64 id = db.insert("HIS_HOSPITALRECORD", {{"LASTNAME", "PEÑA & O'BRIEN"}, {"FIRSTNAME", "MARÍA"}, {"SEX", "FEMALE"},
                                                       {"CASENO", "C21-0042"}, {"CANCELLED", "N"}, {"CHIEFCOMPLAINT", "FEVER"},
                                                       {"DOB", QDateTime(QDate(1985, 6, 15), QTime(0, 0))}, {"PHICIDNO", "01-023456789-1"},
                                                       {"PHICPATIDNO", "01-023456789-1"}, {"DATETIMEADMITTED", now.addDays(-5)},
                                                       {"DATETIMEDISCHARGED", now.addDays(-1)}});
    db.insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(id)}, {"CANCELLED", "N"}, {"VALIDATE", "Y"}, {"ORDERTYPE", "D"},
                                   {"DOCTORSORDER", "CBC"}, {"DATEORDERED", now.addDays(-4)}});
    db.insert("HIS_PHICDRUGS", {{"HOSPID", double(id)}, {"QTY", 10}, {"COST", 5.5}, {"DRUGCODE", lineCode}, {"GENERIC", "PARACETAMOL"},
                                {"DOSSAGE", "500 MG"}, {"FREQNAME", "Q4H"}, {"ROUTENAME", "ORAL"}, {"CANCELLED", "N"}});
    QVariantMap summary = completeSummary;
    // QVariantMap::insert with a map overwrites existing keys. With changes
    // {HISTORYOFPRESENTILLNESS: "N/A"}, the complete "FEVER FOR 3 DAYS" is replaced.
    summary.insert(changes);
    // Inserted after the changes, so no change can override the posted flag or the admission link.
    summary.insert({{"CF4POSTED", posted}, {"HOSPITALRECORDID", double(id)}});
    // Only a posted summary gets a posting time; a draft leaves the column unset.
    if (posted == "Y")
        summary.insert("CF4POSTEDDATETIME", now);
    db.insert("HIS_PHICCF4", summary);
    return id;
}

void TestCf4Export::configureInsurer(const QByteArray &certificate)
{
    // The certificate is written into the working folder and named in config.txt relatively. The
    // window's dialog is expected to show it as a native absolute path.
    QFile pem("insurer.pem");
    QVERIFY(pem.open(QIODevice::WriteOnly));
    pem.write(certificate);
    QFile config("config.txt");
    QVERIFY(config.open(QIODevice::Append | QIODevice::Text));
    config.write("insurer-certificate:insurer.pem\n");
}

std::pair<int, QString> TestCf4Export::runCommand(const QStringList &arguments)
{
    // The doctor's password is rewritten on every call, so a file left by commandLine with another
    // password does not matter.
    QFile password("password.txt");
    // Failures return -1 with a short reason, which the callers' QVERIFY2 prints next to the
    // expected exit code.
    if (!password.open(QIODevice::WriteOnly))
        return {-1, "no password file"};
    password.write("doc1\n");
    password.close();
    QProcess command;
    command.setWorkingDirectory(QDir::currentPath());
    // The sign-in options are appended after the caller's arguments. ZUD_CF4_BINARY is a macro
    // defined for the test build, holding the binary's path.
    command.start(ZUD_CF4_BINARY, arguments + QStringList{"--user", "doctor", "--password-file", password.fileName()});
    // Waits at most 30 seconds. Standard output and standard error are joined so the expected text
    // may appear in either.
    if (!command.waitForFinished(30000))
        return {-1, "did not finish"};
    return {command.exitCode(), command.readAllStandardOutput() + command.readAllStandardError()};
}

void TestCf4Export::open(qint64 id)
{
    MainWindow &main = m_fixture->main();
    // Button 1 is the discharged list, matching admit's discharged admissions, and the empty
    // search lists them all before the record is located.
    main.statusGroup->button(1)->setChecked(true);
    main.search(QString());
    QVERIFY(m_fixture->dm().brw_IpdList.locate(u"ID", id));
    main.viewPatientAction->trigger();
    QVERIFY(window().isVisible());
}

// The posting right decides whether the button is shown; the posted state decides whether it is
// enabled. The admin user has no posting right in AppFixture::users, so its row expects a hidden
// button that is still enabled for a posted summary.
void TestCf4Export::buttonFollowsRightAndPosting_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("posted");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("posting right, posted") << "doctor" << "doc1" << "Y" << true << true;
    QTest::newRow("posting right, draft") << "doctor" << "doc1" << "N" << true << false;
    QTest::newRow("no posting right") << "admin" << "admin1" << "Y" << false << true;
}

void TestCf4Export::buttonFollowsRightAndPosting()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, posted);
    const qint64 id = admit(posted);
    m_fixture->start(user, password);
    open(id);
    // isVisibleTo the window checks the button's own shown or hidden state within the window.
    QTEST(window().exportCf4XmlButton->isVisibleTo(&window()), "visible");
    QTEST(window().exportCf4XmlButton->isEnabled(), "enabled");
}

void TestCf4Export::postingEnablesTheExport()
{
    // A draft with everything completeSummary holds, so ticking the posted box is expected to
    // succeed.
    const qint64 id = admit("N");
    m_fixture->start();
    open(id);
    QVERIFY(!window().exportCf4XmlButton->isEnabled());
    QTest::mouseClick(window().postedBox, Qt::LeftButton);
    // If posting is refused, the failure shows every message text joined by '|', giving the
    // program's reasons.
    QVERIFY2(window().postedBox->isChecked(), qPrintable(m_fixture->messages.texts().join('|')));
    QVERIFY(window().exportCf4XmlButton->isEnabled());
}

void TestCf4Export::exportFromTheWindow()
{
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    // Clears the messages from opening the window, so the single Information message checked below
    // comes from the export.
    m_fixture->messages.clear();
    const QString path = QDir::current().filePath("claim.xml");
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        auto &box = static_cast<Cf4ExportDialog &>(dialog);
        // The file is named after the admission until the user names another.
        if (!box.fileEdit->text().endsWith(QString("CF4-%1.xml").arg(id)))
            return int(QDialog::Rejected);
        box.claimIdEdit->setText("CLAIM-77");
        box.transmittalNoEdit->setText("TR-123");
        box.fileEdit->setText(path);
        return box.certificationLabel->text() == "PCB-CERT-0001" ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    QTest::mouseClick(window().exportCf4XmlButton, Qt::LeftButton);

    // opened lists every dialog since start-up, including the sign-in dialog that launch answered.
    QCOMPARE(m_fixture->dialogs.opened, QStringList({"loginDialog", "cf4ExportDialog"}));
    QCOMPARE(m_fixture->messages.texts(MessageService::Kind::Information),
             QStringList{"The CF4 XML file was written:\r\n" + QDir::toNativeSeparators(path)});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    // The claim id and transmittal number are the values typed above; pCreatedBy is the signed-in
    // doctor's name; the last name checks escaping; and the drug code is the library's.
    for (const char *expected : {R"(pEClaimId="CLAIM-77")", R"(pHciTransmittalNumber="TR-123")", R"(pCreatedBy="DR. JOSE RIZAL")",
                                 R"(pPatientLname="PEÑA &amp; O'BRIEN")", "pDrugCode=\"PARAC0000000500000100000100020\""})
        QVERIFY2(xml.contains(expected), expected);

    // Cancelling the dialog writes nothing.
    QVERIFY(file.remove());
    // A step that rejects, queued for the second click: the removed file must not come back.
    m_fixture->dialogs.steps << [](QDialog &) { return int(QDialog::Rejected); };
    QTest::mouseClick(window().exportCf4XmlButton, Qt::LeftButton);
    QVERIFY(!QFile::exists(path));
}

void TestCf4Export::refusalFromTheWindowNamesTheMedicine()
{
    // "PARAC00000" matches no library medicine, so the export is refused on the medicine line.
    const qint64 id = admit("Y", "PARAC00000");
    m_fixture->start();
    open(id);
    m_fixture->messages.clear();
    m_fixture->dialogs.steps << [](QDialog &) { return int(QDialog::Accepted); };
    QTest::mouseClick(window().exportCf4XmlButton, Qt::LeftButton);
    // Exactly one message, a warning whose text names the tab and the medicine and quotes the code
    // that was found.
    QCOMPARE(m_fixture->messages.shown.size(), 1);
    QCOMPARE(m_fixture->messages.shown[0].kind, MessageService::Kind::Warning);
    const QString text = m_fixture->messages.shown[0].text;
    QVERIFY2(text.startsWith("The CF4 XML file was not written:") &&
                 text.endsWith("\r\n\r\n- Drugs and Medicine › PARACETAMOL: not yet tagged with a drug code of the insurer's library "
                               "(its code is \"PARAC00000\")"),
             qPrintable(text));
    // The default-named file is not written either, so a refusal leaves no file.
    QVERIFY(!QFile::exists(QDir::current().filePath(QString("CF4-%1.xml").arg(id))));
    // The refusal also stays in the claim readiness panel, to be mended from there.
    QVERIFY(window().readinessPanel->isVisible());
    QCOMPARE(window().readinessPanel->lstReadiness->topLevelItem(0)->text(0), "Drugs and Medicine › PARACETAMOL");
}

void TestCf4Export::exportWithTheAttachmentFromTheWindow()
{
    // A certificate valid from yesterday until a year ahead, so the dialog's encryption box can be
    // enabled and checked.
    configureInsurer(m_insurer.certificate(QDateTime::currentDateTimeUtc().addDays(-1), QDateTime::currentDateTimeUtc().addYears(1)));
    const qint64 id = admit();
    m_fixture->start();
    open(id);
    m_fixture->messages.clear();
    const QString path = QDir::current().filePath("claim.xml");
    const auto exportWith = [&](const QString &padding) {
        // padding is copied into the step because the step runs later, when the click opens the
        // dialog.
        m_fixture->dialogs.steps << [&, padding](QDialog &dialog) {
            auto &box = static_cast<Cf4ExportDialog &>(dialog);
            // The step rejects unless encryption is on and available and the dialog shows the
            // configured certificate. A rejection would then show up as the missing Information
            // message below.
            if (!box.encryptBox->isChecked() || !box.encryptBox->isEnabled() ||
                box.insurerCertificateLabel->text() != QDir::toNativeSeparators(QDir::current().filePath("insurer.pem")))
                return int(QDialog::Rejected);
            box.fileEdit->setText(path);
            box.paddingBox->setCurrentIndex(box.paddingBox->findData(padding));
            return int(QDialog::Accepted);
        };
        QTest::mouseClick(window().exportCf4XmlButton, Qt::LeftButton);
    };
    exportWith("pkcs7");
    QCOMPARE(m_fixture->messages.texts(MessageService::Kind::Information),
             QStringList{"The CF4 XML file was written:\r\n" + QDir::toNativeSeparators(path) +
                         "\r\n\r\nand its encrypted attachment for PhilHealth:\r\n" + QDir::toNativeSeparators(path + ".enc")});
    QFile xml(path), enc(path + ".enc");
    QVERIFY(xml.open(QIODevice::ReadOnly) && enc.open(QIODevice::ReadOnly));
    const TestInsurer::Opened opened = m_insurer.open(enc.readAll());
    // The decrypted bytes, with their PKCS#7 padding stripped, must equal the plain XML file.
    QCOMPARE(TestInsurer::withoutPkcs7(opened.decrypted), xml.readAll());
    // The padding chosen is this workstation's choice from now on.
    m_fixture->dialogs.steps << [](QDialog &dialog) {
        auto &box = static_cast<Cf4ExportDialog &>(dialog);
        // This step rejects only when the dialog preselects pkcs7. Accepting would export again
        // and add a second message, so a message count of 1 shows the saved choice was used.
        return box.paddingBox->currentData().toString() == u"pkcs7" ? int(QDialog::Rejected) : int(QDialog::Accepted);
    };
    QTest::mouseClick(window().exportCf4XmlButton, Qt::LeftButton);
    QCOMPARE(m_fixture->dialogs.opened.last(), "cf4ExportDialog");
    QCOMPARE(m_fixture->messages.shown.size(), 1); // rejected: nothing more said
}

void TestCf4Export::claimReadinessInTheWindow()
{
    // A draft whose history is "N/A": the readiness check is expected to report only this field.
    const qint64 id = admit("N", drugCode, {{"HISTORYOFPRESENTILLNESS", "N/A"}});
    m_fixture->start();
    open(id);
    SummaryWindow &rfa = window();
    // The places the problems name are the window's own tabs.
    for (int tab = 0; tab < 6; ++tab)
        QCOMPARE(Cf4Place::tabCaption(tab), rfa.summaryTabs->tabText(tab));
    Cf4ReadinessPanel &panel = *rfa.readinessPanel;
    QVERIFY(!panel.isVisible());
    QVERIFY(panel.claimReadinessButton->isVisible());
    QTest::mouseClick(panel.claimReadinessButton, Qt::LeftButton);
    QVERIFY(panel.isVisible());
    // A draft is checked as well, and its being unposted is not counted as a problem.
    QCOMPARE(panel.lstReadiness->topLevelItemCount(), 1); // a draft: its being no posted summary is no problem here
    QTreeWidgetItem *item = panel.lstReadiness->topLevelItem(0);
    QCOMPARE(item->text(0), "Reason for Admission › History of Present Illness");
    QVERIFY(item->text(1).startsWith("\"N/A\" is not acceptable to the insurer"));

    // The row leads to the tab where it is mended.
    rfa.summaryTabs->setCurrentIndex(3);
    emit panel.lstReadiness->itemActivated(item, 0);
    QCOMPARE(rfa.summaryTabs->currentIndex(), 0);
    // What is typed counts at once: the check saves the draft first.
    auto *history = rfa.findChild<QPlainTextEdit *>("historyMemo");
    QVERIFY(history);
    history->setFocus();
    // selectAll followed by typing replaces "N/A" rather than appending to it.
    history->selectAll();
    QTest::keyClicks(history, "FEVER FOR 3 DAYS");
    // The list empties only if the check saved the edited draft before checking.
    QTest::mouseClick(panel.checkAgainButton, Qt::LeftButton);
    QCOMPARE(panel.lstReadiness->topLevelItemCount(), 0);
    QVERIFY(panel.readinessLabel->text().startsWith("Claim readiness: nothing PhilHealth would refuse"));
    // Another patient starts without it.
    rfa.close();
    QVERIFY(!panel.isVisible());
}

void TestCf4Export::commandLine_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("posted");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    // Exit code 0 means written; 1 means refused on content, such as a draft; 2 means sign-in or
    // usage problems.
    QTest::newRow("written") << "doctor" << "doc1" << "Y" << 0 << "Written: ";
    QTest::newRow("draft") << "doctor" << "doc1" << "N" << 1 << "The clinical summary is not posted";
    QTest::newRow("wrong password") << "doctor" << "doc2" << "Y" << 2 << "Sign-in refused for doctor";
    QTest::newRow("no posting right") << "admin" << "admin1" << "Y" << 2 << "admin has no posting right";
    // A null password makes commandLine skip writing the file, so the command is given a path that
    // does not exist.
    QTest::newRow("no password file") << "doctor" << QString() << "Y" << 2 << "cannot be read";
}

void TestCf4Export::commandLine()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, posted);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    const qint64 id = admit(posted);
    const QString passwordFile = QDir::current().filePath("password.txt");
    // isNull rather than isEmpty, so only the "no password file" row skips writing the file.
    if (!password.isNull()) {
        QFile file(passwordFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(password.toUtf8() + "\n");
    }
    const QString out = QDir::current().filePath("out.xml");

    QProcess command;
    command.setWorkingDirectory(QDir::currentPath());
    command.start(ZUD_CF4_BINARY, {"--export-cf4xml", out, "--admission", QString::number(id), "--user", user,
                                   "--password-file", passwordFile, "--claim-id", "CLAIM-9"});
    QVERIFY(command.waitForFinished(30000));
    const QString printed = command.readAllStandardOutput() + command.readAllStandardError();
    QVERIFY2(command.exitCode() == exitCode, qPrintable(printed));
    QVERIFY2(printed.contains(says), qPrintable(printed));
    // Checked only when there is a password: an empty string is contained in any text.
    if (!password.isEmpty())
        QVERIFY2(!printed.contains(password), "the password is never echoed");
    // The output file exists exactly when the command succeeded.
    QCOMPARE(QFile::exists(out), exitCode == 0);
    if (exitCode == 0) {
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A claim id is given but no transmittal number, so the transmittal attribute is written
        // empty.
        QVERIFY(file.readAll().contains(R"(pEClaimId="CLAIM-9" pEClaimsTransmittalId="")"));
    }
}

void TestCf4Export::commandLineAttachment_data()
{
    QTest::addColumn<bool>("expired");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    // No --padding given. The row is decrypted with withoutZeros, so zero padding is expected as
    // the command's default.
    QTest::newRow("zero padding") << false << QStringList{"--encrypt"} << 0 << "Written: ";
    QTest::newRow("PKCS#7") << false << QStringList{"--encrypt", "--padding", "pkcs7"} << 0 << "Written: ";
    // An expired certificate refuses the export with exit code 1; an unknown padding name is a
    // usage error with exit code 2.
    QTest::newRow("expired certificate") << true << QStringList{"--encrypt"} << 1 << "The insurer's certificate has expired (valid from ";
    QTest::newRow("unknown padding") << false << QStringList{"--encrypt", "--padding", "ansi"} << 2 << "Usage:";
}

void TestCf4Export::commandLineAttachment()
{
    QFETCH(bool, expired);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The expired certificate's validity ended yesterday; the valid one runs from yesterday until
    // a year ahead.
    configureInsurer(expired ? m_insurer.certificate(now.addYears(-1), now.addDays(-1)) : m_insurer.certificate(now.addDays(-1), now.addYears(1)));
    const qint64 id = admit();
    const QString out = QDir::current().filePath("out.xml");
    const auto [code, printed] = runCommand(QStringList{"--export-cf4xml", out, "--admission", QString::number(id)} + options);
    QVERIFY2(code == exitCode, qPrintable(printed));
    QVERIFY2(printed.contains(says), qPrintable(printed));
    // Both files, or neither.
    QCOMPARE(QFile::exists(out), exitCode == 0);
    // The XML and its .enc attachment must both exist or both be absent.
    QCOMPARE(QFile::exists(out + ".enc"), exitCode == 0);
    if (exitCode != 0)
        return;
    QVERIFY(printed.contains("Written: " + out + ".enc"));
    QFile xml(out), enc(out + ".enc");
    QVERIFY(xml.open(QIODevice::ReadOnly) && enc.open(QIODevice::ReadOnly));
    const QByteArray file = xml.readAll();
    const TestInsurer::Opened opened = m_insurer.open(enc.readAll());
    // Each padding has its own stripper, chosen from the row's options.
    const QByteArray decrypted =
        options.contains("pkcs7") ? TestInsurer::withoutPkcs7(opened.decrypted) : TestInsurer::withoutZeros(opened.decrypted);
    QCOMPARE(decrypted, file);
    // The hash carried with the attachment must be the hex SHA-256 of the plain XML file.
    QCOMPARE(opened.hash.toLatin1(), QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex());
}

void TestCf4Export::commandLineCheck_data()
{
    QTest::addColumn<QString>("posted");
    QTest::addColumn<QString>("history");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    // A check accepts drafts. Exit code 0 means nothing would be refused, and 1 lists each problem
    // on its own line after "Not ready for PhilHealth:".
    QTest::newRow("draft ready") << "N" << "FEVER FOR 3 DAYS" << 0 << "Ready: nothing PhilHealth would refuse";
    QTest::newRow("draft to mend") << "N" << "none" << 1
                                   << "Not ready for PhilHealth:\n- Reason for Admission › History of Present Illness: \"none\" is not acceptable";
    QTest::newRow("posted and ready") << "Y" << "FEVER FOR 3 DAYS" << 0 << "Ready";
}

void TestCf4Export::commandLineCheck()
{
    QFETCH(QString, posted);
    QFETCH(QString, history);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    const qint64 id = admit(posted, drugCode, {{"HISTORYOFPRESENTILLNESS", history}});
    const auto [code, printed] = runCommand({"--check-cf4xml", "--admission", QString::number(id)});
    QVERIFY2(code == exitCode, qPrintable(printed));
    QVERIFY2(printed.contains(says), qPrintable(printed));
    // A check writes nothing, and takes no file.
    QCOMPARE(QDir::current().entryList({"*.xml", "*.enc"}, QDir::Files), QStringList());
    // --encrypt together with --check-cf4xml is a usage error, exit code 2.
    QCOMPARE(runCommand({"--check-cf4xml", "--admission", QString::number(id), "--encrypt"}).first, 2);
}

QTEST_MAIN(TestCf4Export)
#include "tst_cf4export.moc"
