/*
 * Drives the hospital-form saves of Tdm_1 against a TestDb and checks what each save writes to its
 * table, both when it copies from the clinical summary (HIS_PHICCF4) and when it does not, plus
 * the print tables built for the medical abstract and the CF3. Before each test, init builds a
 * fresh database and a Tdm_1 connected to it. Most tests then call open, which inserts an
 * admission and its summary and positions the data module on them in the order findInpatient,
 * openAdmission, openSummary, openFormRecords. Saves and print preparations run only after that.
 * The stored and rows helpers read back what was written, and cleanup destroys the data module
 * before the database.
 */
#include "DbError.h"
#include "Tdm_1.h"
#include "TestDb.h"

#include <QTest>

// The saves of the hospital forms with their copying from the clinical summary, and the print
// tables of the medical abstract and the CF3.
class TestHospitalForms : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so each one starts from a new database
    // that holds only the single company row.
    void init();
    void cleanup();

    void courseInTheWardFromEveryLiveOrder();
    void medicalAbstractAssessment_data();
    void medicalAbstractAssessment();
    void abstractWithoutCopyKeepsTextsButRefreshesDiagnoses();
    void medicationFromTheDrugsRecordOnlyWhenItHasLines();
    void obCopyFillsRegionsVitalsAndScore();
    void obCopyWithoutSummaryLmpKeepsTheFormsLmp();
    void clinicalRecordCopyAndChiefComplaint();
    void cf3CopiesAgainOnEveryChoice();
    void copiedTextLongerThanItsColumnIsReported();
    void refusedSaveWritesNothingAndRetriesOnce_data();
    void refusedSaveWritesNothingAndRetriesOnce();
    void medicalAbstractSectionsInOrder();
    void cf3Boxes_data();
    void cf3Boxes();

private:
    // An admission with a clinical summary of `summary`, positioned as View Patient does.
    void open(const QVariantMap &summary = {}, const QVariantMap &admission = {});
    // Inserts a doctor's order of type D for the current admission, dated the given day of March
    // 2021 at 09:15; validated and cancelled are stored as the Y/N flags given.
    void order(const QString &text, int day, const char *validated = "Y", const char *cancelled = "N");
    // Reads one column of the row whose HOSPRECID is the current admission. The table and column
    // names are spliced into the SQL text, while the id is bound as a parameter.
    QVariant stored(const QString &table, const QString &column)
    {
        return m_db->scalar(QString("SELECT %1 FROM %2 WHERE HOSPRECID = ?").arg(column, table), {m_admission});
    }
    // Counts every row of the table, whatever admission it belongs to.
    int rows(const QString &table) { return m_db->scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Tdm_1> m_dm;
    // Set by open to the id of the inserted admission; it stays 0 in a test that has not called
    // open.
    qint64 m_admission = 0;
};

void TestHospitalForms::init()
{
    m_db = std::make_unique<TestDb>();
    m_db->insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "HOSPITAL"}});
    m_dm = std::make_unique<Tdm_1>();
    m_dm->db_1.open(m_db->settings());
}

void TestHospitalForms::cleanup()
{
    // The data module is released before the database it is connected to.
    m_dm.reset();
    m_db.reset();
}

