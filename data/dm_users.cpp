// Users and the signed-in user.
#include "Tdm_1.h"

#include "schema/Schema.h"

// Each select below is split into parts, and its empty part is the slot that requery fills with a
// WHERE clause, chosen by index: 3 for brw_User, whose join comes first, and 2 for the others.
void Tdm_1::defineUserDatasets()
{
    const QString users = QStringLiteral("USERADMIN");

    brw_User.define("brw_User",
                    {"select USERADMIN.*, HIS_PFRECORD.JOBTITLEID", "from USERADMIN ",
                     "LEFT JOIN HIS_PFRECORD ON (USERADMIN.PFID = HIS_PFRECORD.PHYSICIANSLISTID)", "",
                     "Order by USERADMIN.NAME, USERADMIN.ID"},
                    columns(users, {"ID", "LOGINNAME", "LOGINPASSWORD", "NAME", "PFID", "PHARMACYACCESS", "ADMINISTRATOR", "UNPOSTZUD"})
                        << int32("JOBTITLEID"));

    // Both datasets get the same select, update target and calculated ISDOCTOR; only their names
    // differ, picked by which dataset the pointer is.
    for (Dataset *userRows : {&qry_User, &qry_Users}) {
        userRows->define(userRows == &qry_User ? "qry_User" : "qry_Users",
                         {"select ID, PFID, NAME, PHARMACYACCESS, UNPOSTZUD, UPDATEDBY, UPDATEDDATETIME, CREATEDBY, "
                          "CREATEDDATETIME, CANCELLED, LOGINPASSWORD, LOGINNAME",
                          "from UserAdmin", "", "Order By Name, ID"},
                         columns(users, {"ID", "PFID", "NAME", "PHARMACYACCESS", "UNPOSTZUD", "UPDATEDBY", "UPDATEDDATETIME",
                                         "CREATEDBY", "CREATEDDATETIME", "CANCELLED", "LOGINPASSWORD", "LOGINNAME"})
                             << calc(boolean("ISDOCTOR")));
        userRows->setUpdateTarget(users, "ID");
        // A user counts as a doctor when linked to a physician: PFID 7 gives true, PFID 0 gives
        // false.
        userRows->setCalcRule([](CalcRow &row) { row[u"ISDOCTOR"] = row[u"PFID"].asInteger() >= 1; });
    }
    brw_UserLogin.define("brw_UserLogin", {"SELECT ID", "FROM USERADMIN", "", ";"}, columns(users, {"ID"}));

    brw_user1.define("brw_user1", {"SELECT ID, PFID, NAME", "FROM USERADMIN", "", ";"}, columns(users, {"ID", "PFID", "NAME"}));
    brw_ZUD.define("brw_ZUD", {"SELECT ID, NAME", "FROM USERADMIN", "", "ORDER BY NAME;"}, columns(users, {"ID", "NAME"}));
    brw_docordersUsers.define("brw_docordersUsers", {"SELECT *", "FROM USERADMIN", "", ";"}, Schema::fieldsOf(users));

    // One row with TYPE "D" and the user's ID marks a sign-in; isSignedIn reads only its first
    // row.
    tb_TempID.define("tb_TempID", {str("TYPE", 15), int32("ID")});
}

bool Tdm_1::findUser(const QString &name, const QString &password)
{
    requery(brw_User, 3,
            QStringLiteral("where USERADMIN.LOGINNAME = :name and USERADMIN.LOGINPASSWORD = :password and "
                           "USERADMIN.Cancelled = 'N'"),
            {{"name", name}, {"password", password}});
    // Cleared before any match, so a failed login leaves no pharmacy access from an earlier
    // sign-in; recordSignIn sets it again.
    pharmacyLoc = false;
    // The login name is matched as the server's collation matches it (regardless of case on the
    // hospital's server and the embedded database alike); the password only as typed.
    for (brw_User.first(); !brw_User.eof(); brw_User.next()) {
        // On a match the loop returns with brw_User still on that row, which recordSignIn then
        // reads, so it must follow a true findUser.
        if (brw_User[u"LOGINPASSWORD"].asString() == password)
            return true;
    }
    return false;
}

