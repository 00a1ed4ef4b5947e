/*
 * Checks the printed hospital forms and the CF3 by preparing each form for one seeded admission,
 * writing it to a PDF and reading the words back with their boxes and pages. Before every test
 * function and every data row, init builds a fresh database, data module and report holder and
 * seeds the admission; cleanup destroys them in reverse order. Tests insert the form's own rows
 * first, then call print. print opens the admission's records on the data module, has the report
 * holder fill a PagePlan, and writes that plan out. The tests then match words by where they land,
 * or inspect the kept plan directly.
 */
#include "LongTexts.h"
#include "PdfPages.h"
#include "ReportOutput.h"
#include "ScriptedMessages.h"
#include "Tdm_1.h"
#include "TestDb.h"
#include "ReportHolder.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The printouts of the hospital forms and the CF3, read back from their PDFs as a viewer shows
// them: what prints, where, and on which page.
class TestHospitalPrints : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void courseInTheWardOnPageOneOrContinued_data();
    void courseInTheWardOnPageOneOrContinued();
    void longCourseNumbersEverySheet();
    void longTextsPrintEveryWord_data();
    void longTextsPrintEveryWord();
    void valuesPrintInTheirBoxes_data();
    void valuesPrintInTheirBoxes();
    void cf3VisitAndDeliveryBoxes();
    void cf3OrientationAndEmptyDate();
    void medicalAbstractSectionsInOrder();
    void letterheadWithTheLogoOfTheSettings();

private:
    void admit();
    // The admission positioned as View Patient does, `form` prepared and written to a PDF.
    QList<QList<PdfPages::Word>> print(int form, PagePlan *kept = nullptr, QString *written = nullptr);
    // The words printed inside `box` of `page`, joined with blanks.
    static QString wordsIn(const QList<QList<PdfPages::Word>> &pages, int page, const QRectF &box);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<Tdm_1> m_dm;
    std::unique_ptr<ReportHolder> m_report;
    QTemporaryDir m_dir;
    qint64 m_admission = 0;
};

void TestHospitalPrints::initTestCase()
{
    // Runs once for the whole run: native user-scope settings go to a file under the temporary
    // directory, so the letterhead test's QSettings writes land there.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
}

void TestHospitalPrints::init()
{
    // A new database per test function and per data row, so rows inserted by one row never leak
    // into the next.
    m_db = std::make_unique<TestDb>();
    // The letterhead test expects this name, city and accreditation number at the start of the
    // printed text.
    m_db->insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "MERCYHOSPITAL"}, {"PHICACCREDITATIONNO", "H11004821"}, {"CITY", "TAGUM"}});
    m_messages = std::make_unique<ScriptedMessages>();
    m_dm = std::make_unique<Tdm_1>();
    // The data module's connection is opened on the test database before the report holder is
    // built on that module.
    m_dm->db_1.open(m_db->settings());
    m_report = std::make_unique<ReportHolder>(*m_dm);
    m_report->db_1.open(m_db->settings()); // the referral letter is read on it
    // Seeding the admission last leaves its id in m_admission for every test.
    admit();
}

void TestHospitalPrints::cleanup()
{
    // The report holder is built on the data module and goes first; the database goes last, after
    // everything opened on its settings.
    m_report.reset();
    m_dm.reset();
    m_messages.reset();
    m_db.reset();
}

void TestHospitalPrints::admit()
{
    // Name and case number are what the continuation sheets' header checks look for: "Patient
    // Name: ZAMORA, LUISA" and "Hospital Case No.: C-21-0307".
    m_admission = m_db->insert("HIS_HOSPITALRECORD", {{"LASTNAME", "ZAMORA"}, {"FIRSTNAME", "LUISA"}, {"SEX", "FEMALE"}, {"AGE", 29},
                                                      {"CANCELLED", "N"}, {"CHIEFCOMPLAINT", "LABOR PAINS"}, {"CASENO", "C-21-0307"},
                                                      {"ADMITINGDIAGNOSIS", "PREGNANCY UTERINE"},
                                                      {"DATETIMEADMITTED", QDateTime(QDate(2021, 3, 7), QTime(14, 5))},
                                                      {"DATETIMEDISCHARGED", QDateTime(QDate(2021, 3, 9), QTime(10, 0))}});
    // This table keys the admission by HOSPITALRECORDID, where the form tables below use
    // HOSPRECID.
    m_db->insert("HIS_PHICCF4", {{"HOSPITALRECORDID", double(m_admission)}, {"OBAPPLICABLE", "N"}, {"ABDTENDER", "Y"}});
}

