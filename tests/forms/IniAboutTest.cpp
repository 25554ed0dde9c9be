/*
 * Drives the main window's reset command through its question dialog. Each test then checks what
 * the reset writes to the product ini file, what it leaves alone, and how the bars, menu items,
 * indicators and catalogue marks end up. WriteStaleSettings seeds the ini files before Start(), so
 * the program reads them when it starts. AskReset then raises the question, and each test answers
 * it with OfficeButton1, Return, OfficeButton2 or Esc. Every test relies on the fixture's shared
 * played and failures lists and its temporary folder. The last test opens and closes the about box
 * four ways.
 */
#include "HelpFixture.h"

#include "app/Ini.h"
#include "app/OProgramu.h"
#include "core/CatalogueRegistry.h"
#include "core/Catalogues.h"
#include "core/FolderUse.h"
#include "shell/MenuKeys.h"
#include "widgets/OfficeButton.h"
#include "widgets/Toolbar97.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>

namespace {

// Object names of the bar widgets. The order differs from kBarKeys: the two lists are walked
// separately, never paired by index.
const char *const kBars[] = {"StandardniL", "DatabazeL",    "OknaL",
                             "TipyDneL",    "StavovyRadek", "LookOut1"};
// Menu items that must all be checked after a reset.
const char *const kBarItems[] = {"PN1",  "PN2",  "PN3",  "PN4",  "MZ2",  "MZ3",
                                 "P1M1", "P1M2", "P1M3", "P1M4", "P1M5", "P1M6"};
// Keys under [Zobrazit], in the order the reset is expected to write them.
const char *const kBarKeys[] = {"Standardni", "Okna",         "Databaze",
                                "TipyDne",    "StavovyRadek", "PanelOutlook"};

// Gives an empty array when the file cannot be opened, so a before-and-after comparison also
// covers a file that is absent.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class IniAboutTest : public HelpFixture
{
protected:
    // Every bar hidden, every catalogue marked open, the auxiliary table
    // built from catalogue 3, and the settings the reset must keep.
    void WriteStaleSettings()
    {
        IniFile ini = Product();
        for (const char *key : kBarKeys)
            ini.writeInteger("Zobrazit", QLatin1String(key), 0);
        // These four keys are outside the reset's set; the first test checks they survive
        // unchanged.
        ini.writeInteger("Zobrazit", "Tipy", 0);
        for (int n = 1; n <= 4; ++n)
            ini.writeInteger("Otevreni", QStringLiteral("Databaze%1").arg(n), 1);
        // A nonzero stale value, so the test can see the reset write 0.
        ini.writeInteger("Kontrola", "Pomocna", 3);
        ini.writeString("Kontrola", "Tipy", "1");
        ini.writeString("Volitelne", "Data1", "Koncerty");
        // The family file is written only so the test can prove the reset leaves it byte for byte
        // unchanged.
        Family().writeString("Nastaveni", "Pomocnik", "1");
        Family().writeString("Nastaveni", "Uvitani", "0");
    }

    TIniDialog *Question() { return Form<TIniDialog>(u"IniDialog"); }

    void AskReset()
    {
        // The handler is called directly, not through the menu. An ASSERT here returns only from
        // this helper, so the calling test carries on after a failure.
        Main()->MN5Click();
        ASSERT_TRUE(Question()->isVisible());
    }

    bool EveryBarShownAndChecked()
    {
        // Uses &= so every bar and item is evaluated, but the result does not say which one
        // failed.
        bool all = true;
        for (const char *bar : kBars)
            all &= !Child<QWidget>(Main(), bar)->isHidden();
        for (const char *item : kBarItems)
            all &= Main()->Item(QString::fromLatin1(item))->isChecked();
        return all;
    }
};

TEST_F(IniAboutTest, ResetShowsEveryBarAndClearsTheStaleKeys)
{
    WriteStaleSettings();
    Start();
    // Shows the stale settings took effect at start, so the later check proves the reset changed
    // the bars.
    for (const char *bar : kBars)
        ASSERT_TRUE(Child<QWidget>(Main(), bar)->isHidden()) << bar;
    const QByteArray family = Contents(Family().fileName());
    // Cleared so that only the sound of the question is compared.
    played.clear();

    AskReset();
    EXPECT_EQ(Question()->pos(), QPoint(909, 896));
    EXPECT_EQ(played, QStringList{"Dotaz.wav"});
    EXPECT_TRUE(Shown("SBO6"));
    // While the question is up, both the main window and the assistant refuse input.
    EXPECT_FALSE(FormEnabled(Main()));
    EXPECT_FALSE(FormEnabled(Assistant()));

    Click(Question()->OfficeButton1);
    EXPECT_FALSE(Question()->isVisible());
    EXPECT_TRUE(EveryBarShownAndChecked());
    IniFile ini = Product();
    for (const char *key : kBarKeys)
        EXPECT_EQ(ini.readInteger("Zobrazit", QLatin1String(key), -1), 1) << key;
    // With no other copy in the folder, all four marks are cleared.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(ini.readInteger("Otevreni", QStringLiteral("Databaze%1").arg(n), -1), 0);
    EXPECT_EQ(ini.readInteger("Kontrola", "Pomocna", -1), 0);
    // What the reset keeps.
    EXPECT_EQ(ini.readInteger("Zobrazit", "Tipy", -1), 0);
    EXPECT_EQ(ini.readString("Kontrola", "Tipy"), QStringLiteral("1"));
    EXPECT_EQ(ini.readString("Volitelne", "Data1"), QStringLiteral("Koncerty"));
    // The family file must come out byte-identical to the snapshot taken before the reset.
    EXPECT_EQ(Contents(Family().fileName()), family);
    // The catalogues can be opened again, the standard one cleared.
    EXPECT_FALSE(CatalogueRegistry::Instance().IsAnyOpen());
    // Refreshes the menu, after which MN1 is enabled again.
    Main()->NastrojeClick();
    EXPECT_TRUE(Main()->Item(u"MN1")->isEnabled());

    EXPECT_FALSE(Shown("SBO6"));
    EXPECT_FALSE(Shown("SBO10"));
    EXPECT_TRUE(FormEnabled(Main()));
    EXPECT_TRUE(FormEnabled(Assistant()));
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(IniAboutTest, ResetWritesItsKeysInTheirOrder)
{
    Start();
    // Removed after Start, so the file that remains holds only the reset's writes.
    QFile::remove(Product().fileName());
    AskReset();
    // Return confirms the question just as OfficeButton1 does.
    QTest::keyClick(Question(), Qt::Key_Return);
    EXPECT_FALSE(Question()->isVisible());
    const QString text = QString::fromUtf8(Contents(Product().fileName()));
    EXPECT_EQ(
        text.split(QRegularExpression("\\r?\\n"), Qt::SkipEmptyParts),
        (QStringList{"[Zobrazit]", "Standardni=1", "Okna=1", "Databaze=1", "TipyDne=1",
                     "StavovyRadek=1", "PanelOutlook=1", "[Otevreni]", "Databaze1=0", "Databaze2=0",
                     "Databaze3=0", "Databaze4=0", "[Kontrola]", "Pomocna=0"}));
}

TEST_F(IniAboutTest, NoAndEscCloseWithoutAnyChange)
{
    WriteStaleSettings();
    Start();
    // Snapshot taken after start; neither way of declining may change a byte of it.
    const QByteArray product = Contents(Product().fileName());
    // Runs once with each way of declining. SCOPED_TRACE tags any failure with the way that was
    // used.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Esc" : "Ne");
        AskReset();
        if (byKey)
            QTest::keyClick(Question(), Qt::Key_Escape);
        else
            Click(Question()->OfficeButton2);
        EXPECT_FALSE(Question()->isVisible());
        EXPECT_EQ(Contents(Product().fileName()), product);
        // Still hidden, showing that the reset's bar changes did not run.
        EXPECT_TRUE(Child<QWidget>(Main(), "StandardniL")->isHidden());
        EXPECT_TRUE(FormEnabled(Main()));
        EXPECT_FALSE(Shown("SBO6"));
    }
}

// File modes do not stop root: a folder in the ini file's place refuses
// every write whoever runs the tests.
TEST_F(IniAboutTest, ResetThatCannotStoreStillShowsTheBarsAndSaysSo)
{
    WriteStaleSettings();
    Start();
    QFile::remove(Product().fileName());
    // A directory with this name in the test folder makes the reset's write fail, as the expected
    // failure message confirms.
    ASSERT_TRUE(QDir(folder.path()).mkdir("Kazetovna2000.ini"));

    AskReset();
    Click(Question()->OfficeButton1);
    EXPECT_FALSE(Question()->isVisible());
    // The bars are shown even though nothing could be stored.
    EXPECT_TRUE(EveryBarShownAndChecked());
    // Exactly one failure, naming the ini path in native separators.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QDir::toNativeSeparators(Product().fileName())))
        << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(QStringLiteral("nepodařilo uložit")));
    EXPECT_TRUE(FormEnabled(Main()));
}

