#include "ReportFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QtDebug>

namespace ReportFonts {
namespace {

struct Face {
    const char *name;
    const char *fallback;
};
// Nearest in widths, so that a line breaks about where it would in the face the form was made for.
constexpr Face faces[] = {{"Tahoma", "DejaVu Sans Condensed"}, {"Arial", "Liberation Sans"}};

// Wine's bold Tahoma has the bold widths but regular strokes; the regular face emboldened prints
// truer, so only the regular face is registered.
const char *const fontFiles[] = {"/usr/share/wine/fonts/tahoma.ttf"};

QHash<QString, QString> &families()
{
    static QHash<QString, QString> chosen;
    return chosen;
}

} // namespace

void registerFonts()
{
    QHash<QString, QString> &chosen = families();
    if (!chosen.isEmpty())
        return;
    for (const char *file : fontFiles) {
        if (QFile::exists(QString::fromLatin1(file)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
    const QStringList installed = QFontDatabase::families();
    for (const Face &face : faces) {
        const QString name = QString::fromLatin1(face.name);
        chosen.insert(name, installed.contains(name) ? name : QString::fromLatin1(face.fallback));
    }
}

QString family(const QString &face)
{
    registerFonts();
    const QString chosen = families().value(face, face);
    static QStringList told;
    if (chosen != face && !told.contains(face)) {
        told << face;
        qWarning("Printouts: %s is not installed; %s prints instead.", qPrintable(face), qPrintable(chosen));
    }
    return chosen;
}

} // namespace ReportFonts
