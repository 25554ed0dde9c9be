// The command states, the status text and the record windows' tape bars,
// speed boxes, lent mark and "Zpět" follow the changes that move them, with
// no clock: an idle program runs none of their refreshes.
#include "LoanCardFixture.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Each window's Timer1 being active stands for a requested refresh not yet run; a change must
// leave none pending and nothing that a manual tick would alter.
class EventRefreshTest : public LoanCardFixture
{
public:
    // Catalogue 2's three cassettes (12, 22, 32) get films of 30, 60 and 90
    // minutes from the tape's start.
    void WriteFilms()
    {
        dbase::Table table;
        OpenDataTable(table, QStringLiteral("Video1.dbf"));
        for (table.first(); !table.eof(); table.next()) {
            // CISLO 12, 22 and 32 divided by 10 give 1, 2 and 3, so K1 and DELKA1 become 30, 60
            // and 90, with Z1 at 0.
            const int minutes = 30 * (table.fieldByName(QStringLiteral("CISLO")).asInteger() / 10);
            table.edit();
            table.fieldByName(QStringLiteral("RYCHLOST1")).setAsBoolean(true);
            table.fieldByName(QStringLiteral("Z1")).setAsFloat(0);
            table.fieldByName(QStringLiteral("K1")).setAsFloat(minutes);
            table.fieldByName(QStringLiteral("DELKA1")).setAsFloat(minutes);
            table.post();
        }
        table.close();
    }

    bool Pending() const
    {
        if (main->Component<QTimer>(u"Timer1")->isActive())
            return true;
        // QPointer turns null once a window is destroyed, so closed windows are skipped.
        for (const QPointer<TDatabaze1Dialog> &window : windows)
            if (window && window->Timer1->isActive())
                return true;
        return false;
    }

