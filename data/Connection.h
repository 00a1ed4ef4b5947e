#pragma once

#include "Config.h"
#include "DbError.h"
#include "Dialect.h"

#include <QSqlDatabase>

#include <QList>

#include <functional>

// One database connection (the data module has one, the report holder another).
class Connection {
public:
    // `name` tells the connection apart from the others of the process.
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

    // Every statement the datasets send is counted and, while a trace is set, handed to it as
    // written (before the dialect adapts it): for diagnostics and for checking the statements.
    void noteStatement(const QString &sql);
    quint64 statementCount() const { return m_statementCount; }
    void setTrace(std::function<void(const QString &)> trace) { m_trace = std::move(trace); }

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
    QString m_file; // the database file of the embedded engine
    Dialect m_dialect{SqlEngine::SqlServer};
    quint64 m_statementCount = 0;
    std::function<void(const QString &)> m_trace;
    bool m_transaction = false;
    QList<std::function<void()>> m_afterCommit;
};

// The ODBC connection string for FreeTDS; values are braced so that no character of them can add
// attributes of its own.
QString sqlServerConnectionString(const DbSettings &settings, const QString &applicationName, const QString &workstation);
