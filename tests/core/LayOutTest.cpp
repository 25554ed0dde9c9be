/*
 * Checks programfolder::layOut on a temporary program folder that LaidOutFolderTest supplies. A
 * first run must create the folder tree, the template tables in Data/Zaloha, the working tables
 * and both ini files with their default keys. A second run must leave everything the user owns
 * unchanged byte for byte and rewrite only damaged templates. Further cases cover names in another
 * letter case, a memo file whose table is missing, and a relative folder taken from the current
 * folder. The last test checks that the built-in tips of the day fit both the tips table and the
 * tips dialog's box.
 */
#include "LaidOutFolder.h"

#include "core/Data.h"
#include "core/IniFile.h"
#include "core/Layouts.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringEncoder>

namespace {

class LayOutTest : public LaidOutFolderTest
{
protected:
    // Reads the TIPDNE field of every record in Data's tips table, in record order. The loop runs
    // from first() until eof(), so an empty table yields an empty list.
    QStringList tipsInTable()
    {
        dbase::Table table;
        table.setDatabaseName(path("Data"));
        table.setTableName("TipyX.dbf");
        table.open();
        QStringList tips;
        for (table.first(); !table.eof(); table.next())
            tips.append(table.fieldByName("TIPDNE").asString());
        return tips;
    }
};

TEST_F(LayOutTest, ANewInstallationGetsItsFolderTreeTablesAndSettings)
{
    layOut();
    for (const char *folder : {"Data", "Data/Zaloha", "Zvuky", "Obrazky", "Html"})
        EXPECT_TRUE(QFileInfo(path(folder)).isDir()) << folder;
    // Five bases each come as a pair of files, the table and its memo.
    EXPECT_EQ(entries("Data/Zaloha"),
              (QStringList{"Video1.Dbt", "Video1.dbf", "Video2.Dbt", "Video2.dbf", "Video3.Dbt",
                           "Video3.dbf", "VideoI.Dbt", "VideoI.dbf", "VideoS.Dbt", "VideoS.dbf"}));
    // Of the template bases, only VideoS also gets a working copy in Data.
    EXPECT_EQ(entries("Data"),
              (QStringList{"Pujcovna.dbf", "TIPYX.DBF", "VideoS.dbf", "VideoS.dbt"}));
    EXPECT_EQ(entries("."), (QStringList{"Kazetovna2000.ini", "QP4000.ini"}));

    TDataModule1 dm;
    // ASSERT_NO_THROW stops the test at the first table that cannot open, because the checks after
    // it read from these tables.
    for (dbase::Table *table : {dm.Table1, dm.Table6, dm.Table7}) {
        ASSERT_NO_THROW(table->open()) << qPrintable(table->tableName());
        EXPECT_EQ(table->codePage(), 1250);
    }
    // Table6 is opened and its code page checked, but its emptiness is not checked; the tips table
    // is compared whole through tipsInTable().
    EXPECT_TRUE(dm.Table1->isEmpty());
    EXPECT_TRUE(dm.Table7->isEmpty());
    EXPECT_EQ(tipsInTable(), programfolder::tipsOfTheDay());

    const IniFile product = IniFile::product();
    for (const char *bar :
         {"Standardni", "Databaze", "Okna", "TipyDne", "StavovyRadek", "PanelOutlook", "Tipy"})
        EXPECT_EQ(product.readInteger("Zobrazit", bar, 0), 1) << bar;
    for (const char *key : {"Databaze1", "Databaze2", "Databaze3", "Databaze4"})
        EXPECT_EQ(product.readInteger("Otevreni", key, 1), 0) << key;
    EXPECT_EQ(product.readInteger("Kontrola", "Pomocna", 1), 0);
    // Any value other than "1" passes, an absent key included.
    EXPECT_NE(product.readString("Kontrola", "Tipy"), "1");
    for (const char *key : {"Data1", "Data2", "Data3"})
        EXPECT_EQ(product.readString("Volitelne", key), OptionalDatabaseDefaultName) << key;
    const IniFile family = IniFile::family();
    EXPECT_EQ(family.readString("Nastaveni", "Pomocnik"), "1");
    EXPECT_EQ(family.readString("Nastaveni", "Uvitani"), "1");
}

TEST_F(LayOutTest, ASecondRunKeepsTheUsersFilesAndRenewsTheTemplates)
{
    layOut();
    {
        TDataModule1 dm;
        dm.Table1->open();
        dm.Table1->append();
        // Adding a record to Table1 and to Table7 makes these files differ from fresh ones, so a
        // replacement would show in the byte comparisons.
        dm.Table1CISLO->setAsInteger(42);
        dm.Table1FILM1->setAsString("Vesničko má středisková");
        dm.Table1->post();
        dm.Table7->open();
        dm.Table7->append();
        dm.Table7ID->setAsString("42");
        dm.Table7->post();
    }
    ASSERT_TRUE(IniFile::product().writeString("Volitelne", "Data1", "Moje filmy"));
    ASSERT_TRUE(IniFile::family().writeString("Nastaveni", "Pomocnik", "0"));
    // Putting another table's bytes in the tips file checks that an existing tips file is left
    // alone even when it holds no tips.
    writeFile("Data/TIPYX.DBF", readFile("Data/Pujcovna.dbf")); // the user's own business
    writeFile("Obrazky/Drama.bmp", "picture");
    const QStringList data = entries("Data");
    const QByteArray tips = readFile("Data/TIPYX.DBF");
    const QByteArray videos = readFile("Data/VideoS.dbf");
    const QByteArray product = readFile("Kazetovna2000.ini");
    const QByteArray family = readFile("QP4000.ini");
    // The fresh template is read before it is damaged. Comparing sizes after the run then proves
    // it was rewritten, since "damaged" is only 7 bytes.
    const QByteArray freshTemplate = readFile("Data/Zaloha/VideoS.dbf");
    writeFile("Data/Zaloha/VideoS.dbf", "damaged");
    // A second spelling of VideoI.Dbt's name, which the second run must remove from Zaloha.
    writeFile("Data/Zaloha/VIDEOI.DBT", "a second spelling");

    layOut();
    EXPECT_EQ(entries("Data"), data);
    EXPECT_EQ(readFile("Data/VideoS.dbf"), videos);
    EXPECT_EQ(readFile("Data/TIPYX.DBF"), tips);
    EXPECT_EQ(readFile("Kazetovna2000.ini"), product);
    EXPECT_EQ(readFile("QP4000.ini"), family);
    EXPECT_EQ(readFile("Obrazky/Drama.bmp"), "picture");
    EXPECT_EQ(readFile("Data/Zaloha/VideoS.dbf").size(), freshTemplate.size());
    EXPECT_FALSE(entries("Data/Zaloha").contains("VIDEOI.DBT"));
}

TEST_F(LayOutTest, FilesInAnotherLetterCaseCountAsThere)
{
    QDir().mkpath(path("Data"));
    // The product ini exists only in upper case, with one key changed. The expected listing shows
    // it is kept and no second spelling is created.
    writeFile("KAZETOVNA2000.INI", "[Zobrazit]\r\nOkna=0\r\n");
    writeFile("Data/PUJCOVNA.DBF", "x");
    // Data's tables exist only in other spellings. The checks below require that no name in the
    // template's own case is added beside them.
    writeFile("Data/tipyx.dbf", "x");
    layOut();
    EXPECT_EQ(entries("."), (QStringList{"KAZETOVNA2000.INI", "QP4000.ini"}));
    EXPECT_TRUE(entries("Data").contains("PUJCOVNA.DBF"));
    EXPECT_FALSE(entries("Data").contains("Pujcovna.dbf"));
    EXPECT_FALSE(entries("Data").contains("TIPYX.DBF"));
}

TEST_F(LayOutTest, AStandardDatabaseWithoutItsTableFileIsReportedNotReplaced)
{
    // A memo file with no table beside it. layOut must report it in problems and return false
    // rather than write a fresh VideoS.dbf next to it.
    writeFile("Data/VideoS.dbt", "the user's notes");
    QStringList problems;
    EXPECT_FALSE(programfolder::layOut(GetPath(), &problems));
    // Exactly one problem is expected, so the rest of the folder raises none.
    EXPECT_EQ(problems.size(), 1);
    EXPECT_EQ(readFile("Data/VideoS.dbt"), "the user's notes");
    EXPECT_FALSE(entries("Data").contains("VideoS.dbf"));
    // Everything else is laid out all the same.
    EXPECT_TRUE(entries("Data").contains("TIPYX.DBF"));
    EXPECT_TRUE(entries(".").contains("Kazetovna2000.ini"));
}

// A relative folder is laid out where the user means it, from the current
// folder, whichever folder the program folder is.
TEST_F(LayOutTest, ARelativeFolderIsTakenFromTheCurrentFolder)
{
    ASSERT_TRUE(QDir().mkpath(path("elsewhere")));
    const QString before = QDir::currentPath();
    // The relative name is resolved against the current folder at the time of the call, so the
    // current folder is moved to a subfolder first.
    ASSERT_TRUE(QDir::setCurrent(path("elsewhere")));
    QStringList problems;
    const bool done = programfolder::layOut("relprog", &problems);
    // The current folder is restored right after the call, so no later check or test runs from the
    // subfolder.
    QDir::setCurrent(before);
    EXPECT_TRUE(done) << qPrintable(problems.join('\n'));
    EXPECT_EQ(entries("elsewhere/relprog/Data"),
              (QStringList{"Pujcovna.dbf", "TIPYX.DBF", "VideoS.dbf", "VideoS.dbt"}));
    EXPECT_EQ(entries("elsewhere/relprog"), (QStringList{"Kazetovna2000.ini", "QP4000.ini"}));
    // The relative name must not have been resolved against the test's own folder.
    EXPECT_FALSE(QFileInfo::exists(path("relprog")));
}

TEST(TipsOfTheDay, AreAboutTwentyAndFitTheTableAndTheTipsBox)
{
    const QStringList tips = programfolder::tipsOfTheDay();
    // The list must hold between 18 and 25 tips. removeDuplicates works on a copy and returns how
    // many it removed, so 0 means every tip differs.
    EXPECT_GE(tips.size(), 18);
    EXPECT_LE(tips.size(), 25);
    EXPECT_EQ(QStringList(tips).removeDuplicates(), 0);
    // The tips dialog shows a tip in a box of 177 x 78 pixels, Times New
    // Roman of 13 pixels, wrapped at words.
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    for (const QString &tip : tips) {
        SCOPED_TRACE(qPrintable(tip));
        // A new encoder for each tip, so hasError reports only this tip's characters.
        QStringEncoder cp1250("windows-1250");
        const QByteArray bytes = cp1250.encode(tip);
        EXPECT_FALSE(cp1250.hasError());
        // The encoded tip must stay under 254 bytes and within 150 characters, and it must carry
        // no leading or trailing blanks.
        EXPECT_LT(bytes.size(), 254);
        EXPECT_LE(tip.size(), 150);
        // The box is given a height of 1000 so the returned height is that of the wrapped text
        // itself, which must fit the dialog's 78 pixels.
        EXPECT_LE(metrics.boundingRect(QRect(0, 0, 177, 1000), Qt::TextWordWrap, tip).height(), 78);
        EXPECT_EQ(tip, tip.trimmed());
    }
}

} // namespace