    // Runs the refreshes requested (they wait for no time), within a bound.
    void Settle()
    {
        // processEvents lets the zero-delay timers fire, and the bound of 100 rounds makes a
        // refresh that keeps re-arming fail the check below instead of hanging.
        for (int i = 0; i < 100 && Pending(); ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(Pending());
    }

    // Everything the two refreshes set, a line each.
    std::string Screen() const
    {
        // Starts with panel 2's text, then adds one line per named action or button, marked + or -
        // for enabled.
        QStringList screen{main->PanelText(2)};
        auto enabled = [&](const QList<QObject *> &objects) {
            for (QObject *object : objects) {
                if (object->objectName().isEmpty())
                    continue;
                const auto *item = qobject_cast<QAction *>(object);
                const bool on =
                    item ? item->isEnabled() : static_cast<QWidget *>(object)->isEnabled();
                screen << object->objectName() + (on ? u'+' : u'-');
            }
        };
        // The null pointer only carries the type to search for; findChildren takes its pointee
        // type.
        auto objects = [](const QObject *owner, auto *type) {
            QList<QObject *> list;
            for (QObject *child : owner->findChildren<std::remove_pointer_t<decltype(type)> *>())
                list << child;
            return list;
        };
        enabled(objects(main.get(), static_cast<QAction *>(nullptr)));
        enabled(objects(main.get(), static_cast<QAbstractButton *>(nullptr)));
        for (const QPointer<TDatabaze1Dialog> &window : windows) {
            // Released windows are skipped here, as their ticks are skipped in ExpectFollowed.
            if (!window || window->Released())
                continue;
            enabled(objects(window, static_cast<QAction *>(nullptr)));
            screen << QStringLiteral("TD7%1").arg(window->TD7->isEnabled())
                   << window->RXLabel1->palette().color(QPalette::WindowText).name();
            for (int film = 1; film <= 7; ++film) {
                const QRect bar = window->PositionBar(film)->geometry();
                const QRect segment = window->Segment(film)->geometry();
                // For each of films 1 to 7: the bar's x and width, the segment's x and width, and
                // the two boxes' checked states.
                screen << QStringLiteral("%1: %2,%3 %4,%5 %6%7")
                              .arg(film)
                              .arg(bar.x())
                              .arg(bar.width())
                              .arg(segment.x())
                              .arg(segment.width())
                              .arg(window->SpBox(film)->isChecked())
                              .arg(window->LpBox(film)->isChecked());
            }
        }
        return screen.join(u'\n').toStdString();
    }

    // After the event's refreshes, a tick of every timer changes nothing.
    void ExpectFollowed(const char *event)
    {
        SCOPED_TRACE(event);
        Settle();
        const std::string before = Screen();
        // Calling the timer handlers directly stands for one tick each; an unchanged Screen shows
        // the event-driven refreshes left nothing stale.
        main->Timer1Timer();
        for (const QPointer<TDatabaze1Dialog> &window : windows)
            if (window && !window->Released())
                window->Timer1Timer();
        EXPECT_EQ(before, Screen());
    }

    bool MainItem(const char16_t *name) const { return main->Item(QStringView(name))->isEnabled(); }

    QList<QPointer<TDatabaze1Dialog>> windows;
};

TEST_F(EventRefreshTest, CommandStatesAndTapeFollowEveryChange)
{
    WriteFilms();
    TDatabaze1Dialog *window = Open(2);
    ASSERT_TRUE(window);
    windows << window;
    ExpectFollowed("open");
    // Panel 2 holds six spaces followed by the active window's title.
    EXPECT_EQ(main->PanelText(2), QStringLiteral("      ") + window->windowTitle());
    const int first = window->PositionBar(1)->width();
    EXPECT_GT(first, 0);

    window->MP10Click();
    ExpectFollowed("next");
    // The next cassette's longer film gives film 1 a wider bar than the first record's 30 minutes.
    EXPECT_GT(window->PositionBar(1)->width(), first);
    EXPECT_TRUE(MainItem(u"MU5"));

    window->MP5Click();
    ExpectFollowed("edit");
    EXPECT_TRUE(MainItem(u"MU6"));
    // In edit mode the bar drops to width 0 and MU6 turns on; revert brings both back.
    EXPECT_EQ(window->PositionBar(1)->width(), 0);

    window->MP13Click();
    ExpectFollowed("revert");
    EXPECT_FALSE(MainItem(u"MU6"));
    EXPECT_GT(window->PositionBar(1)->width(), first);

    window->MP12Click();
    ExpectFollowed("new");
    EXPECT_TRUE(MainItem(u"MU6"));
    Type(window, "C1", QStringLiteral("99"));
    ExpectFollowed("typing");
    Run([&] { window->MP6Click(); });
    ExpectFollowed("save");
    EXPECT_FALSE(MainItem(u"MU6"));
    EXPECT_EQ(window->C1->text(), QStringLiteral("99"));

    window->MP4Click();
    ASSERT_TRUE(odstranit->isVisible());
    QTest::mouseClick(odstranit->OfficeButton1, Qt::LeftButton);
    ExpectFollowed("delete");
    // The save made four records, and the confirmed delete leaves 3.
    EXPECT_EQ(window->Table()->recordCount(), 3);

    TDatabaze1Dialog *other = Open(1);
    ASSERT_TRUE(other);
    windows << other;
    ExpectFollowed("another window");
    EXPECT_EQ(main->PanelText(2), QStringLiteral("      ") + other->windowTitle());
    window->ShowWindow();
    ExpectFollowed("activation");
    // ShowWindow makes the first window active again, and panel 2 follows its title.
    EXPECT_EQ(main->PanelText(2), QStringLiteral("      ") + window->windowTitle());

    window->MP8Click();
    window->RxLabel1Click();
    ExpectFollowed("card shown");
    window->TD3Click();
    ExpectFollowed("card edited");
    // TD7 is disabled while the card is being edited, and reverting with TD5 enables it again.
    EXPECT_FALSE(window->TD7->isEnabled());
    Type(window, "DBEdit2", QStringLiteral("Dvořák"));
    ExpectFollowed("card typed");
    window->TD5Click();
    ExpectFollowed("card reverted");
    EXPECT_TRUE(window->TD7->isEnabled());
    window->TD7Click();
    ExpectFollowed("card left");

    EXPECT_TRUE(CloseWindow(other));
    ExpectFollowed("one closed");
    // TO1 stays enabled while one record window remains and turns off once both are closed.
    EXPECT_TRUE(main->Button(u"TO1")->isEnabled());
    EXPECT_TRUE(CloseWindow(window));
    ExpectFollowed("both closed");
    EXPECT_FALSE(main->Button(u"TO1")->isEnabled());
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(EventRefreshTest, AnIdleProgramRunsNoRefreshAndAChangeRunsOneEach)
{
    TDatabaze1Dialog *first = Open(1);
    TDatabaze1Dialog *second = Open(2);
    ASSERT_TRUE(first && second);
    windows << first << second;
    Settle();
    // Settle runs before the spies exist, so the refreshes from opening are kept out of their
    // counts.
    QSignalSpy mainRuns(main->Component<QTimer>(u"Timer1"), &QTimer::timeout);
    QSignalSpy firstRuns(first->Timer1, &QTimer::timeout);
    QSignalSpy secondRuns(second->Timer1, &QTimer::timeout);

    // A quiet second of the event loop.
    QEventLoop quiet;
    // A one-second run of the event loop with no change must fire none of the three timers.
    QTimer::singleShot(1000, &quiet, &QEventLoop::quit);
    quiet.exec();
    EXPECT_EQ(mainRuns.count(), 0);
    EXPECT_EQ(firstRuns.count(), 0);
    EXPECT_EQ(secondRuns.count(), 0);

    // A move notifies several times; each refresh runs once.
    second->MP10Click();
    // Two moves before Settle still yield one run of main's timer and one of the second window's,
    // while the first window's timer stays idle.
    second->MP11Click();
    Settle();
    EXPECT_EQ(mainRuns.count(), 1);
    EXPECT_EQ(secondRuns.count(), 1);
    EXPECT_EQ(firstRuns.count(), 0);
}

} // namespace
