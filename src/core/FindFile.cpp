/*
 * Resolves file names under the program folder without regard to letter case. withSlashes and
 * absoluteFolder normalise each folder and name, FileNameVariants lists the matching entries,
 * FilePathNoCase builds a path from the first of them, and FindFile tries the program folder and
 * then the given one.
 */
#include "core/FindFile.h"

#include "core/AppPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString withSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// A relative folder belongs to the program folder: the program never
// changes its current folder, so the one it was started from means nothing.
QString absoluteFolder(const QString &folder)
{
    // QDir::filePath returns an absolute folder unchanged, so only a relative one is joined to
    // GetPath.
    return QDir(GetPath()).filePath(withSlashes(folder));
}

bool isFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace

QStringList FileNameVariants(const QString &folder, const QString &name)
{
    const QDir dir(absoluteFolder(folder));
    const QString wanted = withSlashes(name);
    QStringList variants;
    // Only files are listed, so a folder whose name matches never becomes a variant.
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        // Example: wanted "TipyX.dbf" with entries "TIPYX.DBF" and "TipyX.dbf" gives ["TipyX.dbf",
        // "TIPYX.DBF"].
        if (entry == wanted)
            variants.prepend(entry);
        else if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            variants.append(entry);
    }
    return variants;
}

QString FilePathNoCase(const QString &folder, const QString &name)
{
    const QDir dir(absoluteFolder(folder));
    const QStringList variants = FileNameVariants(folder, name);
    return dir.filePath(variants.isEmpty() ? withSlashes(name) : variants.first());
}

QString FindFile(const QString &name, const QString &folder)
{
    const QString bare = withSlashes(name);
    // An empty name is not found, without touching the disk.
    if (bare.isEmpty())
        return QString();

    const auto existing = [&](const QString &inFolder) -> QString {
        const QString path = QDir(absoluteFolder(inFolder)).filePath(bare);
        if (isFile(path))
            return bare;
        // The name may carry a folder of its own; only its last part is
        // matched without regard to case.
        const QFileInfo info(path);
        const QStringList variants = FileNameVariants(info.path(), info.fileName());
        for (const QString &variant : variants) {
            if (isFile(QDir(info.path()).filePath(variant))) {
                // With no slash, lastIndexOf gives -1 and left(0) is empty; "data/tipyx.dbf" found
                // as "TIPYX.DBF" becomes "data/TIPYX.DBF".
                const int slash = bare.lastIndexOf(QLatin1Char('/'));
                return bare.left(slash + 1) + variant;
            }
        }
        return QString();
    };

    QString found = existing(GetPath());
    if (!found.isEmpty())
        return found;

    // Example: folder "Data\Sub" becomes "Data/Sub/", and a match is returned as
    // "Data/Sub/TIPYX.DBF", still relative as the folder was given.
    QString joined = withSlashes(folder);
    if (!joined.isEmpty() && !joined.endsWith(QLatin1Char('/')))
        joined += QLatin1Char('/');
    found = existing(folder);
    return found.isEmpty() ? QString() : joined + found;
}
