/*
 * Runs the application's PDF export as a separate process against a fixture database and checks
 * its exit code, what it writes on standard error and the pages of the PDF it leaves. Before each
 * test, init builds a fresh fixture holding two admissions: one with a CF4 summary, a CF3 and both
 * referral records, and one with no form records. exportPdf is the only way into the program: it
 * writes the password to a file, starts the program with the export arguments and collects
 * standard error and the exit code. exitCodes walks a table of users, admissions and forms.
 * continuedBoxesAreNamed checks that an overflowing box runs onto another sheet and that this is
 * reported.
 */
#include "AppFixture.h"
#include "PdfPages.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

// The command that prints a form into a PDF file without a window, run as a script runs it.
class TestExport : public QObject {
    Q_OBJECT
private slots:
    // Called before every test function and before each data row of exitCodes, so no row sees
    // files or records left by another.
    void init();
    void cleanup();

    void exitCodes_data();
    void exitCodes();
    void continuedBoxesAreNamed();

private:
    // Runs the PDF export of `form` for `admission`; its exit code (-1: it did not run to its end)
    // and what it wrote on standard error.
    int exportPdf(const QString &pdf, const QString &admission, const QString &form, const QString &user, const QString &password,
                  bool fromInput, QString &errors);

    std::unique_ptr<AppFixture> m_fixture;
    qint64 m_admission = 0;
    qint64 m_bare = 0; // an admission without any form record
};

void TestExport::init()
{
    m_fixture = std::make_unique<AppFixture>();
    // The first admission gets a summary with a history, a CF3 row and both referral records, so
    // cf4, cf3, refform and refletter each have a record to print. The summary's HOSPITALRECORDID
    // is passed as a double, while the other tables take the id as it is.
    m_admission = m_fixture->db.insert("HIS_HOSPITALRECORD", {{"LASTNAME", "MAGSAYSAY"}, {"FIRSTNAME", "RAMON"}, {"CANCELLED", "N"},
                                                             {"DATETIMEADMITTED", QDateTime(QDate(2021, 3, 1), QTime(8, 0))}});
    m_fixture->db.insert("HIS_PHICCF4", {{"HOSPITALRECORDID", double(m_admission)}, {"HISTORYOFPRESENTILLNESS", "COUGH"}});
    m_fixture->db.insert("HIS_PHICCF3", {{"HOSPRECID", m_admission}});
    m_fixture->db.insert("HIS_REFFERALFORM", {{"HOSPRECID", m_admission}, {"PIPATIENTNAME", "RAMON MAGSAYSAY"}, {"RHCIHCI", "COUGH CLINIC"}});
    m_fixture->db.insert("HIS_REFFERALLETTER", {{"HOSPRECID", m_admission}, {"PATIENTNAME", "RAMON MAGSAYSAY"},
                                                {"HISTORYOFPRESENTILLNESS", "COUGH"}});
    // The "bare" rows use this admission to reach exit code 6 for refform, refletter and cf3.
    m_bare = m_fixture->db.insert("HIS_HOSPITALRECORD", {{"LASTNAME", "QUEZON"}, {"FIRSTNAME", "MANUEL"}, {"CANCELLED", "N"},
                                                         {"DATETIMEADMITTED", QDateTime(QDate(2021, 3, 2), QTime(9, 0))}});
}

void TestExport::cleanup()
{
    // Destroying the fixture here means the next init builds its own database rather than reusing
    // this one.
    m_fixture.reset();
}

void TestExport::exitCodes_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("fromInput"); // the password on standard input
    QTest::addColumn<QString>("admission"); // "this": the fixture's admission; "bare": one without form records
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("pages"); // printed
    QTest::newRow("printed") << "doctor" << "doc1" << false << "this" << "cf4" << 0 << "" << 2;
    QTest::newRow("referral form") << "doctor" << "doc1" << false << "this" << "refform" << 0 << "" << 1;
    QTest::newRow("referral letter") << "doctor" << "doc1" << false << "this" << "refletter" << 0 << "" << 1;
    QTest::newRow("CF3") << "doctor" << "doc1" << false << "this" << "cf3" << 0 << "" << 2;
    // The form is given in capitals here and still prints, so the command matches form names in
    // any case; exitCodes compares "cf3" without regard to case for the same reason.
    QTest::newRow("password on standard input") << "doctor" << "doc1" << true << "this" << "CF4" << 0 << "" << 2;
    QTest::newRow("wrong password") << "doctor" << "doc2" << false << "this" << "cf4" << 3 << "wrong user name or password" << 0;
    QTest::newRow("removed user") << "gone" << "gone1" << false << "this" << "cf4" << 3 << "wrong user name or password" << 0;
    QTest::newRow("no posting right") << "admin" << "admin1" << false << "this" << "cf4" << 4 << "no posting right" << 0;
    QTest::newRow("unknown admission") << "doctor" << "doc1" << false << "999999" << "cf4" << 5 << "Admission 999999 not found" << 0;
    // On an unknown form, the message lists every form name the command accepts.
    QTest::newRow("unknown form") << "doctor" << "doc1" << false << "this" << "cf9" << 2 << "Unknown form cf9 (known: cf4, ds, medabs, pcr, ob, cf3, refform, refletter)" << 0;
    // A form without its record would print blank: nothing is written.
    QTest::newRow("no referral form") << "doctor" << "doc1" << false << "bare" << "refform" << 6 << "has no referral form saved" << 0;
    QTest::newRow("no referral letter") << "doctor" << "doc1" << false << "bare" << "refletter" << 6 << "has no referral letter saved" << 0;
    // The "this" admission has no discharge summary, medical abstract, clinical record or OB
    // history, so even the seeded admission gets exit code 6 for ds, medabs, pcr and ob.
    QTest::newRow("no discharge summary") << "doctor" << "doc1" << false << "this" << "ds" << 6 << "has no discharge summary saved" << 0;
    QTest::newRow("no medical abstract") << "doctor" << "doc1" << false << "this" << "medabs" << 6 << "has no medical abstract saved" << 0;
    QTest::newRow("no clinical record") << "doctor" << "doc1" << false << "this" << "pcr" << 6 << "has no patient's clinical record saved" << 0;
    QTest::newRow("no OB history") << "doctor" << "doc1" << false << "this" << "ob" << 6 << "has no OB history and physical examination saved" << 0;
    QTest::newRow("no CF3") << "doctor" << "doc1" << false << "bare" << "cf3" << 6 << "has no CF3 saved" << 0;
    QTest::newRow("admission not a number") << "doctor" << "doc1" << false << "12a" << "cf4" << 2 << "must be a number" << 0;
}

