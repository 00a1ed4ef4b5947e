/*
 * Turns failed steps into one user message. `add` groups failures by their exact text. `tell`
 * joins each group's steps into a sentence with inWords and shows all groups in one error box,
 * then empties the list.
 */
#include "Steps.h"

#include "MessageService.h"

QString inWords(QStringList names)
{
    // No names give an empty text; one name is returned as it is.
    if (names.size() < 2)
        return names.value(0);
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

void StepFailures::add(const QString &step, const QString &text)
{
    for (Failure &failure : m_failures) {
        if (failure.text == text) {
            // Same words from a new step join that failure; a repeated or empty step adds nothing.
            if (!step.isEmpty() && !failure.steps.contains(step))
                failure.steps << step;
            return;
        }
    }
    m_failures.append({step.isEmpty() ? QStringList() : QStringList{step}, text});
}

void StepFailures::tell()
{
    if (m_failures.isEmpty())
        return;
    QStringList told;
    for (const Failure &failure : std::as_const(m_failures)) {
        if (failure.steps.isEmpty()) {
            told << failure.text;
            continue;
        }
        // "Saving the medicine record, releasing the hold and updating …: <text>"
        QStringList steps = failure.steps;
        for (int i = 1; i < steps.size(); ++i)
            steps[i][0] = steps[i][0].toLower();
        told << inWords(steps) + QStringLiteral(": ") + failure.text;
    }
    // The list is cleared before the box shows, so the destructor's tell after an explicit tell
    // shows nothing twice.
    m_failures.clear();
    Messages::error(told.join(QStringLiteral("\r\n\r\n")));
}
