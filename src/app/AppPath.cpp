#include "app/AppPath.h"

#include <QCoreApplication>
#include <QDir>

QString TAppPath::GetPath()
{
    // An override lets tests run the program against a folder of their own.
    static const QString path = [] {
        QString dir = qEnvironmentVariable("KAZETOVNA_PROGRAM_DIR");
        if (dir.isEmpty())
            dir = QCoreApplication::applicationDirPath();
        dir = QDir::cleanPath(QDir(dir).absolutePath());
        return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
    }();
    return path;
}