void TestHospitalForms::open(const QVariantMap &summary, const QVariantMap &admission)
{
    QVariantMap row = {{"LASTNAME", "REYES"}, {"FIRSTNAME", "ANA"}, {"CANCELLED", "N"}, {"SEX", "FEMALE"},
                       {"CHIEFCOMPLAINT", "LABOR PAINS"}, {"ADMITINGDIAGNOSIS", "PREGNANCY UTERINE, TERM"},
                       {"PRINCIPALDIAGNOSIS", "TERM PREGNANCY, DELIVERED"},
                       {"DATETIMEADMITTED", QDateTime(QDate(2021, 3, 1), QTime(8, 0))}};
    // QVariantMap::insert(map) replaces keys that are already present, so the caller's admission
    // values override these defaults.
    row.insert(admission);
    m_admission = m_db->insert("HIS_HOSPITALRECORD", row);
    // The summary points at the admission through HOSPITALRECORDID, stored as a double.
    // OBAPPLICABLE defaults to N, and the caller's summary values override both keys.
    QVariantMap stored = {{"HOSPITALRECORDID", double(m_admission)}, {"OBAPPLICABLE", "N"}};
    stored.insert(summary);
    m_db->insert("HIS_PHICCF4", stored);
    Tdm_1 &dm = *m_dm;
    // A failed QVERIFY returns only from open, so the calling test goes on, and its later checks
    // fail as well.
    QVERIFY(dm.findInpatient(m_admission));
    dm.openAdmission(m_admission);
    dm.openSummary();
    dm.openFormRecords(m_admission, true);
}

void TestHospitalForms::order(const QString &text, int day, const char *validated, const char *cancelled)
{
    m_db->insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(m_admission)}, {"CANCELLED", cancelled}, {"VALIDATE", validated},
                                      {"ORDERTYPE", "D"}, {"DOCTORSORDER", text},
                                      {"DATEORDERED", QDateTime(QDate(2021, 3, day), QTime(9, 15))}});
}

void TestHospitalForms::courseInTheWardFromEveryLiveOrder()
{
    // Orders are added after open, and each one is an independent row that the discharge summary
    // copies from on save.
    open({{"HISTORYOFPRESENTILLNESS", "PAINS SINCE MORNING"}});
    // Entered in this order; the later day comes first, an unvalidated one counts, a cancelled one
    // does not.
    order("ADMIT TO OB WARD", 2);
    order("CBC, URINALYSIS", 1, "N");
    order("DISCONTINUED ORDER", 1, "Y", "Y");
    order("MAY GO HOME", 3);
    m_dm->qry_DisSum[u"PERTINENTLABFINDINGS"] = "CBC NORMAL";

    // An empty returned list means no copied text was longer than its column.
    QVERIFY(m_dm->saveDischargeSummary(m_admission, 7, true).isEmpty());
    // Each live order becomes a "MM/dd/yyyy - " line followed by its text, each line ended by CR
    // LF. The orders appear in the order they were entered, not by date: 03/02 comes before 03/01.
    // The unvalidated order is included and the cancelled one is left out.
    QCOMPARE(stored("HIS_PHICDISCHARGESUMMARY", "COURSEINTHEWARD").toString(),
             "03/02/2021 - \r\nADMIT TO OB WARD\r\n03/01/2021 - \r\nCBC, URINALYSIS\r\n03/03/2021 - \r\nMAY GO HOME\r\n");
    QCOMPARE(stored("HIS_PHICDISCHARGESUMMARY", "BRIEFCLINICALHISTORY").toString(), "PAINS SINCE MORNING");
    QCOMPARE(stored("HIS_PHICDISCHARGESUMMARY", "PERTINENTLABFINDINGS").toString(), "CBC NORMAL");
    QCOMPARE(stored("HIS_PHICDISCHARGESUMMARY", "CREATEDBYID").toInt(), 7);
    // The first save creates the row, so only CREATEDBYID takes the user 7 and UPDATEDBYID stays
    // null.
    QVERIFY(stored("HIS_PHICDISCHARGESUMMARY", "UPDATEDBYID").isNull());

    // No: saved as it stands, the course kept even though an order was added meanwhile; a save
    // that changed nothing is no update.
    order("FOLLOW UP IN 1 WEEK", 3);
    // A save with copying off after a new order was added must leave the stored course as it was.
    m_dm->saveDischargeSummary(m_admission, 8, false);
    // Still a single row: the second save updated the existing row instead of inserting a new one.
    QCOMPARE(rows("HIS_PHICDISCHARGESUMMARY"), 1);
    QVERIFY(!stored("HIS_PHICDISCHARGESUMMARY", "COURSEINTHEWARD").toString().contains("FOLLOW UP"));
    QCOMPARE(stored("HIS_PHICDISCHARGESUMMARY", "CREATEDBYID").toInt(), 7);
    QVERIFY(stored("HIS_PHICDISCHARGESUMMARY", "UPDATEDBYID").isNull());
    m_dm->qry_DisSum[u"PERTINENTLABFINDINGS"] = "CBC: NORMAL";
    // This time a field really changed, so the save records user 8 as the updater.
    m_dm->saveDischargeSummary(m_admission, 8, false);
    QCOMPARE(stored("HIS_PHICDISCHARGESUMMARY", "UPDATEDBYID").toInt(), 8);
}

