#pragma once

#include "Cf4Builder.h"

#include <QStringList>

class Tdm_1;

// The electronic CF4 of one admission, from the database to a file: read through the data
// module, checked, built, validated against the insurer's schema in memory, and written only
// when all of that passed (an existing file is replaced whole or left as it was).
namespace Cf4Export {

struct Result {
    bool written = false;
    QStringList problems; // why the file was not written, in plain words
};

Result run(Tdm_1 &dm, qint64 refid, const Cf4Claim &claim, const QString &path);

// The software certification id of config.txt in the working folder; empty when none is set.
QString configuredCertificationId();

// The problems as one message: the first `most` of them, and how many more there are.
QString describe(const QStringList &problems, int most = 10);

} // namespace Cf4Export
