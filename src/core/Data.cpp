/*
 * Builds the data module. It makes nine working tables with their data sources, eight tables for
 * old version 3 and 4 sources, and eight batch moves that feed those old tables into the four
 * catalogue tables. It then binds the named field pointers and points the working tables at Data.
 * The first module made becomes DataModule1 and installs a file guard, so that no table in Data
 * opens while an interrupted swap of it waits. The rest replaces a table's files as a unit:
 * templates are copied into a staging folder and TableSwap renames them in, or puts the old files
 * aside to delete them.
 */
#include "core/Data.h"

#include "core/FileMoves.h"
#include "core/FindFile.h"
#include "dbase/FileCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Set by the first module constructed and cleared by that module's destructor; the lookups here
// and in the catalogue helpers return nothing while it is null.
TDataModule1 *DataModule1 = nullptr;

namespace {

dbase::Table *makeTable(QObject *owner, const char *name, const QString &fileName,
                        const QVector<dbase::FieldDef> &layout, const QString &index = QString())
{
    // Parented to the module, so Qt deletes the tables with it; the same holds for the sources and
    // batch moves.
    auto *table = new dbase::Table(owner);
    table->setObjectName(QLatin1String(name));
    table->setTableName(fileName);
    table->setFieldDefs(layout);
    if (!index.isEmpty())
        table->setIndexFieldNames(index);
    return table;
}

dbase::DataSource *makeSource(QObject *owner, const char *name, dbase::Table *table)
{
    auto *source = new dbase::DataSource(owner);
    source->setObjectName(QLatin1String(name));
    source->setDataSet(table);
    return source;
}

dbase::BatchMove *makeBatchMove(QObject *owner, const char *name, dbase::Table *source,
                                dbase::Table *destination)
{
    auto *move = new dbase::BatchMove(owner);
    move->setObjectName(QLatin1String(name));
    move->setSource(source);
    move->setDestination(destination);
    return move;
}

QString dataFolder()
{
    return GetPath() + QStringLiteral("Data");
}

// A table file of Data is used only once no interrupted swap of its table
// waits: a copy that ran one and was killed leaves the files half swapped.
void SettleBeforeOpening(const QString &filePath)
{
    const QFileInfo file(filePath);
    // Only files in Data are guarded; an old source opened from elsewhere during a conversion
    // opens unchecked. Both sides are cleaned, so Data and Data/ compare equal.
    if (QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(dataFolder()))
        return;
    // completeBaseName turns VideoS.dbf into VideoS, the name swaps are kept under.
    const QString refusal = SettleSwapsBeforeUse(dataFolder(), {file.completeBaseName()});
    // Raised as a dbase::Error, so code that catches engine errors sees the refusal's text.
    if (!refusal.isEmpty())
        throw dbase::Error(refusal);
}

} // namespace

// For each field in a layout list it sets the member named table plus field to the address of that
// table's field of that name; KIND and WIDTH are not used here.
#define KAZETOVNA_BIND_FIELD(T, NAME, KIND, WIDTH) T##NAME = &T->fieldByName(QStringLiteral(#NAME));

