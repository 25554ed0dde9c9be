// The record commands of the record windows and of the main window, and the
// command states, driven on the real forms against catalogues in a program
// folder of the test's own.
#include "CommandsFixture.h"

#include "dbase/Error.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTimer>

namespace {

using RecordCommandsTest = CommandsFixture;

// The instances of each record command in the main menu, on the toolbars,
// on the Outlook bar and in the record window's popup.
struct Command
{
    // The command's name, matched against the state lists of each case in the state test.
    const char *name;
    // Names looked up in the main window through Instance: menu items, toolbar buttons and Outlook
    // buttons.
    QStringList main;
    // Names of the record window's popup items, checked apart from the main ones because some
    // states leave them alone.
    QStringList popup;
};

// Built once on first call as a function-local static and returned by reference, so every loop
// below walks the same list in the same order.
const QList<Command> &Commands()
{
    // Each entry names one command and all its instances. The clipboard entry groups three menu
    // items and three toolbar buttons into one command, so all six are expected to share one
    // enabled state.
    static const QList<Command> commands = {
        {"preview", {"MS4", "TS3", "OS3"}, {"MP0"}},
        {"print", {"MS5", "TS5", "OS4"}, {"MP01"}},
        {"delete", {"MU4", "TD6", "UD6"}, {"MP4"}},
        {"edit", {"MU5", "TD7", "UD7"}, {"MP5"}},
        {"save", {"MU6", "TD8", "UD8"}, {"MP6"}},
        {"revert", {"MU9", "TD10", "UD10"}, {"MP13"}},
        {"find", {"MU7", "TD9", "UD9"}, {"MP7"}},
        {"go-to", {"MU8"}, {"MP"}},
        {"first", {"PNa1", "TD1", "UD1"}, {"MP8"}},
        {"prior", {"Pna2", "TD2", "UD2"}, {"MP9"}},
        {"next", {"PNa3", "TD3", "UD3"}, {"MP10"}},
        {"last", {"PNa4", "TD4", "UD4"}, {"MP11"}},
        {"new", {"PNa5", "TD5", "UD5"}, {"MP12"}},
        {"clipboard", {"MU1", "MU2", "MU3", "TS6", "TS7", "TS8"}, {"MP1", "MP2", "MP3"}},
    };
    return commands;
}

} // namespace

// Lets the tests handle QAction items and QWidget buttons alike, so one loop can set and read
// every instance of a command whatever it is.
class CommandStateTest : public CommandsFixture
{
public:
    // Sets a main window instance (menu item, toolbar or Outlook button) or
    // a popup item of the window, or reads it.
    QObject *Instance(TDatabaze1Dialog *window, const QString &name)
    {
        // The lookup goes menu item, then toolbar button, then Outlook button, and the first hit
        // wins. Only a name found in none of the three falls through to the record window's popup.
        if (QAction *item = main->Item(name))
            return item;
        if (QWidget *button = main->Button(name))
            return button;
        if (QWidget *button = main->LookOutButton(name))
            return button;
        return window->Item(name);
    }
    // Anything that is not a QAction is cast straight to QWidget, so Instance must return nothing
    // but actions and widgets.
    bool Enabled(QObject *instance)
    {
        if (auto *item = qobject_cast<QAction *>(instance))
            return item->isEnabled();
        return static_cast<QWidget *>(instance)->isEnabled();
    }
    // The same split as Enabled: actions and widgets keep their enabled flags in different places.
    void SetEnabled(QObject *instance, bool enabled)
    {
        if (auto *item = qobject_cast<QAction *>(instance))
            item->setEnabled(enabled);
        else
            static_cast<QWidget *>(instance)->setEnabled(enabled);
    }
};

