/*
 * Resolves the program folder as an absolute, cleaned path ending with "/". A test override is
 * used while it is set. Otherwise the environment variable, or else the executable's folder, is
 * resolved once and kept for the rest of the run.
 */
#include "core/AppPath.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString withSeparator(const QString &folder)
{
    const QString dir = QDir::cleanPath(QDir(folder).absolutePath());
    // cleanPath drops the trailing separator on every path except the root "/", hence the check
    // before appending one.
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

QString &overridePath()
{
    static QString path;
    return path;
}

} // namespace

QString TAppPath::GetPath()
{
    // The override is checked on every call, so tests can set and clear it at any time. The cached
    // path below is computed on the first call made without an override.
    if (!overridePath().isEmpty())
        return overridePath();
    // The environment variable serves test programs that start the program
    // as a separate process.
    static const QString path = [] {
        QString dir = qEnvironmentVariable("KAZETOVNA_PROGRAM_DIR");
        if (dir.isEmpty())
            dir = QCoreApplication::applicationDirPath();
        return withSeparator(dir);
    }();
    return path;
}

void TAppPath::SetPathForTesting(const QString &folder)
{
    // An empty folder clears the override.
    overridePath() = folder.isEmpty() ? QString() : withSeparator(folder);
}
