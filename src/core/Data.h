#pragma once

#include "core/AppPath.h"
#include "core/Layouts.h"
#include "core/TableSwap.h"
#include "dbase/DataSource.h"
#include "dbase/Table.h"

#include <QObject>
#include <QString>

#include <functional>

#define KAZETOVNA_DECLARE_FIELD(T, NAME, KIND, WIDTH) dbase::Field *T##NAME = nullptr;

// The single owner of every table of the program, reached by component name
// from every form (DataModule1->Table1, DataModule1->DataSource3,
// DataModule1->Table5JMENO). It is created before every form and lives until
// the program ends; every table starts closed.
//
// Components, each also a child object of that name:
// - Table1 to Table4: the catalogues VideoS.dbf, Video1.dbf to Video3.dbf;
//   Table5 the auxiliary film table VideoI.dbf; Table6 the tips TIPYX.DBF;
//   Table7 the loan cards Pujcovna.dbf; Table8 and Table9 the address books
//   Adresar1.DBF and Adresar2.DBF of the family's other program. All nine
//   live in the program folder's Data and stand on their design index.
// - DataSource1 to DataSource9: one for each of Table1 to Table9.
// - T1Verze4 to T4Verze4 (Standard.dbf, Data1.dbf to Data3.dbf) and
//   T1Verze3 to T4Verze3 (VIDEO.DBF each): the catalogues of versions 4.0
//   and 3.0, read by the conversion, which sets their folders.
// - BatchMove1 to BatchMove4 append T1Verze4 to T4Verze4 to Table1 to
//   Table4, BatchMove5 to BatchMove8 append T1Verze3 to T4Verze3 to them,
//   columns matched by position.
// - A field component for every field, the table's name followed by the
//   field's name: Table1CISLO, Table7PRIJMENI, Table8X1, T1Verze3TYP1.
class TDataModule1 : public QObject
{
    Q_OBJECT
public:
    // The first data module made becomes DataModule1 until it is destroyed.
    explicit TDataModule1(QObject *parent = nullptr);
    ~TDataModule1() override;

    dbase::Table *Table1, *Table2, *Table3, *Table4, *Table5, *Table6, *Table7, *Table8, *Table9;
    dbase::DataSource *DataSource1, *DataSource2, *DataSource3, *DataSource4, *DataSource5,
        *DataSource6, *DataSource7, *DataSource8, *DataSource9;
    dbase::Table *T1Verze4, *T2Verze4, *T3Verze4, *T4Verze4;
    dbase::Table *T1Verze3, *T2Verze3, *T3Verze3, *T4Verze3;
    dbase::BatchMove *BatchMove1, *BatchMove2, *BatchMove3, *BatchMove4, *BatchMove5, *BatchMove6,
        *BatchMove7, *BatchMove8;
    TAppPath AppPath1;

    KAZETOVNA_CASSETTE_FIELDS(KAZETOVNA_DECLARE_FIELD, Table1)
    KAZETOVNA_CASSETTE_FIELDS(KAZETOVNA_DECLARE_FIELD, Table2)
    KAZETOVNA_CASSETTE_FIELDS(KAZETOVNA_DECLARE_FIELD, Table3)
    KAZETOVNA_CASSETTE_FIELDS(KAZETOVNA_DECLARE_FIELD, Table4)
    KAZETOVNA_AUXILIARY_FIELDS(KAZETOVNA_DECLARE_FIELD, Table5)
    KAZETOVNA_TIPS_FIELDS(KAZETOVNA_DECLARE_FIELD, Table6)
    KAZETOVNA_LOAN_FIELDS(KAZETOVNA_DECLARE_FIELD, Table7)
    KAZETOVNA_ADDRESS_BOOK_FIELDS(KAZETOVNA_DECLARE_FIELD, Table8)
    KAZETOVNA_ADDRESS_BOOK_FIELDS(KAZETOVNA_DECLARE_FIELD, Table9)
    KAZETOVNA_VERSION4_FIELDS(KAZETOVNA_DECLARE_FIELD, T1Verze4)
    KAZETOVNA_VERSION4_FIELDS(KAZETOVNA_DECLARE_FIELD, T2Verze4)
    KAZETOVNA_VERSION4_FIELDS(KAZETOVNA_DECLARE_FIELD, T3Verze4)
    KAZETOVNA_VERSION4_FIELDS(KAZETOVNA_DECLARE_FIELD, T4Verze4)
    KAZETOVNA_VERSION3_FIELDS(KAZETOVNA_DECLARE_FIELD, T1Verze3)
    KAZETOVNA_VERSION3_FIELDS(KAZETOVNA_DECLARE_FIELD, T2Verze3)
    KAZETOVNA_VERSION3_FIELDS(KAZETOVNA_DECLARE_FIELD, T3Verze3)
    KAZETOVNA_VERSION3_FIELDS(KAZETOVNA_DECLARE_FIELD, T4Verze3)

    // Creation handler: points Table1 to Table9 at the program folder's Data.
    void DataModule1Create();
};

#undef KAZETOVNA_DECLARE_FIELD

extern TDataModule1 *DataModule1;

// The name every optional database has while it is not created (section
// Volitelne of the product ini).
inline const QString OptionalDatabaseDefaultName =
    QStringLiteral("Uživatelsky definovatelná databáze programu Kazetovna");

// The data module's table that has the file of that base name in the
// program folder's Data open, if any: its files must not be replaced or
// removed under it.
dbase::Table *TableHeldOpen(const QString &baseName);

// Creates or empties the table of that base name (VideoS, Video1 to Video3,
// VideoI) in the program folder's Data from its empty template files in
// Data/Zaloha. The copies are made in a temporary folder inside Data and
// swapped in (MoveTablesInto) only once all of them were made, so a failure
// leaves the table as it was. File names are matched without regard to
// letter case: a copy keeps the working file's spelling and removes other
// spellings of it. A working .mdx or .dbt without a template is removed, so
// no stale index or memo file stays beside the fresh table. A table the
// data module holds open is refused. With last, that ini key is written as
// the swap's last step, so that the files and the key change together.
// False on failure, with the reason (naming the file) in failure.
bool CopyTableTemplate(const QString &baseName, QString *failure = nullptr,
                       const IniChange *last = nullptr);

// Removes the table of that base name from the program folder's Data: its
// .dbf, .dbt and .mdx in every letter case, all or none, in a swap as
// MoveTablesInto's. True when none of them is left (also when there were
// none). A table the data module holds open is refused; the reason of a
// failure, naming the file, goes to failure. With last, as CopyTableTemplate.
bool DeleteTableFiles(const QString &baseName, QString *failure = nullptr,
                      const IniChange *last = nullptr);

// The two halves of CopyTableTemplate, for a run that builds several tables
// before it replaces any: copies the template files of the base name into
// the folder under their working names (afterFile runs after each of the
// three endings, .dbt, .mdx and .dbf); and moves the table files of those
// base names from the folder into Data, all or none, in one TableSwap:
// every working file of the tables (every letter case) goes aside, the new
// files come in under the working spelling, and the files put aside are
// removed only once all of that succeeded, so working files the folder has
// no match for are gone. A failure takes everything back; should taking a
// rename back fail as well, the message names the files and the folder that
// keeps the old ones, unchanged is set false, and the caller keeps the
// folder of new files for the next start, which settles the swap.
bool CopyTemplateInto(const QString &baseName, const QString &folder, QString *failure,
                      const std::function<void()> &afterFile = {});
bool MoveTablesInto(const QStringList &baseNames, const QString &folder, QString *failure,
                    bool *unchanged = nullptr, const IniChange *last = nullptr);
