#include "DrugLibrary.h"

#include "Medicines.h"
#include "TableWriter.h"

#include <QMap>

namespace {

// The codes of one library table, handed out to its descriptions in first-seen order.
class CodeTable {
public:
    CodeTable(QSqlDatabase &db, const QString &table, const QString &codeColumn, const QString &descriptionColumn)
        : m_writer(db, table, {codeColumn, descriptionColumn})
    {
    }

    // The code of `description`, written with the table's next number on first sight: five
    // characters, the prefix's and the number's.
    QString codeOf(const QString &description, const QString &prefix = QString())
    {
        auto found = m_codes.constFind(description);
        if (found != m_codes.cend())
            return *found;
        const QString code = prefix + QStringLiteral("%1").arg(m_codes.size() + 1, 5 - prefix.size(), 10, QLatin1Char('0'));
        m_writer.insert({code, description});
        return *m_codes.insert(description, code);
    }

private:
    TableWriter m_writer;
    QMap<QString, QString> m_codes;
};

// The first three letters of a generic name: the prefix of its code, which the generic's number
// completes to the five characters of the insurer's codes.
QString genericPrefix(const QString &generic)
{
    QString letters;
    for (QChar c : generic) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            letters.append(c);
        if (letters.size() == 3)
            break;
    }
    return letters;
}

} // namespace

QList<LibraryEntry> writeDrugLibrary(QSqlDatabase &db)
{
    CodeTable generics(db, QStringLiteral("LIB_GENERIC"), QStringLiteral("GENERICCODE"), QStringLiteral("GENERICDESCRIPTION"));
    CodeTable salts(db, QStringLiteral("LIB_SALT"), QStringLiteral("SALTCODE"), QStringLiteral("SALTDESCRIPTION"));
    CodeTable strengths(db, QStringLiteral("LIB_STRENGTH"), QStringLiteral("STRENGTHCODE"), QStringLiteral("STRENGTHDESCRIPTION"));
    CodeTable forms(db, QStringLiteral("LIB_FORM"), QStringLiteral("FORMCODE"), QStringLiteral("FORMDESCRIPTION"));
    CodeTable packages(db, QStringLiteral("LIB_PACKAGE"), QStringLiteral("PACKAGECODE"), QStringLiteral("PACKAGEDESCRIPTION"));
    TableWriter units(db, QStringLiteral("LIB_UNIT"), {"UNITCODE", "UNITDESCRIPTION"});
    QMap<QString, int> unitCodes;
    TableWriter library(db, QStringLiteral("LIB_MEDICINE"),
                        {"DRUGCODE", "DRUGDESCRIPTION", "GENCODE", "SALTCODE", "FORMCODE", "STRENGTHCODE",
                         "UNITCODE", "PACKAGECODE", "GENERICNAME", "ISMANUAL"});

    salts.codeOf(QStringLiteral("NONE")); // 00001: medicines without a salt
    QList<LibraryEntry> entries;
    for (const Medicine &medicine : medicines()) {
        LibraryEntry entry;
        entry.generic = QString::fromUtf8(medicine.generic);
        entry.strength = QString::fromUtf8(medicine.strength);
        entry.form = QString::fromUtf8(medicine.form);
        entry.unit = QString::fromUtf8(medicine.unit);
        entry.package = QString::fromUtf8(medicine.package);
        const QString salt = QString::fromUtf8(medicine.salt);

        const QString genericCode = generics.codeOf(entry.generic, genericPrefix(entry.generic));
        const QString saltCode = salts.codeOf(salt.isEmpty() ? QStringLiteral("NONE") : salt);
        const QString strengthCode = strengths.codeOf(entry.strength);
        const QString formCode = forms.codeOf(entry.form);
        const QString packageCode = packages.codeOf(entry.package);
        // The library keeps the unit as a number (0: none); the drug code has it in five digits.
        if (!entry.unit.isEmpty() && !unitCodes.contains(entry.unit)) {
            unitCodes.insert(entry.unit, int(unitCodes.size()) + 1);
            units.insert({unitCodes.value(entry.unit), entry.unit});
        }
        const int unitCode = unitCodes.value(entry.unit);

        // The insurer's 30 characters: five each of generic, salt, strength, form, unit, package.
        entry.drugCode = genericCode + saltCode + strengthCode + formCode
                         + QStringLiteral("%1").arg(unitCode, 5, 10, QLatin1Char('0')) + packageCode;
        entry.drugDescription = entry.generic + (salt.isEmpty() ? QString() : QStringLiteral(" (AS %1)").arg(salt))
                                + QLatin1Char(' ') + entry.strength + QLatin1Char(' ') + entry.form
                                + (entry.unit.isEmpty() ? QString() : QLatin1Char(' ') + entry.unit);
        library.insert({entry.drugCode, entry.drugDescription, genericCode, saltCode, formCode, strengthCode,
                        QString::number(unitCode), packageCode, entry.generic, QStringLiteral("N")});
        entries.append(entry);
    }
    return entries;
}
