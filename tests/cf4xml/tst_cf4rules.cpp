/*
 * Checks the insurer's rules one attribute at a time, then the whole-tree check, then how amounts
 * are written. rules() builds an element from the row's context text and puts sibling elements
 * under a parent. It then calls Cf4Rules::problemOf twice: with the passing value the message must
 * be empty, and with the failing value it must contain the row's fragment. The tree tests run
 * Cf4Rules::check on a hand-built EPCB root and filter the problems by place with at(). The amount
 * rows feed Cf4Amounts::unitPrice and total with QVariants of several types and compare the text
 * they give back.
 */
#include "Cf4Amounts.h"
#include "Cf4Mapping.h"
#include "Cf4Rules.h"

#include <QTest>

namespace {

// "name=value&name=value" as attributes of an element.
Cf4Element elementOf(const QByteArray &name, const QString &attributes)
{
    // Builds an element with the given name and no attributes or children, then sets each pair in
    // turn; an empty attributes text gives a bare element because empty parts are skipped.
    Cf4Element element{name, {}, {}};
    for (const QString &pair : attributes.split(u'&', Qt::SkipEmptyParts)) {
        // Only the first '=' splits a pair, so a value may itself hold '='. A pair without '='
        // gives -1 here, and then left and mid both return the whole pair, once as the name and
        // once as the value.
        const qsizetype equals = pair.indexOf(u'=');
        element.set(pair.left(equals).toLatin1(), pair.mid(equals + 1));
    }
    return element;
}

// Keeps the problems whose place equals the given text exactly, in the order check reported them;
// the tests count them to see how often a place is named.
QList<Cf4Problem> at(const Cf4Problems &problems, const QString &place)
{
    QList<Cf4Problem> found;
    for (const Cf4Problem &problem : problems) {
        if (problem.place == place)
            found << problem;
    }
    return found;
}

} // namespace

// The insurer's rules for the values of the CF4 XML file, and the amounts as it writes them.
class TestCf4Rules : public QObject {
    Q_OBJECT
private slots:
    // Each *_data slot fills the table that QTest runs the slot of the same name over, once per
    // row.
    void rules_data();
    void rules();
    void checkNamesThePlaceOnceAndTheFindingsOfEverySystem();
    void controlCharactersAreNamedNotDropped();
    void amounts_data();
    void amounts();
};