TDataModule1::TDataModule1(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule1"));

    const QVector<dbase::FieldDef> cassette = layout::cassette();
    Table1 =
        makeTable(this, "Table1", QStringLiteral("VideoS.dbf"), cassette, layout::cassetteIndex);
    Table2 =
        makeTable(this, "Table2", QStringLiteral("Video1.dbf"), cassette, layout::cassetteIndex);
    Table3 =
        makeTable(this, "Table3", QStringLiteral("Video2.dbf"), cassette, layout::cassetteIndex);
    Table4 =
        makeTable(this, "Table4", QStringLiteral("Video3.dbf"), cassette, layout::cassetteIndex);
    Table5 = makeTable(this, "Table5", QStringLiteral("VideoI.dbf"), layout::auxiliary(),
                       layout::auxiliaryIndex);
    Table6 = makeTable(this, "Table6", QStringLiteral("TIPYX.DBF"), layout::tips());
    Table7 = makeTable(this, "Table7", QStringLiteral("Pujcovna.dbf"), layout::loan(),
                       layout::loanIndex);
    Table8 = makeTable(this, "Table8", QStringLiteral("Adresar1.DBF"), layout::addressBook(),
                       layout::addressBookIndex);
    Table9 = makeTable(this, "Table9", QStringLiteral("Adresar2.DBF"), layout::addressBook(),
                       layout::addressBookIndex);

    DataSource1 = makeSource(this, "DataSource1", Table1);
    DataSource2 = makeSource(this, "DataSource2", Table2);
    DataSource3 = makeSource(this, "DataSource3", Table3);
    DataSource4 = makeSource(this, "DataSource4", Table4);
    DataSource5 = makeSource(this, "DataSource5", Table5);
    DataSource6 = makeSource(this, "DataSource6", Table6);
    DataSource7 = makeSource(this, "DataSource7", Table7);
    DataSource8 = makeSource(this, "DataSource8", Table8);
    DataSource9 = makeSource(this, "DataSource9", Table9);

    const QVector<dbase::FieldDef> version4 = layout::version4();
    // Old sources have fixed file names per version; all four version 3 tables read VIDEO.DBF,
    // each from the folder Conversion's Move sets.
    T1Verze4 = makeTable(this, "T1Verze4", QStringLiteral("Standard.dbf"), version4);
    T2Verze4 = makeTable(this, "T2Verze4", QStringLiteral("Data1.dbf"), version4);
    T3Verze4 = makeTable(this, "T3Verze4", QStringLiteral("Data2.dbf"), version4);
    T4Verze4 = makeTable(this, "T4Verze4", QStringLiteral("Data3.dbf"), version4);
    const QVector<dbase::FieldDef> version3 = layout::version3();
    T1Verze3 = makeTable(this, "T1Verze3", QStringLiteral("VIDEO.DBF"), version3);
    T2Verze3 = makeTable(this, "T2Verze3", QStringLiteral("VIDEO.DBF"), version3);
    T3Verze3 = makeTable(this, "T3Verze3", QStringLiteral("VIDEO.DBF"), version3);
    T4Verze3 = makeTable(this, "T4Verze3", QStringLiteral("VIDEO.DBF"), version3);

    // Moves 1 to 4 take version 4 sources and 5 to 8 version 3 sources into Table1 to Table4;
    // Conversion picks a move by catalogue or by catalogue + 4.
    BatchMove1 = makeBatchMove(this, "BatchMove1", T1Verze4, Table1);
    BatchMove2 = makeBatchMove(this, "BatchMove2", T2Verze4, Table2);
    BatchMove3 = makeBatchMove(this, "BatchMove3", T3Verze4, Table3);
    BatchMove4 = makeBatchMove(this, "BatchMove4", T4Verze4, Table4);
    BatchMove5 = makeBatchMove(this, "BatchMove5", T1Verze3, Table1);
    BatchMove6 = makeBatchMove(this, "BatchMove6", T2Verze3, Table2);
    BatchMove7 = makeBatchMove(this, "BatchMove7", T3Verze3, Table3);
    BatchMove8 = makeBatchMove(this, "BatchMove8", T4Verze3, Table4);

    KAZETOVNA_CASSETTE_FIELDS(KAZETOVNA_BIND_FIELD, Table1)
    KAZETOVNA_CASSETTE_FIELDS(KAZETOVNA_BIND_FIELD, Table2)
    KAZETOVNA_CASSETTE_FIELDS(KAZETOVNA_BIND_FIELD, Table3)
    KAZETOVNA_CASSETTE_FIELDS(KAZETOVNA_BIND_FIELD, Table4)
    KAZETOVNA_AUXILIARY_FIELDS(KAZETOVNA_BIND_FIELD, Table5)
    KAZETOVNA_TIPS_FIELDS(KAZETOVNA_BIND_FIELD, Table6)
    KAZETOVNA_LOAN_FIELDS(KAZETOVNA_BIND_FIELD, Table7)
    KAZETOVNA_ADDRESS_BOOK_FIELDS(KAZETOVNA_BIND_FIELD, Table8)
    KAZETOVNA_ADDRESS_BOOK_FIELDS(KAZETOVNA_BIND_FIELD, Table9)
    KAZETOVNA_VERSION4_FIELDS(KAZETOVNA_BIND_FIELD, T1Verze4)
    KAZETOVNA_VERSION4_FIELDS(KAZETOVNA_BIND_FIELD, T2Verze4)
    KAZETOVNA_VERSION4_FIELDS(KAZETOVNA_BIND_FIELD, T3Verze4)
    KAZETOVNA_VERSION4_FIELDS(KAZETOVNA_BIND_FIELD, T4Verze4)
    KAZETOVNA_VERSION3_FIELDS(KAZETOVNA_BIND_FIELD, T1Verze3)
    KAZETOVNA_VERSION3_FIELDS(KAZETOVNA_BIND_FIELD, T2Verze3)
    KAZETOVNA_VERSION3_FIELDS(KAZETOVNA_BIND_FIELD, T3Verze3)
    KAZETOVNA_VERSION3_FIELDS(KAZETOVNA_BIND_FIELD, T4Verze3)

    if (!DataModule1) {
        // Only the first module becomes global and installs the guard; a later module is built
        // fully but replaces neither.
        DataModule1 = this;
        dbase::Table::setFileGuard(&SettleBeforeOpening);
    }
    // Runs for every module, global or not, so each one's working tables point at Data.
    DataModule1Create();
}

