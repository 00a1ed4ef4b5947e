#pragma once

#include "ScriptedMessages.h"
#include "Tdm_1.h"
#include "TestDb.h"

// A fresh database with the hospital's row and one discharged admission; the data module open on
// it. A test may store a summary of the admission before opening it.
class SummaryFixture {
public:
    SummaryFixture()
    {
        db.skipDurability();
        db.insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "DAVAO DOCTORS HOSPITAL"}});
        admission = db.insert("HIS_HOSPITALRECORD", {{"LASTNAME", "DELA CRUZ"}, {"FIRSTNAME", "JUAN"}, {"CANCELLED", "N"},
                                                     {"DATETIMEADMITTED", QDateTime(QDate(2021, 3, 1), QTime(8, 0))},
                                                     {"DATETIMEDISCHARGED", QDateTime(QDate(2021, 3, 9), QTime(10, 0))}});
        dm.db_1.open(db.settings());
    }

    // Stores the admission's summary with these columns ("CF4POSTED" "Y" for a posted one).
    void addSummary(QVariantMap columns)
    {
        columns.insert("HOSPITALRECORDID", double(admission));
        db.insert("HIS_PHICCF4", columns);
    }

    void setChiefComplaint(const QVariant &text)
    {
        db.exec("UPDATE HIS_HOSPITALRECORD SET CHIEFCOMPLAINT = ? WHERE ID = ?", {text, admission});
    }

    // Positions the data module on the admission as View Patient does: the admission record and
    // the summary (stored or new) being edited.
    void open()
    {
        dm.openAdmission(admission);
        dm.openSummary();
    }

    TestDb db;
    ScriptedMessages messages;
    Tdm_1 dm;
    qint64 admission = 0;
};
