#pragma once

#include "Connection.h"
#include "Dataset.h"
#include "MemTable.h"

// The data module: the one connection of the windows and every dataset they work through.
// Datasets are members named as the hospital's programs name them; each area of the system
// defines its own in a file of its own (dm_<area>.cpp).
class Tdm_1 : public QObject {
    Q_OBJECT
public:
    explicit Tdm_1(QObject *parent = nullptr);

    Connection db_1{QStringLiteral("dm_1")};

    // Server clock: one row per row of SYS_COMPANYLIST; the first row's NOW is read.
    Dataset brw_ServerDateTime{db_1};
    Dataset brw_ST{db_1};

    // The hospital's own record (SYS_COMPANYLIST, ID 1).
    Dataset brw_CompanyInfo{db_1};
    Dataset brw_HCI{db_1};
    Dataset brw_syscompanylist{db_1};

    // Reopens a clock dataset and returns the server's present time (the zero date-time when
    // SYS_COMPANYLIST has no row).
    QDateTime serverNow(Dataset &clock);
    QDateTime serverNow() { return serverNow(brw_ServerDateTime); }

    // Re-query pattern: close, replace one line, open.
    static void requery(Dataset &dataset, int line, const QString &text, const QVariantMap &values = {});

private:
    void defineCompanyDatasets();
};
