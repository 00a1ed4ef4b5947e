/*
 * Checks a database against the schema the program uses and reports each finding as a line with an
 * outcome. A Checker connects and then goes through its steps in a fixed order: settings, server
 * facts, tables and columns, the hospital row and the clock, and trial writes. checkTables fills
 * m_declared and m_whole, which the later steps use to decide what to query and which tables to
 * probe. Every message passes through say, which counts failures and warnings, and finish turns
 * those counts into the final PASSED or FAILED line and the return value. The trial writes run
 * inside one transaction that is never committed, and row counts taken before and after confirm
 * that nothing stayed. declared, judge and format are also offered on their own.
 */
#include "DbCheck.h"

#include "Config.h"
#include "Connection.h"
#include "DbError.h"
#include "Values.h"
#include "schema/Schema.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <cstdlib>

namespace DbCheck {

namespace {

// The tables the program writes: rows are inserted into these (a summary, an order, a medicine
// line, a form record, an ICD record, a frequency or route, a user, a medicine typed in by hand)...
const char *const insertedTables[] = {"HIS_PHICCF4",         "HIS_DOCTORSORDER", "HIS_PHICDRUGS",     "HIS_PHICCF3",
                                      "HIS_PHICDISCHARGESUMMARY", "HIS_PHICOB", "HIS_PHICMEDABSTRACT", "HIS_PHICPCR",
                                      "HIS_REFFERALFORM",    "HIS_REFFERALLETTER", "HIS_ICDRECORD",   "INV_FREQUENCY",
                                      "INV_ROUTE",           "USERADMIN",        "LIB_MEDICINE"};
// ...and the admission record is only updated.
const QString admissionTable = QStringLiteral("HIS_HOSPITALRECORD");
// The summary carries the record holder's stamp.
const QString summaryTable = QStringLiteral("HIS_PHICCF4");
// probeHolderStamp relies on this order: the values it writes line up with these four names, [1]
// is read back as the name and [3] as the time.
const QStringList holderColumns = {"RECORDHOLDERID", "RECORDHOLDERNAME", "RECORDHOLDERIP", "RECORDHOLDERTIME"};

// A clock difference of up to this many seconds still passes; more gives a warning.
constexpr qint64 clockToleranceSeconds = 60;

bool isCharacterType(const QString &type)
{
    // Matches by substring, so varchar, nvarchar, nchar, character varying and ntext all count as
    // character types.
    return type.contains(u"char") || type.contains(u"text") || type == u"clob";
}

QString needed(const FieldDef &column)
{
    switch (column.type) {
    case FieldType::String:
    case FieldType::FixedString:
        // A width of 0 or less means the field has no fixed width.
        return column.size > 0 ? QStringLiteral("text of %1 characters").arg(column.size) : QStringLiteral("text of any length");
    case FieldType::Text: return QStringLiteral("text of any length");
    case FieldType::Int32: return QStringLiteral("a 32-bit whole number");
    case FieldType::Int64: return QStringLiteral("a 64-bit whole number");
    case FieldType::Float: return QStringLiteral("a double-precision number");
    case FieldType::Single: return QStringLiteral("a number with decimals");
    case FieldType::Decimal: return QStringLiteral("a decimal number of %1 digits, %2 after the point").arg(column.size).arg(column.scale);
    case FieldType::DateTime: return QStringLiteral("a date and time");
    case FieldType::Date: return QStringLiteral("a date");
    case FieldType::Time: return QStringLiteral("a time of day");
    case FieldType::Boolean: return QStringLiteral("yes or no");
    case FieldType::Binary: return QStringLiteral("a picture");
    }
    Q_UNREACHABLE();
}

// A value a probe row gives a column: text at the column's full width (which the server must
// take), the cancelled flag set, and a plain value where the server requires one; null (left
// out) otherwise.
QVariant probeValue(const ColumnDef &column, const Declared &found)
{
    switch (column.type) {
    case FieldType::String:
    case FieldType::FixedString:
        // CANCELLED gets "Y" whatever its width. Any other one-character column gets "N". A column
        // of width 0 gets one "X"; otherwise the text fills the full width, so a column of width
        // 20 gets twenty X's.
        if (column.name == u"CANCELLED")
            return QStringLiteral("Y");
        return column.size == 1 ? QStringLiteral("N") : QString(std::max(column.size, 1), u'X');
    case FieldType::Text:
        return QStringLiteral("X");
    default:
        break;
    }
    // Columns that take nulls, or that have a default, are left out of the probe row.
    if (!found.required)
        return {};
    switch (column.type) {
    case FieldType::Int32: return 0;
    case FieldType::Int64: return qint64(0);
    case FieldType::Float:
    case FieldType::Single:
    case FieldType::Decimal: return 0.0;
    case FieldType::DateTime: return QDateTime::currentDateTime();
    case FieldType::Date: return QDate::currentDate();
    case FieldType::Time: return QTime(0, 0);
    case FieldType::Boolean: return false;
    default: return Values::typedNull(column.type);
    }
}

// The column a probe row's update changes: the first text column that is not the key.
const ColumnDef *updatedColumn(const TableDef &table)
{
    for (const ColumnDef &column : table.columns) {
        // Width 1 is passed over, so the one-character flags are never the changed column. With no
        // such column, probe skips the update step.
        if ((column.type == FieldType::String || column.type == FieldType::FixedString) && column.size > 1 &&
            column.name != table.keyColumn())
            return &column;
    }
    return nullptr;
}

QString span(qint64 seconds)
{
    seconds = std::abs(seconds);
    // Uses the absolute value, so the sign must be told by the caller. For example, 125 gives "2
    // min 5 s" and 3725 gives "1 h 2 min".
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds / 60 % 60);
}

class Checker {
public:
    explicit Checker(const Report &report) : m_report(report) {}
    // Must come before run, since the connection is opened there.
    void setTrace(const Connection::Trace &trace) { m_connection.setTrace(trace); }

