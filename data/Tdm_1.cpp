#include "Tdm_1.h"

Tdm_1::Tdm_1(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dm_1"));
    defineCompanyDatasets();
}

QDateTime Tdm_1::serverNow(Dataset &clock)
{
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
