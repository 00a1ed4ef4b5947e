#pragma once

#include "ScriptedDialogs.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "Tdm_1.h"
#include "TestDb.h"

#include <QTest>

// A fresh database with the hospital's row, two physicians (one removed), users with and without
// a physician link, and admissions: the data module open on it and a user signed in.
class OrdersFixture {
public:
    OrdersFixture()
    {
        db.skipDurability();
        db.insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "DAVAO DOCTORS HOSPITAL"}});
        db.insert("HIS_PHYSICIANSLIST", {{"ID", 1}, {"NAME", "DR. JOSE RIZAL"}, {"CANCELLED", "N"}});
        db.insert("HIS_PHYSICIANSLIST", {{"ID", 2}, {"NAME", "DR. REMOVED"}, {"CANCELLED", "Y"}});
        nurseId = addUser("nurse", "NURSE JOY", QVariant());
        doctorId = addUser("doctor", "DR. JOSE RIZAL", 1);
        admission = addAdmission(QDateTime(QDate(2021, 3, 9), QTime(10, 0)));
        for (int physician : {1, 2})
            db.insert("HIS_PFRECORD", {{"PHYSICIANSLISTID", physician}, {"DRNAME", physician == 1 ? "DR. JOSE RIZAL" : "DR. REMOVED"},
                                       {"HOSPITALRECORDID", admission}});
        dm.db_1.open(db.settings());
    }

    qint64 addUser(const QString &login, const QString &name, const QVariant &pfid, const QString &cancelled = "N")
    {
        return db.insert("USERADMIN", {{"LOGINNAME", login}, {"LOGINPASSWORD", "pw"}, {"NAME", name}, {"PFID", pfid},
                                       {"PHARMACYACCESS", "N"}, {"UNPOSTZUD", "Y"}, {"ADMINISTRATOR", "N"}, {"CANCELLED", cancelled}});
    }

    // An admission (discharged unless `discharged` is null), with no summary yet.
    qint64 addAdmission(const QVariant &discharged)
    {
        return db.insert("HIS_HOSPITALRECORD", {{"LASTNAME", "DELA CRUZ"}, {"FIRSTNAME", "JUAN"}, {"CANCELLED", "N"},
                                                {"DATETIMEADMITTED", QDateTime(QDate(2021, 3, 1), QTime(8, 0))},
                                                {"DATETIMEDISCHARGED", discharged}});
    }

    // Signs `login` in as the login dialog does.
    void signIn(const QString &login)
    {
        QVERIFY(dm.findUser(login, "pw"));
        dm.recordSignIn();
        session.signIn(dm.brw_User[u"NAME"].asString(), dm.brw_User[u"ID"].asInteger(), dm.brw_User[u"PFID"].asInteger(),
                       false, dm.postCF4, dm.pharmacyLoc);
    }

    // Positions the data module on `id` as View Patient does; the summary is started.
    void open(qint64 id)
    {
        dm.openAdmission(id);
        dm.openSummary();
    }

    // Marks the open admission's summary posted, as posting leaves it.
    void post()
    {
        dm.qry_RFA[u"HOSPITALRECORDID"] = double(dm.brw_Patient[u"ID"].asLargeInt());
        dm.qry_RFA[u"CF4POSTED"] = QStringLiteral("Y");
        dm.qry_RFA.post();
        dm.qry_RFA.applyUpdates();
        dm.qry_RFA.edit();
    }

    TestDb db;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    Tdm_1 dm;
    Session session;
    qint64 nurseId = 0, doctorId = 0, admission = 0;
};
