/*
 * Converts old catalogues in three phases. Check validates each requested catalogue and reports
 * three bar positions. The templates are then copied into a staging folder inside Data, and each
 * catalogue's batch move appends the old rows there. MoveTablesInto finally swaps the staged files
 * over the working ones. Each step reports failure by throwing a Refusal, which Convert catches
 * and returns as its text; the staging folder is kept only when the swap could not settle.
 */
#include "core/Conversion.h"

#include "core/AppPath.h"
#include "core/Data.h"
#include "core/FileMoves.h"
#include "core/Layouts.h"
#include "core/OldData.h"
#include "dbase/Table.h"

#include <QDir>
#include <QFileInfo>

namespace conversion {

namespace {

const char *const kBaseNames[] = {"VideoS", "Video1", "Video2", "Video3"};

QString BaseName(int catalogue)
{
    // Indexed with catalogue - 1, so the catalogue must be 1 to 4; catalogue 3 gives Video2.
    return QLatin1String(kBaseNames[catalogue - 1]);
}

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A failed step: the reason goes up to the run, which stops there.
struct Refusal
{
    QString reason;
};

QString EngineMessage(const dbase::Error &error)
{
    QString message = error.message();
    // A full stop is added only when missing, so every reason Convert returns ends as one
    // sentence.
    if (!message.endsWith(QLatin1Char('.')))
        message += QLatin1Char('.');
    return message;
}

// The leading columns a source of the version must have, in this order.
QStringList LeadingColumns(int version)
{
    QStringList names;
    // Version 3 takes the version 3 layout; any other value takes the version 4 layout.
    for (const dbase::FieldDef &def : version == 3 ? layout::version3() : layout::version4())
        names.append(def.name);
    return names;
}

QString PlacesLookedAt(int version, QChar drive)
{
    // The message names where the search went: for a drive other than C, the mounted media and the
    // Disketa key of section Prevod; for C, the old installation's folder with the version in its
    // name.
    if (drive != QLatin1Char('C'))
        return QStringLiteral("na žádném připojeném médiu (/media, /run/media) ani v klíči "
                              "Disketa%1 oddílu Prevod")
            .arg(drive);
    return QStringLiteral("ve složce Program Files/Lomar Studio/Kazetovna_%1_0/Data prefixu Wine "
                          "ani připojených disků Windows")
        .arg(version);
}

struct Source
{
    int catalogue;
    QString folder;
    QString file; // the table's name as spelled on disk
};

// Checks one catalogue, setting its three checking positions.
Source Check(const Request &request, const QString &root, int catalogue,
             const std::function<void(int)> &setBar)
{
    const QString base = BaseName(catalogue);
    // An empty isOpen skips the first test; the data module's active working table is refused
    // either way.
    if ((request.isOpen && request.isOpen(catalogue)) || TableHeldOpen(base))
        throw Refusal{QStringLiteral("Databáze %1 je otevřená.").arg(base)};

    const QString name = olddata::SourceTableName(request.version, catalogue);
    const QString folder =
        olddata::CatalogueFolder(request.version, request.drive, root, catalogue);
    // An empty folder means no place for this catalogue was found under the root searched.
    if (folder.isEmpty())
        throw Refusal{QStringLiteral("Tabulka %1 nebyla nalezena %2.")
                          .arg(name, PlacesLookedAt(request.version, request.drive))};
    const QString path = olddata::PathNoCase(folder, name);
    // The file name is matched regardless of case; an empty match, or a match that is not a
    // regular file, is reported with the expected path.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw Refusal{
            QStringLiteral("Tabulka %1 nebyla nalezena.").arg(Native(QDir(folder).filePath(name)))};
    // For catalogue 2 the three positions are 15, 18 and 21.
    setBar(CheckPosition(catalogue, 0));

    // The header alone tells the layout; the rows are read once, by the move.
    QVector<dbase::FieldDef> columns;
    try {
        // Only the header's field definitions are read here; an engine error becomes a refusal
        // with the engine's own sentence.
        columns = dbase::Table::fileFieldDefs(path);
    } catch (const dbase::Error &error) {
        throw Refusal{EngineMessage(error)};
    }
    const QStringList wanted = LeadingColumns(request.version);
    for (int i = 0; i < wanted.size(); ++i) {
        // Only the leading columns are compared, case-insensitively, so extra columns after them
        // pass. A shorter table fails at its first missing place, which the message numbers from
        // 1.
        if (i >= columns.size() || columns.at(i).name.compare(wanted.at(i), Qt::CaseInsensitive)) {
            throw Refusal{QStringLiteral("Tabulka %1 není tabulkou verze %2.0: na místě %3 "
                                         "očekávám sloupec %4.")
                              .arg(Native(path))
                              .arg(request.version)
                              .arg(i + 1)
                              .arg(wanted.at(i))};
        }
    }
    setBar(CheckPosition(catalogue, 1));