QList<QList<PdfPages::Word>> TestHospitalPrints::print(int form, PagePlan *kept, QString *written)
{
    Tdm_1 &dm = *m_dm;
    // QVERIFY returns from the function it is in on failure, and print must return a value, so
    // each check sits in a lambda called at once; a failure is recorded and print carries on.
    [&] { QVERIFY(dm.findInpatient(m_admission)); }();
    // The same opens in the same order for every form number, whichever records that form reads.
    dm.openAdmission(m_admission);
    dm.openSummary();
    dm.openFormRecords(m_admission, true);
    dm.loadDrugRecord(m_admission);
    dm.openReferrals(m_admission);
    PagePlan plan;
    // prepareForm fills `plan` with the sheets and items of the form for this admission.
    [&] { QVERIFY(m_report->prepareForm(form, m_admission, plan)); }();
    // Tests that inspect planned sheets, items or continuation captions get a copy of the plan.
    if (kept)
        *kept = plan;
    // The name carries the form number and the current milliseconds, e.g. "form3-<ms>.pdf" for
    // form 3.
    const QString file = m_dir.filePath(QStringLiteral("form%1-%2.pdf").arg(form).arg(QDateTime::currentMSecsSinceEpoch()));
    ReportOutput::writePdf(plan, file);
    if (written)
        *written = file;
    // The outer list is indexed by page, starting at 0, and each inner list holds that page's
    // words with their boxes.
    return PdfPages::words(file);
}

QString TestHospitalPrints::wordsIn(const QList<QList<PdfPages::Word>> &pages, int page, const QRectF &box)
{
    QStringList found;
    // QList::value yields an empty list for a page that was not printed, so asking for a missing
    // page returns "" instead of failing.
    for (const PdfPages::Word &word : pages.value(page)) {
        // A word counts if its centre lies in the box, even when its edges spill over; found words
        // are joined in the order PdfPages lists them.
        if (box.contains(word.box.center()))
            found << word.text;
    }
    return found.join(u' ');
}

void TestHospitalPrints::courseInTheWardOnPageOneOrContinued_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<bool>("continued");
    // Four CRLF-separated lines fit the course box. The expected text joins them with blanks
    // because wordsIn joins words.
    QTest::newRow("four lines") << "03/07/2021 - \r\nADMIT\r\n03/08/2021 - \r\nIVF PNSS" << false;
    // A fifth line sends the whole course to a second page and leaves "(see page 2)" in the box.
    QTest::newRow("five lines") << "03/07/2021 - \r\nADMIT\r\n03/08/2021 - \r\nIVF PNSS\r\nMAY GO HOME" << true;
    // One paragraph that the box wraps onto five lines.
    QTest::newRow("five lines as wrapped") << QString("MONITOR VITAL SIGNS EVERY FOUR HOURS ").repeated(22).trimmed() << true;
}

void TestHospitalPrints::courseInTheWardOnPageOneOrContinued()
{
    QFETCH(QString, course);
    QFETCH(bool, continued);
    m_db->insert("HIS_PHICDISCHARGESUMMARY", {{"HOSPRECID", m_admission}, {"COURSEINTHEWARD", course}});
    const auto pages = print(2);
    QCOMPARE(pages.size(), continued ? 2 : 1);
    // Rectangles in the coordinates PdfPages reports for words: the course's box and the
    // page-number strip at the foot of page 1.
    const QRectF courseBox(52, 690, 711, 64), pageNumber(560, 1000, 220, 30);
    QCOMPARE(wordsIn(pages, 0, pageNumber), continued ? "Page 1 of 2" : "Page 1 of 1");
    if (!continued) {
        QCOMPARE(wordsIn(pages, 0, courseBox), "03/07/2021 - ADMIT 03/08/2021 - IVF PNSS");
        return;
    }
    QCOMPARE(wordsIn(pages, 0, courseBox), "(see page 2)");
    // Only the second page's text, so the header and continued course must be printed there.
    const QString all = PdfPages::allText({pages[1]});
    QVERIFY(all.contains("COURSE IN THE WARD (CONT.)"));
    for (const char *expected : {"Patient Name: ZAMORA, LUISA", "Hospital Case No.: C-21-0307", "Page 2 of 2"})
        QVERIFY2(all.contains(expected), qPrintable(all));
    // Whitespace is collapsed so line breaks and wrapping don't matter: "ADMIT\r\n03/08/2021"
    // compares as "ADMIT 03/08/2021".
    QVERIFY2(all.contains(course.split(QRegularExpression("\\s+")).join(' ')), qPrintable(all));
}

