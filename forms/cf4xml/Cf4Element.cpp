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

QList<const Cf4Element *> Cf4Element::childrenNamed(const QByteArray &childName) const
{
    QList<const Cf4Element *> found;
    for (const Cf4Element &child : children) {
        if (child.name == childName)
            found << &child;
    }
    return found;
}