    bool runWithConfig(const QString &path)
    {
        DbSettings settings;
        if (!Config::readFile(path, settings)) {
            say(Outcome::Failure, QStringLiteral("config.txt not found: %1").arg(QFileInfo(path).absoluteFilePath()));
            return finish();
        }
        say(Outcome::Note, QStringLiteral("Settings: %1").arg(QFileInfo(path).absoluteFilePath()));
        return run(settings);
    }

    bool run(const DbSettings &settings)
    {
        describeSettings(settings);
        try {
            // A failure to connect ends the check at once with its summary; none of the later
            // steps run.
            m_connection.open(settings);
        } catch (const DbError &failure) {
            say(Outcome::Failure, QStringLiteral("Cannot connect: %1").arg(failure.text()));
            return finish();
        }
        // A DbError in any of these steps stops the steps after it, but the summary is still
        // given.
        try {
            describeServer(settings);
            checkTables();
            checkHospitalRowAndClock();
            checkWrites();
        } catch (const DbError &failure) {
            say(Outcome::Failure, failure.text());
        }
        return finish();
    }

private:
    void say(Outcome outcome, const QString &text)
    {
        // Each bool adds 0 or 1, so every message counts at most once.
        m_failures += outcome == Outcome::Failure;
        m_warnings += outcome == Outcome::Warning;
        m_report({outcome, text});
    }

    bool finish()
    {
        const QString warnings = QStringLiteral("%1 warning(s)").arg(m_warnings);
        say(Outcome::Note, m_failures == 0 ? QStringLiteral("Result: PASSED, %1").arg(warnings)
                                           : QStringLiteral("Result: FAILED, %1 failure(s), %2").arg(m_failures).arg(warnings));
        return m_failures == 0;
    }

