/*
 * Writes the hospital's reference tables (the company list, the disposition names and the room
 * list) and returns a Hospital built from the first company row plus the rooms grouped by ward.
 * writeHospital writes the companies, then the dispositions, then the rooms. writeRooms is called
 * inside the braced initializer, which C++ evaluates left to right after the two earlier calls.
 */
#include "Hospital.h"

#include "TableWriter.h"

namespace {

// One SYS_COMPANYLIST row as C strings, its fields in the same order as the table's columns.
struct Company {
    const char *name;
    const char *street;
    const char *barangay;
    const char *city;
    const char *province;
    const char *zipCode;
    const char *accreditationNumber;
    const char *representative;
};

// The first row is the hospital itself; the branch makes the clock query return more than one row.
const Company companies[] = {
    {"SAN LORENZO RUIZ MEDICAL CENTER", "1025 NATIONAL HIGHWAY", "VISAYAN VILLAGE", "TAGUM CITY",
     "DAVAO DEL NORTE", "8100", "H11004821", "MARICEL D. VILLANUEVA"},
    {"SAN LORENZO RUIZ MEDICAL CENTER - PANABO", "KM. 31 NATIONAL HIGHWAY", "GREDU", "PANABO CITY",
     "DAVAO DEL NORTE", "8105", "H11005137", "RONALDO P. BACALSO"},
};

void writeCompanies(QSqlDatabase &db)
{
    TableWriter writer(db, QStringLiteral("SYS_COMPANYLIST"),
                       {"NAME", "NOSTREET", "BARANGAY", "CITY", "PROVINCE", "ZIPCODE", "PHICACCREDITATIONNO",
                        "PHIC_REPRESENTATIVE"});
    // Every entry of companies is inserted, so both the hospital and its branch land in
    // SYS_COMPANYLIST.
    for (const Company &company : companies) {
        writer.insert({company.name, company.street, company.barangay, company.city, company.province,
                       company.zipCode, company.accreditationNumber, company.representative});
    }
}

void writeDispositions(QSqlDatabase &db)
{
    // The printed forms tick their boxes on these names ("DISCHARGE" ticks "Improved").
    static const char *const names[] = {"DISCHARGE", "TRANSFERRED", "HAMA", "ABSCONDED", "UNIMPROVED",
                                        "IMPROVED", "EXPIRED", "WELL BABY", "OTHERS"};
    TableWriter dispositions(db, QStringLiteral("HIS_DISPOSITION"), {"NAME"});
    for (const char *name : names)
        dispositions.insert({QString::fromUtf8(name)});
}

Rooms writeRooms(QSqlDatabase &db)
{
    static const QList<std::pair<Ward, QStringList>> names = {
        {Ward::Medical, {"MEDICAL WARD A", "MEDICAL WARD B", "ISOLATION ROOM 1"}},
        {Ward::Pediatric, {"PEDIA WARD", "PEDIA ISOLATION"}},
        {Ward::Obstetric, {"DELIVERY ROOM", "OB-GYNE WARD"}},
        {Ward::Surgical, {"SURGICAL WARD", "RECOVERY ROOM"}},
        {Ward::Intensive, {"ICU", "NICU"}},
        {Ward::Nursery, {"NURSERY"}},
        {Ward::Private, {"PRIVATE ROOM 201", "PRIVATE ROOM 202", "PRIVATE ROOM 203", "PRIVATE ROOM 204",
                         "PRIVATE ROOM 205", "PRIVATE ROOM 206", "SEMI-PRIVATE 301-A", "SEMI-PRIVATE 301-B",
                         "SEMI-PRIVATE 302-A", "SEMI-PRIVATE 302-B", "SUITE 401"}},
    };
    // Each room is inserted ward by ward, 23 rooms in all, and the value insert() returns is kept
    // as the Room id.
    TableWriter writer(db, QStringLiteral("HIS_ROOMLIST"), {"NAME"});
    Rooms rooms;
    for (const auto &[ward, wardRooms] : names) {
        for (const QString &name : wardRooms)
            rooms[ward].append({writer.insert({name}), name});
    }
    return rooms;
}

} // namespace

Hospital writeHospital(QSqlDatabase &db)
{
    writeCompanies(db);
    writeDispositions(db);
    const Company &own = companies[0];
    // The address joins street, barangay, city and province. The zip code and the branch row are
    // not carried into the Hospital.
    return {QString::fromUtf8(own.name), QString::fromUtf8(own.accreditationNumber),
            QStringLiteral("%1, %2, %3, %4").arg(QString::fromUtf8(own.street), QString::fromUtf8(own.barangay),
                                                 QString::fromUtf8(own.city), QString::fromUtf8(own.province)),
            QString::fromUtf8(own.representative), writeRooms(db)};
}
