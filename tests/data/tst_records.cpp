/*
 * Checks the calculated fields that Tdm_1 produces when an admission is opened. These are the date
 * boxes and ticks of brw_Patient, the ADDRESS and GENDER of qry_HospRec, ISDOCTOR of qry_User
 * together with the brw_ZUD list, and the tb_RFA print row that manageCheckBox fills from the
 * summary in qry_RFA. init builds a fresh TestDb holding four dispositions and connects the data
 * module. The admit helper inserts a non-cancelled admission and opens it, which computes the
 * fields under test.
 */
#include "Tdm_1.h"
#include "TestDb.h"

#include <QTest>

// Calculated fields of the admission, patient, user and summary records, and the print row.
class TestRecords : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void patientDateBoxes_data();
    void patientDateBoxes();
    void patientTicks_data();
    void patientTicks();
    void admissionAddressAndGender();
    void userIsDoctor_data();
    void userIsDoctor();
    void printRow();

private:
    qint64 admit(const QVariantMap &values);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Tdm_1> m_dm;
};

void TestRecords::init()
{
    m_db = std::make_unique<TestDb>();
    m_dm = std::make_unique<Tdm_1>();
    m_dm->db_1.open(m_db->settings());
    // Disposition ids 1 to 4 are the values DISPOSITIONID takes in patientTicks, e.g. 2 is
    // EXPIRED.
    m_db->insert("HIS_DISPOSITION", {{"ID", 1}, {"NAME", "IMPROVED"}});
    m_db->insert("HIS_DISPOSITION", {{"ID", 2}, {"NAME", "EXPIRED"}});
    m_db->insert("HIS_DISPOSITION", {{"ID", 3}, {"NAME", "DISCHARGE"}});
    m_db->insert("HIS_DISPOSITION", {{"ID", 4}, {"NAME", "TRANSFERRED"}});
}

void TestRecords::cleanup()
{
    m_dm.reset();
    m_db.reset();
}

qint64 TestRecords::admit(const QVariantMap &values)
{
    QVariantMap row = {{"CANCELLED", "N"}};
    row.insert(values);
    const qint64 id = m_db->insert("HIS_HOSPITALRECORD", row);
    m_dm->openAdmission(id);
    return id;
}

// Each box holds one digit, and the hour boxes use the 12-hour clock. For 7 March 2021 00:30, the
// boxes are month 0 3, day 0 7, year 2 0 2 1, hour 1 2 (midnight is 12) and minutes 3 0; 21:45
// gives hour 0 9. Before noon ADMAM is ticked and the time goes to ADMTIME; from noon on it is
// ADMPM and ADMTIMEPM.
void TestRecords::patientDateBoxes_data()
{
    QTest::addColumn<QDateTime>("admitted");
    QTest::addColumn<QList<int>>("boxes"); // M1 M2 D1 D2 Y1..Y4 H1 H2 MIN1 MIN2
    QTest::addColumn<QString>("tick");
    QTest::addColumn<QString>("time");
    QTest::newRow("half past midnight") << QDateTime(QDate(2021, 3, 7), QTime(0, 30))
                                        << QList<int>{0, 3, 0, 7, 2, 0, 2, 1, 1, 2, 3, 0} << "ADMAM" << "12:30 AM";
    QTest::newRow("five past noon") << QDateTime(QDate(2021, 11, 25), QTime(12, 5))
                                    << QList<int>{1, 1, 2, 5, 2, 0, 2, 1, 1, 2, 0, 5} << "ADMPM" << "12:05 PM";
    QTest::newRow("evening") << QDateTime(QDate(2021, 12, 31), QTime(21, 45))
                             << QList<int>{1, 2, 3, 1, 2, 0, 2, 1, 0, 9, 4, 5} << "ADMPM" << "09:45 PM";
}

