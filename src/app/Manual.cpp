/*
 * Finds the manual program and its start page under the program folder and starts the program
 * detached, reporting a refused start over a widget.
 */
#include "app/Manual.h"

#include "core/AppPath.h"
#include "core/Detached.h"
#include "core/FindFile.h"
#include "shell/ErrorBoundary.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kPageFolder = QStringLiteral("Html/Kazetovna2000/");

// A program file found in the program folder that the user may run.
QString Runnable(const QString &name)
{
    const QString found = FindFile(name, GetPath());
    if (found.isEmpty())
        return QString();
    const QFileInfo info(QDir(GetPath()).filePath(found));
    // A found name only counts when it is a regular file with execute permission. A folder or a
    // file that cannot be run gives an empty string, so FindManual then tries the .exe name.
    return info.isFile() && info.isExecutable() ? info.filePath() : QString();
}

} // namespace

std::optional<ManualFiles> FindManual()
{
    QString program = Runnable(QStringLiteral("ManualQP4000"));
    if (program.isEmpty())
        program = Runnable(QStringLiteral("ManualQP4000.exe"));
    if (program.isEmpty() ||
        FindFile(QStringLiteral("Index.htm"), GetPath() + kPageFolder).isEmpty())
        return std::nullopt;
    // The start page as the manual finds it on disk.
    const QStringList pages = FileNameVariants(kPageFolder, QStringLiteral("Index.htm"));
    // The first spelling found is used; when no variant comes back, the plain Index.htm name is
    // used.
    return ManualFiles{program, kPageFolder + pages.value(0, QStringLiteral("Index.htm"))};
}

void StartManual(QWidget *opener)
{
    if (const std::optional<ManualFiles> manual = FindManual())
        OpenWithShell(opener, manual->program, manual->startPage, QString());
}

void OpenWithShell(QWidget *parent, const QString &file, const QString &parameter,
                   const QString &folder)
{
    // A nonzero error from StartDetached means the start failed, and its reason text goes into the
    // message.
    const int error = StartDetached(file, {parameter}, folder.isEmpty() ? GetPath() : folder);
    if (error != 0)
        errorboundary::ShowFailureOver(
            parent, QStringLiteral("Soubor %1 nelze spustit.\n\n%2")
                        .arg(QDir::toNativeSeparators(file), StartFailureReason(error)));
}