void TestCf4Rules::rules_data()
{
    // The columns are fetched by name and type in rules(), so both must match the QFETCH lines
    // there.
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<QString>("context");  // the element's other attributes, "name=value&…"
    QTest::addColumn<QString>("siblings"); // elements beside it, "NAME:name=value&…|…"
    QTest::addColumn<QString>("passing");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("problem"); // part of what the failing value is told

    // Takes context and siblings last so most rows can leave them out, but streams them in the
    // column order given to addColumn, which the stream has to keep.
    const auto row = [](const char *name, const char *element, const char *attribute, const QString &passing, const QString &failing,
                        const QString &problem, const QString &context = {}, const QString &siblings = {}) {
        QTest::newRow(name) << QByteArray(element) << QByteArray(attribute) << context << siblings << passing << failing << problem;
    };
    // The message shared by the rows whose failing value is an empty string.
    const QString required = QStringLiteral("empty; the insurer requires a value");
    // A sibling MENSHIST saying the OB/GYN history applies, handed to the pregnancy-count rows as
    // their siblings.
    const QString obApplies = QStringLiteral("MENSHIST:pIsApplicable=Y");
    // 21 characters pass and 22 fail, so each row using these two sits right on a limit of 21.
    const QString longest21 = QString(21, u'7'), over21 = QString(22, u'7');

    row("user name", "EPCB", "pUsername", "PCB-CERT-0001", "", "the software certification id is not set");
    // 9 characters pass and 10 fail; the message names both the count given and the limit.
    row("accreditation number", "EPCB", "pHciAccreNo", "H11012345", "H110123456", "10 characters; the insurer takes at most 9");
    row("certification id", "EPCB", "pCertificationId", longest21, over21, "22 characters; the insurer takes at most 21");
    row("case number", "ENLISTMENT", "pHciCaseNo", "C21-0042", "", required);
    row("reference number", "COURSEWARD", "pHciTransNo", longest21, over21, "the insurer takes at most 21");
    row("effective year", "SOAP", "pEffYear", "2026", "2026-03-01", "the year \"2026-03-01\" does not have four digits");
    // The same twelve digits pass without dashes and fail with them, so the rule itself does not
    // strip dashes.
    row("PIN with dashes", "ENLISTMENT", "pPatientPin", "047571000070", "04-757100007-0", "\"04-757100007-0\" is not a number of 12 digits");
    row("no PIN", "SOAP", "pPatientPin", "047571000070", "", "neither the patient nor the member has a PhilHealth number");
    row("member's PIN", "ENLISTMENT", "pMemPin", "047571000070", "4757100007", "is not a number of 12 digits");
    row("patient type", "SOAP", "pPatientType", "NM", "XX", "\"XX\" is none of the values the insurer takes (MM, DD, NM)");
    row("claim number", "ENLISTMENT", "pEClaimId", longest21, over21, "at most 21");
    row("transmittal number", "ENLISTMENT", "pEClaimsTransmittalId", longest21, over21, "at most 21");
    row("date admitted", "ENLISTMENT", "pEnlistDate", "2021-03-01", "03/01/2021", "the date \"03/01/2021\" is not written YYYY-MM-DD");
    // A name with an accented capital passes, so non-ASCII letters are accepted as such.
    row("member's first name", "ENLISTMENT", "pMemFname", "MARÍA", QString(31, u'A'), "31 characters; the insurer takes at most 30");
    row("member's middle name", "ENLISTMENT", "pMemMname", "", QString(31, u'A'), "at most 30");
    row("member's last name", "ENLISTMENT", "pMemLname", "PEÑA", QString(31, u'A'), "at most 30");
    row("member's suffix", "ENLISTMENT", "pMemExtname", "JR.", QString(31, u'A'), "at most 30");
    row("member's birth date", "ENLISTMENT", "pMemDob", "1985-06-15", "1985-6-15", "is not written YYYY-MM-DD");
    row("first name", "ENLISTMENT", "pPatientFname", "MARÍA", "", required);
    row("middle name", "ENLISTMENT", "pPatientMname", "", QString(31, u'A'), "at most 30");
    // The limit of 30 is counted in UTF-8 bytes: 30 A's pass, while PEÑA plus 26 A's is 30
    // characters but 31 bytes, because Ñ takes two bytes, and fails.
    row("last name in bytes", "ENLISTMENT", "pPatientLname", QString(30, u'A'), QStringLiteral("PEÑA") + QString(26, u'A'),
        "30 characters that take 31 bytes");
    row("suffix", "ENLISTMENT", "pPatientExtname", "III", QString(31, u'A'), "at most 30");
    row("sex", "ENLISTMENT", "pPatientSex", "F", "", "recorded neither as MALE nor as FEMALE");
    // 1985-02-30 has the right shape but is no calendar date, and it gets the same message as a
    // wrongly written date.
    row("birth date", "ENLISTMENT", "pPatientDob", "1985-06-15", "1985-02-30", "is not written YYYY-MM-DD");
    row("discharge date", "ENLISTMENT", "pTransDate", "2021-03-09", "", "the patient is not discharged yet");
    row("exported by", "ENLISTMENT", "pCreatedBy", "DR. JOSE RIZAL", QString(31, u'A'), "at most 30");
    row("profile date", "PROFILE", "pProfDate", "2021-03-01", "", required);
    // The passing text ends in "; ", as the summary writes its list; "None." is refused for its
    // words, not its length.
    row("past history", "MHSPECIFIC", "pSpecificDesc", "ASTHMA; ", "None.", "\"None.\" is not acceptable to the insurer");
    row("past history missing", "MHSPECIFIC", "pSpecificDesc", "ASTHMA; ", "", "nothing is ticked");
    // The context sets pIsApplicable on the same element: with Y an empty LMP fails.
    row("LMP while OB applies", "MENSHIST", "pLastMensPeriod", "2021-02-10", "", "empty while the OB/GYN history applies",
        "pIsApplicable=Y");
    // With N an empty LMP passes, yet a malformed date is still refused.
    row("LMP while OB does not apply", "MENSHIST", "pLastMensPeriod", "", "2021-13-01", "is not written YYYY-MM-DD", "pIsApplicable=N");
    row("OB applicable", "MENSHIST", "pIsApplicable", "N", "X", "none of the values the insurer takes (Y, N)");
    row("gravidity", "PREGHIST", "pPregCnt", "2", "", required, {}, obApplies);
    // Counts take whole numbers of at most two digits: 1.5 fails here, and the next row passes 99
    // and refuses 100.
    row("parity", "PREGHIST", "pDeliveryCnt", "0", "1.5", "\"1.5\" is not a whole number of at most 2 digits", {}, obApplies);
    row("full term", "PREGHIST", "pFullTermCnt", "99", "100", "is not a whole number of at most 2 digits", {}, obApplies);
    row("premature", "PREGHIST", "pPrematureCnt", "0", "", required, {}, obApplies);
    row("abortion", "PREGHIST", "pAbortionCnt", "0", "", required, {}, obApplies);
    row("living", "PREGHIST", "pLivChildrenCnt", "2", "", required, {}, obApplies);
    row("systolic", "PEPERT", "pSystolic", "120", "", required);
    row("diastolic", "PEPERT", "pDiastolic", "80", "80/60", "\"80/60\" is not a number");
    row("heart rate", "PEPERT", "pHr", "88", "88.5", "\"88.5\" is not a whole number of at most 3 digits");
    row("respiratory rate", "PEPERT", "pRr", "20", "20.0", "\"20.0\" is not a whole number of at most 3 digits");
    // Temperature is limited in characters, not digits: 37.8 is four and passes, 37.85 is five;
    // height allows six, so 160.25 passes and 1600.25 fails.
    row("temperature", "PEPERT", "pTemp", "37.8", "37.85", "\"37.85\" has more than the 4 characters the insurer takes");
    row("height", "PEPERT", "pHeight", "160.25", "1600.25", "has more than the 6 characters");
    row("weight", "PEPERT", "pWeight", "55", "", required);
    row("general survey", "PEGENSURVEY", "pGenSurveyId", "1", "", "neither \"Awake and alert\" nor \"Altered sensorium\" is ticked");
    // With pGenSurveyId=2 in the context the remark becomes required.
    row("altered sensorium", "PEGENSURVEY", "pGenSurveyRem", "DROWSY", "", "ticked without describing the altered sensorium",
        "pGenSurveyId=2");
    row("admission date of the consultation", "SOAP", "pSoapDate", "2021-03-01", "", required);
    // The failing value has spaces round it while the message quotes n/a without them, so the
    // value is trimmed before it is matched against the refused words.
    row("chief complaint", "SUBJECTIVE", "pChiefComplaint", "FEVER AND COUGH", " n/a ", "\"n/a\" is not acceptable to the insurer");
    // The message writes both counts with a thousands separator, 4,991 and 2,000.
    row("history of present illness", "SUBJECTIVE", "pIllnessHistory", QString(2000, u'H'), QString(4991, u'H'),
        "4,991 characters; the insurer takes at most 2,000");
    // The X among the context's signs makes the other complaint required, as 38 does for the pain
    // site a few rows down.
    row("other complaint", "SUBJECTIVE", "pOtherComplaint", "CHILLS", "", "ticked without saying which", "pSignsSymptoms=9;X");
    // In 9;16 only 16 is refused; the message names the single id that is not an active library
    // entry.
    row("signs and symptoms", "SUBJECTIVE", "pSignsSymptoms", "9;38;X", "9;16", "\"16\" is not an active entry of the insurer's symptoms library");
    row("no sign", "SUBJECTIVE", "pSignsSymptoms", "37", "", "no sign or symptom is ticked");
    row("pain site", "SUBJECTIVE", "pPainSite", "EPIGASTRIC", "", "ticked without the site of the pain", "pSignsSymptoms=9;38");
    row("order date", "COURSEWARD", "pDateAction", "2021-03-02", "", "no validated order with a date");
    // With pDateAction set in the context, an empty order text is refused.
    row("order text", "COURSEWARD", "pDoctorsAction", "CBC", "", "the order has no text", "pDateAction=2021-03-02");
    // A 25-character code from the library passes, so codes shorter than the limit of 30 are
    // accepted.
    row("drug code", "MEDICINE", "pDrugCode", "LOSA100000014650000000000", QString(31, u'0'), "at most 30");
    row("generic name", "MEDICINE", "pGenericName", QString(500, u'G'), QString(501, u'G'), "at most 500");
    // Each code part takes at most 5 characters: PARACE, with six, fails.
    row("generic code", "MEDICINE", "pGenericCode", "BMHI", "PARACE", "at most 5");
    row("salt code", "MEDICINE", "pSaltCode", "00000", "000000", "at most 5");
    row("strength code", "MEDICINE", "pStrengthCode", "CREA3", "000000", "at most 5");
    row("form code", "MEDICINE", "pFormCode", "00082", "000000", "at most 5");
    row("unit code", "MEDICINE", "pUnitCode", "00227", "000000", "at most 5");
    row("package code", "MEDICINE", "pPackageCode", "TUB01", "000000", "at most 5");
    row("route", "MEDICINE", "pRoute", "-", "", required);
    row("quantity", "MEDICINE", "pQuantity", "2.5", "ten", "\"ten\" is not a number");
    // The unit price accepts four decimals but not a thousands separator.
    row("unit price", "MEDICINE", "pActualUnitPrice", "0.1234", "1,200.00", "\"1,200.00\" is not a number");
    // The total needs exactly two decimals: 0.00 passes, 55.5 fails.
    row("total", "MEDICINE", "pTotalAmtPrice", "0.00", "55.5", "\"55.5\" is not an amount with two decimals");
    row("frequency", "MEDICINE", "pInstructionFrequency", "-", QString(51, u'F'), "at most 50");
    // Y and N are matched with their case: a lowercase y is refused.
    row("medicine applies", "MEDICINE", "pIsApplicable", "Y", "y", "none of the values the insurer takes (Y, N)");
    row("date added", "MEDICINE", "pDateAdded", "2021-03-10", "2021-02-30", "is not written YYYY-MM-DD");
    // Each system's finding ids come from its own library; a deactivated or foreign id is refused.
    for (const Cf4Mapping::ExamSystem &system : Cf4Mapping::examSystems()) {
        // Two rows per examination system: its normal id must pass and 77 must be refused as not
        // active in that system's library; the remark row puts id 99 in a sibling PEMISC so the
        // others text is checked, and NA is refused.
        const QString rowName = system.library + QStringLiteral(" finding");
        // qPrintable's buffer lives to the end of the full expression, which includes the row call
        // and the newRow inside it, so the name is copied in time.
        row(qPrintable(rowName), "PEMISC", system.idAttribute.constData(), system.normal.id, "77",
            "\"77\" is not an active entry of the insurer's " + system.library + " library");
        const QString remark = system.library + QStringLiteral(" others text");
        row(qPrintable(remark), "PESPECIFIC", system.remarkAttribute.constData(), "DULLNESS, RIGHT BASE", "NA",
            "\"NA\" is not acceptable to the insurer", {}, "PEMISC:" + system.idAttribute + "=99");
    }
    // With chest id 99 in a sibling PEMISC, an empty chest remark is refused as required.
    row("others text required", "PESPECIFIC", "pChestRem", "RHONCHI", "", required, {}, "PEMISC:pChestId=99");
    // HEENT 11 passes and 1 is refused as deactivated, while in the tree test below skin id 1
    // draws no problem, so deactivation goes by library.
    row("heent deactivated finding", "PEMISC", "pHeentId", "11", "1", "\"1\" is not an active entry of the insurer's heent library");
}