void TestRecords::patientDateBoxes()
{
    QFETCH(QDateTime, admitted);
    QFETCH(QList<int>, boxes);
    QFETCH(QString, tick);
    QFETCH(QString, time);
    admit({{"DATETIMEADMITTED", admitted}});
    Dataset &patient = m_dm->brw_Patient;
    QList<int> actual;
    for (const char *box : {"M1", "M2", "D1", "D2", "Y1", "Y2", "Y3", "Y4", "H1", "H2", "MIN1", "MIN2"})
        actual << patient[QStringLiteral("ADM") + box].asInteger();
    QCOMPARE(actual, boxes);
    const bool morning = tick == "ADMAM";
    QCOMPARE(patient[tick].asString(), "P");
    QVERIFY(patient[morning ? "ADMPM" : "ADMAM"].isNull());
    QCOMPARE(patient[morning ? "ADMTIME" : "ADMTIMEPM"].asString(), time);
    QVERIFY(patient[morning ? "ADMTIMEPM" : "ADMTIME"].isNull());
    // No DATETIMEDISCHARGED was set, so the discharge boxes stay null.
    QVERIFY(patient["DISM1"].isNull()); // still admitted: no discharge boxes
}

// Each row gives an admission and every field expected to read "P". MALE ticks SEXM, while
// lower-case "female" ticks neither sex. Disposition 3, DISCHARGE, ticks IMPROVED. A TRANSREASON
// ticks TRANSYES, and its absence ticks TRANSNO. Admission at 09:00 ticks ADMAM and discharge at
// 15:00 ticks DISPM.
void TestRecords::patientTicks_data()
{
    QTest::addColumn<QVariantMap>("admission");
    QTest::addColumn<QStringList>("ticked");
    const QDateTime in(QDate(2021, 3, 1), QTime(9, 0)), out(QDate(2021, 3, 4), QTime(15, 0));
    QTest::newRow("male, expired") << QVariantMap{{"SEX", "MALE"}, {"DATETIMEADMITTED", in}, {"DATETIMEDISCHARGED", out}, {"DISPOSITIONID", 2}}
                                   << QStringList{"SEXM", "EXPIRED", "TRANSNO", "ADMAM", "DISPM"};
    QTest::newRow("female, discharge") << QVariantMap{{"SEX", "FEMALE"}, {"DATETIMEADMITTED", in}, {"DATETIMEDISCHARGED", out}, {"DISPOSITIONID", 3}}
                                       << QStringList{"SEXF", "IMPROVED", "TRANSNO", "ADMAM", "DISPM"};
    QTest::newRow("lower-case sex, referred, transferred")
        << QVariantMap{{"SEX", "female"}, {"TRANSREASON", "CT SCAN"}, {"DATETIMEADMITTED", in}, {"DATETIMEDISCHARGED", out}, {"DISPOSITIONID", 4}}
        << QStringList{"TRANSFERRED", "TRANSYES", "ADMAM", "DISPM"};
    // Without a discharge time the disposition EXPIRED is not ticked, even though DISPOSITIONID is
    // set.
    QTest::newRow("still admitted: no disposition tick")
        << QVariantMap{{"SEX", "MALE"}, {"DATETIMEADMITTED", in}, {"DISPOSITIONID", 2}} << QStringList{"SEXM", "TRANSNO", "ADMAM"};
}

void TestRecords::patientTicks()
{
    QFETCH(QVariantMap, admission);
    QFETCH(QStringList, ticked);
    admit(admission);
    QStringList actual;
    for (const char *tick : {"SEXM", "SEXF", "IMPROVED", "HAMA", "EXPIRED", "ABSCONDED", "TRANSFERRED", "TRANSYES",
                             "TRANSNO", "ADMAM", "ADMPM", "DISAM", "DISPM"}) {
        if (m_dm->brw_Patient[tick].asString() == "P")
            actual << tick;
    }
    // Both lists are sorted because only the set of ticks is checked, not their order.
    std::sort(actual.begin(), actual.end());
    std::sort(ticked.begin(), ticked.end());
    QCOMPARE(actual, ticked);
}

