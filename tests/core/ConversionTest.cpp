// Converting old catalogues: what lands in the new ones, the bar's steps,
// and that every failure leaves the current catalogues and the sources
// exactly as they were.
#include "LaidOutFolder.h"

#include "app/IniFile.h"
#include "data/Conversion.h"
#include "data/Data.h"
#include "data/Layouts.h"
#include "data/OldData.h"

#include <QTemporaryDir>

#include <memory>

namespace {

class ConversionTest : public LaidOutFolderTest
{
protected:
    void SetUp() override
    {
        LaidOutFolderTest::SetUp();
        layOut();
        ASSERT_TRUE(m_old.isValid());
        environment.home = m_old.filePath("home");
        environment.mountsFile = m_old.filePath("mounts");
        olddata::SetEnvironmentForTesting(&environment);
        module = std::make_unique<TDataModule1>();
        for (const char *base : {"VideoS", "Video1", "Video2", "Video3"}) {
            ASSERT_TRUE(CopyTableTemplate(base));
            addCassette(path(QStringLiteral("Data/%1.dbf").arg(base)), 500);
        }
    }
    void TearDown() override
    {
        module.reset();
        olddata::SetEnvironmentForTesting(nullptr);
        LaidOutFolderTest::TearDown();
    }

    QString old(const QString &relative) const { return m_old.filePath(relative); }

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
        QMap<QString, QByteArray> files = tree(path("Data"));
        files.insert(tree(old("")));
        return files;
    }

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
        table->setReadOnly(true);
        table->setDatabaseName(QFileInfo(file).path());
        table->setTableName(QFileInfo(file).fileName());
        table->open();
        return table;
    }

    // The byte offset of a column in a row, from the table's header.
    static int columnOffset(const QByteArray &dbf, const QByteArray &name)
    {
        int offset = 1;
        for (int at = 32; at + 32 <= dbf.size() && dbf[at] != '\r'; at += 32) {
            if (dbf.mid(at, 11).split('\0').first() == name)
                return offset;
            offset += quint8(dbf[at + 16]);
        }
        return -1;
    }

    olddata::Environment environment;
    std::unique_ptr<TDataModule1> module;

private:
    QTemporaryDir m_old;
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
        file.seek(29);
        file.write("\x64", 1);
    }
    IniFile(path("Kazetovna2000.ini")).writeString("Prevod", "DisketaB", floppy);
    const QByteArray video2 = readFile("Data/Video2.dbf");

    QList<int> bar;
    ASSERT_EQ(run(4, 'B', {1, 2, 4}, &bar), QString());
    EXPECT_EQ(bar, (QList<int>{6,  9,  12, 15, 18, 21, 33, 36, 39, 42, 45, 48,
                               51, 54, 57, 69, 72, 75, 78, 84, 90, 93, 96, 100}));
    EXPECT_EQ(readFile("Data/Video2.dbf"), video2);

    for (const auto &[target, source] :
         {std::pair{"Data/VideoS.dbf", "/STANDARD.DBF"}, {"Data/Video3.dbf", "/Data3.dbf"}}) {
        auto converted = opened(path(target));
        auto original = opened(floppy + source);
        ASSERT_EQ(converted->recordCount(), 2) << target; // the deleted row stays behind
        for (int row = 0; row < 2; ++row) {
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
}

TEST_F(ConversionTest, VersionThreeTypesLandInTheGenres)
{
    writeVersion3(
        old("home/.wine/drive_c/Program Files/Lomar Studio/Kazetovna_3_0/Data/VIDEO.DBF"));
    QList<int> bar;
    ASSERT_EQ(run(3, 'C', {1}, &bar), QString());
    EXPECT_EQ(bar, (QList<int>{6, 9, 12, 42, 45, 48, 78, 87, 90, 93, 96, 100}));
    auto converted = opened(path("Data/VideoS.dbf"));
    ASSERT_EQ(converted->recordCount(), 1);
    EXPECT_EQ(converted->fieldByName("CISLO").asInteger(), 7);
    EXPECT_EQ(converted->fieldByName("FILM2").asString(), "Druhý");
    EXPECT_EQ(converted->fieldByName("DRUH2").asString(), "Komedie");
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
             file.resize(file.size() - 700);
         },
         'C', "Data1.dbf"},
        {"garbage in the last catalogue's last row",
         [&] {
             writeVersion4(old(c4 + "/Standard.dbf"));
             writeVersion4(old(c4 + "/Data1/Data1.dbf"));
             QFile file(old(c4 + "/Data1/Data1.dbf"));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             const QByteArray bytes = file.readAll();
             const int header = quint8(bytes[8]) | quint8(bytes[9]) << 8;
             const int length = quint8(bytes[10]) | quint8(bytes[11]) << 8;
             file.seek(header + length + columnOffset(bytes, "POZNAMKA1"));
             file.write("    999999");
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
        const auto before = snapshot();
        const QString reason = run(4, c.drive, {1, 2});
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << reason.toStdString();
        EXPECT_TRUE(reason.endsWith('.')) << reason.toStdString();
        EXPECT_EQ(snapshot(), before);
        QDir(old("home")).removeRecursively();
        layOut();
    }
}

TEST_F(ConversionTest, ACatalogueTheDataModuleHoldsOpenIsRefused)
{
    const QString c4 = "home/.wine/drive_c/Program Files/Lomar Studio/Kazetovna_4_0/Data";
    writeVersion4(old(c4 + "/Standard.dbf"));
    module->Table1->open();
    const auto before = snapshot();
    EXPECT_FALSE(run(4, 'C', {1}).isEmpty());
    module->Table1->close();
    EXPECT_EQ(snapshot(), before);
}

} // namespace