// Looks up the rule for the element and attribute, builds the parent with its siblings, then
// checks the passing value and the failing value in turn; a failed check prints the message it
// got.
void TestCf4Rules::rules()
{
    QFETCH(QByteArray, element);
    QFETCH(QByteArray, attribute);
    QFETCH(QString, context);
    QFETCH(QString, siblings);
    QFETCH(QString, passing);
    QFETCH(QString, failing);
    QFETCH(QString, problem);
    // find gives a null pointer when no rule covers the pair, which fails the row before the
    // pointer is used.
    const Cf4Rules::Rule *rule = Cf4Rules::find(element, attribute);
    QVERIFY2(rule, "no rule");
    // Each sibling is "NAME:attributes"; section with only a start index takes everything after
    // the first ':', so the attribute text may hold further colons.
    Cf4Element parent{"PARENT", {}, {}};
    for (const QString &sibling : siblings.split(u'|', Qt::SkipEmptyParts))
        parent.children << elementOf(sibling.section(u':', 0, 0).toLatin1(), sibling.section(u':', 1));

    // The tested attribute is set after the context, so it wins if the context names the same
    // attribute.
    Cf4Element subject = elementOf(element, context).set(attribute, passing);
    const QString passed = Cf4Rules::problemOf(*rule, subject, parent);
    QVERIFY2(passed.isEmpty(), qPrintable(passed));
    // Only the tested attribute changes on the same element, so context and parent stay identical
    // for both calls.
    subject.set(attribute, failing);
    const QString failed = Cf4Rules::problemOf(*rule, subject, parent);
    QVERIFY2(failed.contains(problem), qPrintable(failed));
}

