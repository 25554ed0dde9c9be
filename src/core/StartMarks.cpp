/*
 * Carries out the start and end bookkeeping of a copy on the program folder. StartAsFirstCopy
 * takes the desktop lock and then joins the folder's users, handing the cleanup to the join. The
 * cleanup rolls back journals, settles swaps, removes ini temporaries and clears stale open marks.
 * ClearOpenMarks runs when a copy ends and clears all marks or only its own, depending on whether
 * other copies use the folder.
 */
#include "core/StartMarks.h"

#include "core/AppPath.h"
#include "core/CatalogueRegistry.h"
#include "core/Catalogues.h"
#include "core/FileMoves.h"
#include "core/FolderUse.h"
#include "core/IniFile.h"
#include "core/SingleInstance.h"
#include "core/TableSwap.h"
#include "dbase/Error.h"
#include "dbase/Transaction.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

bool StartAsFirstCopy(TSingleInstance &display, TFolderUse &folder, QStringList *problems)
{
    // A second copy still joins the folder, but without a cleanup, so it never touches what other
    // copies may be using.
    if (!display.Acquire()) {
        folder.Join(GetPath());
        return false;
    }
    // The cleanup runs inside Join rather than here. Its result replaces the contents of problems,
    // so the file-system note below is appended after it.
    folder.Join(GetPath(), [&] {
        const QStringList found = CleanUpAfterInterruptedRuns();
        if (problems)
            *problems = found;
    });
    if (folder.IsLone() && problems)
        problems->append(
            QStringLiteral("Souborový systém složky %1 nepodporuje zámky souborů, a proto ji "
                           "nemohou sdílet kopie programu spuštěné na jiných plochách nebo jinými "
                           "uživateli. Program pracuje, jako by byl spuštěn jen jednou.")
                .arg(QDir::toNativeSeparators(QDir::cleanPath(GetPath()))));
    return true;
}

QStringList CleanUpAfterInterruptedRuns()
{
    const QString data = GetPath() + QStringLiteral("Data");
    // Journals are rolled back before interrupted swaps are settled, both in Data.
    QStringList problems = dbase::RollBackAbandonedJournals(data);
    problems += SettleInterruptedSwaps(data);
    const QDir program(GetPath());
    for (const QString &file : program.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        for (const IniFile &ini : {IniFile::product(), IniFile::family()}) {
            // Each file in the program folder is checked against the names of both ini files, and
            // a temporary of either one is removed.
            if (filemoves::IsReplaceTemporary(file, QFileInfo(ini.fileName()).fileName()))
                filemoves::Remove(program.filePath(file));
        }
    }
    // The start goes on: a mark left at 1 no lock stands behind counts for
    // nothing anyway.
    try {
        // Runs last, after the table files and ini temporaries are settled.
        ClearStaleOpenMarks();
    } catch (const dbase::Error &busy) {
        problems += busy.message();
    }
    return problems;
}

void ClearStaleOpenMarks()
{
    const QString section = OtevreniSection.toString();
    IniFile ini = IniFile::product();
    for (const CatalogueInfo &catalogue : Catalogues) {
        const QString key = catalogue.iniKey.toString();
        // Only marks reading exactly 1 are reset, so any other value stays.
        if (ini.readInteger(section, key, 0) == 1)
            ini.writeInteger(section, key, 0);
    }
}

bool ClearOpenMarks()
{
    const QString section = OtevreniSection.toString();
    IniFile ini = IniFile::product();
    bool stored = true;
    // Another copy changing the ini is told once the folder's lock is let go.
    std::optional<dbase::Error> busy;
    const auto clear = [&](bool all) {
        try {
            for (const CatalogueInfo &catalogue : Catalogues) {
                // stored is and-ed so that a single failed write makes the result false, while the
                // loop still tries the other marks.
                if (all || CatalogueRegistry::Instance().Window(catalogue.number))
                    stored &= ini.writeInteger(section, catalogue.iniKey.toString(), 0);
            }
        } catch (const dbase::Error &error) {
            // Only the error is kept here; it is rethrown further down.
            busy = error;
        }
    };
    const auto all = [&] { clear(true); };
    bool alone = false;
    if (TFolderUse *run = TFolderUse::OfThisRun()) {
        alone = run->RunAlone(all);
    } else {
        // Without the run's own use (a tool, a test), one for the moment
        // tells whether other copies share the folder.
        TFolderUse once;
        alone = once.Join(GetPath(), all);
    }
    // When other copies share the folder, only the marks of this copy's windows are cleared. This
    // step is skipped once an error has been caught.
    if (!alone && !busy)
        clear(false);
    // Rethrown here, after RunAlone or Join has returned.
    if (busy)
        throw *busy;
    return stored;
}