TEST_F(IniAboutTest, OpenCatalogueStaysOpenThroughTheReset)
{
    Start();
    ASSERT_NE(OpenStandardDatabase(), nullptr);
    // The command is offered only without an active record window; the
    // question itself is what is tried here.
    PlaceBubbleBesideAssistant(Question(), placement::BubbleKind::Question);
    Click(Question()->OfficeButton1);
    // The mark is written as 0 although catalogue 1 stays open in the registry.
    EXPECT_EQ(Product().readInteger("Otevreni", "Databaze1", -1), 0);
    EXPECT_TRUE(CatalogueRegistry::Instance().IsOpen(1));
    // A record window is open: closing shows SBO10 again.
    EXPECT_TRUE(Shown("SBO10"));
}

// Beside a copy on another desktop that shares the program folder, the
// reset clears only the marks of this copy's own windows: the others may be
// that copy's catalogues. Alone, it clears all four.
TEST_F(IniAboutTest, ResetBesideAnotherCopyLeavesItsMarks)
{
    WriteStaleSettings();
    // The stale settings marked all four; this leaves 2 to 4 marked as the other copy's.
    Product().writeInteger("Otevreni", "Databaze1", 0); // the other copy has 2 to 4 open
    Start();
    TFolderUse other;
    // Registers a second user of the same program folder until Leave is called.
    other.Join(folder.path());
    // Reads the four marks, giving -1 for a missing key.
    const auto marks = [&] {
        QList<int> read;
        for (int n = 1; n <= 4; ++n)
            read << Product().readInteger("Otevreni", QStringLiteral("Databaze%1").arg(n), -1);
        return read;
    };

    AskReset();
    Click(Question()->OfficeButton1);
    EXPECT_TRUE(EveryBarShownAndChecked());
    EXPECT_EQ(Product().readInteger("Kontrola", "Pomocna", -1), 0);
    // Only Databaze1 is this copy's, so 2 to 4 keep their 1.
    EXPECT_EQ(marks(), (QList<int>{0, 1, 1, 1}));

    // The command is offered only without an active record window; the
    // question itself is what is tried from here on.
    ASSERT_NE(OpenStandardDatabase(), nullptr);
    // Opening the standard database marks Databaze1 again.
    EXPECT_EQ(marks(), (QList<int>{1, 1, 1, 1}));
    PlaceBubbleBesideAssistant(Question(), placement::BubbleKind::Question);
    Click(Question()->OfficeButton1);
    EXPECT_EQ(marks(), (QList<int>{0, 1, 1, 1}));

    other.Leave();
    PlaceBubbleBesideAssistant(Question(), placement::BubbleKind::Question);
    Click(Question()->OfficeButton1);
    // Once the other copy has left, all four are cleared.
    EXPECT_EQ(marks(), (QList<int>{0, 0, 0, 0}));
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(IniAboutTest, AboutBoxCentredAndClosedByOkEnterAndEsc)
{
    Start();
    auto *about = Form<TOProgramuDialog>(u"OProgramuDialog");
    // Each way in the table closes the same dialog in turn, opening it fresh each time.
    const struct
    {
        const char *how;
        std::function<void()> close;
    } ways[] = {
        {"Ok", [&] { Click(about->Button1); }},
        {"Enter", [&] { QTest::keyClick(about->Button1, Qt::Key_Return); }},
        {"Esc", [&] { QTest::keyClick(about->Button1, Qt::Key_Escape); }},
        {"Esc on the form", [&] { QTest::keyClick(about, Qt::Key_Escape); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        played.clear();
        Main()->OprogramuClick();
        ASSERT_TRUE(about->isVisible());
        // The outer frame's corner is compared, not the client area's.
        EXPECT_EQ(about->frameGeometry().topLeft(), QPoint(478, 390));
        EXPECT_FALSE(FormEnabled(Main()));
        EXPECT_FALSE(FormEnabled(Assistant()));
        // Silent, and without an indicator.
        EXPECT_TRUE(played.isEmpty());
        // None of SBO1 to SBO10 may be shown while the box is open.
        for (int n = 1; n <= 10; ++n)
            EXPECT_FALSE(Shown(QStringLiteral("SBO%1").arg(n).toLatin1().constData()));
        way.close();
        EXPECT_FALSE(about->isVisible());
        EXPECT_TRUE(FormEnabled(Main()));
        EXPECT_TRUE(FormEnabled(Assistant()));
    }
}
