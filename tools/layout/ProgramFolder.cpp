/*
 * Lays out the program folder: it makes the subfolders, rebuilds the table templates in
 * Data/Zaloha on every run, and adds the standard database, the loan table, the tips table and two
 * ini files only when they are missing. User files are built by addFile in a temporary folder
 * inside their destination and then renamed into place. Templates are created in a system scratch
 * folder and copied over only when their bytes differ. Failures are collected in problems and make
 * the result false, but only a subfolder that cannot be made stops the run.
 */
#include "ProgramFolder.h"

#include "core/Data.h"
#include "core/FindFile.h"
#include "core/IniFile.h"
#include "core/Layouts.h"
#include "dbase/Table.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <initializer_list>
#include <stdexcept>

namespace programfolder {

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, and no error is reported.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts the new file under the name in the folder unless it already holds
// the same bytes; other letter cases of the name go.
bool replaceFile(const QString &newFile, const QString &folder, const QString &name)
{
    const QString target = QDir(folder).filePath(name);
    const QByteArray bytes = contents(newFile);
    bool done = true;
    // An identical file is left untouched. QSaveFile replaces the target only on commit, so a
    // failed write keeps the old file.
    if (!QFile::exists(target) || contents(target) != bytes) {
        QSaveFile file(target);
        done =
            file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    }
    // Removal failures make the result false, but the loop goes on. The remove call sits before &&
    // done so it runs even after an earlier failure.
    for (const QString &variant : FileNameVariants(folder, name)) {
        if (variant != name)
            done = QFile::remove(QDir(folder).filePath(variant)) && done;
    }
    return done;
}

// Makes a new file in a scratch folder and moves it into place, so that a
// failure halfway never leaves a partial file under the real name.
template <typename Make>
bool addFile(const QString &folder, const QString &name, Make make, QStringList *problems)
{
    // The scratch folder sits inside the destination folder, so the rename stays within it.
    // QTemporaryDir deletes the folder and anything left in it when it goes out of scope.
    QTemporaryDir scratch(QDir(folder).filePath(QStringLiteral(".layout-XXXXXX")));
    const QString made = scratch.filePath(name);
    try {
        make(made);
    } catch (const std::exception &error) {
        problems->append(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(error.what())));
        return false;
    }
    // QFile::rename refuses to overwrite an existing file, which is why callers first check that
    // no spelling of the name is present.
    if (!QFile::rename(made, QDir(folder).filePath(name))) {
        problems->append(QStringLiteral("%1: cannot be written").arg(name));
        return false;
    }
    return true;
}

bool exists(const QString &folder, const QString &name)
{
    // True when FileNameVariants finds any spelling of the name in the folder.
    return !FileNameVariants(folder, name).isEmpty();
}

void makeTips(const QString &path)
{
    // The table is first created empty, then opened to append one record per tip, with the text in
    // the TIPDNE field.
    dbase::Table::create(path, layout::tips());
    dbase::Table table;
    table.setDatabaseName(QFileInfo(path).path());
    table.setTableName(QFileInfo(path).fileName());
    table.setFieldDefs(layout::tips());
    table.open();
    for (const QString &tip : tipsOfTheDay()) {
        table.append();
        table.fieldByName(QStringLiteral("TIPDNE")).setAsString(tip);
        table.post();
    }
    table.close();
}

struct IniEntry
{
    const char *section;
    const char *key;
    QString value;
};

void makeIni(const QString &path, const std::initializer_list<IniEntry> &entries)
{
    IniFile ini(path);
    for (const IniEntry &entry : entries) {
        // The first failed write throws. addFile then reports the name as "cannot be written" and
        // discards the partial file with its scratch folder.
        if (!ini.writeString(QLatin1String(entry.section), QLatin1String(entry.key), entry.value))
            throw std::runtime_error("cannot be written");
    }
}

// Every bar shown, the tips of the day at start, no catalogue open, the
// auxiliary table stale, no optional database created.
void makeProductIni(const QString &path)
{
    const QString one = QStringLiteral("1");
    const QString zero = QStringLiteral("0");
    makeIni(path, {{"Zobrazit", "Standardni", one},
                   {"Zobrazit", "Databaze", one},
                   {"Zobrazit", "Okna", one},
                   {"Zobrazit", "TipyDne", one},
                   {"Zobrazit", "StavovyRadek", one},
                   {"Zobrazit", "PanelOutlook", one},
                   {"Zobrazit", "Tipy", one},
                   {"Otevreni", "Databaze1", zero},
                   {"Otevreni", "Databaze2", zero},
                   {"Otevreni", "Databaze3", zero},
                   {"Otevreni", "Databaze4", zero},
                   {"Kontrola", "Pomocna", zero},
                   {"Kontrola", "Tipy", zero},
                   {"Volitelne", "Data1", OptionalDatabaseDefaultName},
                   {"Volitelne", "Data2", OptionalDatabaseDefaultName},
                   {"Volitelne", "Data3", OptionalDatabaseDefaultName}});
}

