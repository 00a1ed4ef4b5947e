#pragma once

#include "Config.h"
#include "Dialect.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>

// One database connection (the data module has one, the report holder another).
class Connection {
public:
    // `name` tells the connection apart from the others of the process.
    explicit Connection(QString name);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Connects with the settings of config.txt; throws DbError with the driver's text (never
    // the password) when the database cannot be reached.
    void open(const DbSettings &settings);
    void close();
    bool isOpen() const;

    SqlEngine engine() const { return m_dialect.engine(); }
    const Dialect &dialect() const { return m_dialect; }
    QSqlDatabase database() const;
    const QString &name() const { return m_name; }

    // A query for one statement, the one place where statements are made: it is forward-only,
    // reads and writes alike. A scrollable query would make the ODBC driver ask FreeTDS for a
    // server cursor (sp_cursoropen), and an INSERT batch that reads back the new identity cannot
    // run as a cursor. The statement `written` (before the dialect adapts it) is counted and
    // handed to the trace.
    QSqlQuery statement(const QString &written);

    // Inserts one row: `values` (typed, nulls included) into `columns` of `table`. With an
    // `identityColumn` the new row's identity is read back in the same batch and returned.
    // Throws DbError with the driver's text; an identity that cannot be read back is a failure.
    QVariant insertRow(const QString &table, const QStringList &columns, const QVariantList &values,
                       const QString &identityColumn);
    // Updates `columns` of the row of `table` whose `keyColumn` is `key` to `values`.
    void updateRow(const QString &table, const QStringList &columns, const QVariantList &values, const QString &keyColumn,
                   const QVariant &key);

    // Prepares the statement as written (the dialect adapts it) with positional `values`, runs
    // it and returns it positioned before its first row; throws DbError with the driver's text.
    QSqlQuery execute(const QString &written, const QVariantList &values = {});

    // The number of statements made, and a trace that sees each as written together with its
    // query: for diagnostics and for checking the statements.
    quint64 statementCount() const { return m_statementCount; }
    using Trace = std::function<void(const QString &sql, const QSqlQuery &query)>;
    void setTrace(Trace trace) { m_trace = std::move(trace); }

    // One transaction around several writes: the datasets' applyUpdates inside it send their
    // statements without a transaction of their own, and their rows count as written only once
    // the whole commits. Leaving the scope without commit() rolls everything back. On SQLite the
    // transaction takes the write lock at once, so that what it reads first stays true until it
    // commits (SQL Server holds such reads with lock hints of the statement).
    class Transaction {
    public:
        explicit Transaction(Connection &connection); // throws DbError
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void commit(); // throws DbError; the transaction is then rolled back

    private:
        Connection &m_connection;
        bool m_open = true;
    };
    bool inTransaction() const { return m_transaction; }
    // Runs `done` when the open transaction commits (dropped on rollback); at once without one.
    void afterCommit(std::function<void()> done);

private:
    void endTransaction(bool commit);

    QString m_name;
    Dialect m_dialect{SqlEngine::SqlServer};
    quint64 m_statementCount = 0;
    Trace m_trace;
    bool m_transaction = false;
    QList<std::function<void()>> m_afterCommit;
};

// The ODBC connection string for FreeTDS, login included. Every value is braced, so that no
// character of it can add attributes of its own; a value FreeTDS cannot carry (one holding "};")
// or a "port:" that is no port number throws DbError naming the setting, never its value.
QString sqlServerConnectionString(const DbSettings &settings, const QString &applicationName, const QString &workstation);
