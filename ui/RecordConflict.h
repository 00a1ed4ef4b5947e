#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class Dataset;
class Tdm_1;

// A record saved on another workstation since it was opened here is never overwritten unseen:
// the user is told who changed it and when, and chooses.
namespace RecordConflict {

enum Choice { Overwrite, Reload, Cancel };

// "Changed on <workstation> by <name> at <time> since you opened it", with Overwrite (`what`
// as shown here replaces theirs), Reload (theirs is shown, the typing goes to the clipboard) and
// Cancel (the typing stays, unwritten). Enter cancels: overwriting takes a deliberate choice.
Choice ask(const QString &what, const QString &workstation, const QString &name, const QDateTime &at);

// Runs `write`, a save of the form or referral record `record` of admission `refid`. Refused as
// stale: when the stored row differs only in stamps the write is made over it once unasked;
// otherwise the user chooses as above. Returns whether the record was written.
bool write(Tdm_1 &dm, Dataset &record, qint64 refid, const QString &what, const std::function<void()> &write);

} // namespace RecordConflict
