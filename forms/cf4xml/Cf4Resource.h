#pragma once

#include <QByteArray>
#include <QFile>

#include <stdexcept>

// A file of the insurer built into the program (CF4.dtd, libraries.csv).
inline QByteArray cf4Resource(const char *name)
{
    QFile file(QStringLiteral(":/cf4xml/") + QLatin1StringView(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("the insurer's ") + name + " is missing from the program");
    return file.readAll();
}
