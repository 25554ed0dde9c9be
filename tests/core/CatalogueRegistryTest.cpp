#include "TempProgramFolder.h"

#include "core/CatalogueRegistry.h"
#include "core/IniFile.h"

#include <memory>
#include <stdexcept>

namespace {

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
