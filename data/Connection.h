#pragma once

#include "Config.h"
#include "DbError.h"
#include "Dialect.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

// One database connection (the data module has one, the report holder another).
class Connection {
public:
    // `name` tells the connection apart from the others of the process; a second connection made
    // with the same name (a second data module) gets a name of its own.
    explicit Connection(QString name);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Connects with the settings of config.txt; throws DbError (never with the password) when the
    // database cannot be reached.
    void open(const DbSettings &settings);
    void close();
    bool isOpen() const;

    SqlEngine engine() const { return m_dialect.engine(); }
    const Dialect &dialect() const { return m_dialect; }
    QSqlDatabase database() const;
    const QString &name() const { return m_name; }

    // The failure of `action` on this connection as the user reads it: what could not be done and
    // what to check (the server and network, the file, the login's rights), then the driver's words.
    // A connection to a server found lost is said so, and is opened again before the next
    // statement outside a transaction (the next action), never inside the transaction it broke.
    DbError failure(DbError::Action action, const QSqlError &error) const;
    DbError failure(DbError::Action action, const QString &driverWords) const;

    // Work that waits on the database is shown (a busy cursor): the hook hears true when the first
    // piece of such work begins and false when the last one ends. A Busy lives while work waits.
    static void setBusyHook(std::function<void(bool busy)> hook);
    class Busy {
    public:
        Busy();
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;
    };

    // A query for one statement, the one place where statements are made: it is forward-only,
    // reads and writes alike. A scrollable query would make the ODBC driver ask FreeTDS for a
    // server cursor (sp_cursoropen), and an INSERT batch that reads back the new identity cannot
    // run as a cursor. The statement `written` (before the dialect adapts it) is counted and
    // handed to the trace.
    QSqlQuery statement(const QString &written);

    // Inserts one row: `values` (typed, nulls included) into `columns` of `table`. With an
    // `identityColumn` the new row's identity is read back in the same batch and returned.
    // Throws the connection's failure of a write (naming a text too long for its column); an
    // identity that cannot be read back is one too.
    QVariant insertRow(const QString &table, const QStringList &columns, const QVariantList &values,
                       const QString &identityColumn);
    // Inside a transaction, keeps other connections from writing to `table` until it ends, so that
    // a range read as empty stays empty: SQL Server's range lock (the statements' locking hint)
    // and SQLite's write lock hold it already; PostgreSQL locks only rows that are there.
    void holdTable(const QString &table);

    // Updates `columns` of the row of `table` whose `keyColumn` is `key` to `values`, when the row
    // also meets every one of `conditions` (their values after the key). Returns the number of
    // rows written, -1 when the driver cannot tell.
    int updateRow(const QString &table, const QStringList &columns, const QVariantList &values, const QString &keyColumn,
                  const QVariant &key, const QStringList &conditions = {}, const QVariantList &conditionValues = {});

    // Prepares the statement as written (the dialect adapts it) with positional `values`, runs
    // it and returns it positioned before its first row; throws the connection's failure of
    // `action` when the database refuses.
    QSqlQuery execute(const QString &written, const QVariantList &values = {},
                      DbError::Action action = DbError::Action::Read);

    // The number of statements made, and a trace that sees each as written together with its
    // query: for diagnostics and for checking the statements.
    quint64 statementCount() const { return m_statementCount; }
    using Trace = std::function<void(const QString &sql, const QSqlQuery &query)>;
    void setTrace(Trace trace) { m_trace = std::move(trace); }

    // A transaction on the connection, for writes that stand or fall together. Writes made while
    // one is open join it: they are sent at once, but they are final, and the datasets count them
    // as applied, only once the outermost transaction commits. Leaving a scope without commit()
    // rolls back everything sent in the outermost one (a failure inside a nested one dooms it).
    class Transaction {
    public:
        explicit Transaction(Connection &connection); // throws DbError when none can begin
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;

        // Runs `applied` once the outermost transaction has committed; never after a rollback.
        void onCommit(std::function<void()> applied);
        void commit(); // throws DbError (and rolls back) when the server refuses

    private:
        Connection &m_connection;
        bool m_outermost = false;
        bool m_committed = false;
    };
    bool inTransaction() const { return m_inTransaction; }

    // The failure of a write of `values` into `columns` of `table`: a text too long for its
    // column is named, with its width and length, where the server leaves it unsaid.
    DbError writeFailure(const QString &table, const QStringList &columns, const QVariantList &values, const QSqlError &error) const;

private:
    void endTransaction(bool commit);
    // Sets the session up as the program reads and writes it; returns the server's refusal, if any.
    QSqlError startSession(QSqlDatabase &db) const;
    // Opens the connection again after it was lost; throws the failure to connect.
    void reopenIfLost();
    // Whether `error` came of the connection to the server being lost (the server stopped, the
    // network cut): the driver finds the connection closed, or says so.
    bool isLost(const QSqlError &error) const;
    // Runs the statement as `execute` does; a refusal throws what `failureOf` makes of it.
    QSqlQuery run(const QString &written, const QVariantList &values, const std::function<DbError(const QSqlError &)> &failureOf);

    QString m_name;
    QString m_file; // the database file of the embedded engine
    Dialect m_dialect{SqlEngine::SqlServer};
    quint64 m_statementCount = 0;
    Trace m_trace;
    bool m_inTransaction = false;
    bool m_transactionDoomed = false;
    bool m_connected = false; // opened, and not closed since
    mutable bool m_lost = false; // found by a failure, mended before the next action's statement
    QList<std::function<void()>> m_onCommit;
};

// The ODBC connection string for FreeTDS, login included. Every value is braced, so that no
// character of it can add attributes of its own; a value FreeTDS cannot carry (one holding "};")
// or a "port:" that is no port number throws DbError naming the setting, never its value.
QString sqlServerConnectionString(const DbSettings &settings, const QString &applicationName, const QString &workstation);