// Each row pairs the summary's finding flags with the expected PHYSICALASSESSMENT text. Each group
// becomes one "GROUP: " line of captions, each caption followed by ';', and the line ends with CR
// LF. A flag set to N adds nothing, so "nothing found" expects an empty text.
void TestHospitalForms::medicalAbstractAssessment_data()
{
    QTest::addColumn<QVariantMap>("found");
    QTest::addColumn<QString>("assessment");
    QTest::newRow("tenderness and wheezes")
        << QVariantMap{{"ABDTENDER", "Y"}, {"CHESTWHEEZING", "Y"}} << "ABDOMINAL: Abdominal tenderness;\r\nCHEST/LUNGS: Wheezes;\r\n";
    // CHESTASYM is ticked but has no caption, so its group line is printed with an empty caption.
    QTest::newRow("a finding without caption") << QVariantMap{{"CHESTASYM", "Y"}} << "CHEST/LUNGS: ;\r\n";
    QTest::newRow("two of one group, in the table's order")
        << QVariantMap{{"SKINWEAK", "Y"}, {"SKINCLUBBING", "Y"}, {"SKINEN", "N"}} << "SKIN: Clubbing;Weak pulses;\r\n";
    QTest::newRow("nothing found") << QVariantMap{{"ABDEN", "N"}} << "";
}

void TestHospitalForms::medicalAbstractAssessment()
{
    QFETCH(QVariantMap, found);
    QFETCH(QString, assessment);
    open(found);
    m_dm->saveMedicalAbstract(m_admission, 7, true);
    QCOMPARE(stored("HIS_PHICMEDABSTRACT", "PHYSICALASSESSMENT").toString(), assessment);
}

void TestHospitalForms::abstractWithoutCopyKeepsTextsButRefreshesDiagnoses()
{
    // The summary offers a new history and a finding, but with copying off neither may replace the
    // texts already in the abstract.
    open({{"HISTORYOFPRESENTILLNESS", "NEW HISTORY"}, {"ABDTENDER", "Y"}});
    m_db->insert("HIS_PHICMEDABSTRACT", {{"HOSPRECID", m_admission}, {"BRIEFHISTORY", "OLD HISTORY"},
                                         {"PHYSICALASSESSMENT", "OLD ASSESSMENT"}, {"IMPRESSION", "TYPED IMPRESSION"}});
    // The abstract row was inserted straight into the database, so the form record is reopened for
    // the data module to see it.
    m_dm->openFormRecord(m_dm->qry_MedAbs, m_admission);
    m_dm->saveMedicalAbstract(m_admission, 7, false);
    QCOMPARE(stored("HIS_PHICMEDABSTRACT", "BRIEFHISTORY").toString(), "OLD HISTORY");
    QCOMPARE(stored("HIS_PHICMEDABSTRACT", "PHYSICALASSESSMENT").toString(), "OLD ASSESSMENT");
    // The diagnoses are refreshed even without copying. IMPRESSION takes the admission's
    // ADMITINGDIAGNOSIS set in open, replacing the typed impression, and FINALDIAGNOSIS takes
    // PRINCIPALDIAGNOSIS.
    QCOMPARE(stored("HIS_PHICMEDABSTRACT", "IMPRESSION").toString(), "PREGNANCY UTERINE, TERM");
    QCOMPARE(stored("HIS_PHICMEDABSTRACT", "FINALDIAGNOSIS").toString(), "TERM PREGNANCY, DELIVERED");
    QCOMPARE(stored("HIS_PHICMEDABSTRACT", "UPDATEDBYID").toInt(), 7);
}