void TestRecords::admissionAddressAndGender()
{
    // Address parts are upper-cased and joined with ", ", and a barangay holding only a space is
    // left out. MALE and FEMALE map to M and F, while mixed-case "Male" maps to an empty gender.
    // Each admit reopens qry_HospRec on the new admission.
    admit({{"NOSTREET", "Purok 4"}, {"BARANGAY", " "}, {"CITY", "Panabo"}, {"SEX", "MALE"}});
    QCOMPARE(m_dm->qry_HospRec["ADDRESS"].asString(), "PUROK 4, PANABO, ");
    QCOMPARE(m_dm->qry_HospRec["GENDER"].asString(), "M");
    admit({{"PROVINCE", "Bukidnon"}, {"SEX", "FEMALE"}});
    QCOMPARE(m_dm->qry_HospRec["ADDRESS"].asString(), "BUKIDNON");
    QCOMPARE(m_dm->qry_HospRec["GENDER"].asString(), "F");
    admit({{"SEX", "Male"}});
    QCOMPARE(m_dm->qry_HospRec["GENDER"].asString(), "");
}

// A user with PFID 7 counts as a doctor and is the single row offered in brw_ZUD; a PFID of 0 or
// null counts as neither.
void TestRecords::userIsDoctor_data()
{
    QTest::addColumn<QVariant>("pfid");
    QTest::addColumn<bool>("doctor");
    QTest::addColumn<bool>("offeredAsZud");
    QTest::newRow("physician") << QVariant(7) << true << true;
    QTest::newRow("zero") << QVariant(0) << false << false;
    QTest::newRow("null") << QVariant() << false << false;
}

void TestRecords::userIsDoctor()
{
    QFETCH(QVariant, pfid);
    QFETCH(bool, doctor);
    QFETCH(bool, offeredAsZud);
    m_db->insert("USERADMIN", {{"LOGINNAME", "u"}, {"NAME", "USER"}, {"PFID", pfid}, {"CANCELLED", "N"}});
    admit({});
    QCOMPARE(m_dm->qry_User["ISDOCTOR"].value().toBool(), doctor);
    QCOMPARE(m_dm->brw_ZUD.recordCount() == 1, offeredAsZud);
}

void TestRecords::printRow()
{
    // The admission is inserted without the admit helper, and the summary is opened explicitly.
    const qint64 id = m_db->insert("HIS_HOSPITALRECORD", {{"LASTNAME", "X"}});
    m_db->insert("HIS_PHICCF4", {{"HOSPITALRECORDID", id}, {"FEVER", "Y"}, {"COUGH", "N"}, {"HEENTEN", "Y"},
                                 {"CVSMURMUR", "Y"}, {"GENAWAKE", "Y"}, {"SYSTOLIC", "120"}, {"DIALOTIC", "80"},
                                 {"PAIN_SITE", "EPIGASTRIC"}, {"HEIGHT", 152.5}, {"OBAPPLICABLE", "Y"}});
    m_dm->openAdmission(id);
    m_dm->openSummary();
    // OBAPPLICABLE Y makes the calculated OBGYN_NAY read "P" in qry_RFA.
    QCOMPARE(m_dm->qry_RFA["OBGYN_NAY"].asString(), "P");
    // manageCheckBox fills a single print row. Y prints as "P", while N and null both print null.
    // VITALBP joins systolic and diastolic, and a null Weight is copied as 0.
    m_dm->manageCheckBox();
    MemTable &print = m_dm->tb_RFA;
    QCOMPARE(print.recordCount(), 1);
    for (const char *ticked : {"FEVER", "HEENTEN", "CVSMURMUR", "GENAWAKE"})
        QCOMPARE(print[ticked].asString(), "P");
    QVERIFY(print["COUGH"].isNull());    // "N" prints empty
    QVERIFY(print["DIZZINESS"].isNull()); // so does null
    QCOMPARE(print["VITALBP"].asString(), "120/80");
    QCOMPARE(print["PAIN_SITE"].asString(), "EPIGASTRIC");
    QCOMPARE(print["Height"].asFloat(), 152.5);
    QCOMPARE(print["Weight"].asFloat(), 0.0); // null copied as 0

    // Changing qry_RFA recalculates OBGYN_NAY at once, and a second manageCheckBox refreshes the
    // print row, giving "120/" for a cleared diastolic.
    m_dm->qry_RFA[u"DIALOTIC"].clear();
    m_dm->qry_RFA[u"OBAPPLICABLE"] = "N";
    QVERIFY(m_dm->qry_RFA["OBGYN_NAY"].isNull());
    m_dm->manageCheckBox();
    QCOMPARE(print["VITALBP"].asString(), "120/");
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