    const QString templates = GetPath() + QStringLiteral("Data/Zaloha");
    // Only the .dbf template is checked here; CopyTemplateInto checks the memo template later.
    if (olddata::PathNoCase(templates, base + QStringLiteral(".dbf")).isEmpty())
        throw Refusal{QStringLiteral("Chybí prázdná šablona tabulky %1.")
                          .arg(Native(QDir(templates).filePath(base + QStringLiteral(".dbf"))))};
    setBar(CheckPosition(catalogue, 2));
    return {catalogue, folder, QFileInfo(path).fileName()};
}

template <class T> T *Component(const QString &name)
{
    // A missing data module or a missing component of that name refuses the step with the same
    // message.
    T *component = DataModule1 ? DataModule1->findChild<T *>(name) : nullptr;
    if (!component)
        throw Refusal{QStringLiteral("Chybí datový modul.")};
    return component;
}

// Appends the old rows to the new table in the staging folder with the
// catalogue's batch move, its old table read-only at the source.
void Move(int version, const Source &source, const QString &staging)
{
    dbase::Table *old =
        Component<dbase::Table>(QStringLiteral("T%1Verze%2").arg(source.catalogue).arg(version));
    dbase::Table *table = Component<dbase::Table>(QStringLiteral("Table%1").arg(source.catalogue));
    // Version 4 uses BatchMove1 to 4 and version 3 BatchMove5 to 8. Catalogue 2 from version 3
    // takes BatchMove6, whose source is T2Verze3 and whose destination is Table2.
    dbase::BatchMove *move = Component<dbase::BatchMove>(
        QStringLiteral("BatchMove%1").arg(version == 4 ? source.catalogue : source.catalogue + 4));

    // The working folder is saved so that Table n points back at Data after the move, on success
    // and on failure alike.
    const QString home = table->databaseName();
    // The old table is set read-only before it is pointed at the old installation's folder and
    // file.
    old->setReadOnly(true);
    old->setDatabaseName(source.folder);
    old->setTableName(source.file);
    table->setDatabaseName(staging);
    // No one reads the staging folder: the swap syncs the new files once,
    // before its journal.
    table->setBuiltAside(true);
    try {
        move->execute();
    } catch (const dbase::Error &error) {
        // Both settings are restored before the refusal is thrown, so a failed move leaves the
        // working table as it was configured.
        table->setBuiltAside(false);
        table->setDatabaseName(home);
        // The table being built is the catalogue the user knows.
        QString message = EngineMessage(error);
        // A path inside the staging folder in the engine's message reads as the same path under
        // Data.
        message.replace(Native(QDir::cleanPath(staging)), Native(QDir::cleanPath(home)));
        throw Refusal{message};
    }
    table->setBuiltAside(false);
    table->setDatabaseName(home);
}

} // namespace

int CheckPosition(int catalogue, int step)
{
    // Catalogue 4, step 2 gives 6 + 27 + 6 = 39; the check positions run from 6 to 39.
    return 6 + 9 * (catalogue - 1) + 3 * step;
}

int BuildPosition(int catalogue, int step)
{
    // The build positions run from 42 (catalogue 1, step 0) to 75 (catalogue 4, step 2).
    return 42 + 9 * (catalogue - 1) + 3 * step;
}

int DrivePosition(QChar drive)
{
    // Any drive other than A or B counts as C.
    return drive == QLatin1Char('A') ? 81 : drive == QLatin1Char('B') ? 84 : 87;
}

int MovePosition(int catalogue)
{
    // Catalogues 1 to 3 give 90, 93 and 96; catalogue 4 gives 100 instead of 99.
    return catalogue == 4 ? 100 : 87 + 3 * catalogue;
}

QString Convert(const Request &request, const std::function<void(int)> &setBar, bool *unchanged)
{
    // It stays true unless a swap could not be settled; every other failure leaves the files
    // untouched.
    if (unchanged)
        *unchanged = true;
    try {
        // the drive is searched once: every catalogue's folder lies in one place
        const QString root =
            olddata::SourceRoot(request.version, request.drive, request.catalogues);
        // Every catalogue is checked before anything is written, so a refusal here leaves Data
        // untouched.
        QList<Source> sources;
        for (int catalogue : request.catalogues)
            sources.append(Check(request, root, catalogue, setBar));

        filemoves::TemporaryFolder staging(GetPath() + QStringLiteral("Data/.prevod-XXXXXX"));
        if (!staging.isValid())
            throw Refusal{staging.failure()};
        for (const Source &source : sources) {
            // step advances once per file ending, so each catalogue posts BuildPosition steps 0, 1
            // and 2, even for an ending whose template is absent.
            int step = 0;
            QString failure;
            if (!CopyTemplateInto(BaseName(source.catalogue), staging.path(), &failure,
                                  [&] { setBar(BuildPosition(source.catalogue, step++)); }))
                throw Refusal{failure};
        }
        setBar(FolderPosition);
        setBar(DrivePosition(request.drive));

        // Looping over 1 to 4 rather than over the sources posts every catalogue's move position,
        // including those not taking part.
        for (int catalogue = 1; catalogue <= 4; ++catalogue) {
            for (const Source &source : sources)
                if (source.catalogue == catalogue)
                    Move(request.version, source, staging.path());
            setBar(MovePosition(catalogue));
        }

        QStringList bases;
        for (const Source &source : sources)
            bases.append(BaseName(source.catalogue));
        QString failure;
        bool settled = true;
        // settled false means a file was replaced and putting it back failed too; only then is the
        // staging folder kept and unchanged cleared.
        if (!MoveTablesInto(bases, staging.path(), &failure, &settled)) {
            if (!settled)
                staging.keep(); // the next start needs the new files to settle the swap
            if (unchanged)
                *unchanged = settled;
            throw Refusal{failure};
        }
    } catch (const Refusal &refusal) {
        // Every Refusal ends here as the returned reason; an exception of another type passes on
        // to the caller.
        return refusal.reason;
    }
    return QString();
}

} // namespace conversion