void TestHospitalForms::medicationFromTheDrugsRecordOnlyWhenItHasLines()
{
    open();
    m_db->insert("HIS_PHICMEDABSTRACT", {{"HOSPRECID", m_admission}, {"MEDICATION", "OLD MEDICATION"}});
    m_dm->openFormRecord(m_dm->qry_MedAbs, m_admission);
    // No drug lines exist yet, so tb_Drugs is empty, and even a copying save must keep the typed
    // medication.
    m_dm->loadDrugRecord(m_admission);
    QCOMPARE(m_dm->tb_Drugs.recordCount(), 0);
    m_dm->saveMedicalAbstract(m_admission, 7, true);
    QCOMPARE(stored("HIS_PHICMEDABSTRACT", "MEDICATION").toString(), "OLD MEDICATION");

    for (const char *generic : {"PARACETAMOL", "OXYTOCIN"})
        m_db->insert("HIS_PHICDRUGS", {{"HOSPID", double(m_admission)}, {"QTY", 2}, {"COST", 5.5}, {"GENERIC", generic},
                                       {"DOSSAGE", "500 MG"}, {"FREQNAME", "Q4H"}, {"ROUTENAME", "ORAL"}, {"CANCELLED", "N"}});
    // loadDrugRecord has to be called again to pick up the two drug rows inserted after the first
    // load.
    m_dm->loadDrugRecord(m_admission);
    QCOMPARE(m_dm->tb_Drugs.recordCount(), 2);
    m_dm->saveMedicalAbstract(m_admission, 7, true);
    // Each drug becomes one line that starts with its generic name and contains its dosage, in
    // insertion order. Every line ends in CR LF, so the split ends with an empty string.
    const QStringList lines = stored("HIS_PHICMEDABSTRACT", "MEDICATION").toString().split("\r\n");
    QCOMPARE(lines.size(), 3); // each line ends in a line break
    QVERIFY2(lines[0].startsWith("PARACETAMOL ") && lines[0].contains("500 MG"), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith("OXYTOCIN "), qPrintable(lines[1]));
    QCOMPARE(lines[2], "");
}

