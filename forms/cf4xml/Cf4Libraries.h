#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The insurer's code libraries that the CF4 XML sends ids of instead of text (libraries.csv:
// library, id, description, active). Only active entries may be sent.
class Cf4Libraries {
public:
    struct Entry {
        QString library; // "symptoms", "skin", "heent", "chest", "heart", "abdomen", "neuro", "gu"
        QString id;
        QString description;
        bool active = false;
    };

    // The libraries as the insurer publishes them (built into the program).
    static const Cf4Libraries &insurer();
    // Reads the CSV text (a header line, then one entry a line; a field may be quoted).
    explicit Cf4Libraries(const QByteArray &csv);

    const QList<Entry> &entries() const { return m_entries; }
    bool isActive(const QString &library, const QString &id) const;

private:
    QList<Entry> m_entries;
};
