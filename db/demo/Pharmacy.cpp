/*
 * Writes the pharmacy's reference tables and stock rows through TableWriter and returns a Pharmacy
 * that later writers use to look items up by description. writeNameList fills the frequency and
 * route tables. NameTable writes each unit or generic name once and caches its id. The stock
 * lambda writes an item's INV_DESCRIPTION row and its inventory lots, then registers the item.
 * Items are stocked in a fixed order (library medicines, branded copies, uncoded items, the
 * withdrawn item), and the branded step reads items that the first step registered.
 */
#include "Pharmacy.h"

#include "DemoRandom.h"
#include "Medicines.h"
#include "TableWriter.h"

#include <stdexcept>

namespace {

// Items the pharmacy sells without a drug code.
struct UncodedItem {
    const char *description;
    const char *generic;
    const char *issueUnit;
    const char *route; // "" for supplies
    double price;
};

// Supplies carry an empty route. The routes map does not hold that name, so their route id stays 0
// and ROUTEID is written NULL. The four oral products get the ORAL id.
const UncodedItem uncodedItems[] = {
    {"SYRINGE 3CC", "SYRINGE", "PIECE", "", 8.00},
    {"SYRINGE 5CC", "SYRINGE", "PIECE", "", 10.00},
    {"SYRINGE 10CC", "SYRINGE", "PIECE", "", 14.00},
    {"IV CANNULA G20", "IV CANNULA", "PIECE", "", 65.00},
    {"IV CANNULA G22", "IV CANNULA", "PIECE", "", 65.00},
    {"IV CANNULA G24", "IV CANNULA", "PIECE", "", 70.00},
    {"HEPLOCK", "IV CANNULA", "PIECE", "", 45.00},
    {"MACROSET", "IV ADMINISTRATION SET", "PIECE", "", 85.00},
    {"MICROSET", "IV ADMINISTRATION SET", "PIECE", "", 95.00},
    {"COTTON BALLS", "COTTON", "PACK", "", 25.00},
    {"MICROPORE TAPE 1 INCH", "SURGICAL TAPE", "ROLL", "", 75.00},
    {"EXAMINATION GLOVES", "GLOVES", "PAIR", "", 12.00},
    {"STERILE GLOVES SIZE 7", "GLOVES", "PAIR", "", 35.00},
    {"ISOPROPYL ALCOHOL 70% 500ML", "ALCOHOL", "BOTTLE", "", 95.00},
    {"URINE BAG", "URINE BAG", "PIECE", "", 80.00},
    {"FOLEY CATHETER FR 16", "URINARY CATHETER", "PIECE", "", 120.00},
    {"NASAL CANNULA ADULT", "OXYGEN CANNULA", "PIECE", "", 75.00},
    {"NEBULIZER KIT", "NEBULIZER KIT", "PIECE", "", 150.00},
    {"UMBILICAL CORD CLAMP", "CORD CLAMP", "PIECE", "", 15.00},
    {"SUTURE CHROMIC 2-0", "SUTURE", "PIECE", "", 210.00},
    {"LAGUNDI 600MG TAB", "LAGUNDI", "TABLET", "ORAL", 6.00},
    {"SAMBONG 500MG TAB", "SAMBONG", "TABLET", "ORAL", 5.00},
    {"ASCORBIC ACID 500MG TAB", "ASCORBIC ACID", "TABLET", "ORAL", 2.50},
    {"MULTIVITAMINS SYRUP 120ML", "MULTIVITAMINS", "BOTTLE", "ORAL", 110.00},
};

// Second pharmacy items for the same drug code, at another price.
struct BrandedItem {
    const char *description;
    // Must name a description from medicines(). The branded item is copied from it, including its
    // drug code, unit and route.
    const char *sameCodeAs;
    double price;
};

const BrandedItem brandedItems[] = {
    {"PARACETAMOL 500MG TAB (BRANDED)", "PARACETAMOL 500MG TAB", 5.75},
    {"CEFTRIAXONE 1G VIAL (BRANDED)", "CEFTRIAXONE 1G VIAL", 480.00},
    {"OMEPRAZOLE 40MG CAP (BRANDED)", "OMEPRAZOLE 40MG CAP", 38.00},
};

// Stocked as cancelled, so it is written to the tables but can never be reached through
// Pharmacy::item.
const char *const withdrawnItem = "RANITIDINE 50MG/2ML AMPULE";

const char *const frequencyNames[] = {"OD", "BID", "TID", "QID", "Q4H", "Q6H", "Q8H", "Q12H", "Q24H", "HS",
                                      "PRN", "Q8H PRN", "STAT", "OD AC BREAKFAST", "Q4H PRN FOR FEVER"};
const char *const routeNames[] = {"ORAL", "INTRAVENOUS", "INTRAMUSCULAR", "SUBCUTANEOUS", "INHALATION",
                                  "SUBLINGUAL", "TOPICAL", "RECTAL", "INTRADERMAL", "OPHTHALMIC"};

// A frequency or route list: the offered names, then the rows the program must not offer — a
// cancelled name, an empty name and a NULL name.
template <std::size_t N>
QMap<QString, qint64> writeNameList(QSqlDatabase &db, const QString &table, const char *const (&names)[N],
                                    const QString &cancelledName, const QDateTime &now)
{
    // The column order here fixes the value order of every insert below.
    TableWriter writer(db, table, {"NAME", "CANCELLED", "CREATEDBY", "CREATEDDATETIME", "CANCELLEDBY", "CANCELLEDDATETIME"});
    // Every row is dated 380 days before now. The cancelled row's cancellation falls 30 days after
    // that date.
    const QDateTime created = now.addDays(-380);
    QMap<QString, qint64> ids;
    for (const char *name : names) {
        const QString text = QString::fromUtf8(name);
        // insert returns the new row's id, which is kept under the name. A repeated name would
        // overwrite the earlier id in the map.
        ids.insert(text, writer.insert({text, "N", 1, created, QVariant(), QVariant()}));
    }
    // The cancelled, empty and NULL rows are written but left out of the returned map, so code
    // that resolves names through the map never reaches them.
    writer.insert({cancelledName, "Y", 1, created, 1, created.addDays(30)});
    writer.insert({QString(""), "N", 1, created, QVariant(), QVariant()});
    writer.insert({QVariant(), "N", 1, created, QVariant(), QVariant()});
    return ids;
}

// Names written once each, keyed by name.
class NameTable {
public:
    NameTable(QSqlDatabase &db, const QString &table) : m_writer(db, table, {"NAME"}) {}
    qint64 idOf(const QString &name)
    {
        // On a miss, the name is written once and its new id cached. QMap::insert returns an
        // iterator to the stored value, which is dereferenced. For example, the second "PIECE"
        // reuses the first row's id.
        auto found = m_ids.constFind(name);
        return found != m_ids.cend() ? *found : *m_ids.insert(name, m_writer.insert({name}));
    }

private:
    TableWriter m_writer;
    QMap<QString, qint64> m_ids;
};

} // namespace