// Builds PROFILES/PROFILE and SOAPS/SOAP with the same findings and the same faulty heart rate,
// plus one medicine line with an empty route, and checks how check names each place.
void TestCf4Rules::checkNamesThePlaceOnceAndTheFindingsOfEverySystem()
{
    // PROFILE and SOAP carry the same examination; a problem of both is told once.
    Cf4Element root{"EPCB", {}, {}};
    for (const QByteArray &parent : {QByteArray("PROFILE"), QByteArray("SOAP")}) {
        // parent + "S" gives the section name, PROFILES or SOAPS; add returns the new child, so
        // the chain reaches the record.
        Cf4Element &record = root.add(parent + "S").add(parent);
        record.add("PEMISC").set("pSkinId", "1");
        record.add("PEMISC").set("pChestId", "4");
        record.add("PEMISC").set("pChestId", "99");
        // 88.5 is wrong in both records, yet the place must be named only once.
        record.add("PEPERT").set("pHr", "88.5");
    }
    Cf4Element &medicine = root.add("MEDICINES").add("MEDICINE");
    // The route is set empty so its rule fires; the generic name then appears in the place.
    medicine.set("pGenericName", "PARACETAMOL").set("pRoute", "");
    const Cf4Problems problems = Cf4Rules::check(root);

    const auto hr = at(problems, "Physical Examination A › VITAL SIGNS › HR");
    // One HR problem although both records hold 88.5; it carries tab 2 and the full text, with the
    // "(no decimals)" ending that the row table checks only in part.
    QCOMPARE(hr.size(), 1);
    QCOMPARE(hr.first().tab, 2);
    QCOMPARE(hr.first().text, "\"88.5\" is not a whole number of at most 3 digits (no decimals)");
    // Several findings of one system meet its requirement; a system without any is named.
    QCOMPARE(at(problems, "Physical Examination A › CHEST/LUNGS").size(), 0);
    // Chest holds two PEMISC, 4 and 99, and skin holds 1, and neither is named: several findings
    // of one system together meet its requirement.
    QCOMPARE(at(problems, "Physical Examination B › SKIN/EXTREMITIES").size(), 0);
    // The abdomen has no PEMISC in either record, so it is named, once.
    const auto abdomen = at(problems, "Physical Examination B › ABDOMEN");
    QCOMPARE(abdomen.size(), 1);
    QCOMPARE(abdomen.first().text, "nothing is ticked or written");
    QCOMPARE(at(problems, "Physical Examination A › HEENT").size(), 1);
    // A medicine line is named in the place.
    const auto route = at(problems, "Drugs and Medicine › PARACETAMOL › Route");
    QCOMPARE(route.size(), 1);
    // line() writes the place, a colon and a space, then the text.
    QCOMPARE(route.first().line(), "Drugs and Medicine › PARACETAMOL › Route: empty; the insurer requires a value");
}