// Each state sets every instance of every command; a cell the table leaves
// untouched keeps what it was given before the tick, either way.
TEST_F(CommandStateTest, EveryStateAcrossMenuToolbarsOutlookBarAndPopup)
{
    // Empties the catalogue that window 2 opens, which the Empty case then shows.
    WriteCatalogue("Video1", {});
    struct Case
    {
        // Passed to SCOPED_TRACE, so a failed check names its state.
        const char *state;
        // The catalogue number to open, or to reuse if a window for it is already open.
        int catalogue;
        // Steps that bring the window into the state under test.
        std::function<void(TDatabaze1Dialog *)> reach;
        QStringList on;        // commands enabled everywhere
        QStringList untouched; // commands left as they were everywhere
        QStringList popupKept; // commands whose popup items are left as they were
    } cases[] = {
        {"Editing",
         1,
         [](TDatabaze1Dialog *w) { w->MP5Click(); },
         {"save", "revert"},
         {"clipboard"},
         {"first", "prior", "next", "last", "new"}},
        {"Empty", 2, [](TDatabaze1Dialog *) {}, {"edit", "go-to", "new"}, {}, {}},
        {"AtFirst",
         1,
         [](TDatabaze1Dialog *w) { w->MP8Click(); },
         {"preview", "print", "delete", "edit", "find", "go-to", "next", "last", "new"},
         {},
         {}},
        {"AtLast",
         1,
         [](TDatabaze1Dialog *w) { w->MP11Click(); },
         {"preview", "print", "delete", "edit", "find", "go-to", "first", "prior", "new"},
         {},
         {}},
        {"Browsing",
         1,
         [](TDatabaze1Dialog *w) {
             // First, then next leaves the window on a middle cassette, so moves in both
             // directions are expected to be on.
             w->MP8Click();
             w->MP10Click();
         },
         {"preview", "print", "delete", "edit", "find", "go-to", "first", "prior", "next", "last",
          "new"},
         {},
         {}},
    };
    // The cases share windows. Editing opens catalogue 1, Empty opens catalogue 2, and the later
    // cases reuse the window of catalogue 1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        TDatabaze1Dialog *window = RecordWindow(c.catalogue);
        if (!window)
            window = Open(c.catalogue);
        ASSERT_TRUE(window);
        // Makes this window the active one, which the main window's instances follow.
        window->ShowWindow();
        c.reach(window);
        // Every instance is set to false and then to true before the tick. An instance the tick
        // never sets would pass only one of the two rounds, so both values expose a cell the table
        // does not mark as untouched.
        for (bool before : {false, true}) {
            for (const Command &command : Commands())
                for (const QStringList *names : {&command.main, &command.popup})
                    for (const QString &name : *names)
                        SetEnabled(Instance(window, name), before);
            // The update of the command states under test happens in this tick.
            Tick();
            for (const Command &command : Commands()) {
                const bool kept = c.untouched.contains(command.name);
                // An untouched command must still hold the value set just before the tick. Any
                // other command must be on exactly when the state lists it in `on`.
                const bool expected = kept ? before : c.on.contains(command.name);
                for (const QString &name : command.main)
                    EXPECT_EQ(Enabled(Instance(window, name)), expected)
                        << name.toStdString() << " before " << before;
                // The ternary binds looser than the `||`, so this reads (kept || popupKept) ?
                // before : expected. For example, in Editing, next is not in `on`, so its main
                // instances must be off, but it is in popupKept, so its popup item keeps `before`.
                const bool popup = kept || c.popupKept.contains(command.name) ? before : expected;
                for (const QString &name : command.popup)
                    EXPECT_EQ(Enabled(Instance(window, name)), popup)
                        << name.toStdString() << " before " << before;
            }
        }
        // Panel 2 of the status bar shows six spaces followed by the active window's title.
        EXPECT_EQ(main->PanelText(2), QStringLiteral("      ") + window->windowTitle());
        // Leaves edit mode through the revert's popup item, so the next case that reuses this
        // window starts from browsing.
        if (window->EditMode())
            window->MP13Click();
    }
    // `failures` holds the messages collected during the run, and none is expected.
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(CommandStateTest, SwitchingWindowsSwitchesTheCommandsWithinOneTick)
{
    WriteCatalogue("Video2", {});
    // Opened first. It is shown again later to test switching.
    TDatabaze1Dialog *standard = Open(1);
    // Opened last, so this window on the emptied catalogue is active at the first tick.
    TDatabaze1Dialog *empty = Open(3);
    ASSERT_TRUE(standard && empty);
    // With the empty window active, delete (MU4) is off and edit (MU5) is on, matching the Empty
    // state.
    Tick();
    EXPECT_FALSE(Item("MU4")->isEnabled());
    EXPECT_TRUE(Item("MU5")->isEnabled());
    EXPECT_EQ(main->PanelText(2), QStringLiteral("      Koncerty"));
    // Activating the standard window and ticking once is enough to switch delete on and the panel
    // text over.
    standard->ShowWindow();
    Tick();
    EXPECT_TRUE(Item("MU4")->isEnabled());
    EXPECT_EQ(main->PanelText(2), QStringLiteral("      Standardní databáze"));

    // The window commands follow whether any window is active.
    for (const char16_t *name : {u"TO1", u"TO4"})
        EXPECT_TRUE(main->Button(QStringView(name))->isEnabled());
    EXPECT_TRUE(main->LookOutButton(u"OO3")->isEnabled());
    // CloseWindow reports whether the window went away. Both are closed before the next tick.
    EXPECT_TRUE(CloseWindow(standard));
    EXPECT_TRUE(CloseWindow(empty));
    Tick();
    for (const char16_t *name : {u"TO1", u"TO4"})
        EXPECT_FALSE(main->Button(QStringView(name))->isEnabled());
    EXPECT_FALSE(main->LookOutButton(u"OO3")->isEnabled());
    // The closing windows switched the record commands off; the tick with no
    // window leaves them so.
    EXPECT_FALSE(Item("MU5")->isEnabled());
    // With no window left, the panel is expected to hold an empty string rather than the spaced
    // prefix.
    EXPECT_EQ(main->PanelText(2), QString());
}

TEST_F(CommandStateTest, TipsTextAndToolbarsOfTheUpperDock)
{
    // Takes the main window out of any maximized or minimized state, so resize sets its size
    // directly.
    main->showNormal();
    // Wider, then narrower again (the status bar's panels want 672 pixels):
    // the tips text never holds the window wide.
    for (int width : {1100, 800}) {
        // 1100 is wider than the 672 pixels the panels want, and 800 still fits them. The second
        // step checks that the window shrinks back.
        main->resize(width, 500);
        QCoreApplication::processEvents();
        // Events are processed before the tick, so it sees the new size, and after it, so the
        // layout reflects any text the tick wrote.
        Tick();
        QCoreApplication::processEvents();
        EXPECT_EQ(main->width(), width);
        // The edit tracks the window width with a fixed margin of 156: 944 at 1100 and 644 at 800.
        EXPECT_EQ(main->Component<widgets::TDBEdit>(u"DBEdit1")->width(), width - 156);
    }

    // All four combinations of the standard and database toolbars shown or hidden.
    struct Case
    {
        bool standard, database;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case &c : cases) {
        main->Toolbar(u"StandardniL")->setVisible(c.standard);
        main->Toolbar(u"DatabazeL")->setVisible(c.database);
        Tick();
        // A hidden toolbar takes no room, so it counts as zero in the expected positions.
        const int standard = c.standard ? main->Toolbar(u"StandardniL")->width() : 0;
        const int database = c.database ? main->Toolbar(u"DatabazeL")->width() : 0;
        // The standard toolbar stays at position 0 even while hidden.
        EXPECT_EQ(main->Toolbar(u"StandardniL")->dockPos(), 0);
        if (c.database) {
            EXPECT_EQ(main->Toolbar(u"DatabazeL")->dockPos(), standard);
        }
        // The windows toolbar follows whatever is shown. With both toolbars hidden it sits at 0.
        // Its x() is checked as well, so the docking position and the actual geometry must agree.
        EXPECT_EQ(main->Toolbar(u"OknaL")->dockPos(), standard + database)
            << c.standard << c.database;
        EXPECT_EQ(main->Toolbar(u"OknaL")->x(), standard + database) << c.standard << c.database;
    }
}

// Moves -----------------------------------------------------------------------------

