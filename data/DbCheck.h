#pragma once

#include "Connection.h"
#include "FieldDef.h"
#include "SqlEngine.h"

#include <QString>
#include <QVariant>

#include <functional>

struct DbSettings;

// The database check for the hospital's IT staff: proves on the hospital's own server, before
// the ward uses the program, what the program needs of it. It connects with the settings of
// config.txt and reports, line by line:
// - the engine, server version, database and login (never the password);
// - every table and column the program reads or writes, present with a type and width that hold
//   its values;
// - the hospital's own row, from which the program reads the server clock, and that clock against
//   the workstation's (holders and posting times come from the server);
// - each kind of write the program makes (an insert that reads back the new identity, an update
//   of changed columns only, the record holder's stamp and its release) on every table it
//   writes, inside one transaction that is rolled back, with the row counts compared before
//   and after, so that nothing stays in the hospital's tables.
// The probe rows are marked cancelled where the table has the flag. An identity the server hands
// out for a probe row is not handed out again (SQL Server does not roll identities back).
namespace DbCheck {

enum class Outcome { Note, Pass, Warning, Failure };

struct Line {
    Outcome outcome;
    QString text;
};

using Report = std::function<void(const Line &)>;

// Checks the database `settings` name; each line is reported as soon as it is known, the result
// last. True when nothing failed (warnings do not fail the check). A `trace` sees the statements
// the check sends, as the connection's trace does.
bool run(const DbSettings &settings, const Report &report, const Connection::Trace &trace = {});

// The same with the settings of the config file at `path`; a missing file fails the check.
bool runWithConfig(const QString &path, const Report &report);

// A line as the console and the window show it: a word for its outcome, then the text.
QString format(const Line &line);

// A column as the server declares it, from its catalogue's DATA_TYPE (SQLite: the declared type,
// sizes included), CHARACTER_MAXIMUM_LENGTH (-1 or about two billion: no limit),
// NUMERIC_PRECISION and NUMERIC_SCALE.
struct Declared {
    QString type;   // lower case, without sizes: "varchar", "decimal"
    int length = 0; // characters; -1 without a limit; 0 when the declaration states none
    int precision = 0;
    int scale = 0;
    bool required = false; // NOT NULL without a default: an insert must give it
    QString text;          // as the report shows it: "varchar(20)"
};
Declared declared(const QVariant &dataType, const QVariant &maxLength, const QVariant &precision, const QVariant &scale);

// Whether a column so declared holds what the program reads from it or writes to it as `needed`:
// a pass, a warning or a failure, with the reason.
struct Judgement {
    Outcome outcome = Outcome::Pass;
    QString reason;
};
Judgement judge(const FieldDef &needed, const Declared &found, SqlEngine engine);

} // namespace DbCheck
