#pragma once

#include "Tdm_1.h"

#include <QDateTime>
#include <QString>

#include <functional>

class Dataset;

// A record saved on another workstation since it was opened here is never overwritten unseen:
// the user is told who changed it and when, and chooses.
namespace RecordConflict {

enum Choice { Overwrite, Reload, Cancel };

// "Changed on <workstation> by <name> at <time> since you opened it" ("another workstation" and
// no name or time where they are not known), with Overwrite (`what` as shown here replaces
// theirs), Reload (theirs is shown, the typing goes to the clipboard) and Cancel (the typing
// stays, unwritten). Enter cancels: overwriting takes a deliberate choice.
Choice ask(const QString &what, const QString &workstation, const QString &name, const QDateTime &at);

// A record whose write is refused as stale when it was stored elsewhere since it was read here,
// as the settling of a refusal sees it.
struct Record {
    QString what;                                    // "discharge summary", in messages
    std::function<Tdm_1::StoredChange()> readStored; // the record as stored now
    std::function<void()> overwrite;                 // the record as shown replaces the stored one at the next write
    std::function<QStringList()> typed;              // the texts typed here and not yet written
    std::function<void()> reload;                    // shows the stored record, dropping what was not written
};

// Runs `write`, a save of `record`. Refused as stale: when the stored record differs only in
// stamps the write is made over it once unasked; otherwise the user chooses as above. Returns
// whether the record was written.
bool write(const Record &record, const std::function<void()> &write);

// The same for the form or referral record or order `record` of admission `refid`.
bool write(Tdm_1 &dm, Dataset &record, qint64 refid, const QString &what, const std::function<void()> &write);

} // namespace RecordConflict