#undef KAZETOVNA_BIND_FIELD

TDataModule1::~TDataModule1()
{
    // Only the global module clears the pointer and removes the guard, so destroying a second
    // module leaves the first one in force.
    if (DataModule1 == this) {
        DataModule1 = nullptr;
        dbase::Table::setFileGuard({});
    }
}

void TDataModule1::DataModule1Create()
{
    const QString data = GetPath() + QStringLiteral("Data/");
    // Only the nine working tables are pointed at Data; the old-version tables get their folder
    // per move.
    for (dbase::Table *table :
         {Table1, Table2, Table3, Table4, Table5, Table6, Table7, Table8, Table9})
        table->setDatabaseName(data);
}

namespace {

QString templateFolder()
{
    return GetPath() + QStringLiteral("Data/Zaloha");
}

void say(QString *failure, const QString &message)
{
    // failure may be null, and then the message is dropped.
    if (failure)
        *failure = message;
}

QString nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Whether a table file's header announces a memo file.
bool hasMemoFile(const QString &dbfPath)
{
    QFile file(dbfPath);
    char version = 0;
    // Tests the high bit of the header's first byte; a file that is missing or cannot be read
    // counts as having no memo file.
    return file.open(QIODevice::ReadOnly) && file.getChar(&version) && (version & 0x80);
}

// The endings of a table's files: the template's spelling and the working
// one. The .dbf comes last, so a table replaced in steps becomes the new
// table only once its other files are in place.
struct Ending
{
    const char *templateEnding;
    const char *workingEnding;
};
// The templates spell the memo and index endings with a capital, while the working files are all
// lower case.
constexpr Ending kEndings[] = {{".Dbt", ".dbt"}, {".Mdx", ".mdx"}, {".dbf", ".dbf"}};

// Copies a template into the staging folder; a failure names the working
// file the copy is made for, which is the one the user knows.
bool copyFile(const QString &from, const QString &to, const QString &shownAs, QString *failure)
{
    QFile source(from);
    // A failed open gives no bytes; the failed open or a read error is refused, so an empty
    // template still copies.
    const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    if (!source.isOpen() || source.error() != QFileDevice::NoError) {
        say(failure, QStringLiteral("Soubor %1 nelze přečíst.").arg(nativeName(from)));
        return false;
    }
    // A nonzero result from WriteNew is a failure, put into words by filecalls::reason.
    if (const int error = filemoves::WriteNew(to, bytes)) {
        say(failure, QStringLiteral("Soubor %1 nelze zapsat: %2.")
                         .arg(nativeName(shownAs), dbase::filecalls::reason(error)));
        return false;
    }
    return true;
}

} // namespace

dbase::Table *TableHeldOpen(const QString &baseName)
{
    if (!DataModule1)
        return nullptr;
    const QString data = QDir::cleanPath(dataFolder());
    // Every table of the module is scanned, old-version ones included. The base name is compared
    // regardless of case and the folder after cleanPath, so an active table on VIDEOS.DBF in Data
    // matches VideoS.
    for (dbase::Table *table : DataModule1->findChildren<dbase::Table *>()) {
        if (!table->isActive())
            continue;
        const QFileInfo file(table->filePath());
        if (file.completeBaseName().compare(baseName, Qt::CaseInsensitive) == 0 &&
            QDir::cleanPath(file.absolutePath()) == data)
            return table;
    }
    return nullptr;
}

namespace {

bool refuseHeldOpen(const QString &baseName, QString *failure)
{
    const dbase::Table *table = TableHeldOpen(baseName);
    if (!table)
        return false;
    say(failure, QStringLiteral("Tabulka %1 je právě otevřená, a proto ji nelze změnit.")
                     .arg(nativeName(table->filePath())));
    return true;
}

} // namespace