TEST_F(RecordCommandsTest, MovesSwitchTheToolbarsMovesAtOnce)
{
    // The comment lists the cassette numbers of catalogue 1 in their order.
    TDatabaze1Dialog *window = Open(1); // 11, 21, 31
    ASSERT_TRUE(window);
    struct Case
    {
        const char *move;
        std::function<void()> run;
        int cassette;
        // The pair of database toolbar buttons whose state this move is expected to decide.
        const char16_t *buttons[2];
        // The expected state of both buttons. The loop first sets all four to the opposite, so no
        // tick is involved and the move itself must switch them.
        bool enabled;
    } cases[] = {
        {"next", [&] { main->TD3Click(); }, 21, {u"TD3", u"TD4"}, true},
        // Onto the last cassette the end is not known yet.
        {"next", [&] { window->MP10Click(); }, 31, {u"TD3", u"TD4"}, true},
        {"next", [&] { window->MP10Click(); }, 31, {u"TD3", u"TD4"}, false},
        {"prior", [&] { main->TD2Click(); }, 21, {u"TD1", u"TD2"}, true},
        {"first", [&] { window->MP8Click(); }, 11, {u"TD1", u"TD2"}, false},
        {"prior", [&] { window->MP9Click(); }, 11, {u"TD1", u"TD2"}, false},
        {"last", [&] { main->TD4Click(); }, 31, {u"TD3", u"TD4"}, false},
        {"prior", [&] { window->MP9Click(); }, 21, {u"TD1", u"TD2"}, true},
        {"first", [&] { main->TD1Click(); }, 11, {u"TD1", u"TD2"}, false},
    };
    // The cases run in sequence on one window. After the third next the window stays on 31, and
    // after first and prior it stays on 11. Last and first switch their pair off at once, while
    // next onto 31 leaves next and last on until a further next.
    for (const Case &c : cases) {
        for (const char16_t *name : {u"TD1", u"TD2", u"TD3", u"TD4"})
            main->Button(QStringView(name))->setEnabled(!c.enabled);
        c.run();
        // C1 shows the current cassette's number, which is how the test reads where the move
        // landed.
        EXPECT_EQ(window->C1->text(), QString::number(c.cassette)) << c.move;
        for (const char16_t *name : c.buttons)
            EXPECT_EQ(main->Button(QStringView(name))->isEnabled(), c.enabled) << c.move;
    }
}

// A floating toolbar stands in a window of its own, after the client area
// among the main window's children, and the record window's loan card has
// buttons named like the database toolbar's.
TEST_F(RecordCommandsTest, MovesSwitchTheMainWindowsButtonsWhileItsToolbarFloats)
{
    TDatabaze1Dialog *window = Open(1); // 11, 21, 31
    ASSERT_TRUE(window);
    // Undocking the database toolbar makes it float in a window of its own.
    main->Toolbar(u"DatabazeL")->setDockedTo(nullptr);
    auto buttons = [&](const char16_t *first, const char16_t *second) {
        return std::pair(main->Button(QStringView(first)), main->Button(QStringView(second)));
    };
    const auto [td1, td2] = buttons(u"TD1", u"TD2");
    const auto [td3, td4] = buttons(u"TD3", u"TD4");
    for (widgets::TToolbarButton97 *button : {td1, td2, td3, td4}) {
        ASSERT_TRUE(button);
        // A floating toolbar still parents its buttons, so lookups by name must reach these and
        // not the loan card's buttons with the same names.
        EXPECT_EQ(button->parentWidget(), main->Toolbar(u"DatabazeL"));
    }
    // Preset on, so the move to the first cassette must switch them off itself.
    td1->setEnabled(true);
    td2->setEnabled(true);
    window->MP8Click();
    EXPECT_FALSE(td1->isEnabled());
    EXPECT_FALSE(td2->isEnabled());
    // Preset off, so moving from 11 to 21 must switch them on.
    td3->setEnabled(false);
    td4->setEnabled(false);
    window->MP10Click();
    EXPECT_TRUE(td3->isEnabled());
    EXPECT_TRUE(td4->isEnabled());
    // The loan card, never opened, offers nothing.
    for (widgets::TToolbarButton97 *button : {window->TD2, window->TD3, window->TD4})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
}

// New, edit, save ------------------------------------------------------------------

TEST_F(RecordCommandsTest, NewCassetteIsSavedAndFoundAgainByItsNumber)
{
    // Catalogue 1 holds cassettes 11, 21 and 31, listed by number.
    TDatabaze1Dialog *window = Open(1); // 11, 21, 31
    ASSERT_TRUE(window);
    window->MP8Click();
    // New from the main toolbar, acting on the active record window.
    main->TD5Click();
    Tick();
    EXPECT_TRUE(window->EditMode());
    EXPECT_EQ(QApplication::focusWidget(), window->C1);
    // The speed box is hidden while editing and shown again after the save.
    EXPECT_FALSE(Shown(window->SpeedBox(1)));
    for (QWidget *control : window->EditModeSet())
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_EQ(window->C1->text(), QString());
    // A new cassette puts the table into insert, not edit.
    EXPECT_EQ(window->Table()->state(), dbase::TableState::Insert);

    Type(window, "C1", "15");
    Type(window, "DELKA1", "240");
    Type(window, "DE1", "90");
    Type(window, "DE2", "60");
    // Film 1 in SP, film 2 not. The expected free time of 90 is 240 − 90 − 60.
    ChooseSpeed(window, 1, true);
    ChooseSpeed(window, 2, false);
    // Enter in the last length saves, through the window's own command.
    QTest::keyClick(Edit(window, "DE2"), Qt::Key_Return);

    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_FALSE(window->EditMode());
    EXPECT_TRUE(Shown(window->SpeedBox(1)));
    for (const char16_t *name : {u"MP1", u"MP2", u"MP3"})
        EXPECT_FALSE(window->Item(QStringView(name))->isEnabled());
    // After the save the table is ordered by CISLO, so cassette 15 sits between 11 and 21 and
    // prior reaches 11.
    EXPECT_EQ(window->Table()->indexFieldNames(), QStringLiteral("CISLO"));
    EXPECT_EQ(window->C1->text(), QStringLiteral("15"));
    EXPECT_EQ(window->Zbytek1->text(), QStringLiteral("90"));
    EXPECT_EQ(window->Table()->state(), dbase::TableState::Browse);
    window->MP9Click();
    EXPECT_EQ(window->C1->text(), QStringLiteral("11"));

    // Stored returns one column keyed by cassette number. Only the saved cassette gets a free
    // time, and the others keep their empty values.
    EXPECT_EQ(Stored("VideoS", "ZBYTEK"),
              (QMap<int, QString>{{11, ""}, {15, "90"}, {21, ""}, {31, ""}}));
    // The save stamps the record with today's date in the form TodayText gives.
    EXPECT_EQ(Stored("VideoS", "DATUM").value(15), TodayText());
}