    void describeSettings(const DbSettings &settings)
    {
        if (settings.engine() == SqlEngine::SQLite) {
            say(Outcome::Note, QStringLiteral("Engine: SQLite (embedded), database file %1").arg(settings.database));
            return;
        }
        const int port = settings.portNumber();
        const QString engine = settings.engine() == SqlEngine::PostgreSql ? QStringLiteral("PostgreSQL")
                                                                          : QStringLiteral("Microsoft SQL Server through FreeTDS (ODBC)");
        say(Outcome::Note, QStringLiteral("Engine: %1; server %2, %3; database %4; login %5")
                               .arg(engine, settings.server,
                                    port > 0 ? QStringLiteral("port %1").arg(port) : QStringLiteral("port found by the driver"),
                                    settings.database, settings.user));
    }

    void describeServer(const DbSettings &settings)
    {
        const Dialect &dialect = m_connection.dialect();
        QSqlQuery facts = m_connection.execute(dialect.serverFactsStatement());
        // The facts statement returns one row; its columns are read by name.
        facts.next();
        const QString version = facts.value(QStringLiteral("EDITION")).toString() + u' ' + facts.value(QStringLiteral("VERSION")).toString();
        if (m_connection.engine() == SqlEngine::SQLite) {
            say(Outcome::Pass, QStringLiteral("Connected: %1, database file %2").arg(version, settings.database));
            return;
        }
        const QString server = m_connection.engine() == SqlEngine::SqlServer ? QStringLiteral("Microsoft SQL Server ") : QString();
        say(Outcome::Pass, QStringLiteral("Connected: %1%2, database %3, login %4")
                               .arg(server, version, facts.value(QStringLiteral("DBNAME")).toString(),
                                    facts.value(QStringLiteral("LOGINNAME")).toString()));
    }

    void checkTables()
    {
        const int failuresBefore = m_failures;
        int columns = 0;
        for (const TableDef &table : Schema::tables()) {
            QSqlQuery found = m_connection.execute(m_connection.dialect().columnsStatement(), {table.name});
            QHash<QString, Declared> columnsFound;
            while (found.next()) {
                // Names are compared in upper case. When a column is listed twice, only its first
                // listing counts.
                const QString name = found.value(QStringLiteral("COLUMN_NAME")).toString().toUpper();
                if (columnsFound.contains(name))
                    continue;
                Declared column = declared(found.value(QStringLiteral("DATA_TYPE")), found.value(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")),
                                           found.value(QStringLiteral("NUMERIC_PRECISION")), found.value(QStringLiteral("NUMERIC_SCALE")));
                // A column is required only when it is NOT NULL and has no default; probeValue
                // gives such columns a value.
                column.required = found.value(QStringLiteral("IS_NULLABLE")).toString() == u"NO" &&
                                  found.value(QStringLiteral("COLUMN_DEFAULT")).isNull();
                columnsFound.insert(name, column);
            }
            // An empty listing means the table is missing. It then enters neither m_declared nor
            // m_whole, so later steps skip it.
            if (columnsFound.isEmpty()) {
                say(Outcome::Failure, QStringLiteral("%1: table missing").arg(table.name));
                continue;
            }
            bool whole = true;
            for (const ColumnDef &column : table.columns) {
                ++columns;
                const auto it = columnsFound.constFind(column.name.toUpper());
                if (it == columnsFound.cend()) {
                    say(Outcome::Failure, QStringLiteral("%1.%2: column missing; it must hold %3").arg(table.name, column.name, needed(column)));
                    whole = false;
                    continue;
                }
                const Judgement judgement = judge(column, *it, m_connection.engine());
                if (judgement.outcome != Outcome::Pass)
                    say(judgement.outcome, QStringLiteral("%1.%2 is %3: %4").arg(table.name, column.name, it->text, judgement.reason));
                // A warning keeps the table whole; a missing column or a failed judgement does
                // not.
                whole = whole && judgement.outcome != Outcome::Failure;
            }
            // The columns found are kept even for a table that is not whole, so probe can look up
            // which of them are required.
            m_declared.insert(table.name, columnsFound);
            if (whole)
                m_whole.insert(table.name);
        }
        // The summary line appears only if this step added no failures; warnings do not prevent
        // it.
        if (m_failures == failuresBefore)
            say(Outcome::Pass, QStringLiteral("All %1 tables and %2 columns the program reads or writes are present, with types and "
                                              "widths that hold their values")
                                   .arg(Schema::tables().size())
                                   .arg(columns));
    }

    QDateTime serverNow()
    {
        QSqlQuery clock = m_connection.execute(QStringLiteral("SELECT CURRENT_TIMESTAMP AS NOW"));
        clock.next();
        // The server's timestamp goes through the same conversion a date-time field gets, so its
        // value compares like one the program reads.
        return Values::asDateTime(Values::toField(dateTime(QStringLiteral("NOW")), clock.value(0)));
    }

    void checkHospitalRowAndClock()
    {
        if (m_declared.contains(QStringLiteral("SYS_COMPANYLIST"))) {
            QSqlQuery hospital = m_connection.execute(QStringLiteral("SELECT COUNT(*) AS N FROM SYS_COMPANYLIST WHERE ID = 1"));
            hospital.next();
            if (hospital.value(0).toInt() == 0)
                say(Outcome::Failure, QStringLiteral("SYS_COMPANYLIST has no row with ID 1: the program reads the hospital's name "
                                                     "and the server's clock from it"));
            else
                say(Outcome::Pass, QStringLiteral("SYS_COMPANYLIST has the hospital's row (ID 1)"));
        }
        const QDateTime asked = QDateTime::currentDateTime();
        const QDateTime server = serverNow();
        // The workstation time is taken at the midpoint between sending the query and getting the
        // reply. For example, sent at 10:00:00.000 and answered at 10:00:00.400, here is
        // 10:00:00.200; a server time of 10:01:30 then gives 89 s apart, "1 min 29 s ahead", which
        // exceeds 60 and warns.
        const QDateTime here = asked.addMSecs(asked.msecsTo(QDateTime::currentDateTime()) / 2);
        const qint64 apart = here.secsTo(server);
        const QString text = QStringLiteral("Server clock %1, %2 %3 this workstation's")
                                 .arg(server.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), span(apart),
                                      apart >= 0 ? QStringLiteral("ahead of") : QStringLiteral("behind"));
        if (std::abs(apart) <= clockToleranceSeconds)
            say(Outcome::Pass, text);
        else
            say(Outcome::Warning, text + QStringLiteral(": the record holder's and the posting times come from the server"));
    }

