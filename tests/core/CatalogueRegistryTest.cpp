#include "PausedChild.h"
#include "TempProgramFolder.h"

#include "core/CatalogueRegistry.h"
#include "core/IniFile.h"
#include "dbase/TableLocks.h"

#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

// What other copies see of a copy's open table: a shared lock on the table
// file's in-use byte, held by an open file description. -1 when it could
// not be taken.
int HoldInUse(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    struct flock lock = {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = dbase::tablelocks::kInUse;
    lock.l_len = 1;
    if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

class CatalogueRegistryTest : public ProgramFolderTest
{
protected:
    void SetOpenKey(int number, const char *value)
    {
        IniFile::product().writeString(QStringLiteral("Otevreni"),
                                       QStringLiteral("Databaze%1").arg(number),
                                       QString::fromLatin1(value));
    }
    void SetOptionalName(int number, const QString &name)
    {
        IniFile::product().writeString(QStringLiteral("Volitelne"),
                                       QStringLiteral("Data%1").arg(number - 1), name);
    }

    CatalogueRegistry registry;
};

TEST_F(CatalogueRegistryTest, AMarkedWindowCountsOpenAndTheKeyWithoutOne)
{
    // Another copy has catalogue 3's table open.
    writeFile("Data/Video2.dbf", "");
    const int otherCopy = HoldInUse(path("Data/Video2.dbf"));
    ASSERT_GE(otherCopy, 0);
    struct Case
    {
        const char *key; // nullptr: absent
        bool open;
    } cases[] = {{nullptr, false}, {"0", false}, {"1", true}, {"2", false}, {"x", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key ? c.key : "absent");
        if (c.key)
            SetOpenKey(3, c.key);
        EXPECT_EQ(registry.IsOpen(3), c.open);
        EXPECT_EQ(registry.IsAnyOpen(), c.open);
        EXPECT_EQ(registry.Window(3), nullptr);
    }

    // A window counts whatever the key says, until it is released; a window
    // that is not the marked one releases nothing.
    SetOpenKey(3, "0");
    QObject window, other;
    registry.MarkOpen(3, &window);
    EXPECT_TRUE(registry.IsOpen(3));
    EXPECT_TRUE(registry.IsAnyOpen());
    EXPECT_EQ(registry.Window(3), &window);
    EXPECT_FALSE(registry.IsOpen(2));
    registry.MarkReleased(3, &other);
    EXPECT_EQ(registry.Window(3), &window);
    registry.MarkReleased(3, &window);
    EXPECT_FALSE(registry.IsOpen(3));
    EXPECT_EQ(registry.Window(3), nullptr);

    // Numbers outside 1 to 4 are no catalogue.
    for (int number : {0, 5, -1}) {
        registry.MarkOpen(number, &window);
        EXPECT_FALSE(registry.IsOpen(number)) << number;
        EXPECT_EQ(registry.Window(number), nullptr) << number;
    }
    EXPECT_FALSE(registry.IsAnyOpen());
    ::close(otherCopy);
}

// A mark reading 1 without a window of this copy counts only while some
// copy has the table open: the kernel drops the locks of a copy however it
// ends, so a copy killed with the catalogue open leaves a mark that no
// longer keeps it from being opened.
TEST_F(CatalogueRegistryTest, AMarkCountsOnlyWhileAnotherCopyHasTheTableOpen)
{
    SetOpenKey(2, "1");
    writeFile("Data/VIDEO1.DBF", ""); // copied from Windows: the letter case differs
    EXPECT_FALSE(registry.IsOpen(2)) << "no copy has it open";

    {
        PausedChild otherCopy([&] {
            return HoldInUse(path("Data/VIDEO1.DBF")) >= 0 ? '1' : '0'; // held until the kill
        });
        ASSERT_TRUE(otherCopy.Started());
        ASSERT_EQ(otherCopy.Answer(), '1');
        EXPECT_TRUE(registry.IsOpen(2)) << "another copy has it open";
        EXPECT_TRUE(registry.IsAnyOpen());
        otherCopy.Kill();
        EXPECT_FALSE(registry.IsOpen(2)) << "that copy was killed";
    }

    // In this process too, another open file description is another copy.
    const int otherCopy = HoldInUse(path("Data/VIDEO1.DBF"));
    ASSERT_GE(otherCopy, 0);
    EXPECT_TRUE(registry.IsOpen(2));
    SetOpenKey(2, "0");
    EXPECT_FALSE(registry.IsOpen(2)) << "only a mark counts";
    ::close(otherCopy);

    // Without the file no copy can have it open.
    SetOpenKey(4, "1");
    EXPECT_FALSE(registry.IsOpen(4));
    EXPECT_FALSE(registry.IsAnyOpen());
}

TEST_F(CatalogueRegistryTest, AWindowDestroyedUnmarksItself)
{
    auto window = std::make_unique<QObject>();
    registry.MarkOpen(2, window.get());
    ASSERT_TRUE(registry.IsOpen(2));
    window.reset();
    EXPECT_FALSE(registry.IsOpen(2));
    EXPECT_EQ(registry.Window(2), nullptr);

    // Released first, its end leaves the window marked after it alone.
    window = std::make_unique<QObject>();
    registry.MarkOpen(2, window.get());
    registry.MarkReleased(2, window.get());
    QObject next;
    registry.MarkOpen(2, &next);
    window.reset();
    EXPECT_EQ(registry.Window(2), &next);
}

TEST_F(CatalogueRegistryTest, NamesAreTheOpenDialogsElseTheFixedOrTheStoredOnes)
{
    SetOptionalName(2, QStringLiteral("Filmy & seriály"));
    EXPECT_EQ(registry.DisplayName(1), QStringLiteral("Standardní databáze programu Kazetovna"));
    EXPECT_EQ(registry.DisplayName(2), QStringLiteral("Filmy & seriály"));
    EXPECT_EQ(registry.DisplayName(3), QString());
    EXPECT_EQ(registry.DisplayName(5), QString());
    // Without the dialog's names the ini is read again each time.
    SetOptionalName(2, QStringLiteral("Koncerty"));
    EXPECT_EQ(registry.DisplayName(2), QStringLiteral("Koncerty"));

    // What the dialog showed holds, even when the ini has changed since.
    registry.SetDisplayName(1, QStringLiteral("Jiná"));
    registry.SetDisplayName(2, QStringLiteral("Koncerty 2"));
    SetOptionalName(2, QStringLiteral("Pohádky"));
    EXPECT_EQ(registry.DisplayName(1), QStringLiteral("Jiná"));
    EXPECT_EQ(registry.DisplayName(2), QStringLiteral("Koncerty 2"));
    EXPECT_EQ(registry.DisplayName(3), QString());
    registry.SetDisplayName(5, QStringLiteral("Nic"));
    EXPECT_EQ(registry.DisplayName(5), QString());

    registry.ForgetDisplayNames();
    EXPECT_EQ(registry.DisplayName(1), QStringLiteral("Standardní databáze programu Kazetovna"));
    EXPECT_EQ(registry.DisplayName(2), QStringLiteral("Pohádky"));
}

TEST_F(CatalogueRegistryTest, WindowsAreMadeByTheRegisteredFactory)
{
    EXPECT_THROW(registry.MakeWindow(1), std::logic_error);

    struct Window : CatalogueWindow
    {
        void ShowWindow() override {}
        void SetCaption(const QString &) override {}
    };
    static Window made[4];
    registry.SetWindowFactory([](int number) -> CatalogueWindow * { return &made[number - 1]; });
    EXPECT_EQ(registry.MakeWindow(3), &made[2]);
    EXPECT_EQ(registry.MakeWindow(1), &made[0]);
}

} // namespace