void TestHospitalForms::obCopyFillsRegionsVitalsAndScore()
{
    // Ticked captions are copied for each region. The abdomen also gets ABDOTHERS appended, while
    // NEUROOTHERS is expected not to reach NEURO. LMP, the counts, the history and the vitals come
    // from the summary as well.
    open({{"ABDTENDER", "Y"}, {"ABDUTERINE", "Y"}, {"ABDOTHERS", "FUNDIC HEIGHT 34 CM"}, {"HEENTEN", "Y"}, {"GENAWAKE", "Y"},
          {"NEUROEN", "Y"}, {"NEUROOTHERS", "NOT COPIED"}, {"LMP", QDateTime(QDate(2020, 6, 5), QTime(0, 0))},
          {"GRAVIDITY", "2"}, {"PARITY", "1"}, {"FULLTERM", "1"}, {"PREMATURE", "0"}, {"ABORTION", "0"}, {"LIVING", "1"},
          {"HISTORYOFPRESENTILLNESS", "PAINS"}, {"SYSTOLIC", "120"}, {"DIALOTIC", "80"}, {"VITALHR", "88"}, {"VITALRR", "20"},
          {"VITALTEMP", "36.8"}});
    // A previously typed OB row: SKIN is a region the summary leaves unticked, and EXTRMITIES is a
    // column the copy does not touch.
    m_db->insert("HIS_PHICOB", {{"HOSPRECID", m_admission}, {"SKIN", "TYPED SKIN"}, {"EXTRMITIES", "NO EDEMA"}});
    m_dm->openFormRecord(m_dm->qry_OB, m_admission);
    m_dm->saveObHistory(m_admission, 7, true);
    // BP joins SYSTOLIC and DIALOTIC with '/', e.g. 120 and 80 give "120/80". LMP is written as
    // MM/dd/yyyy, so 5 June 2020 gives "06/05/2020". GRAVIDA comes from GRAVIDITY and PARAGRAVIDA
    // from PARITY.
    const QList<std::pair<const char *, QString>> expected = {
        {"ABDOMEN", "Abdominal tenderness;Uterine contraction;FUNDIC HEIGHT 34 CM"},
        {"HEENT", "Essentially normal;"},
        {"GENSURVEY", "Awake and alert;"},
        {"NEURO", "Essentially normal;"},
        {"SKIN", ""}, // emptied: the copy replaces the regions
        {"EXTRMITIES", "NO EDEMA"},
        {"LMP", "06/05/2020"},
        {"GRAVIDA", "2"}, {"PARAGRAVIDA", "1"}, {"LIVING", "1"},
        {"HISTORYOFPRESENTILLNESS", "PAINS"},
        {"BP", "120/80"}, {"HR", "88"}, {"RR", "20"}, {"TEMP", "36.8"},
    };
    for (const auto &[column, value] : expected)
        QCOMPARE(stored("HIS_PHICOB", column).toString(), value);
    QCOMPARE(stored("HIS_PHICOB", "UPDATEDBYID").toInt(), 7);
}

void TestHospitalForms::obCopyWithoutSummaryLmpKeepsTheFormsLmp()
{
    // The summary has a gravidity but no LMP. The copy must still fill GRAVIDA while keeping the
    // LMP text typed on the form.
    open({{"GRAVIDITY", "3"}});
    m_db->insert("HIS_PHICOB", {{"HOSPRECID", m_admission}, {"LMP", "01/02/2020"}});
    m_dm->openFormRecord(m_dm->qry_OB, m_admission);
    m_dm->saveObHistory(m_admission, 7, true);
    QCOMPARE(stored("HIS_PHICOB", "LMP").toString(), "01/02/2020");
    QCOMPARE(stored("HIS_PHICOB", "GRAVIDA").toString(), "3");
}

void TestHospitalForms::clinicalRecordCopyAndChiefComplaint()
{
    open({{"PERTINENTMEDHISTORY", "ASTHMA"}, {"NEUROOTHERS", "GCS 15"}, {"SYSTOLIC", "110"}, {"DIALOTIC", "70"},
          {"VITALHR", "90"}, {"VITALRR", "18"}, {"VITALTEMP", "37.1"}, {"AUTOSATURATION", 98.0},
          {"HISTORYOFPRESENTILLNESS", "PAINS"}, {"HEIGHT", 152.5}, {"WEIGHT", 60.0}});
    // Even with copying off, CHIEFCOMP is filled from the admission, while PASTMEDHISTORY stays
    // null. This form records its creator in CREATEDBY, not CREATEDBYID.
    m_dm->saveClinicalRecord(m_admission, 7, false);
    QCOMPARE(stored("HIS_PHICPCR", "CHIEFCOMP").toString(), "LABOR PAINS"); // the admission's, copying or not
    QVERIFY(stored("HIS_PHICPCR", "PASTMEDHISTORY").isNull());
    QCOMPARE(stored("HIS_PHICPCR", "CREATEDBY").toInt(), 7);

    m_dm->saveClinicalRecord(m_admission, 8, true);
    // The numbers read back as text without trailing zeros: 98.0 reads as "98" and 60.0 as "60",
    // while 152.5 stays "152.5".
    const QList<std::pair<const char *, QString>> expected = {
        {"PASTMEDHISTORY", "ASTHMA"}, {"NEUROEXAM", "GCS 15"}, {"BP", "110/70"}, {"HR", "90"}, {"RR", "18"}, {"TEMP", "37.1"},
        {"AUTOSATURATION", "98"},     {"NOI", "PAINS"},        {"HT", "152.5"},  {"WT", "60"}};
    for (const auto &[column, value] : expected)
        QCOMPARE(stored("HIS_PHICPCR", column).toString(), value);
    QCOMPARE(stored("HIS_PHICPCR", "UPDATEDBY").toInt(), 8);
}