void TestExport::exitCodes()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, fromInput);
    QFETCH(QString, admission);
    QFETCH(QString, form);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(int, pages);
    // The PDF goes into the fixture's database folder, and its existence afterwards is checked
    // against the exit code.
    const QString pdf = m_fixture->db.folder() + "/out.pdf";
    QString errors;
    // "this" and "bare" become the fixture's ids; any other text, such as "999999" or "12a",
    // reaches the command unchanged.
    const int exited = exportPdf(pdf, admission == "this"   ? QString::number(m_admission)
                                      : admission == "bare" ? QString::number(m_bare)
                                                            : admission,
                                 form, user, password, fromInput, errors);
    QCOMPARE(exited, exitCode);
    // An empty expected message is contained in any text, so the successful rows pass this check
    // whatever is written on standard error.
    QVERIFY2(errors.contains(message), qPrintable(errors));
    // The file must exist exactly when the export succeeded: no failure may leave a partial PDF
    // behind.
    QCOMPARE(QFile::exists(pdf), exitCode == 0);
    if (exitCode == 0) {
        // Only the first page's text is checked for the patient's last name.
        const auto printed = PdfPages::words(pdf);
        QCOMPARE(printed.size(), pages);
        const QString firstPage = PdfPages::allText({printed[0]});
        QVERIFY2(firstPage.contains("MAGSAYSAY"), qPrintable(firstPage));
        // The summary's history prints on the CF4; the CF3 takes the OB history's.
        if (form.compare("cf3", Qt::CaseInsensitive) != 0)
            QVERIFY2(firstPage.contains("COUGH"), qPrintable(firstPage));
    }
}

int TestExport::exportPdf(const QString &pdf, const QString &admission, const QString &form, const QString &user,
                          const QString &password, bool fromInput, QString &errors)
{
    const QString folder = m_fixture->db.folder();
    QFile secret(folder + "/password.txt");
    if (!secret.open(QIODevice::WriteOnly))
        return -1;
    // The password is written with a trailing newline, in the same way as the standard-input case
    // further down.
    secret.write(password.toUtf8() + "\n");
    secret.close();
    QProcess command;
    command.setWorkingDirectory(folder);
    // Runs the program named by ZUD_CF4 with the fixture folder as its working directory.
    command.start(ZUD_CF4, {"--export-pdf", pdf, "--admission", admission, "--form", form, "--user", user, "--password-file",
                            fromInput ? "-" : secret.fileName()});
    if (!command.waitForStarted())
        return -1;
    if (fromInput)
        command.write(password.toUtf8() + "\n");
    // Closing the write channel gives the program end of file, so a command reading the password
    // from standard input does not wait for more input.
    command.closeWriteChannel();
    if (!command.waitForFinished(60000))
        return -1;
    // Standard error is read only once the process has ended, so it holds everything the command
    // wrote.
    errors = QString::fromUtf8(command.readAllStandardError());
    return command.exitCode();
}

void TestExport::continuedBoxesAreNamed()
{
    QStringList history;
    for (int word = 0; word < 400; ++word)
        history << QStringLiteral("COUGH%1").arg(word);
    m_fixture->db.exec("UPDATE HIS_PHICCF4 SET HISTORYOFPRESENTILLNESS = ? WHERE HOSPITALRECORDID = ?", {history.join(' '), m_admission});
    const QString pdf = m_fixture->db.folder() + "/long.pdf";
    QString errors;
    QCOMPARE(exportPdf(pdf, QString::number(m_admission), "cf4", "doctor", "doc1", false, errors), 0);
    // Only lines starting with "Continued: " are compared; any other error output is ignored.
    const QStringList continued = errors.split('\n').filter(QRegularExpression("^Continued: "));
    QCOMPARE(continued, QStringList{"Continued: 1. History of Present Illness: continued on sheet 2"});
    const auto printed = PdfPages::words(pdf);
    QCOMPARE(printed.size(), 3);
    QVERIFY(PdfPages::allText({printed[1]}).contains("1. History of Present Illness (continued from sheet 1)"));
    QVERIFY(PdfPages::allText(printed).contains("COUGH399"));
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