bool CopyTemplateInto(const QString &baseName, const QString &folder, QString *failure,
                      const std::function<void()> &afterFile)
{
    const QString dbf = FilePathNoCase(templateFolder(), baseName + QStringLiteral(".dbf"));
    const QString dbt = FilePathNoCase(templateFolder(), baseName + QStringLiteral(".Dbt"));
    // Without its table file, or a memo file its table asks for, a template
    // is damaged.
    for (const QString &needed : {dbf, dbt}) {
        // The .dbf is always required, the memo template only when the .dbf header announces a
        // memo file. A template without a .Dbt whose header bit is clear passes.
        if (!QFile::exists(needed) && (needed == dbf || hasMemoFile(dbf))) {
            say(failure,
                QStringLiteral("Chybí prázdná šablona tabulky %1.").arg(nativeName(needed)));
            return false;
        }
    }
    // A missing ending, such as an absent .Mdx, is skipped, but afterFile still runs, so a caller
    // always sees three calls per table.
    for (const Ending &ending : kEndings) {
        const QString from =
            FilePathNoCase(templateFolder(), baseName + QLatin1String(ending.templateEnding));
        const QString name = baseName + QLatin1String(ending.workingEnding);
        if (QFile::exists(from) && !copyFile(from, QDir(folder).filePath(name),
                                             QDir(dataFolder()).filePath(name), failure))
            return false;
        if (afterFile)
            afterFile();
    }
    return true;
}

bool MoveTablesInto(const QStringList &baseNames, const QString &folder, QString *failure,
                    bool *unchanged, const IniChange *last)
{
    // What stands in Data is read only once no interrupted swap of these
    // tables waits.
    if (const QString refusal = SettleSwapsBeforeUse(dataFolder(), baseNames); !refusal.isEmpty()) {
        // Nothing is brought in or put aside while an earlier swap of these tables is unsettled.
        say(failure, refusal);
        return false;
    }
    TableSwap swap(dataFolder());
    for (const QString &baseName : baseNames) {
        for (const Ending &ending : kEndings) {
            const QString name = baseName + QLatin1String(ending.workingEnding);
            // Keep the spelling already there (a table copied from Windows
            // in capitals); other spellings go.
            const QStringList variants = FileNameVariants(dataFolder(), name);
            // With an empty folder nothing is brought in and every existing spelling is only put
            // aside, which is how DeleteTableFiles removes a table.
            const QString from = folder.isEmpty() ? QString() : QDir(folder).filePath(name);
            if (!from.isEmpty() && QFile::exists(from))
                swap.BringIn(from, variants.isEmpty() ? name : variants.first());
            for (const QString &variant : variants)
                swap.PutAside(variant);
        }
    }
    // The ini change is handed to the swap after all of the files.
    if (last)
        swap.WriteLast(*last);
    // The files change only here; everything before merely queues the swap's steps.
    return swap.Run(failure, unchanged);
}

bool CopyTableTemplate(const QString &baseName, QString *failure, const IniChange *last)
{
    // An active table is refused before any copy is made.
    if (refuseHeldOpen(baseName, failure))
        return false;
    // The copies are made beside the working files first and renamed in only
    // when all of them were made: a failed copy leaves the table as it was.
    filemoves::TemporaryFolder staging(
        QDir(dataFolder()).filePath(QStringLiteral(".sablona-XXXXXX")));
    if (!staging.isValid()) {
        say(failure, staging.failure());
        return false;
    }
    if (!CopyTemplateInto(baseName, staging.path(), failure))
        return false;
    bool unchanged = true;
    const bool done = MoveTablesInto({baseName}, staging.path(), failure, &unchanged, last);
    // Only a swap that could not be settled keeps the staging folder; otherwise it goes with
    // staging, whether the swap succeeded or failed.
    if (!unchanged)
        staging.keep(); // the next start needs the new files to settle the swap
    return done;
}

bool DeleteTableFiles(const QString &baseName, QString *failure, const IniChange *last)
{
    if (refuseHeldOpen(baseName, failure))
        return false;
    // Passes no unchanged flag, so a caller cannot tell a failed delete that left the files as
    // they were from one that did not.
    return MoveTablesInto({baseName}, QString(), failure, nullptr, last);
}
