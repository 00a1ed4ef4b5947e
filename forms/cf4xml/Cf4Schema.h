#pragma once

#include "Cf4Element.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <memory>

// The insurer's document type definition of the CF4 XML file (CF4.dtd), read with libxml2: the
// attributes each element declares, and the writing of a document checked against it in memory.
class Cf4Schema {
public:
    // The schema as the insurer publishes it (built into the program).
    static const Cf4Schema &insurer();
    // Reads a DTD's text; std::runtime_error when it cannot be read.
    explicit Cf4Schema(const QByteArray &dtd);
    ~Cf4Schema();
    Cf4Schema(const Cf4Schema &) = delete;
    Cf4Schema &operator=(const Cf4Schema &) = delete;

    // The attributes `element` declares, in the order of their declaration.
    QList<QByteArray> attributesOf(const QByteArray &element) const;

    struct Written {
        QByteArray xml;     // the document, UTF-8 with its XML declaration
        QStringList errors; // what the schema finds wrong; the document is valid when empty
    };
    // Writes `root` with every declared attribute (those the element leaves out as empty
    // strings) and validates the result against the schema.
    Written write(const Cf4Element &root) const;

private:
    struct Dtd;
    std::unique_ptr<Dtd> m_dtd;
    QHash<QByteArray, QList<QByteArray>> m_attributes;
};
