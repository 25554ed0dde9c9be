// Converting old catalogues: what lands in the new ones, the bar's steps,
// and that every failure leaves the current catalogues and the sources
// exactly as they were.
#include "LaidOutFolder.h"

#include "core/Conversion.h"
#include "core/Data.h"
#include "core/IniFile.h"
#include "core/Layouts.h"
#include "core/OldData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <random>

namespace {

class ConversionTest : public OldInstallationTest
{
protected:
    // Each of the four catalogues is laid down from its template with a cassette 500 titled
    // Current, so a catalogue left alone differs from a converted one.
    void SetUp() override
    {
        OldInstallationTest::SetUp();
        for (const char *base : {"VideoS", "Video1", "Video2", "Video3"}) {
            ASSERT_TRUE(CopyTableTemplate(base));
            addCassette(path(QStringLiteral("Data/%1.dbf").arg(base)), 500);
        }
    }
    static void addCassette(const QString &file, int number)
    {
        dbase::Table table;
        table.setDatabaseName(QFileInfo(file).path());
        table.setTableName(QFileInfo(file).fileName());
        table.open();
        table.append();
        table.fieldByName("CISLO").setAsInteger(number);
        table.fieldByName("FILM1").setAsString("Current");
        table.post();
    }

    // A version 4.0 table: cassettes 1 and 2 with notes, and a deleted 3.
    static void writeVersion4(const QString &file)
    {
        QDir().mkpath(QFileInfo(file).path());
        dbase::Table::create(file, layout::version4());
        dbase::Table table;
        table.setDatabaseName(QFileInfo(file).path());
        table.setTableName(QFileInfo(file).fileName());
        table.open();
        for (int number : {1, 2, 3}) {
            table.append();
            table.fieldByName("CISLO").setAsInteger(number);
            table.fieldByName("FILM1").setAsString(QStringLiteral("Film %1").arg(number));
            table.fieldByName("DRUH1").setAsString("Drama");
            table.fieldByName("DELKA1").setAsInteger(90 + number);
            table.fieldByName("RYCHLOST1").setAsBoolean(true);
            table.fieldByName("POZNAMKA1").setAsString(QStringLiteral("Poznámka %1").arg(number));
            table.fieldByName("DATUM").setAsString("1.2.1999");
            table.post();
        }
        // deleteRecord acts on the current row, the last one posted, so cassette 3 is the one
        // marked deleted.
        table.deleteRecord();
    }

    static void writeVersion3(const QString &file)
    {
        QDir().mkpath(QFileInfo(file).path());
        dbase::Table::create(file, layout::version3());
        dbase::Table table;
        table.setDatabaseName(QFileInfo(file).path());
        table.setTableName(QFileInfo(file).fileName());
        table.open();
        table.append();
        table.fieldByName("CISLO").setAsInteger(7);
        table.fieldByName("FILM2").setAsString("Druhý");
        table.fieldByName("TYP2").setAsString("Komedie");
        table.post();
    }

    // Every file under the program folder's Data and the old tree, with its
    // bytes: what a failed run must leave alone.
    QMap<QString, QByteArray> snapshot() const
    {
        // Inserting a map merges the old tree's files into those of Data, giving one map to
        // compare.
        QMap<QString, QByteArray> files = tree(path("Data"));
        files.insert(tree(old("")));
        return files;
    }

    // The result is the reason for failure, empty on success; each bar position reported is
    // appended to bar when one is given.
    QString run(int version, QChar drive, const QList<int> &catalogues, QList<int> *bar = nullptr)
    {
        conversion::Request request;
        request.version = version;
        request.drive = drive;
        request.catalogues = catalogues;
        return conversion::Convert(request, [bar](int position) {
            if (bar)
                bar->append(position);
        });
    }

