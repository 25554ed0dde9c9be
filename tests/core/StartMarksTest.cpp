#include "TempProgramFolder.h"

#include "app/IniFile.h"
#include "app/SingleInstance.h"
#include "app/StartMarks.h"

#include <sys/stat.h>

namespace {

class StartMarksTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        TSingleInstance::SetLockPath(path("Kazetovna2000.lock"));
    }
    void TearDown() override
    {
        TSingleInstance::SetLockPath(QString());
        ProgramFolderTest::TearDown();
    }

    // A product ini as a run that ended without closing left it: the marks
    // given, and lines around them that must stay as they are.
    static QByteArray iniWith(const QStringList &marks)
    {
        QByteArray bytes = "[Zobrazit]\r\nTipy=1\r\n[Otevreni]\r\n";
        for (int n = 0; n < marks.size(); ++n) {
            if (!marks.at(n).isNull())
                bytes += QStringLiteral("Databaze%1=%2\r\n").arg(n + 1).arg(marks.at(n)).toUtf8();
        }
        return bytes + "[Volitelne]\r\nData1=Moje filmy\r\n";
    }
};

// After a crash with any combination of catalogues open, the next start
// sets every mark that reads 1 to 0 and changes nothing else.
TEST_F(StartMarksTest, TheFirstCopyClearsEveryStaleOpenMark)
{
    for (int open = 0; open < 16; ++open) {
        QStringList before, after;
        for (int n = 0; n < 4; ++n) {
            before << (open & (1 << n) ? QStringLiteral("1") : QStringLiteral("0"));
            after << QStringLiteral("0");
        }
        SCOPED_TRACE(before.join(u',').toStdString());
        writeFile("Kazetovna2000.ini", iniWith(before));
        EXPECT_TRUE(StartAsFirstCopy());
        EXPECT_EQ(readFile("Kazetovna2000.ini"), iniWith(after));
    }
}

// Only the value 1 counts as open: other values and absent keys stay, and
// a file with nothing to clear is not written at all.
TEST_F(StartMarksTest, OnlyMarksThatReadOneAreTouched)
{
    const QStringList before = {QStringLiteral("2"), QString(), QStringLiteral(" 1 "),
                                QStringLiteral("x")};
    writeFile("Kazetovna2000.ini", iniWith(before));
    ClearStaleOpenMarks();
    EXPECT_EQ(readFile("Kazetovna2000.ini"),
              iniWith({QStringLiteral("2"), QString(), QStringLiteral("0"), QStringLiteral("x")}));

    const QStringList clean = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2"),
                               QString()};
    writeFile("Kazetovna2000.ini", iniWith(clean));
    // a write would replace the file by a new one
    struct stat st;
    const QByteArray file = QFile::encodeName(path("Kazetovna2000.ini"));
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    const ino_t inode = st.st_ino;
    ClearStaleOpenMarks();
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(readFile("Kazetovna2000.ini"), iniWith(clean));
}

// A second copy ends at its warning and leaves the first copy's marks alone.
TEST_F(StartMarksTest, ASecondCopyTouchesNothing)
{
    TSingleInstance first;
    ASSERT_TRUE(first.Acquire());
    const QByteArray marks = iniWith(
        {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")});
    writeFile("Kazetovna2000.ini", marks);
    EXPECT_FALSE(StartAsFirstCopy());
    EXPECT_EQ(readFile("Kazetovna2000.ini"), marks);

    first.Release();
    EXPECT_TRUE(StartAsFirstCopy());
    EXPECT_EQ(readFile("Kazetovna2000.ini"), iniWith({"0", "0", "0", "0"}));
}

} // namespace
