#pragma once

#include "AppFixture.h"
#include "SummaryWindow.h"

#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

// Admissions and the clinical summary window as the tests of the window use them.
namespace SummaryScenario {

// Everything the six CF4 tabs require, so that posting may go ahead.
inline const QVariantMap &completeSummary()
{
    static const QVariantMap columns = {
        {"HISTORYOFPRESENTILLNESS", "FEVER FOR 3 DAYS"}, {"PMH_ASTHMA", "Y"}, {"OBAPPLICABLE", "Y"}, {"FEVER", "Y"},
        {"SYSTOLIC", "120"}, {"DIALOTIC", "80"}, {"VITALHR", "88"}, {"VITALRR", "20"}, {"VITALTEMP", "37.8"},
        {"HEIGHT", 160.0}, {"WEIGHT", 55.0}, {"GENAWAKE", "Y"}, {"HEENTEN", "Y"}, {"CHESTEN", "Y"}, {"CVSEN", "Y"},
        {"ABDEN", "Y"}, {"GUEN", "Y"}, {"SKINEN", "Y"}, {"NEUROEN", "Y"}, {"CF4POSTED", "N"}};
    return columns;
}

// An admission, discharged yesterday or still in the ward, with a validated order and a complete
// medicine line; with `summary`, its stored summary.
inline qint64 admit(TestDb &db, bool discharged, const QVariantMap &summary = {})
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 id = db.insert("HIS_HOSPITALRECORD", {{"LASTNAME", "DELA CRUZ"}, {"FIRSTNAME", "JUAN"}, {"MIDDLENAME", "PONCE"},
                                                       {"ADMISSIONTYPE", "ER"}, {"CANCELLED", "N"}, {"CHIEFCOMPLAINT", "FEVER"},
                                                       {"DATETIMEADMITTED", now.addDays(-5)},
                                                       {"DATETIMEDISCHARGED", discharged ? QVariant(now.addDays(-1)) : QVariant()}});
    db.insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(id)}, {"CANCELLED", "N"}, {"VALIDATE", "Y"}, {"ORDERTYPE", "D"},
                                   {"DOCTORSORDER", "CBC"}, {"DATEORDERED", now.addDays(-4)}});
    db.insert("HIS_PHICDRUGS", {{"HOSPID", double(id)}, {"QTY", 10}, {"COST", 5.5}, {"DRUGCODE", "PARAC0001"}, {"GENERIC", "PARACETAMOL"},
                                {"DOSSAGE", "500 MG"}, {"FREQNAME", "Q4H"}, {"ROUTENAME", "ORAL"}, {"CANCELLED", "N"}});
    if (!summary.isEmpty()) {
        QVariantMap row = summary;
        row.insert("HOSPITALRECORDID", double(id));
        db.insert("HIS_PHICCF4", row);
    }
    return id;
}

// Picks the admission in the program's in-patient list and views it, as a double-click does.
inline void view(ZudApp &program, TestDb &db, qint64 id)
{
    MainWindow &main = *program.mainWindow;
    const bool discharged = !db.scalar("SELECT DATETIMEDISCHARGED FROM HIS_HOSPITALRECORD WHERE ID = ?", {id}).isNull();
    main.statusGroup->button(discharged ? 1 : 0)->setChecked(true);
    main.search(QString());
    QVERIFY(program.dm_1->brw_IpdList.locate(u"ID", id));
    main.viewPatientAction->trigger();
}

// Types at the end of a memo, key by key.
inline void typeInto(QPlainTextEdit *memo, const QString &text)
{
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, text);
}

// A column of the admission's (first) summary as stored.
inline QVariant stored(TestDb &db, const QString &column, qint64 id)
{
    return db.scalar(QString("SELECT %1 FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = ? ORDER BY ID").arg(column), {id});
}

// The ways a user can close the summary window.
enum class Closing { CloseButton, Escape, CloseBox, ProgramExit };

inline void close(ZudApp &program, Closing way)
{
    SummaryWindow &window = *program.summaryWindow;
    switch (way) {
    case Closing::CloseButton:
        QTest::mouseClick(window.closeButton, Qt::LeftButton);
        break;
    case Closing::Escape:
        QTest::keyClick(&window, Qt::Key_Escape);
        break;
    case Closing::CloseBox:
        window.windowHandle()->close();
        break;
    case Closing::ProgramExit:
        program.mainWindow->close();
        break;
    }
}

} // namespace SummaryScenario