void TestHospitalForms::cf3CopiesAgainOnEveryChoice()
{
    const QDateTime lmp(QDate(2020, 6, 5), QTime(0, 0));
    open({{"LMP", lmp}, {"GRAVIDITY", "2"}, {"PARITY", "1"}});
    // saveCf3 has no copy flag, because it copies from the summary on every save.
    m_dm->saveCf3(m_admission, 7);
    QCOMPARE(stored("HIS_PHICCF3", "CLIN_GRAVIDA").toString(), "2");
    m_dm->qry_CF3[u"CLIN_GRAVIDA"] = "TYPED";
    m_dm->qry_CF3[u"CLIN_C_AOM"] = "13";
    // The typed CLIN_GRAVIDA is overwritten again by the summary's 2, while CLIN_C_AOM, which the
    // copy does not fill, keeps the typed 13.
    m_dm->saveCf3(m_admission, 8);
    QCOMPARE(stored("HIS_PHICCF3", "CLIN_GRAVIDA").toString(), "2");
    QCOMPARE(stored("HIS_PHICCF3", "CLIN_C_AOM").toString(), "13");
    // The LMP is read back as ISO text and compared by date only.
    QCOMPARE(QDateTime::fromString(stored("HIS_PHICCF3", "CLIN_C_LMP").toString(), Qt::ISODate).date(), lmp.date());

    // A summary without LMP leaves the CF3's as it is.
    m_db->exec("UPDATE HIS_PHICCF4 SET LMP = NULL");
    // The summary must be reopened for the data module to see the LMP that was cleared directly in
    // the database.
    m_dm->openSummary();
    m_dm->saveCf3(m_admission, 8);
    QCOMPARE(QDateTime::fromString(stored("HIS_PHICCF3", "CLIN_C_LMP").toString(), Qt::ISODate).date(), lmp.date());
    QCOMPARE(rows("HIS_PHICCF3"), 1);
}

void TestHospitalForms::copiedTextLongerThanItsColumnIsReported()
{
    // Texts longer than their columns: 2500 characters of history and 250 characters of abdominal
    // findings.
    const QString history = QString(2500, u'H');
    open({{"HISTORYOFPRESENTILLNESS", history}, {"ABDOTHERS", QString(250, u'A')}});
    // The discharge summary cuts the history to 2000 characters and reports only that column, by
    // name.
    QCOMPARE(m_dm->saveDischargeSummary(m_admission, 7, true), QStringList{"BRIEFCLINICALHISTORY"});
    QCOMPARE(stored("HIS_PHICDISCHARGESUMMARY", "BRIEFCLINICALHISTORY").toString().size(), 2000);
    // The OB history reports both overlong columns, abdomen before history.
    QCOMPARE(m_dm->saveObHistory(m_admission, 7, true), (QStringList{"ABDOMEN", "HISTORYOFPRESENTILLNESS"}));
    QVERIFY(m_dm->saveClinicalRecord(m_admission, 7, true).contains("NOI"));
}