    qint64 rowCount(const QString &table)
    {
        QSqlQuery count = m_connection.execute(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(table));
        count.next();
        return count.value(0).toLongLong();
    }

    QVariant readBack(const QString &table, const QString &column, const QString &key, const QVariant &id)
    {
        QSqlQuery row = m_connection.execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, key), {id});
        // A missing row throws a DbError, which checkWrites reports as a failure of this table.
        if (!row.next())
            throw DbError(QStringLiteral("the row just written is not there"));
        return row.value(0);
    }

    // An insert with the identity read back (or the natural key given), then an update of one
    // column, both read back.
    void probe(const TableDef &table)
    {
        const QHash<QString, Declared> &columnsFound = m_declared[table.name];
        QStringList columns;
        QVariantList values;
        for (const ColumnDef &column : table.columns) {
            // Identity columns are left to the server.
            if (column.identity)
                continue;
            const QVariant value = probeValue(column, columnsFound.value(column.name.toUpper()));
            if (value.isValid()) {
                columns << column.name;
                values << value;
            }
        }
        const QString key = table.keyColumn();
        const QString identity = table.identityColumn();
        // With no identity column, the row is inserted and the id is the value the probe gave the
        // key column.
        const QVariant id = identity.isEmpty() ? (m_connection.insertRow(table.name, columns, values, QString()),
                                                  values.value(columns.indexOf(key)))
                                               : m_connection.insertRow(table.name, columns, values, identity);
        if (const ColumnDef *changed = updatedColumn(table)) {
            const QString newValue(changed->size, u'Y');
            m_connection.updateRow(table.name, {changed->name}, {newValue}, key, id);
            // Trimmed before comparing, so trailing blanks that a fixed-width column may add are
            // not counted as a difference.
            if (readBack(table.name, changed->name, key, id).toString().trimmed() != newValue)
                throw DbError(QStringLiteral("%1 did not read back as written").arg(changed->name));
        }
        say(Outcome::Pass, identity.isEmpty()
                               ? QStringLiteral("%1: insert, and an update of one column, read back").arg(table.name)
                               : QStringLiteral("%1: insert with the new %2 read back (%3), and an update of one column")
                                     .arg(table.name, identity, id.toString()));
        if (table.name == summaryTable)
            probeHolderStamp(table, id);
    }

    // The holder's stamp as a window that opens the summary writes it, and its release.
    void probeHolderStamp(const TableDef &table, const QVariant &id)
    {
        // The stamp uses the server's time, as the program does.
        const QDateTime now = serverNow();
        m_connection.updateRow(table.name, holderColumns, {0, QStringLiteral("DATABASE CHECK"), QStringLiteral("127.0.0.1"), now},
                               QStringLiteral("ID"), id);
        const QDateTime stamped = Values::asDateTime(Values::toField(dateTime(QStringLiteral("T")),
                                                                     readBack(table.name, holderColumns[3], QStringLiteral("ID"), id)));
        // The time read back must be within one second of the time written, and the name must
        // match.
        if (std::abs(stamped.msecsTo(now)) > 1000 ||
            readBack(table.name, holderColumns[1], QStringLiteral("ID"), id).toString().trimmed() != u"DATABASE CHECK")
            throw DbError(QStringLiteral("the record holder's stamp did not read back as written"));
        QVariantList cleared;
        for (const QString &column : holderColumns)
            cleared << Values::typedNull(table.column(column)->type);
        m_connection.updateRow(table.name, holderColumns, cleared, QStringLiteral("ID"), id);
        for (const QString &column : holderColumns) {
            if (!readBack(table.name, column, QStringLiteral("ID"), id).isNull())
                throw DbError(QStringLiteral("the record holder's release left %1 set").arg(column));
        }
        say(Outcome::Pass, QStringLiteral("%1: the record holder's stamp at the server's time, and its release").arg(table.name));
    }

    // The admission record is only updated: one column of the first admission, to the value it has.
    void probeAdmissionUpdate()
    {
        QSqlQuery first = m_connection.execute(QStringLiteral("SELECT MIN(ID) AS ID FROM %1").arg(admissionTable));
        // An empty table gives one row whose MIN is null, which counts as no admission.
        if (!first.next() || first.value(0).isNull()) {
            say(Outcome::Note, QStringLiteral("%1: no admission to try an update on").arg(admissionTable));
            return;
        }
        const QVariant id = first.value(0);
        const QVariant posted = readBack(admissionTable, QStringLiteral("CF4POSTED"), QStringLiteral("ID"), id);
        // The column is written with the value it already had, so the admission stays as it was
        // even apart from the rollback.
        m_connection.updateRow(admissionTable, {QStringLiteral("CF4POSTED")},
                               {posted.isNull() ? Values::typedNull(FieldType::String) : posted}, QStringLiteral("ID"), id);
        say(Outcome::Pass, QStringLiteral("%1: an update of one column of an admission (to the value it had)").arg(admissionTable));
    }

    void checkWrites()
    {
        QStringList written;
        for (const char *name : insertedTables)
            written << QString::fromLatin1(name);
        written << admissionTable;
        QHash<QString, qint64> before;
        // Only tables that exist are counted, and only those are counted again after the trial
        // writes.
        for (const QString &table : std::as_const(written)) {
            if (m_declared.contains(table))
                before.insert(table, rowCount(table));
        }
        {
            // The transaction ends at the close of this block, before the row counts are taken
            // again.
            const Connection::Transaction transaction(m_connection); // never committed
            say(Outcome::Note, QStringLiteral("Writes, inside one transaction that is rolled back at the end:"));
            for (const QString &table : std::as_const(written)) {
                // Tables that are missing or not whole are not tried.
                if (!m_whole.contains(table)) {
                    say(Outcome::Note, QStringLiteral("%1: not tried (see above)").arg(table));
                    continue;
                }
                // A failed probe is reported against its table, and the remaining tables are still
                // tried.
                try {
                    if (table == admissionTable)
                        probeAdmissionUpdate();
                    else
                        probe(*Schema::table(table));
                } catch (const DbError &failure) {
                    say(Outcome::Failure, QStringLiteral("%1: %2").arg(table, failure.text()));
                }
            }
        }
        QStringList changed;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // Any table whose count differs after the rollback is listed with its counts before
            // and after.
            if (const qint64 after = rowCount(it.key()); after != it.value())
                changed << QStringLiteral("%1 (%2 rows before, %3 after)").arg(it.key()).arg(it.value()).arg(after);
        }
        if (changed.isEmpty())
            say(Outcome::Pass, QStringLiteral("Rolled back: the row counts of the %1 tables written are as before").arg(before.size()));
        else
            say(Outcome::Failure, QStringLiteral("Rolled back, yet rows changed: %1").arg(changed.join(QStringLiteral(", "))));
    }

    const Report &m_report;
    // The checker opens its own connection under this name.
    Connection m_connection{QStringLiteral("zud-check-db")};
    QHash<QString, QHash<QString, Declared>> m_declared; // the tables found, by name
    QSet<QString> m_whole; // the tables found with every column holding its values
    int m_failures = 0;
    int m_warnings = 0;
};

} // namespace

