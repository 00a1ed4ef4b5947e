#pragma once

#include "DbError.h"

#include <QList>
#include <QStringList>

#include <exception>
#include <utility>

// The steps of a user's action, named in what the user is told when one fails: "Saving the
// discharge summary: <the database's words>".

// Names listed as in a sentence: "a", "a and b", "a, b and c".
QString inWords(QStringList names);

// A failure that names its step already.
class StepError : public DbError {
public:
    StepError(const QString &step, const QString &reason)
        : DbError(step + QStringLiteral(": ") + reason), m_step(step), m_reason(reason)
    {
    }
    const QString &step() const { return m_step; }
    const QString &reason() const { return m_reason; }

private:
    QString m_step, m_reason;
};

// Runs `action` as the step `step`: a database failure travels on naming it (a record changed
// elsewhere, which the caller settles, and a failure of a step inside it travel on as they are).
template <typename Action>
decltype(auto) inStep(const QString &step, Action &&action)
{
    try {
        return std::forward<Action>(action)();
    } catch (const StaleRowError &) {
        throw;
    } catch (const StepError &) {
        throw;
    } catch (const DbError &failure) {
        throw StepError(step, failure.text());
    }
}

// The failures of the steps of one action, told once when it ends: steps that failed with the
// same words are named together in one box, so that a busy database is not reported step by step.
class StepFailures {
public:
    StepFailures() = default;
    StepFailures(const StepFailures &) = delete;
    StepFailures &operator=(const StepFailures &) = delete;
    ~StepFailures() { tell(); }

    // Runs `action` as the step `step`; false when it failed (the failure is kept to be told).
    template <typename Action>
    bool run(const QString &step, Action &&action)
    {
        try {
            std::forward<Action>(action)();
            return true;
        } catch (const StepError &failure) {
            add(failure.step(), failure.reason()); // told together with steps that failed alike
        } catch (const DbError &failure) {
            add(step, failure.text());
        } catch (const std::exception &failure) {
            add(step, QString::fromLocal8Bit(failure.what()));
        }
        return false;
    }
    // Shows what failed, one error box for all, and forgets it.
    void tell();

private:
    void add(const QString &step, const QString &text);

    struct Failure {
        QStringList steps;
        QString text;
    };
    QList<Failure> m_failures;
};