// The form number picks the save in the test's lambda; 6 falls to the default branch, saveCf3.
void TestHospitalForms::refusedSaveWritesNothingAndRetriesOnce_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("table");
    QTest::newRow("discharge summary") << 2 << "HIS_PHICDISCHARGESUMMARY";
    QTest::newRow("medical abstract") << 3 << "HIS_PHICMEDABSTRACT";
    QTest::newRow("clinical record") << 4 << "HIS_PHICPCR";
    QTest::newRow("OB history") << 5 << "HIS_PHICOB";
    QTest::newRow("CF3") << 6 << "HIS_PHICCF3";
}

void TestHospitalForms::refusedSaveWritesNothingAndRetriesOnce()
{
    QFETCH(int, form);
    QFETCH(QString, table);
    open({{"HISTORYOFPRESENTILLNESS", "PAINS"}, {"GRAVIDITY", "2"}});
    const auto save = [&] {
        switch (form) {
        case 2: m_dm->saveDischargeSummary(m_admission, 7, true); break;
        case 3: m_dm->saveMedicalAbstract(m_admission, 7, true); break;
        case 4: m_dm->saveClinicalRecord(m_admission, 7, true); break;
        case 5: m_dm->saveObHistory(m_admission, 7, true); break;
        default: m_dm->saveCf3(m_admission, 7); break;
        }
    };
    // With writes to the table refused, the save must throw DbError and leave no row behind.
    m_db->refuseWrites(table);
    QVERIFY_THROWS_EXCEPTION(DbError, save());
    QCOMPARE(rows(table), 0);
    m_db->allowWrites(table);
    // The same save, repeated after writes are allowed again, creates exactly one row.
    save();
    QCOMPARE(rows(table), 1);
    // The clinical record and the CF3 record their creator in CREATEDBY; the other three forms use
    // CREATEDBYID.
    QCOMPARE(stored(table, table == "HIS_PHICPCR" || table == "HIS_PHICCF3" ? "CREATEDBY" : "CREATEDBYID").toInt(), 7);
}

void TestHospitalForms::medicalAbstractSectionsInOrder()
{
    open();
    // 40 lines of 33 characters give 1320 characters, so the test shows the section content is not
    // cut.
    const QString medication = QString("PARACETAMOL 500 MG TAB Q4H ORAL\r\n").repeated(40); // beyond 1000 characters
    // Listed in section order, so typed[row] pairs with titles[row] in the loop below.
    const std::pair<const char16_t *, QString> typed[] = {
        {u"BRIEFHISTORY", "HISTORY"}, {u"PHYSICALASSESSMENT", "ASSESSMENT"}, {u"IMPRESSION", "IMPRESSION"},
        {u"MEDICATION", medication},  {u"PATPROCEDURE", "NONE"},            {u"FINALDIAGNOSIS", "DIAGNOSIS"},
        {u"RECOMMENDATION", "REST"}};
    for (const auto &[column, value] : typed)
        m_dm->qry_MedAbs[column] = value;
    // prepareMedicalAbstract fills tb_MedAbs with one row per section, each with a numbered TITLE
    // and the typed CONTENT.
    m_dm->prepareMedicalAbstract();
    const QStringList titles = {"1. BRIEF HISTORY", "2. PHYSICAL ASSESSMENT", "3. IMPRESSION", "4. MEDICATION",
                                "5. PROCEDURES",    "6. FINAL DIAGNOSIS",     "7. RECOMMENDATION"};
    MemTable &sections = m_dm->tb_MedAbs;
    QCOMPARE(sections.recordCount(), 7);
    for (int row = 0; row < 7; ++row) {
        QCOMPARE(sections.valueAt(row, sections.fieldIndex(u"TITLE")).toString(), titles[row]);
        QCOMPARE(sections.valueAt(row, sections.fieldIndex(u"CONTENT")).toString(), typed[row].second); // whole
    }
}