TEST_F(RecordCommandsTest, SaveWritesTheDateAndTheFreeTimeOfEveryExample)
{
    // Every case edits the same record, cassette 12, which Stored then finds in Video1.
    TDatabaze1Dialog *window = Open(2); // 12, 22, 32, tape 240
    ASSERT_TRUE(window);
    struct Case
    {
        const char *tape;
        QStringList films;
        QList<bool> sp;
        // The cases fit one pattern. With any film in SP, the free time is the tape minus the film
        // lengths: 240 − 90 − 60 = 90. With none in SP, the tape counts twice: 480 − 150 = 330,
        // and 360 for an empty 180 tape. An empty tape leaves the free time empty.
        const char *free;
    } cases[] = {
        {"240", {"90", "60"}, {true, false}, "90"},
        {"240", {"90", "60"}, {false, false}, "330"},
        {"180", {}, {}, "360"},
        {"240", {"150", "100"}, {true, true}, "-10"},
        {"", {"90", "60"}, {true}, ""},
        {"180", {"90", "60", "20"}, {true, false, false}, "10"},
        {"180", {"100", "100"}, {true, true}, "-20"},
    };
    for (const Case &c : cases) {
        window->MP5Click();
        Type(window, "DELKA1", QString::fromLatin1(c.tape));
        // All seven lengths are rewritten each time. value() gives an empty string past the end of
        // the list, which clears the lengths the previous case typed.
        for (int film = 1; film <= 7; ++film)
            Type(window->Component(QStringLiteral("DE%1").arg(film)), c.films.value(film - 1));
        // Speeds are chosen only for the films listed. Films beyond them keep the speed an earlier
        // case set.
        for (int film = 1; film <= c.sp.size(); ++film)
            ChooseSpeed(window, film, c.sp[film - 1]);
        // Saved from the main toolbar, on the active window.
        main->TD8Click();
        EXPECT_FALSE(window->EditMode()) << c.tape;
        EXPECT_EQ(Field(window, "ZBYTEK"), QString::fromLatin1(c.free)) << c.tape;
        EXPECT_EQ(Field(window, "DATUM"), TodayText());
        EXPECT_EQ(Stored("Video1", "ZBYTEK").value(12), QString::fromLatin1(c.free)) << c.tape;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(RecordCommandsTest, MainWindowSavesTheActiveWindowsCatalogueOnly)
{
    TDatabaze1Dialog *standard = Open(1);
    // Opened last, so the third window is active when the main toolbar's edit and save are used.
    TDatabaze1Dialog *third = Open(3);
    ASSERT_TRUE(standard && third);
    const QMap<int, QString> before = Stored("VideoS", "FILM1");

    main->TD7Click();
    EXPECT_TRUE(third->EditMode());
    EXPECT_FALSE(standard->EditMode());
    Type(third, "J1", "Vesničko má středisková");
    main->TD8Click();
    EXPECT_EQ(Stored("Video2", "FILM1").value(13), QStringLiteral("Vesničko má středisková"));
    // Record 13 has no films and no SP, so its free time is twice a 240 tape.
    EXPECT_EQ(Stored("Video2", "ZBYTEK").value(13), QStringLiteral("480"));
    // The standard catalogue must be untouched by a save made while the other window was active.
    EXPECT_EQ(Stored("VideoS", "FILM1"), before);

    // Activating the standard window redirects the same toolbar buttons to it.
    standard->ShowWindow();
    main->TD7Click();
    Type(standard, "J1", "Obecná škola");
    main->TD8Click();
    EXPECT_EQ(Stored("VideoS", "FILM1").value(11), QStringLiteral("Obecná škola"));
    EXPECT_FALSE(standard->EditMode());
}

// The value still being typed into a film page's length counts, whether the
// save comes by Enter or from the popup menu.
TEST_F(RecordCommandsTest, SaveReadsTheFieldStillBeingEdited)
{
    TDatabaze1Dialog *window = Open(4); // tape 240, no film in SP
    ASSERT_TRUE(window);
    struct Case
    {
        const char *how;
        std::function<void(QWidget *)> save;
        const char *length;
        const char *free;
    } cases[] = {
        {"Enter", [](QWidget *edit) { QTest::keyClick(edit, Qt::Key_Return); }, "100", "380"},
        {"popup", [&](QWidget *) { window->Item(u"MP6")->trigger(); }, "120", "360"},
    };
    for (const Case &c : cases) {
        // Each case edits the same cassette again. The tick brings the window's commands up to
        // date before typing.
        window->MP5Click();
        Tick();
        // Typed into the film page's length, M1. After the save, the test expects the same value
        // in DE1, which takes part in the free time: 480 − 100 = 380 and 480 − 120 = 360.
        Type(window, "M1", QString::fromLatin1(c.length));
        // The Enter case clicks Return in M1 itself. The popup case ignores the widget and
        // triggers the save item.
        c.save(window->Component(u"M1"));
        EXPECT_FALSE(window->EditMode()) << c.how;
        EXPECT_EQ(Edit(window, "DE1")->text(), QString::fromLatin1(c.length)) << c.how;
        EXPECT_EQ(Field(window, "ZBYTEK"), QString::fromLatin1(c.free)) << c.how;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// A save ends editing by disabling the window's edits one by one, and the
// focus passes on through those still enabled. Each one shows its value from
// its start all the same, a long cast too.
TEST_F(RecordCommandsTest, AfterASaveTheEditsShowTheirValuesFromTheirStart)
{
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    const QString cast =
        QStringLiteral("Zdeněk Svěrák, Jan Svěrák, Eva Holubová, Ondřej Vetchý, Libuše Šafránková");
    window->MP5Click();
    Tick();
    // The actors' edit, H1, receives a text wider than the edit.
    QLineEdit *role = Edit(window, "H1");
    Type(role, cast);
    // Guards the premise: the cast must not fit, or a cursor left at its end would show the same
    // view as one at its start.
    ASSERT_GT(role->fontMetrics().horizontalAdvance(cast), role->width());
    // Typed last, the director's field before the actors' keeps the focus.
    Type(window, "R1", QStringLiteral("Jan Svěrák"));
    // Enter in the director's field saves while R1 still has the focus.
    QTest::keyClick(Edit(window, "R1"), Qt::Key_Return);
    ASSERT_FALSE(window->EditMode());
    EXPECT_FALSE(role->isEnabled());
    EXPECT_EQ(role->text(), cast);
    // Every line edit of the edit-mode set must have its cursor back at 0 after the save.
    for (QWidget *control : window->EditModeSet())
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            EXPECT_EQ(edit->cursorPosition(), 0) << edit->objectName().toStdString();
        }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(RecordCommandsTest, SavedUnderATakenNumberShowsTheFirstOfThem)
{
    TDatabaze1Dialog *window = Open(1); // 11, 21, 31
    ASSERT_TRUE(window);
    // From the last cassette, 31, the edit renumbers it to 11, which cassette 11 already uses.
    window->MP11Click();
    window->MP5Click();
    Type(window, "J1", "Druhá jedenáctka");
    Type(window, "C1", "11");
    window->MP6Click();
    EXPECT_EQ(window->C1->text(), QStringLiteral("11"));
    const QString shown = Field(window, "FILM1");
    // The first of the two in number order.
    window->MP9Click();
    EXPECT_TRUE(window->Table()->bof());
    EXPECT_EQ(Field(window, "FILM1"), shown);
    window->MP10Click();
    EXPECT_EQ(window->C1->text(), QStringLiteral("11"));
    // The two 11s are compared as a set, so the test does not depend on which of them is shown
    // first.
    EXPECT_EQ(QSet<QString>({shown, Field(window, "FILM1")}),
              QSet<QString>({"Film kazety 11", "Druhá jedenáctka"}));
    // Still three records: the edit changed a number and added no row.
    EXPECT_EQ(window->Table()->recordCount(), 3);
}

TEST_F(RecordCommandsTest, NewOnAnEmptyCatalogueAndEditThereStartTheFirstCassette)
{
    // Video3 is emptied. Window 4 shows it.
    WriteCatalogue("Video3", {});
    TDatabaze1Dialog *window = Open(4);
    ASSERT_TRUE(window);
    window->MP5Click(); // edit on an empty table starts a new row
    EXPECT_EQ(window->Table()->state(), dbase::TableState::Insert);
    // Reverting the insert that edit started leaves the table empty again.
    window->MP13Click();
    EXPECT_TRUE(window->Table()->isEmpty());
    // New on the empty table, numbered 1 below, becomes its only record.
    window->MP12Click();
    Type(window, "C1", "1");
    window->MP6Click();
    EXPECT_EQ(window->Table()->recordCount(), 1);
    EXPECT_FALSE(window->EditMode());
    // The single row is keyed by the typed number 1 and carries today's date.
    EXPECT_EQ(Stored("Video3", "DATUM"), (QMap<int, QString>{{1, TodayText()}}));
}

TEST_F(RecordCommandsTest, CassetteWithoutANumberIsStoredAsTyped)
{
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    // A new cassette with nothing typed into C1.
    window->MP12Click();
    Type(window, "J1", "Bez čísla");
    window->MP6Click();
    EXPECT_FALSE(window->EditMode());
    // The row is added anyway, with an empty number shown in C1.
    EXPECT_EQ(window->Table()->recordCount(), 4);
    EXPECT_EQ(window->C1->text(), QString());
    EXPECT_EQ(Field(window, "FILM1"), QStringLiteral("Bez čísla"));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// Revert -----------------------------------------------------------------------------

TEST_F(RecordCommandsTest, RevertDropsANewAndAnEditedCassette)
{
    TDatabaze1Dialog *window = Open(1); // 11, 21, 31
    ASSERT_TRUE(window);
    // Moves to cassette 21, which each revert must come back to.
    window->MP10Click();
    // A snapshot of the stored titles, which none of the four cases may change.
    const QMap<int, QString> stored = Stored("VideoS", "FILM1");
    struct Case
    {
        const char *how;
        std::function<void()> start;
        std::function<void()> revert;
    } cases[] = {
        {"new, popup", [&] { window->MP12Click(); }, [&] { window->Item(u"MP13")->trigger(); }},
        {"edit, menu", [&] { main->TD7Click(); }, [&] { Item("MU9")->trigger(); }},
        {"new, toolbar", [&] { main->TD5Click(); }, [&] { main->Button(u"TD10")->click(); }},
        {"edit, Outlook", [&] { window->MP5Click(); },
         [&] { main->LookOutButton(u"UD10")->click(); }},
    };
    for (const Case &c : cases) {
        c.start();
        Tick(); // the revert's instances are on while editing
        Type(window, "J1", "Zapomenutý film");
        Type(window, "P1", "Poznámka, která zmizí");
        c.revert();
        EXPECT_FALSE(window->EditMode()) << c.how;
        EXPECT_TRUE(Shown(window->SpeedBox(3))) << c.how;
        // After reverting a new cassette, the window returns to the record it was on, 21.
        EXPECT_EQ(window->C1->text(), QStringLiteral("21")) << c.how;
        EXPECT_EQ(Edit(window, "J1")->text(), QStringLiteral("Film kazety 21")) << c.how;
        // Three records: a reverted new row is not kept.
        EXPECT_EQ(window->Table()->recordCount(), 3) << c.how;
    }
    EXPECT_EQ(Stored("VideoS", "FILM1"), stored);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// Failures --------------------------------------------------------------------------

// A value the save cannot use stops it before anything is stored: the
// window keeps editing, with what the user typed.
TEST_F(RecordCommandsTest, FailedSaveKeepsTheWindowEditingWithTheUsersText)
{
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    // A snapshot of the stored dates. A refused save must not stamp any of them.
    const QMap<int, QString> dates = Stored("VideoS", "DATUM");
    struct Case
    {
        const char *control;
        const char *text;
        const char *message; // %1: the text as the window shows it
    } cases[] = {
        {"DE3", "90.5", "'%1' is not a valid integer value"},
        {"DELKA1", "240.5", "'%1' is not a valid integer value"},
        {"C1", "1-2", "'%1' is not a valid floating point value"},
    };
    for (const Case &c : cases) {
        // Cleared per case, so each case must produce exactly its own single message.
        failures.clear();
        window->MP5Click();
        Tick();
        Type(window, "J1", "Nový název");
        Type(window, c.control, QString::fromLatin1(c.text));
        // Enter in the control holding the bad text starts the save.
        QTest::keyClick(window->Component(QString::fromLatin1(c.control)), Qt::Key_Return);
        // Read after the key, so the expected message uses the text as the control shows it.
        const QString shown = Edit(window, c.control)->text();
        EXPECT_EQ(failures, QStringList{QString::fromLatin1(c.message).arg(shown)}) << c.control;
        EXPECT_TRUE(window->EditMode()) << c.control;
        EXPECT_FALSE(Shown(window->SpeedBox(1)));
        EXPECT_EQ(Edit(window, "J1")->text(), QStringLiteral("Nový název"));
        // The table stays in a non-browse state, so the record is still being edited.
        EXPECT_NE(window->Table()->state(), dbase::TableState::Browse);
        EXPECT_EQ(Stored("VideoS", "DATUM"), dates) << c.control;
        EXPECT_EQ(Stored("VideoS", "FILM1").value(11), QStringLiteral("Film kazety 11"));
        // Reverting ends each case, so the next one starts its edit from browsing.
        window->MP13Click();
    }
}

// Titles left selected while a refused save showed its message are
// disabled by the revert without a selection to show.
TEST_F(RecordCommandsTest, RevertedAfterARefusedSaveTheTitlesShowNoSelection)
{
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    dbase::Table *table = window->Table();
    // Titles are stored through the table directly, so J2 and J3 have text to select after edit
    // starts.
    table->edit();
    table->fieldByName(QStringLiteral("FILM2")).setAsString(QStringLiteral("Kolja"));
    table->fieldByName(QStringLiteral("FILM3")).setAsString(QStringLiteral("Pelíšky"));
    table->post();
    window->MP5Click();
    Tick();
    // "1-2" is not an integer, so the save is refused with one message.
    Type(window, "DE3", "1-2");
    QTest::keyClick(Edit(window, "DE3"), Qt::Key_Return);
    ASSERT_EQ(failures.size(), 1);
    ASSERT_TRUE(window->EditMode());
    for (const char *name : {"J2", "J3"}) {
        Edit(window, name)->selectAll();
        ASSERT_TRUE(Edit(window, name)->hasSelectedText());
    }
    // Revert from the main toolbar.
    main->TD10Click();
    ASSERT_FALSE(window->EditMode());
    // Every line edit of the edit-mode set, not just J2 and J3, must show no selection.
    for (QWidget *control : window->EditModeSet()) {
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            EXPECT_FALSE(edit->hasSelectedText()) << edit->objectName().toStdString();
        }
    }
    // The revert adds no message of its own.
    EXPECT_EQ(failures.size(), 1);
}

TEST_F(RecordCommandsTest, FreeTimeThatDoesNotFitItsColumnIsRefused)
{
    // A catalogue whose free-time column holds four characters.
    QVector<dbase::FieldDef> defs = layout::cassette();
    // Copies the cassette layout, keeping every field but ZBYTEK, which becomes numeric with width
    // 4 and no decimals.
    for (dbase::FieldDef &def : defs)
        if (def.name == QLatin1String("ZBYTEK"))
            def = {def.name, dbase::FieldType::Numeric, 4, 0, false};
    // Recreates Video1 with no rows, so window 2 opens it empty and Stored starts empty.
    dbase::Table::create(DataPath("Video1.dbf"), defs);
    TDatabaze1Dialog *window = Open(2);
    ASSERT_TRUE(window);
    window->MP12Click();
    Type(window, "C1", "1");
    // With no film in SP, the tape counts twice: 2 × 5000 = 10000, above the column's 9999.
    Type(window, "DELKA1", "5000");
    Run([&] { window->MP6Click(); });
    EXPECT_EQ(failures, QStringList{"10000 is not a valid value for field 'ZBYTEK'. The allowed "
                                    "range is -999 to 9999"});
    EXPECT_TRUE(window->EditMode());
    // No date stored shows that the refused save wrote no row.
    EXPECT_TRUE(Stored("Video1", "DATUM").isEmpty());
    failures.clear();
    // 2 × 4999 = 9998 fits the column, and the same edit now saves.
    Type(window, "DELKA1", "4999");
    Run([&] { window->MP6Click(); });
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(Stored("Video1", "ZBYTEK"), (QMap<int, QString>{{1, "9998"}}));
}

// A post the engine refuses, the first or the second, leaves the window
// editing: nothing looks saved that is not.
TEST_F(RecordCommandsTest, RefusedPostLeavesTheWindowEditing)
{
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    int posts = 0;
    int refused = 0;
    // Throws from inside the table's update on the post whose number equals `refused`. Posts count
    // from 1, so `refused` = 0 never matches and lets every post through.
    QObject::connect(window->Table(), &dbase::Table::updateRecord, window, [&] {
        if (++posts == refused)
            throw dbase::Error(QStringLiteral("Zápis do tabulky se nezdařil."));
    });
    // The first round refuses a save's first post and the second round its second, so a save is
    // expected to post at least twice.
    for (int which : {1, 2}) {
        failures.clear();
        // Resets the count, so `refused` names a post within this save.
        posts = 0;
        refused = which;
        window->MP5Click();
        Type(window, "J1", QStringLiteral("Pokus %1").arg(which));
        Run([&] { window->MP6Click(); });
        EXPECT_EQ(failures, QStringList{"Zápis do tabulky se nezdařil."}) << which;
        EXPECT_TRUE(window->EditMode()) << which;
        EXPECT_EQ(Edit(window, "J1")->text(), QStringLiteral("Pokus %1").arg(which));
    }
    // Once posts go through again, the same save ends edit mode.
    refused = 0;
    failures.clear();
    // The same save, still holding "Pokus 2", is repeated with nothing refused.
    Run([&] { window->MP6Click(); });
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_FALSE(window->EditMode());
    EXPECT_EQ(Stored("VideoS", "FILM1").value(11), QStringLiteral("Pokus 2"));
}

// A new cassette's save is one change: refused after its first posts
// stored the row, it is taken back whole, and the window goes on editing
// the new cassette as typed, to be saved once.
TEST_F(RecordCommandsTest, ANewCassetteRefusedLateIsTakenBackAndSavedOnce)
{
    TDatabaze1Dialog *window = Open(1); // 11, 21, 31
    ASSERT_TRUE(window);
    int posts = 0;
    // The third post is refused, after the earlier posts of the new cassette's save have already
    // stored the row.
    int refused = 3;
    QObject::connect(window->Table(), &dbase::Table::updateRecord, window, [&] {
        if (++posts == refused)
            throw dbase::Error(QStringLiteral("Zápis do tabulky se nezdařil."));
    });
    window->MP12Click();
    Type(window, "C1", "41");
    Type(window, "J1", "Nová kazeta");
    Run([&] { window->MP6Click(); });
    EXPECT_EQ(failures, QStringList{"Zápis do tabulky se nezdařil."});
    EXPECT_TRUE(window->EditMode());
    // The row the earlier posts stored is gone again: three records remain.
    EXPECT_EQ(Stored("VideoS", "FILM1").size(), 3) << "the new row is taken back";
    // The table is back in insert, so the next save adds the cassette rather than editing some
    // row.
    EXPECT_EQ(window->Table()->state(), dbase::TableState::Insert);
    EXPECT_EQ(Edit(window, "J1")->text(), QStringLiteral("Nová kazeta"));
    refused = 0;
    failures.clear();
    Run([&] { window->MP6Click(); });
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_FALSE(window->EditMode());
    // Exactly one new row after the second save: the refused attempt left no duplicate.
    EXPECT_EQ(window->Table()->recordCount(), 4);
    EXPECT_EQ(Stored("VideoS", "FILM1").size(), 4);
    EXPECT_EQ(window->C1->text(), QStringLiteral("41"));
}

// Keys ---------------------------------------------------------------------------------

// Inside a record window its popup has the keys: a command runs, or its
// disabled item swallows the key; the controls never act on them.
TEST_F(RecordCommandsTest, KeysFromInsideAnEditAComboBoxAndAMemo)
{
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    QStringList ran;
    // Records which popup items actually ran. Delete, edit, first and new are connected too, so a
    // key that runs any of them shows up in `ran`.
    for (const char16_t *name : {u"MP1", u"MP2", u"MP3", u"MP4", u"MP5", u"MP8", u"MP12"})
        QObject::connect(window->Item(QStringView(name)), &QAction::triggered, window,
                         [&ran, name] { ran << QString::fromUtf16(name); });

    struct Key
    {
        QKeyCombination key;
        const char *item; // the popup item the key belongs to
    } const keys[] = {
        {Qt::ControlModifier | Qt::Key_X, "MP1"},
        {Qt::ShiftModifier | Qt::Key_Delete, "MP1"},
        {Qt::ControlModifier | Qt::Key_C, "MP2"},
        {Qt::ControlModifier | Qt::Key_V, "MP3"},
        {Qt::ShiftModifier | Qt::Key_Insert, "MP3"},
        {Qt::ControlModifier | Qt::Key_Delete, "MP4"},
        {Qt::ControlModifier | Qt::Key_Insert, "MP5"},
        {Qt::Key_F5, "MP8"},
        {Qt::Key_Insert, "MP12"},
    };
    const char *const controls[] = {"J1", "C1", "F1", "P1"};

    // Every key is sent while the window is editing.
    window->MP5Click();
    Tick();
    for (const char *name : controls) {
        QWidget *control = window->Component(QString::fromLatin1(name));
        // A number in the cassette number, text elsewhere.
        const QString value = QLatin1String(name) == QLatin1String("C1")
                                  ? QStringLiteral("77")
                                  : QStringLiteral("Hodnota 7");
        Type(control, value);
        QWidget *focus = QApplication::focusWidget();
        // The focus may sit in a child of the control, which the assertion allows.
        ASSERT_TRUE(focus && (focus == control || control->isAncestorOf(focus))) << name;
        // The clipboard commands follow the field entered (on in a text
        // field); both ways are tried in every field, the routing is the same.
        for (bool clipboardOn : {false, true}) {
            for (const Key &key : keys) {
                ran.clear();
                // The clipboard is reset before each key, so a control's own cut or copy would
                // change it.
                QApplication::clipboard()->setText(QStringLiteral("schránka"));
                // Retyped for each key, so every key starts from the same text.
                Type(control, value);
                for (const char16_t *item : {u"MP1", u"MP2", u"MP3"})
                    window->Item(QStringView(item))->setEnabled(clipboardOn);
                // Everything selected: the control's own cut, copy, paste or
                // delete would show at once.
                SelectAll(control);
                QTest::keyClick(focus, key.key.key(), key.key.keyboardModifiers());
                // Only the three clipboard items may run, and only while enabled. Every other key
                // must leave `ran` empty.
                const bool clipboardKey = QByteArrayList{"MP1", "MP2", "MP3"}.contains(key.item);
                const bool runs = clipboardKey && clipboardOn;
                EXPECT_EQ(ran, runs ? QStringList{key.item} : QStringList{})
                    << name << " " << key.item;
                if (!runs) {
                    // A key that runs nothing must leave both the control's text and the clipboard
                    // as they were.
                    EXPECT_EQ(Text(control), value) << name << " " << key.item;
                    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("schránka"))
                        << name << " " << key.item;
                }
                // Neither edit (Ctrl+Insert) nor new (Insert) ends the current edit.
                EXPECT_TRUE(window->EditMode());
            }
        }
    }
    // Enter saves, from any field, the memo included.
    for (const char *name : {"P1", "F1", "J1"}) {
        // The previous field's Enter saved and left edit mode, so editing restarts for each field.
        if (!window->EditMode())
            window->MP5Click();
        Tick();
        QWidget *control = window->Component(QString::fromLatin1(name));
        Type(control, QStringLiteral("Konec %1").arg(QLatin1String(name)));
        // Return goes to whatever widget holds the focus after typing, which may be a child of the
        // control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(window->EditMode()) << name;
    }
    // The cassette took the number typed into C1 above.
    EXPECT_EQ(Stored("VideoS", "POZNAMKA1").value(77), QStringLiteral("Konec P1"));
    EXPECT_EQ(Stored("VideoS", "DRUH1").value(77), QStringLiteral("Konec F1"));
    EXPECT_EQ(Stored("VideoS", "FILM1").value(77), QStringLiteral("Konec J1"));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(RecordCommandsTest, BrowsingKeysInsideAWindowAndOutsideIt)
{
    // Catalogue 1 holds cassettes 11, 21 and 31.
    TDatabaze1Dialog *window = Open(1); // 11, 21, 31
    ASSERT_TRUE(window);
    Tick();
    // Inside the window: its popup's keys.
    window->Zalozky->setFocus();
    // F8 on the tabs moves to the last cassette, 31.
    QTest::keyClick(window->Zalozky, Qt::Key_F8);
    EXPECT_EQ(window->C1->text(), QStringLiteral("31"));
    Tick();
    // Elsewhere in the main window: the main menu's keys, run on the active
    // window.
    main->Component<widgets::TLookOut>(u"LookOut1")->setFocus();
    // F5 on the Outlook bar, outside the record window, moves the active window to its first
    // cassette, 11.
    QTest::keyClick(main->Component<widgets::TLookOut>(u"LookOut1"), Qt::Key_F5);
    EXPECT_EQ(window->C1->text(), QStringLiteral("11"));
    Tick();
    // Insert from outside starts a new cassette in the active window.
    QTest::keyClick(main->Component<widgets::TLookOut>(u"LookOut1"), Qt::Key_Insert);
    EXPECT_TRUE(window->EditMode());
    Tick();
    // F5 to F8 and Ins do nothing while a record is edited.
    QTest::keyClick(main->Component<widgets::TLookOut>(u"LookOut1"), Qt::Key_F7);
    QTest::keyClick(window->C1, Qt::Key_F7);
    QTest::keyClick(window->C1, Qt::Key_Insert);
    EXPECT_EQ(window->Table()->state(), dbase::TableState::Insert);
    EXPECT_EQ(window->C1->text(), QString());
    // Return from outside saves, which adds a fourth record.
    QTest::keyClick(main->Component<widgets::TLookOut>(u"LookOut1"), Qt::Key_Return);
    EXPECT_FALSE(window->EditMode());
    EXPECT_EQ(window->Table()->recordCount(), 4);
}

// Openers ------------------------------------------------------------------------------

// The dialogs the openers show, standing in for the search and report
// dialogs: each has its Kontrola and Label2.
class OpenerTest : public CommandsFixture
{
public:
    // The widget is owned by `dialogs` and deleted with the fixture. Both labels start as "?", so
    // a "?" later means the opener did not write that label.
    QWidget *Dialog(const char *name)
    {
        auto *dialog = new QWidget;
        dialogs.emplace_back(dialog);
        dialog->setObjectName(QLatin1String(name));
        dialog->resize(200, 214);
        for (const char *label : {"Kontrola", "Label2"})
            (new QLabel(QStringLiteral("?"), dialog))->setObjectName(QLatin1String(label));
        // Registered under its object name, so the openers can find the dialog by that name.
        RegisterForm(dialog);
        return dialog;
    }
    QString Label(QWidget *dialog, const char *name)
    {
        // Assumes the label exists, which holds for every dialog Dialog builds.
        return dialog->findChild<QLabel *>(QLatin1String(name))->text();
    }
    std::vector<std::unique_ptr<QWidget>> dialogs;
};

TEST_F(OpenerTest, FindPreviewAndPrintWriteTheActiveCatalogueAndShowTheirDialogs)
{
    // Only these two dialogs are registered, for the openers to show.
    QWidget *nahled = Dialog("NahledDialog");
    QWidget *najit = Dialog("NajitDialog");
    TDatabaze1Dialog *second = Open(2);
    TDatabaze1Dialog *fourth = Open(4);
    ASSERT_TRUE(second && fourth);
    struct Case
    {
        TDatabaze1Dialog *window;
        std::function<void()> open;
        QWidget *dialog;
        // `kontrola` is the catalogue number of the active window, and `label2` is the text the
        // opener is expected to write, or "?" for none.
        const char *kontrola, *label2;
    } cases[] = {
        {second, [&] { main->MS4Click(); }, nahled, "2", "náhledových sestav"},
        {fourth, [&] { main->MS5Click(); }, nahled, "4", "tiskových sestav"},
        {second, [&] { second->MP01Click(); }, nahled, "2", "tiskových sestav"},
        {fourth, [&] { fourth->MP0Click(); }, nahled, "4", "náhledových sestav"},
        {fourth, [&] { main->TD9Click(); }, najit, "4", "?"},
        {second, [&] { second->MP7Click(); }, najit, "2", "?"},
    };
    for (const Case &c : cases) {
        // Activates the window, since the main window's openers act on the active catalogue.
        c.window->ShowWindow();
        // Hidden first, so isVisible afterwards shows that this opener showed the dialog.
        c.dialog->hide();
        c.open();
        EXPECT_TRUE(c.dialog->isVisible()) << c.kontrola << c.label2;
        EXPECT_EQ(Label(c.dialog, "Kontrola"), QString::fromLatin1(c.kontrola));
        EXPECT_EQ(Label(c.dialog, "Label2"), QString::fromUtf8(c.label2));
    }
}

TEST_F(OpenerTest, WithoutTheirDialogsTheOpenersDoNothing)
{
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    // With no dialog registered, each opener runs once.
    for (const std::function<void()> &open : std::initializer_list<std::function<void()>>{
             [&] { main->MS4Click(); }, [&] { main->MS5Click(); }, [&] { main->TD9Click(); },
             [&] { window->MP7Click(); }})
        open();
    // The main form must stay enabled and no message may appear, so a missing dialog leaves
    // nothing blocked.
    EXPECT_TRUE(FormEnabled(main.get()));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}
