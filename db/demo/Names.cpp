/*
 * Makes random Filipino person names and occupations from fixed upper-case word lists held in
 * function-local statics, drawing every choice from the caller's DemoRandom so the results follow
 * that generator's sequence. randomPersonName combines a first name chosen by sex with two
 * different surnames and, for some men, a suffix. middleInitial shortens a middle name.
 * randomOccupation decides by age band first and uses sex only for working ages.
 */
#include "Names.h"

#include "DemoRandom.h"

#include <QStringList>

namespace {

const QStringList &maleFirstNames()
{
    // Built on the first call and kept for the life of the program. Entries with a space, such as
    // "MARK ANTHONY", are one given name and are picked as a whole.
    static const QStringList names = {
        "JUAN", "JOSE", "ANTONIO", "ROBERTO", "RICARDO", "EDUARDO", "FERNANDO", "MANUEL", "RAMON",
        "ROGELIO", "ERNESTO", "DANILO", "ROMEO", "RODOLFO", "ARNEL", "JERICHO", "MARK ANTHONY",
        "JOHN PAUL", "JAYSON", "RAFAEL", "CARLO", "MIGUEL", "GABRIEL", "ANGELO", "PAOLO", "KRISTOFFER",
        "JOMAR", "REYNALDO", "NESTOR", "VIRGILIO", "BIENVENIDO", "FLORENCIO", "TEODORO", "ALFREDO",
        "BENJAMIN", "CRISANTO", "DIOSDADO", "EFREN", "GILBERT", "HONORIO", "ISIDRO", "JUNREY",
        "KENNETH", "LEONARDO", "MARLON", "NOEL", "OSCAR", "PEDRO", "RENATO", "SANTIAGO", "TOMAS",
        "VICENTE", "WILFREDO", "ZALDY", "NIÑO", "JAY-AR", "EMMANUEL", "FELIPE", "GERARDO", "DOMINGO",
    };
    return names;
}

const QStringList &femaleFirstNames()
{
    static const QStringList names = {
        "MARIA", "MARIA CRISTINA", "ANA MARIE", "LIZA", "ROSALINDA", "CORAZON", "LEONORA", "TERESITA",
        "GLORIA", "EVANGELINE", "JOCELYN", "MARICEL", "MARILOU", "ROWENA", "SHERYL", "JOY", "KRISTINE",
        "ANGELICA", "PRINCESS", "JASMINE", "NICOLE", "CHERRY MAE", "GENALYN", "MA. LOURDES", "REMEDIOS",
        "PERLITA", "NENITA", "LOLITA", "ERLINDA", "FELICIDAD", "DOLORES", "ESPERANZA", "CONSOLACION",
        "MILAGROS", "ROSARIO", "BEATRIZ", "CARMELITA", "DIVINA", "ELENA", "FLORDELIZA", "GRACE", "HAZEL",
        "IRENE", "JENNIFER", "KATHLEEN", "LORNA", "MYRNA", "NORA", "PATRICIA", "RUBY", "SARAH", "THELMA",
        "VILMA", "YOLANDA", "MA. NIÑA", "APRIL JOY", "REA MAE", "JUDY ANN", "AIZA", "LEAH",
    };
    return names;
}

const QStringList &surnames()
{
    // The group comments do not weight anything: all groups form one list, used for both last and
    // middle names.
    static const QStringList names = {
        // Tagalog and Kapampangan
        "DELA CRUZ", "BAUTISTA", "MANALO", "MACARAEG", "MALLARI", "DIMAANO", "DIMAYUGA", "MAGSINO",
        "MANALASTAS", "PANGILINAN", "LACSON", "TOLENTINO", "CALMA", "DUNGCA", "MAGPAYO", "MAGTIBAY",
        "PAGDANGANAN", "MATAPANG", "BUENAVENTURA", "DIZON", "AQUINO", "SALONGA", "GATCHALIAN",
        "MACAPAGAL", "LAKANDULA", "BALUYOT", "PUNZALAN", "MANINGAT",
        // Cebuano and Hiligaynon
        "CABAHUG", "DAYONDON", "BACUS", "SUMALINOG", "CABILAO", "TABADA", "ABELLANA", "BACALSO",
        "PEPITO", "LARIOSA", "ALINSUG", "OMPAD", "PAGLINAWAN", "MANGUBAT", "BUOT", "MAGBANUA",
        "CAÑETE", "YBAÑEZ", "ALEGADO", "DELOSO", "ENRIQUEZ", "LABRADOR", "MONTECILLO", "GENTAPA",
        "SALVAÑA", "DAGOHOY", "LUMANTAS", "MANULAT",
        // Ilocano
        "AGBAYANI", "BUMANGLAG", "PASION", "RAGASA", "DUMLAO", "TABIOS", "ULEP", "CACHOLA", "AGCAOILI",
        "TAGUBA", "DACANAY", "BALBIN", "AGUSTIN", "GALIMBA", "RABANAL", "MADAMBA", "ACOSTA", "BAGASOL",
        // Spanish-derived
        "SANTOS", "REYES", "GARCIA", "MENDOZA", "PASCUAL", "CASTILLO", "VILLANUEVA", "RAMOS",
        "SALAZAR", "GONZALES", "FERNANDEZ", "LOPEZ", "HERNANDEZ", "MARTINEZ", "RODRIGUEZ", "SANCHEZ",
        "TORRES", "FLORES", "RIVERA", "GOMEZ", "DIAZ", "MORALES", "NAVARRO", "DOMINGO", "CRUZ",
        "VILLAREAL", "DE GUZMAN", "DEL ROSARIO", "DE LEON", "DE LOS SANTOS", "SAN JUAN", "VALDEZ",
        "ESPINOSA", "ZAMORA", "CASTRO", "PEÑA", "NUÑEZ", "MUÑOZ", "IBAÑEZ", "CASTAÑEDA", "ZUÑIGA",
        "PEÑAFLOR", "OÑATE", "MONTAÑO", "OCAMPO", "ROSALES", "ESPIRITU", "VELASCO", "AGUILAR", "JIMENEZ",
        // Chinese-Filipino
        "TAN", "LIM", "GO", "SY", "UY", "ONG", "CHUA", "YAP", "CO", "TIU",
    };
    return names;
}

QString randomSurname(DemoRandom &random)
{
    return random.pick(surnames());
}

QString randomFirstName(DemoRandom &random, Sex sex)
{
    return random.pick(sex == Sex::Male ? maleFirstNames() : femaleFirstNames());
}

} // namespace

