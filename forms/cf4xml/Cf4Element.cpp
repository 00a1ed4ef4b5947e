/*
 * Keeps attributes as an ordered list searched by name, so set replaces a value in place and keeps
 * its first position, while a new name goes last.
 */
#include "Cf4Element.h"

Cf4Element &Cf4Element::set(const QByteArray &attribute, const QString &value)
{
    for (auto &[name, current] : attributes) {
        if (name == attribute) {
            current = value;
            return *this;
        }
    }
    attributes.append({attribute, value});
    return *this;
}

QString Cf4Element::value(const QByteArray &attribute) const
{
    for (const auto &[name, current] : attributes) {
        if (name == attribute)
            return current;
    }
    return {};
}

Cf4Element &Cf4Element::add(const QByteArray &childName)
{
    children.append(Cf4Element{childName, {}, {}});
    return children.last();
}