void TestHospitalPrints::longCourseNumbersEverySheet()
{
    QStringList course;
    for (int line = 0; line < 150; ++line)
        course << QStringLiteral("03/%1/2021 - ENTRY%2 MONITOR VITAL SIGNS").arg(7 + line / 30).arg(line);
    m_db->insert("HIS_PHICDISCHARGESUMMARY", {{"HOSPRECID", m_admission}, {"COURSEINTHEWARD", course.join("\r\n")}});
    const auto pages = print(2);
    // The first page plus three continuation sheets.
    QCOMPARE(pages.size(), 4);
    QCOMPARE(wordsIn(pages, 0, QRectF(560, 1000, 220, 30)), "Page 1 of 4");
    QString entries;
    for (int sheet = 1; sheet < 4; ++sheet) {
        const QString all = PdfPages::allText({pages[sheet]});
        // Whose sheet it is and which, on one line above anything else on it.
        for (const QString &expected : {QStringLiteral("Patient Name: ZAMORA, LUISA"), QStringLiteral("Hospital Case No.: C-21-0307"),
                                        QStringLiteral("Page %1 of 4").arg(sheet + 1)})
            QVERIFY2(all.contains(expected), qPrintable(all));
        // "Page " occurs just once per sheet, in the header, so no course text repeats it.
        QCOMPARE(all.count(QStringLiteral("Page ")), 1);
        // The header line's top is taken from the "Patient" word; "Page" within 1 unit of it is on
        // the same line, and no word may sit more than 1 unit above it.
        const double top = PdfPages::find(pages, sheet, "Patient").top();
        QVERIFY(qAbs(PdfPages::find(pages, sheet, "Page").top() - top) < 1);
        for (const PdfPages::Word &word : pages[sheet])
            QVERIFY(word.box.top() >= top - 1);
        entries += all;
    }
    // Every entry of the course once, in order.
    qsizetype from = 0;
    for (int line = 0; line < 150; ++line) {
        // The trailing blank stops "ENTRY1" from matching inside "ENTRY10"; searching from the
        // last hit makes the entries appear in order across the three sheets joined.
        const qsizetype at = entries.indexOf(QStringLiteral("ENTRY%1 ").arg(line), from);
        QVERIFY2(at >= 0, qPrintable(QString::number(line)));
        from = at;
    }
}

