/*
 * Writes the physician list and the user accounts from two fixed tables, then keeps them in memory
 * as a Staff value that the rest of the demo queries. writeStaff inserts the physicians first
 * because user entries refer to physicians by position and need the ids those inserts return. Each
 * query method scans the in-memory lists in insertion order and returns pointers into them. Those
 * pointers stay valid only while the Staff's lists are not changed.
 */
#include "Staff.h"

#include "TableWriter.h"

#include <QVariant>

namespace {

// One physician row. An inactive entry is written with CANCELLED set and is skipped by
// activePhysicians.
struct PhysicianEntry {
    const char *name;
    const char *surname;
    Department department;
    bool active;
};

// Order matters: user entries link to physicians by 1-based position here. Inserting or reordering
// rows silently relinks users, because position 13 always means the thirteenth row.
const PhysicianEntry physicianEntries[] = {
    {"MARIA LOURDES S. REYES, MD", "REYES", Department::InternalMedicine, true},
    {"JOSE ANTONIO B. SANTOS, MD", "SANTOS", Department::InternalMedicine, true},
    {"RAMON C. DELA CRUZ, MD", "DELA CRUZ", Department::FamilyMedicine, true},
    {"ANA MARIE T. GARCIA, MD", "GARCIA", Department::Pediatrics, true},
    {"CRISTINA P. VILLANUEVA, MD", "VILLANUEVA", Department::Pediatrics, true},
    {"ROBERTO L. CABAHUG, MD", "CABAHUG", Department::Surgery, true},
    {"ELENA M. AGBAYANI, MD", "AGBAYANI", Department::ObstetricsGynecology, true},
    {"LIZA R. MAGBANUA, MD", "MAGBANUA", Department::ObstetricsGynecology, true},
    {"FERNANDO D. TAN, MD", "TAN", Department::InternalMedicine, true},
    {"GABRIEL S. IBAÑEZ, MD", "IBAÑEZ", Department::InternalMedicine, true},
    {"PATRICIA A. DUMLAO, MD", "DUMLAO", Department::Anesthesia, true},
    {"MIGUEL V. SUMALINOG, MD", "SUMALINOG", Department::Surgery, true},
    {"JOCELYN F. NAVARRO, MD", "NAVARRO", Department::FamilyMedicine, true},
    {"KRISTINE JOY M. DIMAANO, MD", "DIMAANO", Department::InternalMedicine, true},
    {"NOEL B. RAGASA, MD", "RAGASA", Department::InternalMedicine, true},
    // Physicians who have left the hospital.
    {"ERNESTO G. PASCUAL, MD", "PASCUAL", Department::InternalMedicine, false},
    {"TERESITA O. LIM, MD", "LIM", Department::Pediatrics, false},
    {"RICARDO N. OCAMPO, MD", "OCAMPO", Department::Surgery, false},
};

// The flags map onto USERADMIN columns: administrator to ADMINISTRATOR, posting to UNPOSTZUD,
// pharmacy to PHARMACYACCESS, and active to the inverse of CANCELLED.
struct UserEntry {
    const char *login;
    const char *password;
    const char *name;
    int physician; // 1-based index into physicianEntries; 0 stores PFID 0, -1 stores NULL
    bool administrator;
    bool posting;
    bool pharmacy;
    bool active;
};

// Every combination of the three rights, physicians with and without the posting right, and one
// removed user. Keep USERS.md in step with this table.
const UserEntry userEntries[] = {
    {"admin", "admin123", "SYSTEM ADMINISTRATOR", 0, true, true, true, true},
    {"drreyes", "reyes123", "MARIA LOURDES S. REYES, MD", 1, false, true, false, true},
    {"drsantos", "santos123", "JOSE ANTONIO B. SANTOS, MD", 2, true, true, false, true},
    {"drgarcia", "garcia123", "ANA MARIE T. GARCIA, MD", 4, false, false, false, true},
    {"drcabahug", "cabahug123", "ROBERTO L. CABAHUG, MD", 6, false, true, false, true},
    {"dragbayani", "elena2021", "ELENA M. AGBAYANI, MD", 7, false, true, false, true},
    {"drnavarro", "navarro123", "JOCELYN F. NAVARRO, MD", 13, false, false, false, true},
    {"pharmacy", "pharma123", "ROWENA C. BACUS, RPH", -1, false, false, true, true},
    {"phic", "phic2021", "MARICEL D. VILLANUEVA", 0, false, true, true, true},
    {"itadmin", "itadmin1", "JOMAR P. TABADA", 0, true, false, false, true},
    {"rxhead", "rxhead123", "PERLITA G. ABELLANA, RPH", -1, true, false, true, true},
    {"encoder", "encoder1", "GENALYN S. MANALO", 0, false, false, false, true},
    {"drlim", "lim12345", "TERESITA O. LIM, MD", 17, false, true, false, false},
};

} // namespace