// Each row gives CF3 fields to set and the print fields expected in tb_CF3. A date splits into
// two-digit month, day and year, so 3 March 2021 gives "03", "03" and "21", and an unset visit
// prints empty boxes. Delivery time goes to the AM or PM field in hh:mm AP form: 14:05 gives
// "02:05 PM", and noon counts as PM. Only "Y" ticks a mark as "P"; lower-case "y" does not. Some
// marks print under other names, such as CLIN_A as VITAL_A and MEDRISK_K as MED_K.
void TestHospitalForms::cf3Boxes_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QVariantMap>("printed");
    const QVariantMap none;
    QTest::newRow("a visit of 3 March 2021")
        << QVariantMap{{"DOV_2", QDateTime(QDate(2021, 3, 3), QTime(0, 0))}}
        << QVariantMap{{"DOV2M", "03"}, {"DOV2D", "03"}, {"DOV2Y", "21"}, {"DOV3M", ""}};
    QTest::newRow("delivery in the afternoon")
        << QVariantMap{{"DELIVERYTIME", QTime(14, 5)}} << QVariantMap{{"DATEDELTIMEPM", "02:05 PM"}, {"DATEDELTIMEAM", ""}};
    QTest::newRow("delivery in the morning")
        << QVariantMap{{"DELIVERYTIME", QTime(9, 30)}} << QVariantMap{{"DATEDELTIMEAM", "09:30 AM"}, {"DATEDELTIMEPM", ""}};
    QTest::newRow("delivery at noon") << QVariantMap{{"DELIVERYTIME", QTime(12, 0)}} << QVariantMap{{"DATEDELTIMEPM", "12:00 PM"}};
    QTest::newRow("no time of delivery") << none << QVariantMap{{"DATEDELTIMEAM", ""}, {"DATEDELTIMEPM", ""}};
    QTest::newRow("orientation empty") << none << QVariantMap{{"ORIENT_YES", ""}, {"ORIENT_NO", "P"}};
    QTest::newRow("orientation yes") << QVariantMap{{"DEVORIENTATION", "Y"}} << QVariantMap{{"ORIENT_YES", "P"}, {"ORIENT_NO", ""}};
    // One digit per box: 9 November 2020 gives month 1 1, day 0 9, and year digits starting 2 and
    // ending 0.
    QTest::newRow("date digits")
        << QVariantMap{{"IPC", QDateTime(QDate(2020, 11, 9), QTime(0, 0))}}
        << QVariantMap{{"IPCM1", "1"}, {"IPCM2", "1"}, {"IPCD1", "0"}, {"IPCD2", "9"}, {"IPCY1", "2"}, {"IPCY4", "0"}};
    QTest::newRow("a null date") << none << QVariantMap{{"EDODM1", ""}, {"EDODD2", ""}, {"EDODY4", ""}};
    QTest::newRow("marks")
        << QVariantMap{{"CLIN_A", "Y"}, {"CLIN_B", "N"}, {"OB_C", "Y"}, {"MEDRISK_K", "Y"}, {"MEDRISK_A", "y"}, {"SCHEDOFFOLLOWUP_DONE", "Y"}}
        << QVariantMap{{"VITAL_A", "P"}, {"VITAL_B", ""}, {"OB_C", "P"}, {"OB_A", ""}, {"MED_K", "P"}, {"MED_A", ""}, {"SCHEDULE", "P"}, {"PERINEAL", ""}};
}

void TestHospitalForms::cf3Boxes()
{
    QFETCH(QVariantMap, record);
    QFETCH(QVariantMap, printed);
    // The values are set only after open and before prepareCf3, and only the print fields listed
    // in the row are checked.
    open();
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        m_dm->qry_CF3[it.key()] = it.value();
    m_dm->prepareCf3();
    for (auto it = printed.cbegin(); it != printed.cend(); ++it)
        QCOMPARE(m_dm->tb_CF3[it.key()].asString(), it.value().toString());
}

QTEST_GUILESS_MAIN(TestHospitalForms)
#include "tst_hospitalforms.moc"
