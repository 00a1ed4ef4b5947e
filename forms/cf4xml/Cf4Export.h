#pragma once

#include "Cf4Attachment.h"
#include "Cf4Builder.h"
#include "Cf4Problem.h"

#include <optional>

class Tdm_1;

// The electronic CF4 of one admission, from the database to a file: read through the data
// module, checked, built, checked against the insurer's rules and schema in memory, and written
// only when all of that passed (an existing file is replaced whole or left as it was).
namespace Cf4Export {

// The encrypted copy for the insurer, written beside the file as "<file>.enc".
struct Attachment {
    QString certificate; // the insurer's certificate (or bare public key), a PEM file
    Cf4Attachment::Padding padding = Cf4Attachment::Padding::Zero;
};

struct Result {
    bool written = false;
    Cf4Problems problems;     // why nothing was written
    QString attachmentPath;   // the encrypted copy, when one was written
};

// Writes the file of the admission's posted summary; with an attachment, the encrypted copy too
// (both files, or neither).
Result run(Tdm_1 &dm, qint64 refid, const Cf4Claim &claim, const QString &path, const std::optional<Attachment> &attachment = {});

// What keeps the admission's summary, a draft too, from making a file the insurer takes.
Cf4Problems readiness(Tdm_1 &dm, qint64 refid, const Cf4Claim &claim);

// What config.txt in the working folder says: the software certification id, and the insurer's
// certificate file (relative to that folder); empty when not set.
QString configuredCertificationId();
QString configuredCertificate();

// The problems as lines of a message, every one of them with where it is mended.
QString describe(const Cf4Problems &problems);

} // namespace Cf4Export
