// zud-schemagen: prints the CREATE script of the replacement schema for one database engine.

#include "schema/Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>
#include <optional>

namespace {

// Names match exactly and case-sensitively; anything else, including an absent --engine (empty
// value), gives nullopt and main exits with 2.
std::optional<SqlEngine> engineNamed(const QString &name)
{
    if (name == u"sqlite")
        return SqlEngine::SQLite;
    if (name == u"sqlserver")
        return SqlEngine::SqlServer;
    if (name == u"postgresql")
        return SqlEngine::PostgreSql;
    return std::nullopt;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves an existing file at path as it was; the chain stops at the first failing
    // step.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zud-schemagen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints the CREATE script of the replacement schema."));
    parser.addHelpOption();
    const QCommandLineOption engineOption(QStringLiteral("engine"), QStringLiteral("Database engine: sqlite, sqlserver or postgresql."),
                                          QStringLiteral("engine"));
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
                                          QStringLiteral("Write the script to <file> instead of standard output."),
                                          QStringLiteral("file"));
    parser.addOption(engineOption);
    parser.addOption(outputOption);
    parser.process(app);

    const std::optional<SqlEngine> engine = engineNamed(parser.value(engineOption));
    if (!engine) {
        std::fprintf(stderr, "zud-schemagen: --engine must be sqlite, sqlserver or postgresql\n");
        return 2;
    }
    // The script is built for the chosen engine before any output and encoded as UTF-8 for both
    // the file and standard output.
    const QByteArray script = Schema::createScript(*engine).toUtf8();
    if (parser.isSet(outputOption)) {
        if (!writeFile(parser.value(outputOption), script)) {
            std::fprintf(stderr, "zud-schemagen: cannot write %s\n", qPrintable(parser.value(outputOption)));
            return 1;
        }
        return 0;
    }
    // Exit status is 1 when fewer bytes than the script's length reach standard output.
    return std::fwrite(script.constData(), 1, script.size(), stdout) == size_t(script.size()) ? 0 : 1;
}