void TestHospitalPrints::longTextsPrintEveryWord_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("width"); // filled to the stored column's width
    // Each row gives the form number, the table and column filled, and how many characters to
    // fill.
    QTest::newRow("discharge summary: history") << 2 << "HIS_PHICDISCHARGESUMMARY" << "BRIEFCLINICALHISTORY" << 2000;
    QTest::newRow("discharge summary: findings") << 2 << "HIS_PHICDISCHARGESUMMARY" << "PERTINENTLABFINDINGS" << 500;
    QTest::newRow("OB: history") << 5 << "HIS_PHICOB" << "HISTORYOFPRESENTILLNESS" << 2000;
    QTest::newRow("CF3: general survey") << 6 << "HIS_PHICOB" << "GENSURVEY" << 500;
    QTest::newRow("OB: HEENT") << 5 << "HIS_PHICOB" << "HEENT" << 200;
    QTest::newRow("clinical record: chief complaint") << 4 << "HIS_PHICPCR" << "CHIEFCOMP" << 500;
    QTest::newRow("clinical record: history") << 4 << "HIS_PHICPCR" << "NOI" << 2000;
    QTest::newRow("clinical record: past history") << 4 << "HIS_PHICPCR" << "PASTMEDHISTORY" << 1500;
    QTest::newRow("CF3: history") << 6 << "HIS_PHICOB" << "HISTORYOFPRESENTILLNESS" << 2000;
    QTest::newRow("CF3: HEENT") << 6 << "HIS_PHICOB" << "HEENT" << 200;
    QTest::newRow("CF3: findings") << 6 << "HIS_PHICDISCHARGESUMMARY" << "PERTINENTLABFINDINGS" << 500;
    QTest::newRow("medical abstract: history") << 3 << "HIS_PHICMEDABSTRACT" << "BRIEFHISTORY" << 2000;
    QTest::newRow("medical abstract: assessment") << 3 << "HIS_PHICMEDABSTRACT" << "PHYSICALASSESSMENT" << 500;
    QTest::newRow("medical abstract: final diagnosis") << 3 << "HIS_PHICMEDABSTRACT" << "FINALDIAGNOSIS" << 500;
    // Unbounded columns (the abstract's medication, every one of the referral form and letter):
    // filled far past what their boxes show.
    QTest::newRow("medical abstract: medication") << 3 << "HIS_PHICMEDABSTRACT" << "MEDICATION" << 3000;
    QTest::newRow("referral form: referring HCI") << 7 << "HIS_REFFERALFORM" << "RFHCI" << 500;
    QTest::newRow("referral form: its accreditation") << 7 << "HIS_REFFERALFORM" << "RFHCIPHICNO" << 200;
    QTest::newRow("referral form: its address") << 7 << "HIS_REFFERALFORM" << "RFHCIADDRESS" << 500;
    QTest::newRow("referral form: patient") << 7 << "HIS_REFFERALFORM" << "PIPATIENTNAME" << 300;
    QTest::newRow("referral form: reason") << 7 << "HIS_REFFERALFORM" << "PIREFERRALREASON" << 2000;
    QTest::newRow("referral form: attending physician") << 7 << "HIS_REFFERALFORM" << "RFATNDNGPHYSICIAN" << 300;
    QTest::newRow("referral form: receiving HCI") << 7 << "HIS_REFFERALFORM" << "RHCIHCI" << 500;
    QTest::newRow("referral form: its accreditation no.") << 7 << "HIS_REFFERALFORM" << "RHCIHCIPHICNO" << 200;
    QTest::newRow("referral form: receiving address") << 7 << "HIS_REFFERALFORM" << "RHCCIADDRESS" << 500;
    QTest::newRow("referral form: receiving physician") << 7 << "HIS_REFFERALFORM" << "RHCIRECIEVINGPHYSCIAN" << 300;
    QTest::newRow("referral form: nurse on duty") << 7 << "HIS_REFFERALFORM" << "RHCINURSE" << 300;
    QTest::newRow("referral letter: referred to") << 8 << "HIS_REFFERALLETTER" << "REFFEREDTO" << 500;
    QTest::newRow("referral letter: patient") << 8 << "HIS_REFFERALLETTER" << "PATIENTNAME" << 300;
    QTest::newRow("referral letter: hospital no.") << 8 << "HIS_REFFERALLETTER" << "HOSPNO" << 200;
    QTest::newRow("referral letter: occupation") << 8 << "HIS_REFFERALLETTER" << "OCCUPATION" << 300;
    QTest::newRow("referral letter: sex") << 8 << "HIS_REFFERALLETTER" << "SEX" << 10;
    QTest::newRow("referral letter: history") << 8 << "HIS_REFFERALLETTER" << "HISTORYOFPRESENTILLNESS" << 3000;
    QTest::newRow("referral letter: medical director") << 8 << "HIS_REFFERALLETTER" << "MEDICALDIRECTOR" << 300;
    QTest::newRow("referral letter: referred by") << 8 << "HIS_REFFERALLETTER" << "REFFEREDBY" << 300;
}

void TestHospitalPrints::longTextsPrintEveryWord()
{
    QFETCH(int, form);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, width);
    // The stored value is these words joined by blanks; firstMissing later reports the first word
    // not found in the PDF.
    const QStringList words = LongTexts::distinctWords(width);
    m_db->insert(table, {{"HOSPRECID", m_admission}, {column, words.join(u' ')}});
    // For form 6 the admission also gets a HIS_PHICCF3 row holding only its id, as the CF3 tests
    // below insert.
    if (form == 6)
        m_db->insert("HIS_PHICCF3", {{"HOSPRECID", m_admission}});
    PagePlan plan;
    const auto pages = print(form, &plan);
    // One PDF page per planned sheet.
    QCOMPARE(pages.size(), plan.sheets.size());
    // Both helpers return an empty string when nothing is missing and nothing printed outside its
    // sheet.
    QCOMPARE(LongTexts::firstMissing(pages, words), QString());
    QCOMPARE(LongTexts::outsideItsSheet(pages, plan), QString());
    // Sheets after the first say whose they are; a box that went on names itself there.
    for (int sheet = 1; sheet < pages.size(); ++sheet)
        QVERIFY(PdfPages::allText({pages[sheet]}).contains("Patient Name: ZAMORA, LUISA"));
    for (const QString &continued : plan.continued)
        QVERIFY2(!continued.startsWith("A box of sheet"), qPrintable(continued)); // each has its caption
}