void TestCf4Rules::controlCharactersAreNamedNotDropped()
{
    Cf4Element root{"EPCB", {}, {}};
    // The chief complaint holds U+0001, while the history holds CR, LF and a tab, which must pass.
    root.add("SOAPS").add("SOAP").add("SUBJECTIVE").set("pChiefComplaint", QStringLiteral("FEVER\x01 AND COUGH")).set("pIllnessHistory", "LINE\r\n\tTAB");
    // pHematocrit on CBC has no rule of its own, yet the control-character check still reaches it.
    root.add("LABRESULTS").add("LABRESULT").add("CBC").set("pHematocrit", QStringLiteral("4\x1f"));
    const Cf4Problems problems = Cf4Rules::check(root);
    const auto complaint = at(problems, "Reason for Admission › Chief Complaint");
    QCOMPARE(complaint.size(), 1);
    // The code point is written as U+ and four hex digits, and the complaint is named once.
    QCOMPARE(complaint.first().text, "holds a control character (U+0001) that the file cannot carry; retype the text without it");
    // Line breaks and tabs are text the file carries.
    QCOMPARE(at(problems, "Reason for Admission › History of Present Illness").size(), 0);
    // An attribute without a rule is named as the file names it.
    QCOMPARE(at(problems, "CBC pHematocrit").size(), 1);
    // \x1f in 4\x1f is reported as U+001F, in the same four-digit form.
    QVERIFY(at(problems, "CBC pHematocrit").first().text.contains("U+001F"));
}

