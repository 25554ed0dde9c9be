// Opening a catalogue through the open-database dialog, the record window's
// life in the main window, and the main menu's window and tools commands,
// driven on the real forms.
#include "../core/AnotherCopysLock.h"
#include "RecordsFixture.h"

#include "Journaling.h"

#include "core/CatalogueRegistry.h"
#include "data/InfoOtevrit.h"
#include "data/InfoPrevod.h"
#include "data/InfoPropojit.h"
#include "records/Databaze1Layout.h"
#include "shell/DialogRule.h"
#include "shell/FormEnabled.h"
#include "widgets/Animate.h"
#include "widgets/DBEdit.h"
#include "widgets/DBText.h"
#include "widgets/GradProgress.h"
#include "widgets/Hint.h"
#include "widgets/LookOut.h"
#include "widgets/OfficeLabel.h"
#include "widgets/Toolbar97.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include <fcntl.h>
#include <unistd.h>

namespace {

using OpenCatalogueTest = RecordsFixture;

bool Shown(QWidget *widget)
{
    // Null counts as not shown. isHidden, unlike isVisible, does not depend on whether an ancestor
    // window is on screen.
    return widget && !widget->isHidden();
}

// The bar positions a progress window's Indikator shows, in order.
class BarRecorder : public QObject
{
public:
    // Installed on the whole application, so paints of the progress window are seen even though
    // Open creates it later. The destructor removes the filter so it does not outlive the test.
    BarRecorder() { qApp->installEventFilter(this); }
    ~BarRecorder() override { qApp->removeEventFilter(this); }
    QList<int> positions;
    QString message;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only paints count, so positions are the values drawn, not every value set. Later
        // filtering keeps only widgets inside InfoOtevritDialog.
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->window()->objectName() != "InfoOtevritDialog")
            return false;
        // Consecutive repaints at the same position are recorded once, e.g. two paints at 14 give
        // one 14.
        if (auto *bar = qobject_cast<widgets::TGradProgress *>(watched))
            if (positions.isEmpty() || positions.last() != bar->position())
                positions.append(bar->position());
        // The last text Label2 painted is kept.
        if (widget->objectName() == "Label2")
            message = static_cast<QLabel *>(widget)->text();
        return false;
    }
};

} // namespace