void TestHospitalPrints::valuesPrintInTheirBoxes_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("page");
    QTest::addColumn<QRectF>("box");
    // Page 0 is the first page; the CF3 rows look on page 1, its second page.
    QTest::newRow("discharge summary: history") << 2 << "HIS_PHICDISCHARGESUMMARY" << "BRIEFCLINICALHISTORY" << 0 << QRectF(52, 454, 711, 126);
    QTest::newRow("discharge summary: findings") << 2 << "HIS_PHICDISCHARGESUMMARY" << "PERTINENTLABFINDINGS" << 0 << QRectF(52, 592, 711, 80);
    QTest::newRow("OB: gravida") << 5 << "HIS_PHICOB" << "GRAVIDA" << 0 << QRectF(158, 289, 103, 22);
    QTest::newRow("OB: place of the 3rd pregnancy") << 5 << "HIS_PHICOB" << "PLACEOFCONF3" << 0 << QRectF(148, 392, 160, 20);
    QTest::newRow("OB: extremities") << 5 << "HIS_PHICOB" << "EXTRMITIES" << 0 << QRectF(42, 932, 357, 43);
    QTest::newRow("clinical record: chief complaint") << 4 << "HIS_PHICPCR" << "CHIEFCOMP" << 0 << QRectF(38, 666, 740, 40);
    QTest::newRow("clinical record: history") << 4 << "HIS_PHICPCR" << "NOI" << 0 << QRectF(38, 726, 740, 150);
    QTest::newRow("CF3: age of menarche") << 6 << "HIS_PHICCF3" << "CLIN_C_AOM" << 1 << QRectF(560, 238, 140, 18);
    QTest::newRow("CF3: the 12th visit's weight") << 6 << "HIS_PHICCF3" << "WEIGHT_12" << 1 << QRectF(719, 632, 52, 18);
    QTest::newRow("CF3: birth weight") << 6 << "HIS_PHICCF3" << "BIRTHWEIGHT" << 1 << QRectF(406, 860, 182, 32);
    QTest::newRow("CF3: remarks of the last item") << 6 << "HIS_PHICCF3" << "SCHEDOFFOLLOWUP_REMARKS" << 1 << QRectF(492, 1182, 282, 22);
}

void TestHospitalPrints::valuesPrintInTheirBoxes()
{
    QFETCH(int, form);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, page);
    QFETCH(QRectF, box);
    // Weight columns get "61" and all others "QXZ"; the box must hold exactly that text and
    // nothing else.
    const QString value = column.startsWith("WEIGHT") ? "61" : "QXZ";
    m_db->insert(table, {{"HOSPRECID", m_admission}, {column, value}});
    const auto pages = print(form);
    // Forms 4 and 6 print two pages, the rest one, with only this value stored.
    QCOMPARE(pages.size(), form == 4 || form == 6 ? 2 : 1);
    QCOMPARE(wordsIn(pages, page, box), value);
}

void TestHospitalPrints::cf3VisitAndDeliveryBoxes()
{
    m_db->insert("HIS_PHICCF3", {{"HOSPRECID", m_admission},
                                 {"DOV_2", QDateTime(QDate(2021, 3, 3), QTime(0, 0))},
                                 {"DELIVERYDATE", QDateTime(QDate(2021, 3, 8), QTime(0, 0))},
                                 {"DELIVERYTIME", QTime(14, 5)},
                                 {"DEVORIENTATION", "Y"}});
    const auto pages = print(6);
    QCOMPARE(pages.size(), 2);
    // The 2nd visit's column: month, day and year in its three boxes.
    const double third = 52.0 / 3;
    // 3 March 2021 prints as month "03", day "03" and two-digit year "21".
    for (const auto &[part, text] : {std::pair{0, "03"}, std::pair{1, "03"}, std::pair{2, "21"}})
        QCOMPARE(wordsIn(pages, 1, QRectF(199 + part * third, 578, third, 22)), text);
    // The 3rd visit's column starts at 199 + 52 = 251, right after the 2nd.
    QCOMPARE(wordsIn(pages, 1, QRectF(251, 578, 52, 22)), ""); // the 3rd visit has none
    // 14:05 in the PM box only.
    QCOMPARE(wordsIn(pages, 1, QRectF(600, 752, 80, 20)), "02:05 PM");
    QCOMPARE(wordsIn(pages, 1, QRectF(480, 752, 80, 20)), "");
    // The delivery date, 8 March 2021, prints one digit per word, so the eight digits come back
    // separated by blanks.
    QCOMPARE(wordsIn(pages, 1, QRectF(230, 752, 160, 20)), "0 3 0 8 2 0 2 1");
}

