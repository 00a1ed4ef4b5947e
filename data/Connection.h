#pragma once

#include "Config.h"
#include "Dialect.h"

#include <QSqlDatabase>

#include <QList>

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

    // Connects with the settings of config.txt; throws DbError with the driver's text (never
    // the password) when the database cannot be reached.
    void open(const DbSettings &settings);
    void close();
    bool isOpen() const;

    SqlEngine engine() const { return m_dialect.engine(); }
    const Dialect &dialect() const { return m_dialect; }
    QSqlDatabase database() const;
    const QString &name() const { return m_name; }

    // Every statement the datasets send is counted and, while a trace is set, handed to it as
    // written (before the dialect adapts it): for diagnostics and for checking the statements.
    void noteStatement(const QString &sql);
    quint64 statementCount() const { return m_statementCount; }
    void setTrace(std::function<void(const QString &)> trace) { m_trace = std::move(trace); }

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

private:
    void endTransaction(bool commit);

    QString m_name;
    Dialect m_dialect{SqlEngine::SqlServer};
    quint64 m_statementCount = 0;
    std::function<void(const QString &)> m_trace;
    bool m_inTransaction = false;
    bool m_transactionDoomed = false;
    QList<std::function<void()>> m_onCommit;
};

// The ODBC connection string for FreeTDS; values are braced so that no character of them can add
// attributes of its own.
QString sqlServerConnectionString(const DbSettings &settings, const QString &applicationName, const QString &workstation);