void Tdm_1::recordSignIn()
{
    // Closing and reopening empties the table first, so the new row is the only one and the first.
    tb_TempID.close();
    tb_TempID.open();
    tb_TempID.append();
    tb_TempID[u"ID"] = brw_User[u"ID"].value();
    tb_TempID[u"TYPE"] = QStringLiteral("D");
    tb_TempID.post();
    pharmacyLoc = brw_User[u"PHARMACYACCESS"].isY();
    postCF4 = brw_User[u"UNPOSTZUD"].isY();
}

void Tdm_1::recordSignOut()
{
    // Reopened empty, so isSignedIn returns false until the next recordSignIn.
    tb_TempID.close();
    tb_TempID.open();
    brw_User.close();
    pharmacyLoc = postCF4 = false;
    // Nothing the user who left was shown stays readable behind the login.
    brw_IpdList.close();
    qry_Users.close();
}

bool Tdm_1::isSignedIn() const
{
    return tb_TempID.recordCount() > 0 && Values::asString(tb_TempID.valueAt(0, tb_TempID.fieldIndex(u"TYPE"))) == u"D";
}

bool Tdm_1::findUserForPasswordChange(const QString &name, const QString &password)
{
    // Unlike findUser, a cancelled user is found too, and the password is compared only by the
    // server.
    requery(qry_User, 2, QStringLiteral("where LOGINNAME=:name and LOGINPASSWORD=:password"),
            {{"name", name}, {"password", password}});
    return qry_User.recordCount() > 0;
}

void Tdm_1::changePassword(const QString &newPassword)
{
    qry_User.edit();
    qry_User[u"LOGINPASSWORD"] = newPassword;
    qry_User.post();
    try {
        qry_User.applyUpdates();
    } catch (const DbError &) {
        // Not kept for a later save of the users: the user changes the password again (F3).
        qry_User.close();
        throw;
    }
}

void Tdm_1::openUsers()
{
    requery(qry_Users, 2, QStringLiteral("WHERE CANCELLED = 'N'"));
    // Starts on the first user, in name then ID order.
    qry_Users.first();
    requery(brw_Physicians, 2, QStringLiteral("WHERE CANCELLED = 'N'"));
}

void Tdm_1::searchUsers(const QString &text)
{
    // The text matches anywhere in the name: "ann" becomes "%ann%".
    requery(qry_Users, 2, QStringLiteral("WHERE NAME LIKE :name AND CANCELLED = 'N'"), {{"name", u'%' + text + u'%'}});
}

bool Tdm_1::loginTaken(const QString &loginName, qint64 userId)
{
    // The user's own row is left out, so saving an unchanged or re-cased login of the same user is
    // not taken; the comparison ignores case on both sides.
    requery(brw_UserLogin, 2, QStringLiteral("WHERE UPPER(LOGINNAME) = UPPER(:name) AND CANCELLED = 'N' AND ID <> :id"),
            {{"name", loginName}, {"id", userId}});
    return brw_UserLogin.recordCount() > 0;
}

qint64 Tdm_1::saveUser(qint32 byUserId, bool added)
{
    const QDateTime now = serverNow();
    // A row kept from a refused write is edited again: it is written once, as what it was.
    qry_Users.edit();
    // A new user gets creation stamps and CANCELLED "N", which openUsers and searchUsers require
    // to list it; an edited user gets update stamps instead.
    if (added) {
        qry_Users[u"CREATEDBY"] = byUserId;
        qry_Users[u"CREATEDDATETIME"] = now;
        qry_Users[u"CANCELLED"] = QStringLiteral("N");
    } else {
        qry_Users[u"UPDATEDBY"] = byUserId;
        qry_Users[u"UPDATEDDATETIME"] = now;
    }
    qry_Users.post();
    qry_Users.applyUpdates();
    // Read after the write, from the current row.
    return qry_Users[u"ID"].asLargeInt();
}
