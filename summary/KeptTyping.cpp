/*
 * Captures column values typed into datasets but not yet saved, stores them in one file per
 * admission, and puts them back later. of() takes the snapshot and keep() writes it. read() loads
 * it again, rejecting a wrong mark or version and any empty or damaged file. restoreInto()
 * reapplies one record's values as unsaved edits, and forget() deletes the file. Every file method
 * goes through fileOf(), so keep, read and forget always agree on the path.
 */
#include "KeptTyping.h"

#include "AbstractDataset.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr quint32 fileMark = 0x5A55444B; // "ZUDK"
// read() rejects a file whose version differs from this value, so any change to what keep() writes
// needs a new number here.
constexpr quint16 fileVersion = 1;

// Example: admission 42 maps to folder() + "/admission-42.typing".
QString fileOf(qint64 admission)
{
    return KeptTyping::folder() + QStringLiteral("/admission-%1.typing").arg(admission);
}

} // namespace

QString KeptTyping::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/unsaved");
}

KeptTyping KeptTyping::of(const QList<AbstractDataset *> &records)
{
    KeptTyping typing;
    typing.m_when = QDateTime::currentDateTime();
    // Inactive or unmodified records add nothing. A record with no differing column adds no entry
    // either, so isEmpty() stays true when nothing was typed.
    for (const AbstractDataset *record : records) {
        if (!record->isActive() || !record->isModified())
            continue;
        QVariantMap changed;
        const FieldDefs &fields = record->fields();
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant typed = record->value(i);
            // Calculated fields are skipped; only columns whose current value differs from
            // valueAsRead are kept.
            if (!fields[i].calculated && typed != record->valueAsRead(i))
                changed.insert(fields[i].name, typed);
        }
        if (!changed.isEmpty())
            typing.m_values.insert(record->name(), changed);
    }
    return typing;
}

bool KeptTyping::keep(qint64 admission, QString *error) const
{
    // The folder may not exist yet. A failure here shows up as the open below failing.
    QDir().mkpath(folder());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an existing
    // file survives a failed write.
    QSaveFile file(fileOf(admission));
    if (file.open(QIODevice::WriteOnly)) {
        QDataStream out(&file);
        // The stream version must match the one read() sets, or the QDateTime and QVariant values
        // would not read back.
        out.setVersion(QDataStream::Qt_6_4);
        out << fileMark << fileVersion << m_when << m_values;
        if (out.status() == QDataStream::Ok && file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}

std::optional<KeptTyping> KeptTyping::read(qint64 admission)
{
    QFile file(fileOf(admission));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0;
    quint16 version = 0;
    KeptTyping typing;
    in >> mark >> version;
    if (mark != fileMark || version != fileVersion)
        return std::nullopt;
    in >> typing.m_when >> typing.m_values;
    // A truncated stream or a file holding no records counts as no kept typing. The file itself is
    // left in place.
    if (in.status() != QDataStream::Ok || typing.isEmpty())
        return std::nullopt;
    return typing;
}

void KeptTyping::forget(qint64 admission)
{
    QFile::remove(fileOf(admission));
}

void KeptTyping::restoreInto(AbstractDataset &record) const
{
    const QVariantMap values = m_values.value(record.name());
    if (values.isEmpty() || !record.canModify())
        return;
    // edit() turns the restored values into unsaved changes that the normal save path writes.
    record.edit();
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        const int field = record.fieldIndex(value.key());
        // A kept column that the dataset no longer has (index -1) is dropped without notice.
        if (field >= 0)
            record.setValue(field, value.value());
    }
}

QStringList KeptTyping::textsOf(const AbstractDataset &record) const
{
    QStringList texts;
    for (const QVariant &value : m_values.value(record.name())) {
        // Only string values with some non-space character are returned, and they are returned
        // untrimmed.
        if (value.typeId() == QMetaType::QString && !value.toString().trimmed().isEmpty())
            texts << value.toString();
    }
    return texts;
}