// The assistant shown with its welcome.
void makeFamilyIni(const QString &path)
{
    makeIni(path, {{"Nastaveni", "Pomocnik", QStringLiteral("1")},
                   {"Nastaveni", "Uvitani", QStringLiteral("1")}});
}

// A new installation's standard database: a copy of its template, made
// only when none of its files is there.
bool addStandardDatabase(const QString &data, const QString &templates, QStringList *problems)
{
    const QString base = QStringLiteral("VideoS");
    // The presence of the .dbf decides. A .dbt or .mdx without it is taken as a damaged table and
    // left alone.
    const bool dbf = exists(data, base + QStringLiteral(".dbf"));
    const bool others =
        exists(data, base + QStringLiteral(".dbt")) || exists(data, base + QStringLiteral(".mdx"));
    if (dbf)
        return true;
    if (others) {
        problems->append(QStringLiteral("%1: VideoS.dbf is missing beside its other files; "
                                        "they are left as they are")
                             .arg(data));
        return false;
    }
    bool done = true;
    // The template's memo is spelled .Dbt, as writeTemplates names it, but the copy is named .dbt.
    // FilePathNoCase finds the source whatever its case. Each file is attempted even if the other
    // fails.
    for (const auto &[from, to] : {std::pair{".dbf", ".dbf"}, std::pair{".Dbt", ".dbt"}}) {
        const QString source = FilePathNoCase(templates, base + QLatin1String(from));
        done = addFile(
                   data, base + QLatin1String(to),
                   [&](const QString &path) {
                       if (!QFile::copy(source, path))
                           throw std::runtime_error("cannot copy its template");
                   },
                   problems) &&
               done;
    }
    return done;
}

} // namespace

bool writeTemplates(const QString &folder, QStringList *problems)
{
    // A system scratch folder, removed with its contents when the function returns.
    QTemporaryDir scratch;
    bool done = true;
    for (const QString &base : layout::templateNames()) {
        const QString made = scratch.filePath(base + QStringLiteral(".dbf"));
        try {
            dbase::Table::create(made, layout::templateLayout(base));
        } catch (const dbase::Error &error) {
            problems->append(QStringLiteral("%1: %2").arg(base, error.message()));
            done = false;
            continue;
        }
        // The memo is looked up regardless of case. A missing memo counts as a failure, and if the
        // .dbf cannot be replaced the .Dbt is not attempted.
        const QString memo = FilePathNoCase(scratch.path(), base + QStringLiteral(".dbt"));
        if (!QFile::exists(memo) || !replaceFile(made, folder, base + QStringLiteral(".dbf")) ||
            !replaceFile(memo, folder, base + QStringLiteral(".Dbt"))) {
            problems->append(QStringLiteral("%1: the template cannot be written").arg(base));
            done = false;
        }
    }
    return done;
}

bool layOut(const QString &given, QStringList *problems)
{
    // A relative folder is the one the user means from the current folder;
    // the program's own look-ups would take it from the program folder.
    const QString folder = QDir(given).absolutePath();
    const QDir root(folder);
    // Making Data/Zaloha also makes Data. Any failure here returns before a single file is
    // written.
    for (const char *sub : {"Data/Zaloha", "Zvuky", "Obrazky", "Html"}) {
        if (!root.mkpath(QLatin1String(sub))) {
            problems->append(root.filePath(QLatin1String(sub)) +
                             QStringLiteral(": cannot be made"));
            return false;
        }
    }
    const QString data = root.filePath(QStringLiteral("Data"));
    const QString templates = root.filePath(QStringLiteral("Data/Zaloha"));

    // Templates must come first, because addStandardDatabase copies its files from them.
    bool done = writeTemplates(templates, problems);
    done = addStandardDatabase(data, templates, problems) && done;

    // A name present in any letter case keeps the user's file. addFile sits before && done so it
    // still runs after earlier failures.
    const auto add = [&](const QString &in, const QString &name, auto make) {
        if (!exists(in, name))
            done = addFile(in, name, make, problems) && done;
    };
    add(data, QStringLiteral("Pujcovna.dbf"),
        [](const QString &path) { dbase::Table::create(path, layout::loan()); });
    add(data, QStringLiteral("TIPYX.DBF"), makeTips);
    // Both ini files go in the folder root, not in Data.
    add(folder, QStringLiteral("Kazetovna2000.ini"), makeProductIni);
    add(folder, QStringLiteral("QP4000.ini"), makeFamilyIni);
    return done;
}

} // namespace programfolder