TEST_F(OpenCatalogueTest, EachCatalogueOpensOnItsFirstCassette)
{
    struct Case
    {
        int number;
        const char *caption, *item;
    };
    // Each case pairs a catalogue number with its window caption and its window-menu item text.
    const Case cases[] = {
        {1, "Standardní databáze", "Standardní databáze programu Kazetovna"},
        {2, "Filmy & seriály", "Filmy && seriály"}, // '&' is no mnemonic in the list
        {3, "Koncerty", "Koncerty"},
        {4, "Pohádky", "Pohádky"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        TDatabaze1Dialog *window = Open(c.number);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->objectName(), QStringLiteral("Databaze%1Dialog").arg(c.number));
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(IniKey(c.number), 1);
        EXPECT_TRUE(window->Table()->isActive());
        EXPECT_TRUE(window->Table()->bof());
        // The first record's C1 is 10 plus the catalogue number, e.g. "13" for catalogue 3.
        EXPECT_EQ(window->C1->text(), QString::number(10 + c.number));
        EXPECT_EQ(window->ClientSize(), QSize(517, 431));
        EXPECT_EQ(window->Zalozky->currentIndex(), 0);
        EXPECT_EQ(window->Zalozky->tabText(0), "Obecné");
        EXPECT_FALSE(window->EditMode());
        for (QWidget *control : window->EditModeSet())
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_TRUE(window->DBText1->isEnabled());
        // Each catalogue has its own item in the window menu, found through windowItem.
        QAction *item = main->Item(window->Catalogue().windowItem);
        EXPECT_EQ(item->text(), QString::fromUtf8(c.item));
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(item->isChecked());
        // The previous window's deactivation hid the separator; the window
        // menu shows it while a window is active.
        main->OknoClick();
        EXPECT_TRUE(Item("N10")->isVisible());
        EXPECT_TRUE(Shown(main->Catalogue(c.number)));
        EXPECT_TRUE(Shown(main->Indicator(10)));
        EXPECT_FALSE(Shown(main->Indicator(3)));
        EXPECT_TRUE(FormEnabled(main.get()));
        EXPECT_EQ(main->ActiveChild(), window);
    }
    // After the loop all four windows exist, but only the last one opened, catalogue 4, shows its
    // indicator.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(Shown(main->Catalogue(n)), n == 4) << n;
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(OpenCatalogueTest, OpeningRunShowsTheCatalogueNameAndTheBarInSteps)
{
    BarRecorder bars;
    ASSERT_TRUE(Open(3));
    // Eight painted positions, rising by 14 from 0 and ending at 100.
    EXPECT_EQ(bars.positions, QList<int>({0, 14, 28, 42, 56, 70, 84, 100}));
    EXPECT_EQ(bars.message, "Koncerty");
    EXPECT_TRUE(played.contains("Dialog.wav"));
    EXPECT_TRUE(played.contains("Info.wav"));
    // The progress window is gone once the run ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FindForm<QWidget>(u"InfoOtevritDialog"));
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_NE(top->objectName(), "InfoOtevritDialog");
}

TEST_F(OpenCatalogueTest, ProgressWindowsShareOneDesign)
{
    struct Case
    {
        std::function<TInfoDialog *()> make;
        const char *name, *message;
        QPoint bar;
        int indicator, stopFrame;
    };
    // Each case gives the window's name, its Label2 text (null when not checked), the bar's
    // origin, the main window's indicator and the animation's stop frame.
    const Case cases[] = {
        {[] { return new TInfoOtevritDialog; }, "InfoOtevritDialog", nullptr, {7, 78}, 3, 26},
        {[] { return new TInfoPropojitDialog; },
         "InfoPropojitDialog",
         "Propojuji data s ostatními moduly",
         {8, 80},
         3,
         34},
        {[] { return new TInfoPrevodDialog; },
         "InfoPrevodDialog",
         "Probíhá převod dat",
         {7, 80},
         9,
         34},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TInfoDialog *window = c.make();
        // Only the constructor has run, yet the main window is already disabled.
        EXPECT_FALSE(FormEnabled(main.get())); // from its creation
        EXPECT_EQ(window->objectName(), c.name);
        EXPECT_EQ(window->size(), QSize(291, 107));
        if (c.message) {
            EXPECT_EQ(window->Label2->text(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(window->Indikator->geometry(), QRect(c.bar, QSize(272, 16)));
        EXPECT_EQ(window->Indikator->position(), 0);
        EXPECT_EQ(window->Animate1->stopFrame(), c.stopFrame);
        EXPECT_FALSE(window->Animate1->isActive());
        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
        // Showing turns on the case's indicator. Closing turns it off and enables the main window
        // again.
        ShowCentred(window);
        EXPECT_TRUE(Shown(main->Indicator(c.indicator)));
        window->close();
        EXPECT_FALSE(Shown(main->Indicator(c.indicator)));
        EXPECT_TRUE(FormEnabled(main.get()));
        // Flushed so this case's window is deleted before the next one is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OpenCatalogueTest, EntriesThatCannotBeOpenedAreStruckOut)
{
    struct Case
    {
        const char *what;
        std::function<void(OpenCatalogueTest *)> prepare;
        bool openable[4];
    };
    // Each case prepares a state, then lists whether entries 1 to 4 may be opened.
    const Case cases[] = {
        {"nothing open", [](OpenCatalogueTest *) {}, {true, true, true, true}},
        {"open in another copy",
         [](OpenCatalogueTest *t) { t->OpenInOtherCopy(1); },
         {false, true, true, true}},
        {"key 1 left by a copy that was killed",
         [](OpenCatalogueTest *t) {
             // The killed copy leaves its key at 1 but holds no lock, so entry 2 stays openable.
             t->OpenInOtherCopy(2);
             t->KillOtherCopies();
         },
         {true, true, true, true}},
        {"keys 0 and 2 do not count",
         [](OpenCatalogueTest *t) {
             // Only the value 1 marks a catalogue as open; 2 and 0 both leave the entry openable.
             t->Ini().writeInteger("Otevreni", "Databaze1", 2);
             t->Ini().writeInteger("Otevreni", "Databaze2", 0);
         },
         {true, true, true, true}},
        {"an optional database not created",
         [](OpenCatalogueTest *t) {
             t->Ini().writeString("Volitelne", "Data2", OptionalDatabaseDefaultName);
         },
         {true, true, false, true}},
        {"a window whose key was reset",
         [](OpenCatalogueTest *t) {
             // A window that exists blocks its entry even after its key is reset to 0.
             ASSERT_TRUE(t->Open(4));
             t->Ini().writeInteger("Otevreni", "Databaze4", 0);
         },
         {true, true, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no other copies, every key at 0 and entry 3 named "Koncerty".
        KillOtherCopies();
        for (int n = 1; n <= 4; ++n)
            Ini().writeInteger("Otevreni", QStringLiteral("Databaze%1").arg(n), 0);
        Ini().writeString("Volitelne", "Data2", "Koncerty");
        c.prepare(this);
        ShowOpenDialog();
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(otevreni->Entry(n)->isEnabled(), c.openable[n - 1]) << n;
            EXPECT_EQ(StrikeOf(otevreni->Entry(n), otevreni->Lines(n)),
                      c.openable[n - 1] ? Strike::Whole : Strike::CrossedOut)
                << n;
        }
        // The caption keeps a single '&'; only menu item text needs it doubled.
        EXPECT_EQ(otevreni->Entry(2)->caption(), "Filmy & seriály");
        otevreni->close();
    }
}

TEST_F(OpenCatalogueTest, TheRedLinesRunThroughTheLinesANameShows)
{
    const QString longName = QStringLiteral(
        "Filmy, seriály a koncerty nahrané v letech devadesátých z televize i z kabelu");
    Ini().writeString("Volitelne", "Data1", "Filmy");
    Ini().writeString("Volitelne", "Data2", OptionalDatabaseDefaultName);
    Ini().writeString("Volitelne", "Data3", longName);
    // Entries 1, 2 and 4 are open elsewhere, and entry 3 carries the default name, so all four are
    // struck out.
    for (int n : {1, 2, 4})
        OpenInOtherCopy(n);
    // The long name shows its first two lines. Names that trade their line
    // counts take their red lines along.
    const int lines[2][4] = {{2, 1, 2, 2}, {2, 2, 2, 1}};
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            Ini().writeString("Volitelne", "Data1", longName);
            Ini().writeString("Volitelne", "Data3", "Filmy");
        }
        ShowOpenDialog();
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(std::to_string(round) + " " + std::to_string(n));
            EXPECT_EQ(otevreni->Entry(n)->shownLineCount(), lines[round][n - 1]);
            EXPECT_EQ(StrikeOf(otevreni->Entry(n), otevreni->Lines(n)), Strike::CrossedOut);
        }
        otevreni->close();
    }
}

TEST_F(OpenCatalogueTest, AbsentNamesLeaveTheEntriesEmptyAndOpenable)
{
    QFile::remove(folder.filePath("Kazetovna2000.ini"));
    ShowOpenDialog();
    for (int n = 2; n <= 4; ++n) {
        EXPECT_EQ(otevreni->Entry(n)->caption(), QString()) << n;
        EXPECT_TRUE(otevreni->Entry(n)->isEnabled()) << n;
    }
}

TEST_F(OpenCatalogueTest, DialogKeysAndStornoCloseWithoutOpening)
{
    // Both keys close the dialog. Indicator 3 is shown only while the dialog is open and the main
    // window is disabled.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        ShowOpenDialog();
        EXPECT_FALSE(FormEnabled(main.get()));
        EXPECT_TRUE(Shown(main->Indicator(3)));
        QTest::keyClick(otevreni.get(), key);
        EXPECT_FALSE(otevreni->isVisible()) << key;
        EXPECT_TRUE(FormEnabled(main.get()));
        EXPECT_FALSE(Shown(main->Indicator(3)));
    }
    ShowOpenDialog();
    QTest::mouseClick(otevreni->OfficeButton1, Qt::LeftButton);
    EXPECT_FALSE(otevreni->isVisible());
    // The dialog closed without opening: no record window, and IniKey reads -1 for every
    // catalogue.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_FALSE(RecordWindow(n));
        EXPECT_EQ(IniKey(n), -1);
    }
}

TEST_F(OpenCatalogueTest, FailedOpenLeavesNothingOpenAndSaysWhy)
{
    // A damaged table (a header that is no dBase header) and a missing one.
    const QByteArray damaged("This is not a table at all.");
    {
        // The block closes the file before the opens. The loop's catalogues 2 and 3 meet the
        // damaged table and the missing one.
        QFile file(DataPath("Video1.dbf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    QFile::remove(DataPath("Video2.dbf"));
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        failures.clear();
        EXPECT_FALSE(Open(n));
        ASSERT_EQ(failures.size(), 1);
        EXPECT_FALSE(failures.first().isEmpty());
        // A failed open leaves the key at 0. The window item stays hidden and no subwindow
        // remains.
        EXPECT_EQ(IniKey(n), 0);
        EXPECT_TRUE(FormEnabled(main.get()));
        EXPECT_FALSE(Shown(main->Indicator(3)));
        EXPECT_FALSE(main->Item(FindCatalogue(n)->windowItem)->isVisible());
        EXPECT_FALSE(main->ClientArea()->currentSubWindow());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->objectName() == "InfoOtevritDialog" && top->isVisible());
        // The entry can be tried again.
        ShowOpenDialog();
        EXPECT_TRUE(otevreni->Entry(n)->isEnabled());
        otevreni->close();
    }
    QFile file(DataPath("Video1.dbf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed open left the damaged file's bytes untouched.
    EXPECT_EQ(file.readAll(), damaged); // nothing was written to it
}

TEST_F(OpenCatalogueTest, OpeningAnOpenCatalogueBringsItsWindowBack)
{
    TDatabaze1Dialog *first = Open(1);
    TDatabaze1Dialog *second = Open(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(main->ActiveChild(), second);
    first->SubWindow()->showMinimized();
    // The key is zeroed while the window exists. Opening again reuses the window, restores it from
    // minimised and marks the key 1, without adding a subwindow.
    Ini().writeInteger("Otevreni", "Databaze1", 0);
    otevreni->OpenCatalogue(1);
    EXPECT_EQ(RecordWindow(1), first);
    EXPECT_EQ(main->ActiveChild(), first);
    EXPECT_FALSE(first->SubWindow()->isMinimized());
    EXPECT_EQ(IniKey(1), 1);
    EXPECT_EQ(main->ClientArea()->subWindowList().size(), 2);
}

TEST_F(OpenCatalogueTest, ActivationMovesTheCheckMarkAndTheIndicator)
{
    TDatabaze1Dialog *two = Open(2);
    TDatabaze1Dialog *four = Open(4);
    ASSERT_TRUE(two && four);
    // Checks that only the active window's item (o21 or o41) is checked and only its catalogue
    // indicator is shown. Indicator 10 stays on while either window is active.
    auto expectActive = [&](int active) {
        for (int n : {2, 4}) {
            EXPECT_EQ(Item(n == 2 ? "o21" : "o41")->isChecked(), n == active) << n;
            EXPECT_EQ(Shown(main->Catalogue(n)), n == active) << n;
        }
        EXPECT_FALSE(Shown(main->Catalogue(1)));
        EXPECT_TRUE(Shown(main->Indicator(10)));
    };
    expectActive(4);
    main->o21Click();
    expectActive(2);
    // Deactivation hid the separator; the window menu shows it again.
    EXPECT_FALSE(Item("N10")->isVisible());
    main->OknoClick();
    EXPECT_TRUE(Item("N10")->isVisible());
    main->ClientArea()->setActiveSubWindow(four->SubWindow());
    expectActive(4);
    // In browse mode the window uses PopupMenu1.
    EXPECT_EQ(two->PopupMenu(), two->PopupMenu1);
}

TEST_F(OpenCatalogueTest, ClosingInBrowseModeEndsTheWindow)
{
    TDatabaze1Dialog *window = Open(2);
    ASSERT_TRUE(window);
    dbase::Table *table = window->Table();
    QPointer<TDatabaze1Dialog> watch(window);
    // The panel text and items are set beforehand, so the checks below show the close clearing
    // them.
    main->SetPanelText(2, window->windowTitle());
    for (const char *name : {"MS4", "MU5", "MU7"})
        Item(name)->setEnabled(true);
    main->Button(u"TD3")->setEnabled(true);
    main->LookOutButton(u"UD4")->setEnabled(true);

    EXPECT_TRUE(CloseWindow(window));
    // The QPointer becomes null once the window is deleted, so the close ended the window rather
    // than hiding it.
    EXPECT_FALSE(watch);
    EXPECT_FALSE(RecordWindow(2));
    EXPECT_EQ(IniKey(2), 0);
    EXPECT_FALSE(table->isActive());
    EXPECT_FALSE(Item("o21")->isVisible());
    EXPECT_EQ(Item("o21")->text(), QString());
    EXPECT_FALSE(Item("N10")->isVisible());
    EXPECT_FALSE(Shown(main->Catalogue(2)));
    EXPECT_FALSE(Shown(main->Indicator(10)));
    EXPECT_EQ(main->PanelText(2), QString());
    for (const char *name : {"MS4", "MU5", "MU7"})
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
    EXPECT_FALSE(main->Button(u"TD3")->isEnabled());
    EXPECT_FALSE(main->LookOutButton(u"UD4")->isEnabled());
    EXPECT_FALSE(CatalogueRegistry::Instance().IsOpen(2));
}

TEST_F(OpenCatalogueTest, ClosingFromTheShownLoanCardGivesTheBarsBack)
{
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    // With the loan card shown, activation disables the main toolbar and menus and switches the
    // window to PopupMenu2. The close must enable them again.
    window->Panel10->show();
    window->FormActivate();
    EXPECT_FALSE(main->Toolbar(u"StandardniL")->isEnabled());
    EXPECT_FALSE(Item("Soubor")->isEnabled());
    EXPECT_EQ(window->PopupMenu(), window->PopupMenu2);
    EXPECT_TRUE(CloseWindow(window));
    EXPECT_TRUE(main->Toolbar(u"StandardniL")->isEnabled());
    EXPECT_TRUE(main->Toolbar(u"DatabazeL")->isEnabled());
    EXPECT_TRUE(main->LookOutPage(u"LookOutPage1")->isEnabled());
    EXPECT_TRUE(main->LookOutPage(u"LookOutPage2")->isEnabled());
    EXPECT_TRUE(Item("Soubor")->isEnabled());
    EXPECT_TRUE(Item("Upravy")->isEnabled());
}

TEST_F(OpenCatalogueTest, EditingWindowStaysMinimisedInItsStateOnClose)
{
    TDatabaze1Dialog *window = Open(3);
    ASSERT_TRUE(window);
    // In edit mode the close is refused: the window is minimised and keeps its mode, its key and
    // its open table.
    window->EnterEditMode();
    EXPECT_FALSE(CloseWindow(window));
    ASSERT_EQ(RecordWindow(3), window);
    EXPECT_TRUE(window->EditMode());
    EXPECT_TRUE(window->SubWindow()->isMinimized());
    EXPECT_EQ(IniKey(3), 1);
    EXPECT_TRUE(window->Table()->isActive());
    window->ShowWindow();
    window->LeaveEditMode();
    // An unsaved loan card also refuses the close; reverting it lets the close through.
    EditCard(window); // the loan card in edit
    EXPECT_FALSE(CloseWindow(window));
    EXPECT_EQ(RecordWindow(3), window);
    EXPECT_TRUE(window->SubWindow()->isMinimized());
    EXPECT_TRUE(window->LoanCardEditing());
    RevertCard(window);
    EXPECT_TRUE(CloseWindow(window));
    EXPECT_FALSE(RecordWindow(3));
}

TEST_F(OpenCatalogueTest, AWindowCountsAsOpenWhateverItsKeySays)
{
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    // The registry goes by the window, not the key: a zero key still leaves catalogue 1 open and
    // MN1 disabled.
    Ini().writeInteger("Otevreni", "Databaze1", 0);
    EXPECT_TRUE(CatalogueRegistry::Instance().IsOpen(1));
    main->NastrojeClick();
    EXPECT_FALSE(Item("MN1")->isEnabled());
    EXPECT_TRUE(CloseWindow(window));
    EXPECT_FALSE(CatalogueRegistry::Instance().IsOpen(1));
    main->NastrojeClick();
    EXPECT_TRUE(Item("MN1")->isEnabled());
    // Open in another copy, the catalogue counts as open. After the kill the key stays 1, but the
    // registry treats it as closed, so the key alone is not what the registry reads.
    OpenInOtherCopy(1);
    EXPECT_TRUE(CatalogueRegistry::Instance().IsOpen(1));
    main->NastrojeClick();
    EXPECT_FALSE(Item("MN1")->isEnabled());
    KillOtherCopies(); // its mark stays
    ASSERT_EQ(IniKey(1), 1);
    EXPECT_FALSE(CatalogueRegistry::Instance().IsOpen(1));
    main->NastrojeClick();
    EXPECT_TRUE(Item("MN1")->isEnabled());
}

// A copy killed with a catalogue open leaves its mark, but no lock on the
// table: the catalogue opens, and this copy takes the mark over.
TEST_F(OpenCatalogueTest, AMarkOfAKilledCopyNoLongerKeepsTheCatalogueFromOpening)
{
    // The other copy's mark strikes entry 3 out. After the kill, the entry may be opened even
    // though the mark is still there.
    OpenInOtherCopy(3);
    ShowOpenDialog();
    EXPECT_FALSE(otevreni->Entry(3)->isEnabled());
    otevreni->close();

    KillOtherCopies();
    TDatabaze1Dialog *window = Open(3);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Koncerty");
    EXPECT_EQ(IniKey(3), 1);
    EXPECT_TRUE(CatalogueRegistry::Instance().IsOpen(3));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The balloon crosses out what is open when it is shown; a copy that opens
// a catalogue afterwards is seen at the click, by its table's lock.
TEST_F(OpenCatalogueTest, ACatalogueAnotherCopyOpenedSinceTheBalloonShowedIsRefusedAtTheClick)
{
    struct Case
    {
        int number;
        const char *name;
    };
    const Case cases[] = {{1, "Standardní databáze programu Kazetovna"}, {3, "Koncerty"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        failures.clear();
        ShowOpenDialog();
        ASSERT_TRUE(otevreni->Entry(c.number)->isEnabled());
        OpenInOtherCopy(c.number);
        // The other copy opened the catalogue after the dialog was shown. The click must refuse it
        // with one message naming the catalogue, and leave the table closed and the main window
        // enabled.
        QTest::mouseClick(otevreni->Entry(c.number), Qt::LeftButton);
        EXPECT_FALSE(RecordWindow(c.number));
        ASSERT_EQ(failures.size(), 1);
        EXPECT_EQ(failures.first(),
                  QStringLiteral("Databáze „%1“ je již otevřena v jiné spuštěné kopii programu. "
                                 "Zavřete ji tam a akci opakujte.")
                      .arg(QString::fromUtf8(c.name)));
        EXPECT_EQ(IniKey(c.number), 1); // the other copy's mark stays
        EXPECT_FALSE(CatalogueTable(*FindCatalogue(c.number))->isActive());
        EXPECT_TRUE(FormEnabled(main.get()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->objectName() == "InfoOtevritDialog" && top->isVisible());

        // Once that copy has closed it, the click opens it.
        KillOtherCopies();
        failures.clear();
        EXPECT_TRUE(Open(c.number));
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    }
}

// Another copy changing the settings longer than a change waits: the
// opening stops, saying so, and leaves nothing behind, and once the
// settings are free the catalogue opens.
TEST_F(OpenCatalogueTest, AnotherCopyChangingTheSettingsStopsTheOpeningForARetry)
{
    // A snapshot of the settings file, compared after the refused open. It is empty if the file
    // cannot be read.
    const QByteArray before = [&] {
        QFile ini(folder.filePath(QStringLiteral("Kazetovna2000.ini")));
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }();
    ShowOpenDialog();
    {
        // The lock is held only for the click and is released at the end of the block, so the
        // retry below finds the settings free.
        const AnotherCopysLock other(folder.filePath(QStringLiteral(".Kazetovna2000.ini.lock")));
        ASSERT_TRUE(other.held());
        QTest::mouseClick(otevreni->Entry(2), Qt::LeftButton);
    }
    EXPECT_FALSE(RecordWindow(2));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first(),
              QStringLiteral("Nastavení v souboru %1 právě mění jiná spuštěná kopie programu. "
                             "Databáze „%2“ proto nebyla otevřena; otevřít ji můžete za chvíli "
                             "znovu.")
                  .arg(QDir::toNativeSeparators(folder.filePath("Kazetovna2000.ini")),
                       otevreni->Entry(2)->caption()));
    QFile ini(folder.filePath(QStringLiteral("Kazetovna2000.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The refused open wrote nothing to the settings file.
    EXPECT_EQ(ini.readAll(), before);
    EXPECT_FALSE(CatalogueTable(*FindCatalogue(2))->isActive());
    EXPECT_TRUE(FormEnabled(main.get()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == "InfoOtevritDialog" && top->isVisible());

    failures.clear();
    EXPECT_TRUE(Open(2));
    EXPECT_EQ(IniKey(2), 1);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// Another copy that keeps the settings changing keeps no window of this
// one open: a record window closes with its mark left, which counts for
// nothing without its table, and the program ends, saying what it could
// not store.
TEST_F(OpenCatalogueTest, AnotherCopyChangingTheSettingsKeepsNoWindowOpen)
{
    TDatabaze1Dialog *window = Open(2);
    ASSERT_TRUE(window);
    // Held across the window's close and the main window's close. Released only after both, so
    // neither can store its settings.
    AnotherCopysLock other(folder.filePath(QStringLiteral(".Kazetovna2000.ini.lock")));
    ASSERT_TRUE(other.held());
    window->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(RecordWindow(2));
    EXPECT_FALSE(CatalogueTable(*FindCatalogue(2))->isActive());
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    // The key could not be cleared, so it stays 1. The registry still counts the catalogue closed,
    // because its table is closed.
    EXPECT_EQ(IniKey(2), 1);
    EXPECT_FALSE(CatalogueRegistry::Instance().IsOpen(2));

    EXPECT_TRUE(main->close());
    other.release();
    // The window's close reported nothing; the single report comes at the program's end.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first(),
              QStringLiteral("Nastavení v souboru %1 právě mění jiná spuštěná kopie programu. "
                             "Program proto končí, aniž do nastavení uložil, které databáze "
                             "zavřel, že pomocnou tabulku pro vyhledávání je třeba sestavit "
                             "znovu ani že po tipech dne mají při příštím spuštění opět "
                             "následovat uvítání a pomocník.")
                  .arg(QDir::toNativeSeparators(folder.filePath("Kazetovna2000.ini"))));
}

TEST_F(OpenCatalogueTest, ToolsMenuFollowsTheActiveWindow)
{
    // With no window, MN5 is on, while MN7, MN3 and MN6 are off.
    main->NastrojeClick();
    EXPECT_TRUE(Item("MN5")->isEnabled());
    EXPECT_FALSE(Item("MN7")->isEnabled());
    EXPECT_FALSE(Item("MN3")->isEnabled());
    EXPECT_FALSE(Item("MN6")->isEnabled());
    ASSERT_TRUE(Open(2));
    main->NastrojeClick();
    EXPECT_FALSE(Item("MN5")->isEnabled());
    EXPECT_TRUE(Item("MN7")->isEnabled());
    EXPECT_TRUE(Item("MN1")->isEnabled()); // only the optional database is open
    ASSERT_TRUE(Open(1));
    // This activates catalogue 2's window. Catalogue 1's window still exists, so MN1 is off.
    main->o21Click();
    main->NastrojeClick();
    EXPECT_FALSE(Item("MN1")->isEnabled()); // the standard database's window exists
    // The file search looks at the bare name in the program folder first.
    Touch("Standard.dbf");
    main->NastrojeClick();
    EXPECT_TRUE(Item("MN3")->isEnabled());
    EXPECT_FALSE(Item("MN6")->isEnabled());
}

TEST_F(OpenCatalogueTest, GenreFilterHasExactlyOneCheck)
{
    // Collects the object names of the checked items in the MN7 menu.
    auto checked = [&] {
        QStringList names;
        for (QAction *item : main->Menu(u"MN7")->actions())
            if (item->isChecked())
                names << item->objectName();
        return names;
    };
    EXPECT_EQ(checked(), QStringList({"D0"}));
    main->DR6Click();
    EXPECT_EQ(checked(), QStringList({"DR6"}));
    // Clicking a checked genre again keeps it checked; it does not switch the check off.
    main->DR6Click();
    EXPECT_EQ(checked(), QStringList({"DR6"}));
    main->DR30Click();
    EXPECT_EQ(checked(), QStringList({"DR30"}));
    main->D0Click();
    EXPECT_EQ(checked(), QStringList({"D0"}));
    // Through the menu as the user chooses it.
    Item("DR28")->trigger();
    EXPECT_EQ(checked(), QStringList({"DR28"}));
}

TEST_F(OpenCatalogueTest, WindowMenuArrangesTheRecordWindows)
{
    main->OknoClick();
    for (const char *name : {"MO1", "MO2", "MO3", "MO4", "MO5"})
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
    // With no windows, minimising all must simply do nothing.
    main->MO4Click(); // nothing to minimise

    QList<TDatabaze1Dialog *> windows = {Open(1), Open(2), Open(3)};
    for (TDatabaze1Dialog *window : windows)
        ASSERT_TRUE(window);
    main->OknoClick();
    for (const char *name : {"MO1", "MO2", "MO3", "MO4", "MO5"})
        EXPECT_TRUE(Item(name)->isEnabled()) << name;

    const QRect area = main->ClientArea()->viewport()->rect();
    // MO1 stacks the windows at full width, each a third of the height, e.g. tops 0, 200 and 400
    // in a 600-pixel area.
    main->MO1Click();
    for (int i = 0; i < 3; ++i) {
        const QRect frame = windows[i]->SubWindow()->geometry();
        EXPECT_EQ(frame.width(), area.width());
        EXPECT_EQ(frame.top(), i * (area.height() / 3));
    }
    // MO2 places them side by side at full height, each a third of the width.
    main->MO2Click();
    for (int i = 0; i < 3; ++i) {
        const QRect frame = windows[i]->SubWindow()->geometry();
        EXPECT_EQ(frame.height(), area.height());
        EXPECT_EQ(frame.left(), i * (area.width() / 3));
    }
    // MO3 cascades: sizes are kept and positions differ.
    main->MO3Click();
    for (TDatabaze1Dialog *window : windows)
        EXPECT_EQ(window->ClientSize(), QSize(517, 431));
    EXPECT_NE(windows[0]->SubWindow()->pos(), windows[1]->SubWindow()->pos());

    main->MO4Click();
    for (TDatabaze1Dialog *window : windows)
        EXPECT_TRUE(window->SubWindow()->isMinimized());
    // An icon dragged away comes back into the row at the bottom.
    windows[1]->SubWindow()->move(200, 100);
    main->MO5Click();
    // MO5 lines up the icons left to right along the bottom, each starting one pixel past the
    // previous icon's right edge.
    int left = 0;
    for (TDatabaze1Dialog *window : windows) {
        const QRect icon = window->SubWindow()->geometry();
        EXPECT_EQ(icon.bottom(), area.bottom());
        EXPECT_EQ(icon.left(), left);
        left = icon.right() + 1;
    }
}

TEST_F(OpenCatalogueTest, WindowLooksAsDesigned)
{
    TDatabaze1Dialog *window = OpenBeforeFirstTick(2);
    ASSERT_TRUE(window);
    // The creation clears the segments of films 1 to 5; 6 and 7 keep their
    // designed width until the timer's first tick shows the cassette.
    for (int film = 1; film <= 7; ++film)
        EXPECT_EQ(window->Segment(film)->width(), film >= 6 ? 1 : 0) << film;
    // The timer's slot is called directly instead of waiting for the first tick.
    window->Timer1Timer();
    for (int film = 1; film <= 7; ++film)
        EXPECT_EQ(window->Segment(film)->width(), 0) << film;
    QCoreApplication::processEvents();

    EXPECT_EQ(widgets::hint(window), "Stiskněte klávesu F1 pro nápovědu");
    EXPECT_EQ(widgets::effectiveHint(window->Panel9), "Stiskněte klávesu F1 pro nápovědu");
    EXPECT_EQ(widgets::hint(window->Component(u"NA6")), "Název filmu č. 6");
    EXPECT_EQ(window->Component(u"J3")->geometry(), QRect(8, 80, 265, 23));
    EXPECT_EQ(window->Component(u"Zalozky")->geometry(), QRect(6, 34, 505, 297));
    EXPECT_EQ(window->Zalozky->count(), 8);
    EXPECT_EQ(window->Zalozky->tabText(7), "Film č. 7");
    EXPECT_FALSE(Shown(window->Panel10));
    EXPECT_TRUE(Shown(window->SpeedBox(4)));
    EXPECT_FALSE(window->LpBox(4)->isEnabled());
    EXPECT_EQ(window->C1->maxLength(), 10);
    EXPECT_EQ(window->DELKA1->maxLength(), 5);
    EXPECT_EQ(window->Component<QLineEdit>(u"J1")->maxLength(), 100);
    EXPECT_EQ(window->Component<QLineEdit>(u"HA1")->maxLength(), 50);
    EXPECT_EQ(window->Component<QLineEdit>(u"RO1")->maxLength(), 4);
    // Only the loan card's buttons show their hints as tooltips.
    EXPECT_EQ(window->TD4->toolTip(), "Uloží změny ve výpůjční kartě");
    EXPECT_TRUE(window->C1->toolTip().isEmpty());
    // The text fields run from J1 to P7, N1 is the eighth, and each carries tag 1.
    EXPECT_EQ(window->TextFields().size(), 42);
    EXPECT_EQ(window->TextFields().first()->objectName(), "J1");
    EXPECT_EQ(window->TextFields()[7]->objectName(), "N1");
    EXPECT_EQ(window->TextFields().last()->objectName(), "P7");
    for (QWidget *field : window->TextFields())
        EXPECT_EQ(TDatabaze1Dialog::Tag(field), 1);

    // Made smaller than its contents, the window scrolls.
    EXPECT_FALSE(window->horizontalScrollBar()->isVisible());
    // Shrinking below the 517 × 431 client size brings out the scroll bars. Restoring that size
    // removes the horizontal one.
    window->SubWindow()->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(window->verticalScrollBar()->isVisible());
    window->SetClientHeight(431);
    window->SetClientWidth(517);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->horizontalScrollBar()->isVisible());

    // Edit mode hides the speed boxes, enables the speed choices and disables Zbytek1; leaving
    // edit mode shows the boxes again.
    window->EnterEditMode();
    EXPECT_TRUE(window->EditMode());
    EXPECT_FALSE(Shown(window->SpeedBox(1)));
    EXPECT_TRUE(window->SpeedChoice(1)->isEnabled());
    EXPECT_FALSE(window->Zbytek1->isEnabled());
    window->LeaveEditMode();
    EXPECT_FALSE(window->EditMode());
    EXPECT_TRUE(Shown(window->SpeedBox(1)));
}

TEST_F(OpenCatalogueTest, BoundControlsShowTheSameField)
{
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    // J1 and N1 show the same field, so both show the first record. After next() both show the
    // second record's values, with C1 reading 21.
    EXPECT_EQ(window->Component<QLineEdit>(u"J1")->text(), "Film kazety 11");
    EXPECT_EQ(window->Component<QLineEdit>(u"N1")->text(), "Film kazety 11");
    window->Table()->next();
    EXPECT_EQ(window->C1->text(), "21");
    EXPECT_EQ(window->Component<QLineEdit>(u"N1")->text(), "Film kazety 21");
    EXPECT_EQ(window->DELKA1->text(), "240");
}
