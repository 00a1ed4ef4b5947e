#pragma once

#include "Cf4Export.h"
#include "ScriptedMessages.h"
#include "Tdm_1.h"
#include "TestDb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

// A discharged admission of a patient whose name needs escaping, the hospital's row with its
// accreditation number, a drug library whose codes are the insurer's 30 characters, and the data
// module open on it. A test adds the summary, orders and medicine lines it needs.
class Cf4Fixture {
public:
    Cf4Fixture()
    {
        db.skipDurability();
        db.insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "DAVAO DOCTORS HOSPITAL"}, {"PHICACCREDITATIONNO", "H11012345"}});
        admission = addAdmission(QStringLiteral("PEÑA & O'BRIEN"));
        dm.db_1.open(db.settings());
    }

    qint64 addAdmission(const QString &lastName)
    {
        return db.insert("HIS_HOSPITALRECORD",
                         {{"CASENO", "C21-0042"}, {"LASTNAME", lastName}, {"FIRSTNAME", "MARÍA"}, {"MIDDLENAME", "SANTOS"},
                          {"SUFFIX", ""}, {"SEX", "FEMALE"}, {"DOB", QDateTime(QDate(1985, 6, 15), QTime(0, 0))}, {"AGE", "35"},
                          {"OCCUPATION", "TEACHER"}, {"BARANGAY", "POBLACION"}, {"CITY", "DAVAO CITY"}, {"PROVINCE", "DAVAO DEL SUR"},
                          {"ZIPCODE", "8000"}, {"CHIEFCOMPLAINT", "FEVER AND COUGH"}, {"PHICIDNO", "01-023456789-1"},
                          {"PHICPATIDNO", "01-023456789-1"}, {"CANCELLED", "N"},
                          {"DATETIMEADMITTED", QDateTime(QDate(2021, 3, 1), QTime(8, 0))},
                          {"DATETIMEDISCHARGED", QDateTime(QDate(2021, 3, 9), QTime(10, 0))}});
    }

    // Stores the admission's summary, posted unless the columns say otherwise.
    void addSummary(QVariantMap columns)
    {
        columns.insert("HOSPITALRECORDID", double(admission));
        if (!columns.contains("CF4POSTED")) {
            columns.insert("CF4POSTED", "Y");
            columns.insert("CF4POSTEDDATETIME", QDateTime(QDate(2021, 3, 10), QTime(9, 15)));
        }
        db.insert("HIS_PHICCF4", columns);
    }

    void addOrder(const QDate &date, const QString &text, const QString &validated = "Y", const QString &cancelled = "N")
    {
        db.insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(admission)}, {"CANCELLED", cancelled}, {"VALIDATE", validated},
                                       {"ORDERTYPE", "D"}, {"DOCTORSORDER", text}, {"DATEORDERED", QDateTime(date, QTime(14, 30))}});
    }

    // A medicine of the drug library whose code is its six parts, each of five characters.
    QString addLibraryDrug(const QStringList &parts, const QString &description)
    {
        const QString code = parts.join(QString());
        db.insert("LIB_MEDICINE", {{"DRUGCODE", code}, {"DRUGDESCRIPTION", description}, {"GENCODE", parts[0]},
                                   {"SALTCODE", parts[1]}, {"STRENGTHCODE", parts[2]}, {"FORMCODE", parts[3]},
                                   {"UNITCODE", parts[4]}, {"PACKAGECODE", parts[5]}, {"GENERICNAME", description}, {"ISMANUAL", "N"}});
        return code;
    }

    // A saved line of the admission's medicine record.
    void addLine(const QString &generic, const QString &drugCode, double quantity, double cost, const QVariantMap &more = {})
    {
        QVariantMap line = {{"HOSPID", double(admission)}, {"GENERIC", generic}, {"DRUGCODE", drugCode}, {"QTY", quantity},
                            {"COST", cost}, {"DOSSAGE", "500 MG TABLET(s)"}, {"FREQNAME", "Q6H"}, {"ROUTENAME", "ORAL"},
                            {"CANCELLED", "N"}};
        line.insert(more);
        db.insert("HIS_PHICDRUGS", line);
    }

    QString path() const { return out.filePath("cf4.xml"); }

    Cf4Export::Result exportFile(const std::optional<Cf4Export::Attachment> &attachment = {})
    {
        return Cf4Export::run(dm, admission, claim, path(), attachment);
    }

    // The problems as lines, for a failure's message and for finding one.
    static QStringList lines(const Cf4Problems &problems)
    {
        QStringList all;
        for (const Cf4Problem &problem : problems)
            all << problem.line();
        return all;
    }

    // The written file as read by an XML parser.
    Cf4Element readFile() const
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no file written");
        QXmlStreamReader reader(&file);
        QList<Cf4Element> open{{}};
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                Cf4Element element{reader.name().toUtf8(), {}, {}};
                for (const QXmlStreamAttribute &attribute : reader.attributes())
                    element.set(attribute.name().toUtf8(), attribute.value().toString());
                open.append(element);
            } else if (reader.isEndElement()) {
                Cf4Element done = open.takeLast();
                open.last().children.append(done);
            }
        }
        if (reader.hasError())
            qFatal("unreadable XML: %s", qPrintable(reader.errorString()));
        return open.first().children.first();
    }

    TestDb db;
    ScriptedMessages messages;
    Tdm_1 dm;
    QTemporaryDir out;
    qint64 admission = 0;
    Cf4Claim claim{"PCB-CERT-0001", "CLAIM-77", "TR-2021-000123", "DR. JOSE RIZAL"};
};
