/*
 * Settles a save that the database refused as stale. `write` runs the save through inStep. On a
 * StaleRowError it reads the stored row through the Record callbacks. It then writes over the row
 * unasked, asks the user through `ask`, or gives up. The Tdm_1 overload only binds the dm calls
 * for one dataset and admission into a Record; its lambdas capture by reference and live only for
 * that call.
 */
#include "RecordConflict.h"

#include "DbError.h"
#include "MessageService.h"
#include "Steps.h"

#include <QApplication>
#include <QClipboard>

#include <algorithm>

RecordConflict::Choice RecordConflict::ask(const QString &what, const QString &workstation, const QString &name, const QDateTime &at)
{
    // Each part is added only when it is known: workstation "WS3", an empty name and a valid time
    // give "Changed on WS3 at <time>".
    QString changed = QStringLiteral("Changed on ") + (workstation.isEmpty() ? QStringLiteral("another workstation") : workstation);
    if (!name.isEmpty())
        changed += QStringLiteral(" by ") + name;
    if (at.isValid())
        changed += QStringLiteral(" at ") + Values::mdyTime12(at);
    const QString text = QStringLiteral("%1 since you opened it.\r\n\r\n"
                                        "Overwrite: the %2 as you see it here replaces theirs.\r\n"
                                        "Reload: theirs is shown; what you typed is kept on the clipboard to paste.")
                             .arg(changed, what);
    const int chosen = Messages::choose(text, {QStringLiteral("Overwrite"), QStringLiteral("Reload"), QStringLiteral("Cancel")},
                                        QString(), Cancel);
    // Clamping keeps the answer within the three Choice values, so the cast always yields a
    // defined enumerator; anything above 2 becomes Cancel.
    return Choice(std::clamp(chosen, int(Overwrite), int(Cancel)));
}

bool RecordConflict::write(const Record &record, const std::function<void()> &write)
{
    // The loop ends only by returning or throwing. Each overwrite marks the record and retries the
    // write. `attempt` counts the refusals.
    for (int attempt = 0;; ++attempt) {
        try {
            inStep(QStringLiteral("Saving the ") + record.what, write);
            return true;
        } catch (const StaleRowError &) {
            // This is read after the refusal, so it describes the row as it stands now, including
            // who stamped it last.
            const Tdm_1::StoredChange stored = record.readStored();
            // A row deleted elsewhere can be neither overwritten nor reloaded, so the save ends
            // with a DbError instead of a question.
            if (!stored.exists)
                throw DbError(QStringLiteral("The %1 is no longer in the database; nothing was written.").arg(record.what));
            // Only the first refusal may be settled unasked: a row that keeps refusing is the user's call.
            if (!stored.contentChanged && attempt == 0) {
                record.overwrite();
                continue;
            }
            switch (ask(record.what, stored.workstation, stored.updaterName, stored.updatedAt)) {
            case Overwrite:
                record.overwrite();
                continue;
            case Reload: {
                // The typed texts are taken before `reload` drops them. Several texts reach the
                // clipboard separated by a blank line.
                const QStringList typed = record.typed();
                if (!typed.isEmpty())
                    QApplication::clipboard()->setText(typed.join(QStringLiteral("\n\n")));
                record.reload();
                return false;
            }
            case Cancel:
                return false; // the typing stays on screen, not written
            }
        }
    }
}

bool RecordConflict::write(Tdm_1 &dm, Dataset &record, qint64 refid, const QString &what, const std::function<void()> &write)
{
    // Every callback forwards to dm with the same dataset and admission id, so the generic loop
    // above needs no database knowledge.
    return RecordConflict::write(Record{what, [&] { return dm.readStoredRecord(record, refid); },
                                        [&] { dm.overwriteStoredRecord(record, refid); }, [&] { return dm.textsTyped(record); },
                                        [&] { dm.reloadRecord(record, refid); }},
                                 write);
}