void TestCf4Rules::amounts_data()
{
    // Quantity and price are QVariants so the rows can pass doubles, strings and integers, the
    // kinds a database driver may return; QTEST compares the two text columns.
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QString>("unitPrice");
    QTest::addColumn<QString>("total");
    // 10 × 5.5 = 55.00. The unit price shows at least two decimals and keeps up to four: 5.5
    // becomes 5.50, 1.005 stays 1.005, and 14.285714 becomes 14.2857; only the total is rounded to
    // centavos.
    QTest::newRow("whole pesos") << QVariant(10.0) << QVariant(5.5) << "5.50" << "55.00";
    // Worked by hand: 1 × 1.005 = 1.005 → 1.01 (the double 1.00499999… rounded gave 1.00).
    QTest::newRow("a half centavo rounds up") << QVariant(1.0) << QVariant(1.005) << "1.005" << "1.01";
    // 3 × 0.1234 = 0.3702 → 0.37, and the price keeps its four places.
    QTest::newRow("four places of price") << QVariant(3.0) << QVariant(0.1234) << "0.1234" << "0.37";
    // 0.5 × 3.33 = 1.665 → 1.67 (the double product is 1.66499999…).
    QTest::newRow("half a unit") << QVariant(0.5) << QVariant(3.33) << "3.33" << "1.67";
    // 7 × 14.285714 = 99.999998, which rounds to 100.00.
    QTest::newRow("carry through the pesos") << QVariant(7.0) << QVariant(14.285714) << "14.2857" << "100.00";
    // Text from the driver is read as a decimal: 12 × 120.50 = 1446.00, with no thousands
    // separator.
    QTest::newRow("the driver's decimal text") << QVariant(QString("12")) << QVariant(QString("120.50")) << "120.50" << "1446.00";
    // Integer variants get two decimals: 12 becomes 12.00 and 3 × 12 = 36.00.
    QTest::newRow("whole numbers") << QVariant(qlonglong(3)) << QVariant(12) << "12.00" << "36.00";
    // A null price gives empty texts for both the unit price and the total, even though a quantity
    // is given.
    QTest::newRow("no price") << QVariant(2.0) << QVariant() << "" << "";
}

void TestCf4Rules::amounts()
{
    QFETCH(QVariant, quantity);
    QFETCH(QVariant, price);
    // QTEST compares with the row's column of the given name, unitPrice and then total.
    QTEST(Cf4Amounts::unitPrice(price), "unitPrice");
    QTEST(Cf4Amounts::total(quantity, price), "total");
}

// Runs every private slot with a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestCf4Rules)
#include "tst_cf4rules.moc"