PersonName randomPersonName(DemoRandom &random, Sex sex)
{
    PersonName name;
    name.first = randomFirstName(random, sex);
    name.last = randomSurname(random);
    // Draws again until the middle surname differs from the last, so nobody carries the same
    // surname twice. The list holds many distinct surnames, so the loop ends quickly.
    do {
        name.middle = randomSurname(random);
    } while (name.middle == name.last);
    // Only men can get a suffix. "JR." fills two of the four entries picked from, against one each
    // for "SR." and "III".
    if (sex == Sex::Male && random.chance(5))
        name.suffix = random.pick(QStringList{"JR.", "JR.", "SR.", "III"});
    return name;
}

QString middleInitial(const QString &middleName)
{
    // "SANTOS" gives "S." and "DELA CRUZ" gives "D.". An empty middle name gives a null QString
    // rather than a lone dot.
    return middleName.isEmpty() ? QString() : middleName.left(1) + QLatin1Char('.');
}

QString randomOccupation(DemoRandom &random, Sex sex, int age)
{
    // The bands are tested in order: under 5 gives NONE, 5 to 21 gives STUDENT, and 65 and over
    // gives RETIRED or NONE. Only ages 22 to 64 reach the lists below.
    if (age < 5)
        return QStringLiteral("NONE");
    if (age < 22)
        return QStringLiteral("STUDENT");
    if (age >= 65)
        return random.chance(70) ? QStringLiteral("RETIRED") : QStringLiteral("NONE");
    // NONE is a shared entry, so some working-age adults still get no occupation. FARMER is in
    // both shared and men, so men reach it by either path.
    static const QStringList shared = {"TEACHER", "VENDOR", "OFW", "CALL CENTER AGENT", "NURSE",
                                       "BUSINESSMAN", "GOVERNMENT EMPLOYEE", "SALES CLERK", "FARMER",
                                       "CASHIER", "NONE"};
    static const QStringList men = {"FARMER", "FISHERMAN", "DRIVER", "CONSTRUCTION WORKER",
                                    "SECURITY GUARD", "TRICYCLE DRIVER", "CARPENTER", "MECHANIC"};
    // HOUSEWIFE fills three of the six entries, which weights it among the women's own
    // occupations.
    static const QStringList women = {"HOUSEWIFE", "HOUSEWIFE", "DOMESTIC HELPER", "SEAMSTRESS",
                                      "BEAUTICIAN", "HOUSEWIFE"};
    // The chance(50) test chooses between the shared list and the list for the person's sex. For
    // example, a 30-year-old woman gets either a shared job or one of the women's entries.
    return random.chance(50) ? random.pick(shared) : random.pick(sex == Sex::Male ? men : women);
}
