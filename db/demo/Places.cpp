/*
 * Builds random patient addresses and referring facilities from fixed lists, using the caller's
 * DemoRandom for every choice. randomAddress picks a town by weight, then a street form and a
 * barangay of that same town. As a result, city, province, zip code and barangay always agree with
 * one another.
 */
#include "Places.h"

#include "DemoRandom.h"

#include <QList>
#include <QStringList>

namespace {

struct Town {
    const char *city;
    const char *province;
    const char *zipCode;
    QStringList barangays;
    // The weights total 93. Tagum City's 30 is the largest, and each distant city has 1.
    int weight; // share of the hospital's patients
};

const QList<Town> &towns()
{
    static const QList<Town> list = {
        {"TAGUM CITY", "DAVAO DEL NORTE", "8100",
         {"APOKON", "MAGUGPO POBLACION", "VISAYAN VILLAGE", "MANKILAM", "LA FILIPINA", "SAN MIGUEL",
          "CANOCOTAN", "MAGDUM", "CUAMBOGAN", "PAGSABANGAN", "BINCUNGAN", "NUEVA FUERZA"}, 30},
        {"PANABO CITY", "DAVAO DEL NORTE", "8105",
         {"GREDU", "NEW VISAYAS", "SAN FRANCISCO", "CAGANGOHAN", "J.P. LAUREL", "STO. NIÑO"}, 10},
        {"ISLAND GARDEN CITY OF SAMAL", "DAVAO DEL NORTE", "8119", {"PEÑAPLATA", "BABAK", "KAPUTIAN"}, 3},
        {"CARMEN", "DAVAO DEL NORTE", "8101", {"ISING", "TUGANAY", "ALEJAL", "MABAUS"}, 6},
        {"ASUNCION", "DAVAO DEL NORTE", "8102", {"POBLACION", "CAMANSA", "SAN VICENTE"}, 5},
        {"NEW CORELLA", "DAVAO DEL NORTE", "8104", {"POBLACION", "CABIDIANAN", "MESAOY"}, 4},
        {"KAPALONG", "DAVAO DEL NORTE", "8113", {"MAGUINOD", "SAMPAO", "GUPITAN"}, 4},
        {"SANTO TOMAS", "DAVAO DEL NORTE", "8112", {"KINAMAYAN", "TIBAL-OG", "BALAGUNAN"}, 5},
        {"DAVAO CITY", "DAVAO DEL SUR", "8000",
         {"BUHANGIN", "TORIL", "MATINA CROSSING", "BAJADA", "TALOMO", "SASA", "AGDAO", "MINTAL",
          "CATALUNAN GRANDE", "LANANG"}, 8},
        {"DIGOS CITY", "DAVAO DEL SUR", "8002", {"ZONE I", "APLAYA", "TRES DE MAYO"}, 2},
        {"NABUNTURAN", "DAVAO DE ORO", "8800", {"POBLACION", "MAGSAYSAY", "ANISLAGAN"}, 4},
        {"MONKAYO", "DAVAO DE ORO", "8805", {"POBLACION", "UNION", "BABAG"}, 3},
        {"MATI CITY", "DAVAO ORIENTAL", "8200", {"DAHICAN", "CENTRAL", "MATIAO"}, 2},
        {"CEBU CITY", "CEBU", "6000", {"LAHUG", "MABOLO", "GUADALUPE", "TALAMBAN"}, 1},
        {"QUEZON CITY", "METRO MANILA", "1100", {"BATASAN HILLS", "COMMONWEALTH", "BAGONG PAG-ASA"}, 1},
        {"VIGAN CITY", "ILOCOS SUR", "2700", {"AYUSAN NORTE", "PANTAY DAYA", "TAMAG"}, 1},
        {"LAOAG CITY", "ILOCOS NORTE", "2900", {"BALATONG", "BUTTONG", "CABUNGAAN"}, 1},
        {"ILOILO CITY", "ILOILO", "5000", {"JARO", "MOLO", "LA PAZ"}, 1},
        {"CAGAYAN DE ORO CITY", "MISAMIS ORIENTAL", "9000", {"CARMEN", "LAPASAN", "BULUA"}, 1},
        {"GENERAL SANTOS CITY", "SOUTH COTABATO", "9500", {"DADIANGAS", "LABANGAL", "CALUMPANG"}, 1},
    };
    return list;
}

const QStringList &streets()
{
    static const QStringList list = {"RIZAL ST.", "MABINI ST.", "BONIFACIO ST.", "LUNA ST.", "QUEZON AVE.",
                                     "NATIONAL HIGHWAY", "AGUINALDO ST.", "DEL PILAR ST.", "BURGOS ST.",
                                     "LAPU-LAPU ST.", "OSMEÑA ST.", "MAGSAYSAY AVE.", "ROXAS ST."};
    return list;
}

QString randomStreet(DemoRandom &random)
{
    // There are four street forms, for example "PUROK 7", "BLK 12 LOT 5 PHASE 2", "SITIO CENTRO"
    // or "123 RIZAL ST.". The default branch also takes any value beyond 2.
    switch (random.between(0, 3)) {
    case 0:
        return QStringLiteral("PUROK %1").arg(random.between(1, 12));
    case 1:
        // Each arg fills the lowest remaining placeholder, so the three draws go to BLK, LOT and
        // PHASE in that order.
        return QStringLiteral("BLK %1 LOT %2 PHASE %3")
            .arg(random.between(1, 30)).arg(random.between(1, 40)).arg(random.between(1, 3));
    case 2:
        return QStringLiteral("SITIO %1").arg(random.pick(QStringList{"MALINAO", "CENTRO", "PROPER", "KAWAYANAN", "LUNOY"}));
    default:
        return QStringLiteral("%1 %2").arg(random.between(1, 999)).arg(random.pick(streets()));
    }
}

} // namespace

Address randomAddress(DemoRandom &random)
{
    // Built once, on the first call, in towns() order, so the index that weighted returns is a
    // position in towns().
    static const QList<int> weights = [] {
        QList<int> list;
        for (const Town &town : towns())
            list.append(town.weight);
        return list;
    }();
    const Town &town = towns().at(random.weighted(weights));
    Address address;
    address.street = randomStreet(random);
    // The barangay is drawn from the chosen town's own list, which keeps it consistent with the
    // city and zip code.
    address.barangay = random.pick(town.barangays);
    address.city = QString::fromUtf8(town.city);
    address.province = QString::fromUtf8(town.province);
    address.zipCode = QString::fromUtf8(town.zipCode);
    return address;
}

QString randomReferringFacility(DemoRandom &random)
{
    // Drawn independently of the patient's address, so the facility need not be near the chosen
    // town.
    static const QStringList facilities = {
        "CARMEN RURAL HEALTH UNIT", "ASUNCION RURAL HEALTH UNIT", "KAPALONG DISTRICT HOSPITAL",
        "NEW CORELLA RURAL HEALTH UNIT", "SANTO TOMAS DISTRICT HOSPITAL", "MONKAYO MUNICIPAL HOSPITAL",
        "NABUNTURAN PROVINCIAL HOSPITAL", "SAMAL DISTRICT HOSPITAL", "TAGUM CITY HEALTH OFFICE",
        "ST. JUDE BIRTHING HOME",
    };
    return random.pick(facilities);
}
