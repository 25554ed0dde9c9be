// The record window's pages show one field in two places: what is typed in
// one is what the other shows and what is saved, as a user switches pages.
#include "CommandsFixture.h"

#include <QTabBar>

namespace {

class RecordPagesTest : public CommandsFixture
{
public:
    // A click on the tab of the page, as a user makes it.
    static void ClickPage(TDatabaze1Dialog *window, int index)
    {
        QTabBar *tabs = window->Zalozky->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QCoreApplication::processEvents();
    }

    // A new cassette numbered 15, put in by Ins in the window.
    TDatabaze1Dialog *NewCassette()
    {
        TDatabaze1Dialog *window = Open(1); // 11, 21, 31
        if (!window)
            return nullptr;
        window->C1->setFocus();
        QTest::keyClick(window->C1, Qt::Key_Insert);
        EXPECT_EQ(window->Table()->state(), dbase::TableState::Insert);
        Type(window, "C1", QStringLiteral("15"));
        return window;
    }
};

constexpr int kSummaryPage = 0; // "Obecné"
constexpr int kFilmPage = 1;    // "Film č. 1"

// The summary's control and the film page's control of one field of film 1.
struct Pair
{
    const char *summary;
    const char *film;
    const char *field;
    QString first;  // typed on the summary
    QString second; // typed then on the film's page
};

const QList<Pair> kPairs = {
    {"J1", "N1", "FILM1", QStringLiteral("Pelíšky"), QStringLiteral("Kolja")},
    {"F1", "D1", "DRUH1", QStringLiteral("Komedie"), QStringLiteral("Drama")},
    {"DE1", "M1", "DELKA1", QStringLiteral("116"), QStringLiteral("105")},
};

// Typed on the summary, the other page shows it; typed over there, the
// summary shows that, and Enter saves the last text typed.
TEST_F(RecordPagesTest, TheLastTextTypedOnEitherPageIsShownAndSaved)
{
    for (const Pair &pair : kPairs) {
        SCOPED_TRACE(pair.field);
        WriteCatalogue(QStringLiteral("VideoS"), {31, 11, 21});
        TDatabaze1Dialog *window = NewCassette();
        ASSERT_TRUE(window);
        QWidget *summary = window->Component(QString::fromLatin1(pair.summary));
        QWidget *film = window->Component(QString::fromLatin1(pair.film));

        Type(summary, pair.first);
        ClickPage(window, kFilmPage);
        ASSERT_EQ(window->Zalozky->currentIndex(), kFilmPage);
        EXPECT_EQ(Text(film), pair.first);

        Type(film, pair.second);
        ClickPage(window, kSummaryPage);
        ASSERT_EQ(window->Zalozky->currentIndex(), kSummaryPage);
        EXPECT_EQ(Text(summary), pair.second);

        KeyTarget(summary)->setFocus();
        QTest::keyClick(KeyTarget(summary), Qt::Key_Return);
        EXPECT_FALSE(window->EditMode());
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        EXPECT_EQ(Stored("VideoS", pair.field).value(15), pair.second);
        EXPECT_EQ(Text(summary), pair.second);
        EXPECT_EQ(Text(film), pair.second);
        CloseWindow(window);
    }
}

// A minimised window keeps what was typed unwritten until the save, which
// stores it.
TEST_F(RecordPagesTest, AMinimisedWindowSavesWhatWasTypedAtTheSave)
{
    TDatabaze1Dialog *window = NewCassette();
    ASSERT_TRUE(window);
    Type(window, "J1", QStringLiteral("Pelíšky"));
    window->SubWindow()->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(Field(window, "FILM1"), QString());
    window->SubWindow()->showNormal();
    QCoreApplication::processEvents();
    Edit(window, "J1")->setFocus();
    QTest::keyClick(Edit(window, "J1"), Qt::Key_Return);
    EXPECT_FALSE(window->EditMode());
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(Stored("VideoS", "FILM1").value(15), QStringLiteral("Pelíšky"));
}

} // namespace
