#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QVariantMap>

#include <optional>

class AbstractDataset;

// What was typed in an admission's records and could not be saved when the program ended with
// nobody at the screen: kept in a file of the user's data folder until that admission is opened
// again, where the user may put it back.
class KeptTyping {
public:
    // The values of `records` that differ from what the database holds, by record and column.
    static KeptTyping of(const QList<AbstractDataset *> &records);
    // The typing kept for `admission`, if any (a file that cannot be read counts as none).
    static std::optional<KeptTyping> read(qint64 admission);
    static void forget(qint64 admission);
    // Writes the file whole or not at all; false (with the reason in `error`) when it could not.
    bool keep(qint64 admission, QString *error = nullptr) const;

    bool isEmpty() const { return m_values.isEmpty(); }
    QDateTime when() const { return m_when; }
    // The records that have typing kept, by their dataset names.
    QStringList recordNames() const { return m_values.keys(); }
    // Puts the kept values back into `record` (as unsaved changes) when it has any.
    void restoreInto(AbstractDataset &record) const;
    // The kept texts of `record`, for a record that can no longer take them.
    QStringList textsOf(const AbstractDataset &record) const;

    static QString folder();

private:
    QDateTime m_when;
    QMap<QString, QVariantMap> m_values; // dataset name → column → typed value
};
