#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// One element of a CF4 XML document as the builder makes it: its name, the attributes given a
// value (in the order they were set) and its children. Attributes the schema declares and the
// builder leaves out are written empty.
struct Cf4Element {
    QByteArray name;
    QList<std::pair<QByteArray, QString>> attributes;
    QList<Cf4Element> children;

    // Sets an attribute, replacing a value set before; returns the element for chaining.
    Cf4Element &set(const QByteArray &attribute, const QString &value);
    // The value set for `attribute`; empty when none.
    QString value(const QByteArray &attribute) const;
    // Appends a child and returns it.
    Cf4Element &add(const QByteArray &childName);
};