// Returns an empty list when a department has no active physician.
QList<const Physician *> Staff::activePhysicians(Department department) const
{
    QList<const Physician *> found;
    for (const Physician &physician : physicians) {
        if (physician.active && physician.department == department)
            found.append(&physician);
    }
    return found;
}

// Returns the first active match. A physicianId of 0 matches the first active non-physician user
// rather than returning null. A physician whose only user is inactive gets null.
const User *Staff::userOfPhysician(qint64 physicianId) const
{
    for (const User &user : users) {
        if (user.active && user.physicianId == physicianId)
            return &user;
    }
    return nullptr;
}

// Users stored with PFID 0 and with NULL PFID both have physicianId 0 in memory, so neither kind
// is included.
QList<const User *> Staff::physicianUsers() const
{
    QList<const User *> found;
    for (const User &user : users) {
        if (user.active && user.physicianId > 0)
            found.append(&user);
    }
    return found;
}

QList<const User *> Staff::posters() const
{
    QList<const User *> found;
    for (const User &user : users) {
        if (user.active && user.canPost)
            found.append(&user);
    }
    return found;
}

// Includes users written with PFID 0 and with NULL PFID alike, since both become physicianId 0.
QList<const User *> Staff::wardStaff() const
{
    QList<const User *> found;
    for (const User &user : users) {
        if (user.active && user.physicianId == 0)
            found.append(&user);
    }
    return found;
}

Staff writeStaff(QSqlDatabase &db, const QDateTime &now)
{
    Staff staff;
    TableWriter physicians(db, QStringLiteral("HIS_PHYSICIANSLIST"), {"NAME", "CANCELLED"});
    for (const PhysicianEntry &entry : physicianEntries) {
        Physician physician{0, QString::fromUtf8(entry.name), QString::fromUtf8(entry.surname),
                            entry.department, entry.active};
        // The id returned by the insert becomes the physician's id, which users look up later.
        physician.id = physicians.insert({physician.name, yesNo(!entry.active)});
        staff.physicians.append(physician);
    }

    TableWriter users(db, QStringLiteral("USERADMIN"),
                      {"LOGINNAME", "LOGINPASSWORD", "NAME", "PFID", "ADMINISTRATOR", "UNPOSTZUD",
                       "PHARMACYACCESS", "CANCELLED", "CREATEDBY", "CREATEDDATETIME"});
    // Creation dates step 3 days per user from 400 days ago. The first user is 397 days old and
    // the thirteenth is 361 days old.
    QDateTime created = now.addDays(-400);
    for (const UserEntry &entry : userEntries) {
        created = created.addDays(3);
        User user;
        user.name = QString::fromUtf8(entry.name);
        // Position 6 takes the id of the sixth physician written. Entries 0 and -1 both become 0
        // in memory.
        user.physicianId = entry.physician > 0 ? staff.physicians.at(entry.physician - 1).id : 0;
        user.canPost = entry.posting;
        user.active = entry.active;
        // The in-memory physicianId cannot tell 0 from -1, so the entry decides here between PFID
        // 0 and a NULL PFID.
        const QVariant pfid = entry.physician < 0 ? QVariant() : QVariant(user.physicianId);
        user.id = users.insert({QString::fromUtf8(entry.login), QString::fromUtf8(entry.password), user.name,
                                pfid, yesNo(entry.administrator), yesNo(entry.posting), yesNo(entry.pharmacy),
                                yesNo(!entry.active), 1, created});
        staff.users.append(user);
    }
    return staff;
}