const PharmacyItem &Pharmacy::item(const QString &description) const
{
    // Throws for any description that was not registered, the withdrawn item included. The
    // returned reference points into items.
    const auto found = byDescription.constFind(description);
    if (found == byDescription.cend())
        throw std::logic_error("demo: no pharmacy item " + description.toStdString());
    return items.at(*found);
}

Pharmacy writePharmacy(QSqlDatabase &db, DemoRandom &random, const QList<LibraryEntry> &library, const QDateTime &now)
{
    Pharmacy pharmacy;
    // Frequencies stay in the result for the sale lines. Route ids are needed only while stocking
    // here.
    pharmacy.frequencies = writeNameList(db, QStringLiteral("INV_FREQUENCY"), frequencyNames, QStringLiteral("TWICE A DAY"), now);
    const QMap<QString, qint64> routes = writeNameList(db, QStringLiteral("INV_ROUTE"), routeNames, QStringLiteral("PER ORAL"), now);

    NameTable units(db, QStringLiteral("INV_ITEMUNIT"));
    NameTable generics(db, QStringLiteral("INV_GENERIC"));
    TableWriter descriptions(db, QStringLiteral("INV_DESCRIPTION"),
                             {"MEDICINECODE", "PRICE1", "ROUTEID", "INVUNITID", "GENERICID", "DESCRIPTION", "CANCELLED"});
    TableWriter inventory(db, QStringLiteral("INV_INVENTORY"), {"INVDESCRIPTIONID"});

    // Takes the item by value and fills in its row id and lots. Unless the item is cancelled, it
    // appends it to items and records its index under its description; a later item with the same
    // description would replace that index.
    auto stock = [&](PharmacyItem item, const QString &generic, bool cancelled = false) {
        // A zero route id and a missing library entry are written as NULL ROUTEID and NULL
        // MEDICINECODE.
        const QVariant route = item.routeId ? QVariant(item.routeId) : QVariant();
        const QVariant code = item.library ? QVariant(item.library->drugCode) : QVariant();
        item.id = descriptions.insert({code, item.price, route, units.idOf(item.issueUnit), generics.idOf(generic),
                                       item.description, yesNo(cancelled)});
        // Each item gets one or two INV_INVENTORY rows, and sale lines pick one of these lots.
        const int lots = random.between(1, 2);
        for (int lot = 0; lot < lots; ++lot)
            item.lots.append(inventory.insert({item.id}));
        if (!cancelled) {
            pharmacy.byDescription.insert(item.description, pharmacy.items.size());
            pharmacy.items.append(item);
        }
    };

    const QList<Medicine> &stocked = medicines();
    // medicines() and library are read in step by index, so library must hold the matching entry
    // at each position and be at least as long.
    for (qsizetype i = 0; i < stocked.size(); ++i) {
        const Medicine &medicine = stocked.at(i);
        PharmacyItem item;
        item.description = QString::fromUtf8(medicine.description);
        item.issueUnit = QString::fromUtf8(medicine.issueUnit);
        item.price = medicine.price;
        item.route = QString::fromUtf8(medicine.route);
        // QMap::value gives 0 for a route name that is not among the offered routes, which leaves
        // ROUTEID NULL.
        item.routeId = routes.value(item.route);
        item.library = &library.at(i);
        stock(item, item.library->generic);
    }
    for (const BrandedItem &branded : brandedItems) {
        // Copies the already stocked generic item, so this loop must run after the medicines loop.
        // Clearing lots keeps the copy from carrying the generic item's inventory ids.
        PharmacyItem item = pharmacy.item(QString::fromUtf8(branded.sameCodeAs));
        item.description = QString::fromUtf8(branded.description);
        item.price = branded.price;
        item.lots.clear();
        stock(item, item.library->generic);
    }
    for (const UncodedItem &uncoded : uncodedItems) {
        PharmacyItem item;
        item.description = QString::fromUtf8(uncoded.description);
        item.issueUnit = QString::fromUtf8(uncoded.issueUnit);
        item.price = uncoded.price;
        item.route = QString::fromUtf8(uncoded.route);
        item.routeId = routes.value(item.route);
        // There is no library entry, so MEDICINECODE is NULL and the generic name comes from the
        // table instead.
        stock(item, QString::fromUtf8(uncoded.generic));
    }
    PharmacyItem withdrawn;
    withdrawn.description = QString::fromUtf8(withdrawnItem);
    withdrawn.issueUnit = QStringLiteral("AMPULE");
    withdrawn.price = 22.00;
    withdrawn.route = QStringLiteral("INTRAVENOUS");
    withdrawn.routeId = routes.value(withdrawn.route);
    // Passing true writes a row with CANCELLED set but skips registration.
    stock(withdrawn, QStringLiteral("RANITIDINE"), true);
    return pharmacy;
}
