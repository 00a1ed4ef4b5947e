/*
 * Builds the data module by running each area's define function in turn on the one connection. It
 * also provides the helpers those areas use: schema column definitions for a dataset's fields, a
 * reading of the server clock, and the close-replace-open re-query.
 */
#include "Tdm_1.h"

#include "schema/Schema.h"

#include <stdexcept>

Tdm_1::Tdm_1(QObject *parent, const QString &connectionName) : QObject(parent), db_1(connectionName)
{
    setObjectName(QStringLiteral("dm_1"));
    defineCompanyDatasets();
    defineAdmissionDatasets();
    defineUserDatasets();
    defineSummaryDatasets();
    defineOrderDatasets();
    defineDrugDatasets();
    defineDrugLibraryDatasets();
    defineFormDatasets();
    defineReferralDatasets();
    defineStoredRecords();
    defineCf4Datasets();
}

// Throws std::logic_error for an unknown table or column, so a misspelt name fails when the module
// is built. The fields come back in the order of `names`.
FieldDefs Tdm_1::columns(QStringView table, const QStringList &names)
{
    const TableDef *def = Schema::table(table);
    if (!def)
        throw std::logic_error(QStringLiteral("no table %1").arg(table).toStdString());
    FieldDefs fields;
    for (const QString &name : names) {
        const ColumnDef *column = def->column(name);
        if (!column)
            throw std::logic_error(QStringLiteral("no column %1.%2").arg(table, name).toStdString());
        fields << *column;
    }
    return fields;
}

QDateTime Tdm_1::serverNow(Dataset &clock)
{
    // Closing before opening makes the clock's query run again, so each call reads the present
    // time instead of a row fetched earlier.
    clock.close();
    clock.open();
    clock.first();
    return clock[u"NOW"].asDateTime();
}

void Tdm_1::requery(Dataset &dataset, int line, const QString &text, const QVariantMap &values)
{
    dataset.close();
    dataset.setLine(line, text, values);
    dataset.open();
}