bool run(const DbSettings &settings, const Report &report, const Connection::Trace &trace)
{
    // The trace is set before run opens the connection.
    Checker checker(report);
    checker.setTrace(trace);
    return checker.run(settings);
}

bool runWithConfig(const QString &path, const Report &report)
{
    return Checker(report).runWithConfig(path);
}

Declared declared(const QVariant &dataType, const QVariant &maxLength, const QVariant &precision, const QVariant &scale)
{
    Declared found;
    const QString type = dataType.toString().trimmed().toLower();
    // SQLite states the sizes in the declared type: "varchar(30)", "decimal(15,2)".
    static const QRegularExpression sized(QStringLiteral("^([^(]*)\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const QRegularExpressionMatch match = sized.match(type);
    found.type = (match.hasMatch() ? match.captured(1) : type).trimmed();
    const bool characters = isCharacterType(found.type);
    if (match.hasMatch()) {
        (characters ? found.length : found.precision) = match.captured(2).toInt();
        found.scale = match.captured(3).toInt();
    } else if (characters) {
        // max states -1; text and ntext state about two billion: no limit either.
        found.length = maxLength.isNull() ? 0 : maxLength.toLongLong() < 0 || maxLength.toLongLong() >= 1'000'000'000 ? -1 : maxLength.toInt();
    } else {
        found.precision = precision.toInt();
        found.scale = scale.toInt();
    }
    found.text = found.type;
    // The text shows the size the column was found with. For example, nvarchar with length -1
    // shows as "nvarchar(max)"; a character type of length 0 shows the bare type.
    if (characters && found.length != 0)
        found.text += found.length < 0 ? QStringLiteral("(max)") : QStringLiteral("(%1)").arg(found.length);
    else if (found.type == u"decimal" || found.type == u"numeric")
        found.text += QStringLiteral("(%1,%2)").arg(found.precision).arg(found.scale);
    return found;
}

Judgement judge(const FieldDef &column, const Declared &found, SqlEngine engine)
{
    const QString &type = found.type;
    const bool characters = isCharacterType(type);
    // SQLite keeps every whole number in 64 bits, whatever the declaration; the servers' int and
    // integer hold 32, their real single precision.
    const bool server = engine != SqlEngine::SQLite;
    // int, integer and bigint all count as 64 bits here, which fits SQLite; the next line lowers
    // int and integer to 32 on the servers.
    const int bits = type == u"tinyint" ? 8 : type == u"smallint" ? 16 : type == u"int" || type == u"integer" || type == u"bigint" ? 64 : 0;
    const int wholeBits = server && (type == u"int" || type == u"integer") ? 32 : bits;
    const bool exact = type == u"decimal" || type == u"numeric" || type == u"money" || type == u"smallmoney";
    const bool single = server && type == u"real";
    const bool floating = type == u"float" || type == u"double" || type == u"double precision" || type == u"real";
    // PostgreSQL's names: "timestamp without time zone", "time without time zone", "bytea".
    const bool dateAndTime = type.startsWith(u"datetime") || type == u"smalldatetime" || type.startsWith(u"timestamp");
    // `fits` is the result for a column that holds the field's values; judge returns it unchanged
    // in every such case.
    const Judgement fits;
    const auto fails = [&](const QString &why = {}) {
        return Judgement{Outcome::Failure, why.isEmpty() ? QStringLiteral("it must hold %1").arg(needed(column)) : why};
    };
    const auto warns = [](const QString &why) { return Judgement{Outcome::Warning, why}; };

    switch (column.type) {
    case FieldType::String:
    case FieldType::FixedString:
    case FieldType::Text:
        if (!characters)
            return fails();
        // A declared length that is unknown (0) or unlimited (-1) never fails the width check. For
        // example, a field of 40 characters in varchar(30) fails.
        if (column.type != FieldType::Text && column.size > 0 && found.length > 0 && found.length < column.size)
            return fails(QStringLiteral("narrower than the %1 characters it must hold").arg(column.size));
        // A field of unlimited length in a column with a finite length only warns.
        if ((column.type == FieldType::Text || column.size == 0) && found.length > 0)
            return warns(QStringLiteral("holds at most %1 characters; the program does not limit it").arg(found.length));
        return fits;
    case FieldType::Int32:
    case FieldType::Int64:
        // A 32-bit column holds the hospital's ids, which the program reads as 64-bit numbers.
        if (wholeBits >= 32 || (floating && !single) || (exact && found.scale == 0 && found.precision >= 10))
            return fits;
        return single ? warns(QStringLiteral("does not hold every %1 exactly").arg(needed(column))) : fails();
    case FieldType::Float:
    case FieldType::Single:
        // A server's real holds a Single field but only warns for a Float one. An integer column
        // warns, and anything else fails.
        if (exact || (floating && !(single && column.type == FieldType::Float)))
            return fits;
        if (single)
            return warns(QStringLiteral("single precision: %1 loses digits").arg(needed(column)));
        return bits > 0 ? warns(QStringLiteral("holds whole numbers only")) : fails();
    case FieldType::Decimal:
        // The column needs at least as many digits before the point and after it as the field. For
        // example, a field of 15 digits with 2 decimals fits decimal(18,4) (14 ≥ 13 and 4 ≥ 2),
        // but not decimal(12,2) (10 < 13).
        if (exact && found.precision - found.scale >= column.size - column.scale && found.scale >= column.scale)
            return fits;
        return floating && !single ? fits : fails();
    case FieldType::DateTime:
        // smalldatetime is checked first, so it warns rather than fits.
        if (type == u"smalldatetime")
            return warns(QStringLiteral("keeps minutes, not seconds"));
        return dateAndTime ? fits : fails();
    case FieldType::Date:
        return dateAndTime || type == u"date" ? fits : fails();
    case FieldType::Time:
        return dateAndTime || type == u"time" || type.startsWith(u"time ") ? fits : fails();
    case FieldType::Boolean:
        // Any integer column, of whatever width, passes for a yes-or-no field.
        return type == u"bit" || type == u"boolean" || bits > 0 ? fits : fails();
    case FieldType::Binary:
        return type.contains(u"binary") || type == u"image" || type == u"blob" || type == u"bytea" ? fits : fails();
    }
    Q_UNREACHABLE();
}

QString format(const Line &line)
{
    // The outcome's numeric value picks the label, so these four must follow the order of
    // Outcome's values. The blank one keeps the text of notes aligned with the rest.
    static const char *const words[] = {"    ", "PASS", "WARN", "FAIL"};
    return QLatin1String(words[int(line.outcome)]) + QStringLiteral("  ") + line.text;
}

} // namespace DbCheck