    static std::unique_ptr<dbase::Table> opened(const QString &file)
    {
        auto table = std::make_unique<dbase::Table>();
        // Read-only, so checking a catalogue never writes to it.
        table->setReadOnly(true);
        table->setDatabaseName(QFileInfo(file).path());
        table->setTableName(QFileInfo(file).fileName());
        table->open();
        return table;
    }

    // The byte offset of a column in a row, from the table's header.
    static int columnOffset(const QByteArray &dbf, const QByteArray &name)
    {
        // Offsets start at 1 because each row begins with its one-byte delete mark.
        int offset = 1;
        // Field descriptors are 32 bytes each from byte 32 on, ending at a carriage return; a name
        // is 11 NUL-padded bytes and the width sits at byte 16.
        for (int at = 32; at + 32 <= dbf.size() && dbf[at] != '\r'; at += 32) {
            if (dbf.mid(at, 11).split('\0').first() == name)
                return offset;
            // A first column 6 wide, for example, puts the second at offset 7.
            offset += quint8(dbf[at + 16]);
        }
        return -1;
    }

    // Writes the bytes over a column of a row (from 1) of a table file: an
    // empty name writes from the row's delete mark on.
    static void overwrite(const QString &file, int row, const QByteArray &column,
                          const QByteArray &bytes)
    {
        QFile table(file);
        ASSERT_TRUE(table.open(QIODevice::ReadWrite));
        const QByteArray dbf = table.readAll();
        // Bytes 8 and 9 hold the header's length and bytes 10 and 11 a row's length,
        // little-endian.
        const int header = quint8(dbf[8]) | quint8(dbf[9]) << 8;
        const int length = quint8(dbf[10]) | quint8(dbf[11]) << 8;
        const int offset = column.isEmpty() ? 0 : columnOffset(dbf, column);
        ASSERT_GE(offset, 0) << column.toStdString();
        // With a 100-byte header and 50-byte rows, row 2 at column offset 5 lands at 100 + 50 + 5
        // = 155.
        table.seek(header + (row - 1) * length + offset);
        table.write(bytes);
    }
};

TEST_F(ConversionTest, VersionFourFromADisketteFillsTheTakingPartCatalogues)
{
    const QString floppy = old("floppy");
    writeVersion4(floppy + "/STANDARD.DBF");
    writeVersion4(floppy + "/Data1.dbf");
    writeVersion4(floppy + "/Data3.dbf");
    // A code page 852 source: the engine reads it by its own code page.
    {
        QFile file(floppy + "/Data3.dbf");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Byte 29 of a dBase header is its language driver byte, where the code page is marked.
        file.seek(29);
        file.write("\x64", 1);
    }
    // The ini names the folder the B drive is read from, so the run reads the diskette from
    // floppy.
    IniFile(path("Kazetovna2000.ini")).writeString("Prevod", "DisketaB", floppy);
    const QByteArray video2 = readFile("Data/Video2.dbf");

    QList<int> bar;
    // Catalogues 1, 2 and 4 take part; catalogue 3 is left out, which is why Video2 must keep its
    // bytes.
    ASSERT_EQ(run(4, 'B', {1, 2, 4}, &bar), QString());
    // Every move of the bar is recorded, so a step added, dropped or reordered changes this list.
    EXPECT_EQ(bar, (QList<int>{6,  9,  12, 15, 18, 21, 33, 36, 39, 42, 45, 48,
                               51, 54, 57, 69, 72, 75, 78, 84, 90, 93, 96, 100}));
    EXPECT_EQ(readFile("Data/Video2.dbf"), video2);

    // Catalogue 1 comes from STANDARD.DBF into VideoS and catalogue 4 from Data3.dbf into Video3.
    for (const auto &[target, source] :
         {std::pair{"Data/VideoS.dbf", "/STANDARD.DBF"}, {"Data/Video3.dbf", "/Data3.dbf"}}) {
        auto converted = opened(path(target));
        auto original = opened(floppy + source);
        ASSERT_EQ(converted->recordCount(), 2) << target; // the deleted row stays behind
        for (int row = 0; row < 2; ++row) {
            // Columns 0 to 36 are compared by position, so the new layout must keep the old
            // columns at the same index; the columns after them must stay empty.
            for (int i = 0; i < 37; ++i)
                EXPECT_EQ(converted->field(i).asString(), original->field(i).asString())
                    << target << " " << converted->field(i).fieldName().toStdString();
            EXPECT_TRUE(converted->fieldByName("Z1").asString().isEmpty());
            EXPECT_TRUE(converted->fieldByName("FILM6").asString().isEmpty());
            converted->next();
            original->next();
        }
    }
    // Nothing of the run stays in Data.
    EXPECT_TRUE(QDir(path("Data")).entryList({".*-*"}, QDir::Dirs | QDir::Hidden).isEmpty());

    // Another dBase reader, Debian's python3-dbfread, reads the new catalogues
    // as the program does, the one recoded from code page 852 included.
    for (const char *target : {"Data/VideoS.dbf", "Data/Video3.dbf"}) {
        SCOPED_TRACE(target);
        // With strict decoding dbfread fails on any byte its code page cannot decode, so python
        // ends with a nonzero code and its error is shown.
        QProcess python;
        python.start(QStringLiteral(KAZETOVNA_PYTHON3),
                     {"-c",
                      "import json, sys\nfrom dbfread import DBF\n"
                      "print(json.dumps(list(DBF(sys.argv[1], char_decode_errors='strict'))))",
                      path(target)});
        ASSERT_TRUE(python.waitForFinished(60000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
        auto converted = opened(path(target));
        ASSERT_EQ(rows.size(), converted->recordCount());
        for (const QJsonValue &row : rows) {
            const QJsonObject read = row.toObject();
            const auto field = [&](const char *name) -> dbase::Field & {
                return converted->fieldByName(name);
            };
            EXPECT_EQ(read["CISLO"].toDouble(), field("CISLO").asFloat());
            EXPECT_EQ(read["DELKA1"].toDouble(), field("DELKA1").asFloat());
            EXPECT_EQ(read["FILM1"].toString(), field("FILM1").asString());
            EXPECT_EQ(read["DRUH1"].toString(), field("DRUH1").asString());
            EXPECT_EQ(read["RYCHLOST1"].toBool(), field("RYCHLOST1").asBoolean());
            EXPECT_EQ(read["POZNAMKA1"].toString(), field("POZNAMKA1").asString());
            EXPECT_EQ(read["DATUM"].toString(), field("DATUM").asString());
            // A blank Z1 must read as null in the other reader, not as empty text.
            EXPECT_TRUE(read["Z1"].isNull());
            converted->next();
        }
    }
}

TEST_F(ConversionTest, VersionThreeTypesLandInTheGenres)
{
    writeVersion3(
        old("home/.wine/drive_c/Program Files/Lomar Studio/Kazetovna_3_0/Data/VIDEO.DBF"));
    QList<int> bar;
    ASSERT_EQ(run(3, 'C', {1}, &bar), QString());
    // Only catalogue 1 takes part, so the list is shorter than the three-catalogue run's.
    EXPECT_EQ(bar, (QList<int>{6, 9, 12, 42, 45, 48, 78, 87, 90, 93, 96, 100}));
    auto converted = opened(path("Data/VideoS.dbf"));
    ASSERT_EQ(converted->recordCount(), 1);
    EXPECT_EQ(converted->fieldByName("CISLO").asInteger(), 7);
    EXPECT_EQ(converted->fieldByName("FILM2").asString(), "Druhý");
    // The version-3 TYP2 column lands in DRUH2.
    EXPECT_EQ(converted->fieldByName("DRUH2").asString(), "Komedie");
    // Columns the version-3 layout lacks stay empty in the converted catalogue.
    for (const char *empty : {"REZIE2", "DATUM", "DELKA2", "ZBYTEK", "PUJCENO", "FILM6"})
        EXPECT_TRUE(converted->fieldByName(empty).asString().isEmpty()) << empty;
}

TEST_F(ConversionTest, AFailedRunChangesNothingAndSaysWhy)
{
    const QString c4 = "home/.wine/drive_c/Program Files/Lomar Studio/Kazetovna_4_0/Data";
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QChar drive;
        const char *reason; // a part of the reason
    };
    // Each case breaks one thing, and the reason must name it, such as the missing file or the
    // column that the wrong version lacks.
    const QList<Case> cases = {
        {"source missing", [&] { writeVersion4(old(c4 + "/Standard.dbf")); }, 'C', "Data1.dbf"},
        {"version 3.0 table for 4.0",
         [&] {
             writeVersion4(old(c4 + "/Standard.dbf"));
             writeVersion3(old(c4 + "/Data1/Data1.dbf"));
         },
         'C', "DRUH1"},
        {"truncated source",
         [&] {
             writeVersion4(old(c4 + "/Standard.dbf"));
             writeVersion4(old(c4 + "/Data1/Data1.dbf"));
             QFile file(old(c4 + "/Data1/Data1.dbf"));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // Cutting 700 bytes leaves the header claiming rows the file no longer holds.
             file.resize(file.size() - 700);
         },
         'C', "Data1.dbf"},
        {"garbage in the last catalogue's last row",
         [&] {
             writeVersion4(old(c4 + "/Standard.dbf"));
             writeVersion4(old(c4 + "/Data1/Data1.dbf"));
             // Ten characters pointing at memo block 999999, far past what two rows of notes fill,
             // so the reason names the memo file Data1.dbt.
             overwrite(old(c4 + "/Data1/Data1.dbf"), 2, "POZNAMKA1", "    999999");
         },
         'C', "Data1.dbt"},
        {"template missing",
         [&] {
             writeVersion4(old(c4 + "/Standard.dbf"));
             writeVersion4(old(c4 + "/Data1/Data1.dbf"));
             QFile::remove(path("Data/Zaloha/Video1.dbf"));
         },
         'C', "Video1.dbf"},
        {"no medium", [] {}, 'A', "/media"},
        // VideoS is replaced first; the rename of the second catalogue's
        // table then fails and every rename before it is taken back.
        {"a folder in the way of the second catalogue",
         [&] {
             writeVersion4(old(c4 + "/Standard.dbf"));
             writeVersion4(old(c4 + "/Data1/Data1.dbf"));
             ASSERT_TRUE(QFile::remove(path("Data/Video1.dbf")));
             writeFile("Data/Video1.dbf/inside", "kept");
         },
         'C', "Video1.dbf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Taken after arranging, so only what the run itself changes can show.
        const auto before = snapshot();
        const QString reason = run(4, c.drive, {1, 2});
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << reason.toStdString();
        EXPECT_TRUE(reason.endsWith('.')) << reason.toStdString();
        // Equal snapshots mean every replacement made before the failure was taken back.
        EXPECT_EQ(snapshot(), before);
        // Cases remove the template or put a folder in Video1's place, so the old tree is removed
        // and layOut called again before the next case.
        QDir(old("home")).removeRecursively();
        layOut();
    }
}

// A value its type cannot hold is never carried into a catalogue: the run
// is refused, naming the file, the row and the field, before anything is
// replaced.
TEST_F(ConversionTest, ADamagedValueRefusesTheRun)
{
    const QString c3 = "home/.wine/drive_c/Program Files/Lomar Studio/Kazetovna_3_0/Data";
    const QString c4 = "home/.wine/drive_c/Program Files/Lomar Studio/Kazetovna_4_0/Data";
    const QString standard = old(c4 + "/Standard.dbf");
    const QString data1 = old(c4 + "/Data1/Data1.dbf");
    // rows of noise under a valid header, the same on every run
    const auto noise = [&] {
        QFile file(data1);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Only the first 12 bytes are needed, for the row length at 10 and 11.
        const QByteArray dbf = file.read(12);
        const int length = quint8(dbf[10]) | quint8(dbf[11]) << 8;
        // A fixed seed gives the same noise on every run, so the expected reason, a bad CISLO in
        // row 1, never changes.
        std::mt19937 generator(2000);
        QByteArray rows;
        // Exactly three rows' worth of bytes, written from row 1's delete mark on.
        while (rows.size() < 3 * length)
            rows += char(generator());
        overwrite(data1, 1, {}, rows);
    };
    struct Case
    {
        const char *name;
        int version;
        std::function<void()> arrange;
        const char *reason;
    };
    // Each reason names the file, the field and the row counted from 1; the noise case is matched
    // only up to the value.
    const QList<Case> cases = {
        {"4.0 number", 4, [&] { overwrite(standard, 2, "CISLO", "           12X"); },
         "Standard.dbf je poškozená: pole CISLO záznamu 2 obsahuje '12X', což není číslo."},
        {"4.0 length", 4, [&] { overwrite(data1, 1, "DELKA1", "           1x9"); },
         "Data1.dbf je poškozená: pole DELKA1 záznamu 1 obsahuje '1x9', což není číslo."},
        {"4.0 logical", 4, [&] { overwrite(standard, 1, "RYCHLOST1", "X"); },
         "Standard.dbf je poškozená: pole RYCHLOST1 záznamu 1 obsahuje 'X', což není logická "
         "hodnota."},
        {"4.0 noise", 4, noise, "Data1.dbf je poškozená: pole CISLO záznamu 1 obsahuje"},
        {"3.0 date", 3,
         [&] {
             // a column some other program added, carried into REZIE1 as text
             for (const QString &file :
                  {old(c3 + "/VIDEO.DBF"), old(c3 + "/Databaze1/VIDEO.DBF")}) {
                 QDir().mkpath(QFileInfo(file).path());
                 // Both version-3 tables get an extra date column DNE after the version-3 layout.
                 dbase::Table::create(file, layout::version3() << dbase::FieldDef::date("DNE"));
                 addCassette(file, 1);
                 addCassette(file, 2);
             }
             // 19991302 reads as month 13, so it is no valid date.
             overwrite(old(c3 + "/Databaze1/VIDEO.DBF"), 2, "DNE", "19991302");
         },
         "VIDEO.DBF je poškozená: pole DNE záznamu 2 obsahuje '19991302', což není platné "
         "datum."},
        {"3.0 number", 3,
         [&] {
             writeVersion3(old(c3 + "/VIDEO.DBF"));
             writeVersion3(old(c3 + "/Databaze1/VIDEO.DBF"));
             overwrite(old(c3 + "/VIDEO.DBF"), 1, "CISLO", "           abc");
         },
         "VIDEO.DBF je poškozená: pole CISLO záznamu 1 obsahuje 'abc', což není číslo."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both version-4 sources are written afresh before each case, undoing the previous case's
        // damage.
        writeVersion4(standard);
        writeVersion4(data1);
        c.arrange();
        const auto before = snapshot();
        const QString reason = run(c.version, 'C', {1, 2});
        // The reasons are Czech, so the expected text is read as UTF-8.
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
        EXPECT_EQ(snapshot(), before);
        QDir(old("home")).removeRecursively();
    }
}

TEST_F(ConversionTest, ACatalogueTheDataModuleHoldsOpenIsRefused)
{
    const QString c4 = "home/.wine/drive_c/Program Files/Lomar Studio/Kazetovna_4_0/Data";
    writeVersion4(old(c4 + "/Standard.dbf"));
    module->Table1->open();
    // Taken with the table open; after it is closed the files must still match.
    const auto before = snapshot();
    EXPECT_FALSE(run(4, 'C', {1}).isEmpty());
    module->Table1->close();
    EXPECT_EQ(snapshot(), before);
}

} // namespace
