/*
 * Puts folder names in one form, and finds a file in its folder by name regardless of letter case;
 * the exact path is tried first, so the folder is listed only when that path is missing.
 */
#include "FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace dbase::detail {

QString normaliseFolder(QString folder)
{
    folder.replace(u'\\', u'/');
    if (folder.isEmpty())
        return folder;
    return QDir::cleanPath(folder);
}

QString findCaseInsensitive(const QString &folder, const QString &name)
{
    // An empty folder means the working directory.
    const QString dir = folder.isEmpty() ? QStringLiteral(".") : folder;
    const QString exact = QDir(dir).filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(dir).filePath(entry);
    }
    return exact;
}

} // namespace dbase::detail