void TestHospitalPrints::cf3OrientationAndEmptyDate()
{
    m_db->insert("HIS_PHICCF3", {{"HOSPRECID", m_admission}, {"CLIN_A", "Y"}});
    PagePlan plan;
    const auto pages = print(6, &plan);
    // No orientation stored: the mark in "no" only.
    const auto markAt = [&plan](double x, double y) {
        for (const PlannedItem &item : plan.sheets[1].items) {
            if (item.kind == ReportItem::Kind::Check && item.rect.contains(QPointF(x + 6, y + 6)))
                return item.checked;
        }
        return false;
    };
    QVERIFY(markAt(360, 505));
    QVERIFY(!markAt(300, 505));
    // CLIN_A set to "Y" is the only clinical flag stored.
    QVERIFY(markAt(56, 197));  // vital signs normal
    QVERIFY(!markAt(56, 230)); // low risk not ascertained
    // No expected date of delivery, no time of delivery: their boxes stay empty.
    QCOMPARE(wordsIn(pages, 1, QRectF(580, 502, 160, 20)), "");
    QCOMPARE(wordsIn(pages, 1, QRectF(480, 752, 80, 20)), "");
    QCOMPARE(wordsIn(pages, 1, QRectF(600, 752, 80, 20)), "");
}

void TestHospitalPrints::medicalAbstractSectionsInOrder()
{
    m_db->insert("HIS_PHICMEDABSTRACT", {{"HOSPRECID", m_admission}, {"BRIEFHISTORY", "HISTORYTEXT"}, {"MEDICATION", "OXYTOCIN"},
                                         {"RECOMMENDATION", "RESTTEXT"}});
    const auto pages = print(3);
    QCOMPARE(pages.size(), 1);
    // All pages as one text, so the section order is checked over the whole abstract.
    const QString all = PdfPages::allText(pages);
    const QStringList order = {"MEDICAL ABSTRACT", "NAME: ZAMORA, LUISA", "ORDER OF RECORDING", "1. BRIEF HISTORY HISTORYTEXT",
                               "2. PHYSICAL ASSESSMENT", "3. IMPRESSION 4. MEDICATION OXYTOCIN",
                               "5. PROCEDURES", "6. FINAL DIAGNOSIS", "7. RECOMMENDATION RESTTEXT",
                               "PHYSICIAN SIGNATURE OVER PRINTED NAME"};
    qsizetype from = 0;
    for (const QString &text : order) {
        const qsizetype at = all.indexOf(text, from);
        QVERIFY2(at >= 0, qPrintable(text + " | " + all));
        // The next search starts after this match, so each text must follow the one before it. An
        // empty impression leaves "3. IMPRESSION" directly before "4. MEDICATION OXYTOCIN".
        from = at + text.size();
    }
}

void TestHospitalPrints::letterheadWithTheLogoOfTheSettings()
{
    // A solid black 40×40 image, so any dark pixel in the logo box comes from it.
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(Qt::black);
    const QString logoFile = m_dir.filePath("logo.png");
    QVERIFY(logo.save(logoFile));
    // A 66×66 box inset 4 and 2 from the page's 38 margins.
    const QRectF logoBox(38 + 4, 38 + 2, 66, 66); // at the strip's left, inside the page's margins
    // The run without a logo first: then the box must have no dark pixel at all.
    for (const bool withLogo : {false, true}) {
        QSettings().setValue("letterhead/logo", withLogo ? logoFile : QString());
        m_report = std::make_unique<ReportHolder>(*m_dm); // the templates read the setting when made
        QString file;
        // The file name is kept so its first page can be rastered for the pixel count.
        const auto pages = print(3, nullptr, &file);
        // The letterhead text is the same with or without the logo.
        QVERIFY(PdfPages::allText(pages).startsWith("Republic of the Philippines MERCYHOSPITAL TAGUM, PhilHealth Accreditation No. H11004821"));
        const int dark = PdfPages::darkPixels(PdfPages::raster(file, 0), logoBox);
        // With the logo, more than 3600 dark pixels must fall in the box, more than the 1600
        // pixels of the 40×40 image itself.
        QVERIFY2(withLogo ? dark > 60 * 60 : dark == 0, qPrintable(QString::number(dark)));
    }
    // The key is removed so no later test prints with this logo.
    QSettings().remove("letterhead/logo");
}

QTEST_MAIN(TestHospitalPrints)
#include "tst_hospitalprints.moc"
