#include "RecordConflict.h"

#include "DbError.h"
#include "MessageService.h"
#include "Steps.h"
#include "Tdm_1.h"

#include <QApplication>
#include <QClipboard>

#include <algorithm>

RecordConflict::Choice RecordConflict::ask(const QString &what, const QString &workstation, const QString &name, const QDateTime &at)
{
    const QString text = QStringLiteral("Changed on %1 by %2 at %3 since you opened it.\r\n\r\n"
                                        "Overwrite: the %4 as you see it here replaces theirs.\r\n"
                                        "Reload: theirs is shown; what you typed is kept on the clipboard to paste.")
                             .arg(workstation.isEmpty() ? QStringLiteral("another workstation") : workstation,
                                  name.isEmpty() ? QStringLiteral("another user") : name, Values::mdyTime12(at), what);
    const int chosen = Messages::choose(text, {QStringLiteral("Overwrite"), QStringLiteral("Reload"), QStringLiteral("Cancel")},
                                        QString(), Cancel);
    return Choice(std::clamp(chosen, int(Overwrite), int(Cancel)));
}

bool RecordConflict::write(Tdm_1 &dm, Dataset &record, qint64 refid, const QString &what, const std::function<void()> &write)
{
    for (int attempt = 0;; ++attempt) {
        try {
            inStep(QStringLiteral("Saving the ") + what, write);
            return true;
        } catch (const StaleRowError &) {
            const Tdm_1::StoredChange stored = dm.readStoredRecord(record, refid);
            if (!stored.exists)
                throw DbError(QStringLiteral("The %1 is no longer in the database; nothing was written.").arg(what));
            // Only the first refusal may be settled unasked: a row that keeps refusing is the user's call.
            if (!stored.contentChanged && attempt == 0) {
                dm.overwriteStoredRecord(record);
                continue;
            }
            switch (ask(what, stored.workstation, stored.updaterName, stored.updatedAt)) {
            case Overwrite:
                dm.overwriteStoredRecord(record);
                continue;
            case Reload: {
                const QStringList typed = dm.textsTyped(record);
                if (!typed.isEmpty())
                    QApplication::clipboard()->setText(typed.join(QStringLiteral("\n\n")));
                dm.reloadRecord(record, refid);
                return false;
            }
            case Cancel:
                return false; // the typing stays on screen, not written
            }
        }
    }
}
