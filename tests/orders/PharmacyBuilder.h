#pragma once

#include "TestDb.h"

#include <QDateTime>
#include <QHash>

// The pharmacy's items, sales and returns and the drug library, written into a test database the
// way the hospital information system writes them. Only lines the medicine record counts are made:
// sales of transaction type 1 and lines of statement section 4.
class PharmacyBuilder {
public:
    struct Item {
        qint64 id;        // INV_DESCRIPTION.ID, the INVID of a medicine line
        qint64 inventory; // INV_INVENTORY.ID, what sales and returns name
    };

    explicit PharmacyBuilder(TestDb &db) : m_db(db) {}

    // A medicine of the drug library; `generic` null gives it no generic name.
    void medicine(const QString &drugCode, const QVariant &generic, const QString &description,
                  const QString &strength = "500 MG", const QString &form = "TABLET")
    {
        const QString code = drugCode.toLower();
        QVariantMap columns = {{"DRUGCODE", drugCode}, {"DRUGDESCRIPTION", description}, {"STRENGTHCODE", code},
                               {"FORMCODE", code},     {"UNITCODE", "1"},               {"PACKAGECODE", code}};
        if (!generic.isNull()) {
            m_db.insert("LIB_GENERIC", {{"GENERICCODE", code}, {"GENERICDESCRIPTION", generic}});
            columns.insert("GENCODE", code);
        }
        m_db.insert("LIB_MEDICINE", columns);
        m_db.insert("LIB_STRENGTH", {{"STRENGTHCODE", code}, {"STRENGTHDESCRIPTION", strength}});
        m_db.insert("LIB_FORM", {{"FORMCODE", code}, {"FORMDESCRIPTION", form}});
        m_db.insert("LIB_PACKAGE", {{"PACKAGECODE", code}, {"PACKAGEDESCRIPTION", "BOX OF 100"}});
        if (!m_db.scalar("SELECT COUNT(*) FROM LIB_UNIT").toInt())
            m_db.insert("LIB_UNIT", {{"UNITCODE", 1}, {"UNITDESCRIPTION", "PIECE"}});
    }

    // A pharmacy item tagged with `drugCode` (null: not tagged), known to the pharmacy as `name`
    // and issued in `unit`.
    Item item(const QVariant &drugCode, const QString &name, const QString &unit = "TAB", const QVariant &routeId = {})
    {
        if (!m_units.contains(unit))
            m_units.insert(unit, m_db.insert("INV_ITEMUNIT", {{"NAME", unit}}));
        const qint64 generic = m_db.insert("INV_GENERIC", {{"NAME", name}});
        const qint64 id = m_db.insert("INV_DESCRIPTION", {{"MEDICINECODE", drugCode}, {"PRICE1", 1.0}, {"ROUTEID", routeId},
                                                          {"INVUNITID", m_units[unit]}, {"GENERICID", generic},
                                                          {"DESCRIPTION", name}, {"CANCELLED", "N"}});
        return {id, m_db.insert("INV_INVENTORY", {{"INVDESCRIPTIONID", id}})};
    }

    // The date of the sales and returns that follow.
    void on(const QDate &day) { m_date = QDateTime(day, QTime(9, 30)); }

    void sell(qint64 admission, const Item &item, double quantity, double price, const QString &frequency = "BID",
              int frequencyId = 1)
    {
        const qint64 sale = m_db.insert("HIS_SALES", {{"REFID", admission}, {"CANCELLED", "N"}, {"SALESDATE", m_date},
                                                      {"TRANSTYPEID", 1}});
        m_db.insert("HIS_SALESDETAIL", {{"HEADERID", sale}, {"ITEMINVID", item.inventory}, {"QTY", quantity}, {"PRICE", price},
                                        {"AMOUNT", quantity * price}, {"FREQ", frequency}, {"FREQID", frequencyId},
                                        {"SOAID", 4}, {"DESCRIPTION", "SALE"}});
    }

    void giveBack(qint64 admission, const Item &item, double quantity)
    {
        const qint64 back = m_db.insert("HIS_SALESRETURN", {{"REFID", admission}, {"CANCELLED", "N"}, {"RETURNDATE", m_date}});
        m_db.insert("HIS_SALESRETURNDETAIL", {{"HEADERID", back}, {"ITEMINVID", item.inventory}, {"QTY", quantity},
                                              {"PRICE", 0.0}, {"AMOUNT", 0.0}, {"SOAID", 4}});
    }

private:
    TestDb &m_db;
    QHash<QString, qint64> m_units;
    QDateTime m_date{QDate(2021, 3, 5), QTime(9, 30)};
};
