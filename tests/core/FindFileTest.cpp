#include "TempProgramFolder.h"

#include "core/FindFile.h"

#include <QDir>

namespace {

class FindFileTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        writeFile("ManualQP4000.exe", "x");
        writeFile("Data/TIPYX.DBF", "x");
        writeFile("Html/Kazetovna2000/Index.htm", "x");
        writeFile("Zvuky/Dialog.wav", "x");
        QDir().mkpath(path("Data/Adresar1.dbf")); // a folder, not a file
    }
};

TEST_F(FindFileTest, AnswersTheNameInTheProgramFolderThenTheFolderJoinedWithIt)
{
    const QString program = GetPath();
    struct Case
    {
        QString name, folder, expected;
    };
    const Case cases[] = {
        // In the program folder itself: the bare name.
        {"ManualQP4000.exe", program, "ManualQP4000.exe"},
        // In the folder, with or without a separator at its end.
        {"TIPYX.DBF", program + "Data", program + "Data/TIPYX.DBF"},
        {"TIPYX.DBF", program + "Data/", program + "Data/TIPYX.DBF"},
        // Another letter case: given as spelled on disk.
        {"TipyX.dbf", program + "Data", program + "Data/TIPYX.DBF"},
        {"dialog.WAV", program + "Zvuky", program + "Zvuky/Dialog.wav"},
        // Windows separators in the folder; a relative folder is the program
        // folder's.
        {"Index.htm", program + "Html\\Kazetovna2000\\", program + "Html/Kazetovna2000/Index.htm"},
        {"Index.htm", "Html\\Kazetovna2000", "Html/Kazetovna2000/Index.htm"},
        // Not found: absent, in another folder only, a folder of that name.
        {"Video1.dbf", program + "Data", ""},
        {"TIPYX.DBF", program + "Zvuky", ""},
        {"Adresar1.dbf", program + "Data", ""},
        {"", program + "Data", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindFile(c.name, c.folder), c.expected) << qPrintable(c.name + " in " + c.folder);
}

TEST_F(FindFileTest, TheFolderTheProcessStartedInChangesNothing)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QFile(elsewhere.filePath("Video1.dbf")).open(QIODevice::WriteOnly);
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const QString found = FindFile("Video1.dbf", GetPath() + "Data");
    const QString foundRelative = FindFile("TIPYX.DBF", "Data");
    QDir::setCurrent(saved);
    EXPECT_EQ(found, "");
    EXPECT_EQ(foundRelative, "Data/TIPYX.DBF");
}

TEST_F(FindFileTest, VariantsListEveryLetterCaseWithTheExactSpellingFirst)
{
    writeFile("Data/videos.dbf", "a");
    writeFile("Data/VideoS.dbf", "b");
    writeFile("Data/VIDEOS.DBF", "c");
    const QStringList variants = FileNameVariants(GetPath() + "Data", "VideoS.dbf");
    ASSERT_EQ(variants.size(), 3);
    EXPECT_EQ(variants.first(), "VideoS.dbf");
    EXPECT_EQ(FilePathNoCase(GetPath() + "Data", "VIDEOS.dbf"),
              GetPath() + "Data/" + FileNameVariants(GetPath() + "Data", "VIDEOS.dbf").first());
    EXPECT_EQ(FilePathNoCase(GetPath() + "Data", "Video1.dbf"), GetPath() + "Data/Video1.dbf");
}

} // namespace
