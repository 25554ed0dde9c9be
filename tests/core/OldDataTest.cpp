// Finding the tables of an old installation: a Wine prefix, mounted Windows
// disks, removable media, and the places section Prevod of the product ini
// names instead.
#include "TempProgramFolder.h"

#include "core/IniFile.h"
#include "core/OldData.h"

#include <QTemporaryDir>

namespace {

// Points olddata at a fake environment under a private temporary root, so the searches never see
// the real home folder, mount table or media folders.
class OldDataTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        // Home, the mount table and both media roots lie under the temporary root. Only home is
        // made here; mounts and media exist only when a test writes them.
        environment.home = root("home");
        environment.mountsFile = root("mounts");
        environment.media = {root("media"), root("run/media")};
        QDir().mkpath(root("home"));
        // The test at 359 changes winePrefix after this call and expects the change to take
        // effect, so the member is used through this pointer and need not be set again.
        olddata::SetEnvironmentForTesting(&environment);
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so olddata is left pointing at nothing once the
        // fixture goes.
        olddata::SetEnvironmentForTesting(nullptr);
        ProgramFolderTest::TearDown();
    }

    QString root(const QString &relative) const { return m_root.filePath(relative); }

    // An empty file at a path under the root, its folders made.
    void touch(const QString &relative) const
    {
        QDir().mkpath(QFileInfo(root(relative)).path());
        QFile file(root(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The mount table: device, mount point (blanks escaped), type.
    void mounts(const QList<std::pair<QString, QString>> &entries) const
    {
        // Each entry becomes one mount table line with a dummy device. Blanks in the point are
        // written as \040, the way the kernel escapes them.
        QFile file(root("mounts"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const auto &[point, type] : entries)
            file.write(QStringLiteral("/dev/x %1 %2 rw 0 0\n")
                           .arg(QString(point).replace(' ', "\\040"), type)
                           .toUtf8());
    }

    void setKey(const QString &key, const QString &value) const
    {
        // Writes into section Prevod of the product ini in the program folder.
        IniFile(path("Kazetovna2000.ini")).writeString("Prevod", key, value);
    }

    olddata::Environment environment;

private:
    QTemporaryDir m_root;
};

TEST_F(OldDataTest, VersionFourInTheWinePrefixIsFoundInAnyLetterCase)
{
    // Folder and file names differ in case from the spelling that is searched for. DATA2 holds a
    // second table in yet another case.
    touch("home/.wine/drive_c/PROGRAM FILES/lomar studio/KAZETOVNA_4_0/data/STANDARD.DBF");
    touch("home/.wine/drive_c/PROGRAM FILES/lomar studio/KAZETOVNA_4_0/data/DATA2/data2.dbf");
    const QString data = olddata::DriveCDataFolder(4);
    EXPECT_EQ(data, root("home/.wine/drive_c/PROGRAM FILES/lomar studio/KAZETOVNA_4_0/data"));
    EXPECT_TRUE(olddata::DriveCDataFolder(3).isEmpty());
    // The answer is the DATA2 subfolder of the data folder found above.
    EXPECT_EQ(olddata::SourceFolder(4, 'C', 3, {3}), data + "/DATA2");
    // PathNoCase answers the name as it is spelled on disk.
    EXPECT_EQ(olddata::PathNoCase(data, "Standard.dbf"), data + "/STANDARD.DBF");

    // $WINEPREFIX replaces ~/.wine.
    environment.winePrefix = root("elsewhere");
    // The prefix names a folder that does not exist, and ~/.wine under home is no longer searched.
    EXPECT_TRUE(olddata::DriveCDataFolder(4).isEmpty());
}

TEST_F(OldDataTest, WindowsDisksAreSearchedInMountOrderAndNetworkSharesNever)
{
    // All three disks hold the same tables. The nfs disk comes first in the mount table but is
    // skipped for its type, and ntfs beats vfat by coming earlier.
    for (const char *disk : {"nfs", "ntfs", "vfat"})
        touch(QStringLiteral("mnt/%1/Program Files (x86)/Lomar Studio/Kazetovna_3_0/Data/VIDEO.DBF")
                  .arg(disk));
    mounts({{root("mnt/nfs"), "nfs4"}, {root("mnt/ntfs"), "ntfs3"}, {root("mnt/vfat"), "vfat"}});
    EXPECT_EQ(olddata::DriveCDataFolder(3),
              root("mnt/ntfs/Program Files (x86)/Lomar Studio/Kazetovna_3_0/Data"));
    // A Databaze1 folder is answered even though the test made none under Data.
    EXPECT_EQ(olddata::SourceFolder(3, 'C', 2, {1, 2}),
              root("mnt/ntfs/Program Files (x86)/Lomar Studio/Kazetovna_3_0/Data/Databaze1"));
}

TEST_F(OldDataTest, AKeyOfSectionPrevodIsTheOnlyPlaceLookedAt)
{
    touch("home/.wine/drive_c/Program Files/Lomar Studio/Kazetovna_4_0/Data/Standard.dbf");
    QDir().mkpath(root("empty"));
    // A Verze4 key wins over the Wine folder that would otherwise be found, even when it names an
    // empty folder. An empty value counts as no key.
    setKey("Verze4", root("empty"));
    EXPECT_EQ(olddata::DriveCDataFolder(4), root("empty"));
    setKey("Verze4", "");
    EXPECT_NE(olddata::DriveCDataFolder(4), root("empty"));

    // DisketaB answers for drive B only. Drive A has neither a key nor a medium, so its answer is
    // empty.
    setKey("DisketaB", root("floppy"));
    EXPECT_EQ(olddata::SourceFolder(4, 'B', 1, {1}), root("floppy"));
    EXPECT_TRUE(olddata::SourceFolder(4, 'A', 1, {1}).isEmpty());
}

TEST_F(OldDataTest, DiskettesAreTheFirstMediumHoldingEveryTableTheRunNeeds)
{
    // Two disks under different media roots. The first holds only the Standard table; the second
    // holds Standard in another case and DATA3 as well.
    touch("media/user/A DISK/Standard.dbf");
    touch("run/media/user/B disk/standard.DBF");
    touch("run/media/user/B disk/DATA3.DBF");
    mounts({{root("run/media/user/B disk"), "vfat"},
            {root("media/user/A DISK"), "vfat"},
            {root("mnt/other"), "vfat"}});
    // A DISK is chosen for {1} even though B disk comes first in the mount table.
    EXPECT_EQ(olddata::SourceFolder(4, 'A', 1, {1}), root("media/user/A DISK"));
    // Only B disk holds both tables asked for, and drive letters A and B give the same answer.
    EXPECT_EQ(olddata::SourceFolder(4, 'A', 1, {1, 4}), root("run/media/user/B disk"));
    EXPECT_EQ(olddata::SourceFolder(4, 'B', 4, {1, 4}), root("run/media/user/B disk"));
    // No medium holds a table for 2, so nothing is answered.
    EXPECT_TRUE(olddata::SourceFolder(4, 'B', 1, {1, 2}).isEmpty());
}

// The kernel escapes only a blank, a tab, a line break and a backslash;
// every other byte of a mount point, a carriage return included, is the
// file name's own.
TEST(MountTableTest, MountPointsReadBackAsTheKernelWroteThem)
{
    const QList<std::pair<QByteArray, QString>> cases = {
        {"/dev/sda3 /mnt/My\\040Disk ntfs3 rw,relatime 0 0", "/mnt/My Disk"},
        {"/dev/sda3 /mnt/a\\011b\\012c\\134d vfat rw 0 0", "/mnt/a\tb\nc\\d"},
        {"/dev/sda3 /mnt/CR\rhere vfat rw 0 0", "/mnt/CR\rhere"},
        {"/dev/sda3 /media/\xC5\xBDlut\xC3\xBD vfat rw 0 0", "/media/Žlutý"},
        {"/dev/sda3 /mnt/\\777\\9\\04 vfat rw 0 0", "/mnt/\\777\\9\\04"}, // not escapes
    };
    // A blank line and a line with too few fields come before the cases. Of these three lines only
    // the sysfs line is parsed, as the count of cases + 1 checks.
    QByteArray table = "sysfs /sys sysfs rw 0 0\n\nbroken line\n";
    for (const auto &[line, point] : cases)
        table += line + '\n';
    const QList<olddata::Mount> mounts = olddata::ParseMounts(table);
    ASSERT_EQ(mounts.size(), cases.size() + 1);
    EXPECT_EQ(mounts.first().type, "sysfs");
    for (qsizetype i = 0; i < cases.size(); ++i) {
        // Compared as std::string so a failed check prints both paths.
        EXPECT_EQ(mounts.at(i + 1).point.toStdString(), cases.at(i).second.toStdString());
        EXPECT_EQ(mounts.at(i + 1).type, i == 0 ? "ntfs3" : "vfat");
    }
}

} // namespace
