/*
 * Streams a zip archive onto the disk with libarchive: a reader yields entries and a disk writer
 * makes them below the target folder. Each entry's header is checked before anything of it is
 * written, and its path is rewritten to lie inside the folder. The reader and writer are held in
 * unique_ptrs with libarchive's free functions, so both handles are released on every return path.
 */
#include "Package.h"

#include <QDir>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

using ArchiveReader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using ArchiveWriter = std::unique_ptr<archive, decltype(&archive_write_free)>;

// libarchive may set no message, so a fixed text stands in for it.
QString errorOf(archive *handle)
{
    const char *text = archive_error_string(handle);
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown archive error");
}

// Rejects an empty path, a leading "/" and any ".." part. Empty parts are skipped, so "a//b" and
// "./a" pass, while "bin/../x" fails.
bool isSafeRelativePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'/'))
        return false;
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return !parts.isEmpty() && !parts.contains(QStringLiteral(".."));
}

// Copies one entry's data block by block. Each block's offset is handed on, so the writer places
// data where the reader found it.
bool copyData(archive *in, archive *out, QString &error)
{
    const void *block;
    size_t size;
    la_int64_t offset;
    for (;;) {
        const int result = archive_read_data_block(in, &block, &size, &offset);
        // ARCHIVE_EOF ends only this entry's data. Any other result, warnings included, counts as
        // a failure.
        if (result == ARCHIVE_EOF)
            return true;
        if (result != ARCHIVE_OK) {
            error = errorOf(in);
            return false;
        }
        if (archive_write_data_block(out, block, size, offset) != ARCHIVE_OK) {
            error = errorOf(out);
            return false;
        }
    }
}

} // namespace

namespace Package {

bool unpack(const QString &archivePath, const QString &folder, QString &error)
{
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot make the folder %1").arg(folder);
        return false;
    }
    ArchiveReader in(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(in.get());
    // The archive is read in pieces of 64 KiB.
    if (archive_read_open_filename(in.get(), QFile::encodeName(archivePath).constData(), 64 * 1024) != ARCHIVE_OK) {
        error = errorOf(in.get());
        return false;
    }
    ArchiveWriter out(archive_write_disk_new(), archive_write_free);
    // PERM and TIME restore modes and modification times. The two SECURE options make the writer
    // refuse ".." and writing through links as well.
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME |
                                                  ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    archive_entry *entry;
    int result;
    while ((result = archive_read_next_header(in.get(), &entry)) == ARCHIVE_OK) {
        const QString path = QString::fromUtf8(archive_entry_pathname(entry));
        const auto type = archive_entry_filetype(entry);
        // The check runs before the entry is written, so on refusal only earlier entries are on
        // disk.
        if (!isSafeRelativePath(path) || archive_entry_hardlink(entry) || (type != AE_IFREG && type != AE_IFDIR)) {
            error = QStringLiteral("the entry \"%1\" is not a plain file or folder inside the package").arg(path);
            return false;
        }
        // The entry is made below `folder` instead of below the current folder.
        archive_entry_set_pathname(entry, QDir(folder).filePath(path).toUtf8().constData());
        if (archive_write_header(out.get(), entry) != ARCHIVE_OK) {
            error = errorOf(out.get());
            return false;
        }
        // Folders carry no data.
        if (type == AE_IFREG && !copyData(in.get(), out.get(), error))
            return false;
        if (archive_write_finish_entry(out.get()) != ARCHIVE_OK) {
            error = errorOf(out.get());
            return false;
        }
    }
    // The loop also ends on a warning or an error, so only ARCHIVE_EOF means the whole archive was
    // read.
    if (result != ARCHIVE_EOF) {
        error = errorOf(in.get());
        return false;
    }
    // Closing the disk writer applies what it deferred, such as folders' times and permissions, so
    // its failure fails the unpack.
    if (archive_write_close(out.get()) != ARCHIVE_OK) {
        error = errorOf(out.get());
        return false;
    }
    return true;
}

} // namespace Package
