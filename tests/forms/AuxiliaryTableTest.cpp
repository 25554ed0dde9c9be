// Rebuilding the auxiliary film table under its progress window: the rows,
// their order, the bar, and what a failed run leaves behind.
#include "SearchFixture.h"

#include "core/IniFile.h"
#include "dbase/Error.h"
#include "shell/ErrorBoundary.h"
#include "widgets/Animate.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

using AuxiliaryTableTest = SearchFixture;

// A number with a fraction as the system writes it.
QString Decimal(const char *whole, const char *fraction)
{
    // QLocale().decimalPoint() supplies the system separator, so Decimal("98", "5") matches the
    // text that a locale-aware conversion of 98.5 writes.
    return QLatin1String(whole) + QLocale().decimalPoint() + QLatin1String(fraction);
}

// With no catalogue written, the bar runs from 10 to 100 in steps of 10, resets to 0 and takes no
// row steps. The maximum stays 0, Pomocna records "2", and no progress window or disabled main
// window is left.
TEST_F(AuxiliaryTableTest, EmptyCatalogueGivesEmptyTableAndIsRecorded)
{
    ASSERT_TRUE(Build(QStringLiteral("2"), RowMaker(SearchRows, 1)));
    EXPECT_TRUE(AuxRows().isEmpty());
    EXPECT_EQ(bar, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0}));
    EXPECT_EQ(hideWatch.lastMaximum, 0);
    EXPECT_EQ(Pomocna(), "2");
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(ProgressWindows(), 0);
    EXPECT_TRUE(FormEnabled(main.get()));
}

TEST_F(AuxiliaryTableTest, RowsComeSlotBySlotWithTheCassettesFields)
{
    // Cassette 7 fills slots 1, 2 and 3, with free time 15 and "Půjčeno". Cassette 3 fills slot 3
    // with a fractional length. Slot 2 of cassette 7 has no title, and the expected rows show it
    // yields none.
    WriteCatalogue(4,
                   {
                       {"7",
                        {{1, "Obecná škola", "Zdeněk Svěrák", "", "Jan Svěrák", "Komedie",
                          "Poznámka\nna dva řádky", "100"},
                         {2, "", "", "", "Režisér bez filmu", "", "", "90"},
                         {3, "Kolja", "", "", "", "Drama", "", ""}},
                        "15",
                        "Půjčeno"},
                       {"3", {{3, "Vesničko má", "", "", "", "", "", Decimal("98", "5")}}, "", ""},
                   });
    ASSERT_TRUE(Build(QStringLiteral("4"), RowMaker(SearchRows, 1)));
    // Slot 1 of every cassette first, then slot 3; within a slot by CISLO.
    const QList<AuxRow> expected = {
        {"Obecná škola", "7", "Zdeněk Svěrák", "Jan Svěrák", "Komedie", "Poznámka\nna dva řádky",
         "15", "100", "Půjčeno"},
        {"Vesničko má", "3", "", "", "", "", "", Decimal("98", "5"), ""},
        {"Kolja", "7", "", "", "Drama", "", "15", "", "Půjčeno"},
    };
    // Within slot 3, cassette 3 comes before 7 by CISLO. Fields that a slot leaves out come back
    // as empty strings.
    EXPECT_EQ(AuxRows(), expected);
    // After the reset to 0 the bar takes one step per row, and its maximum equals the row count,
    // 3.
    EXPECT_EQ(bar, QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0, 1, 2, 3}));
    EXPECT_EQ(hideWatch.lastMaximum, 3);
    EXPECT_EQ(Pomocna(), "4");
}

TEST_F(AuxiliaryTableTest, ActorSearchMakesTwoRowsPerFilmAndStepsOncePerFilm)
{
    WriteCatalogue(1, {
                          {"1", {{2, "Pelíšky", "Miroslav Donutil", "Jiří Kodet"}}},
                          {"2", {{2, "Samotáři", "", ""}}},
                      });
    // With kActorRowsPerFilm rows per film, the two films give four rows, one per actor field.
    ASSERT_TRUE(Build(QStringLiteral("1"), RowMaker(ActorRows, kActorRowsPerFilm)));
    const QList<AuxRow> rows = AuxRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].actors, "Miroslav Donutil");
    EXPECT_EQ(rows[1].actors, "Jiří Kodet");
    EXPECT_EQ(rows[1].title, "Pelíšky");
    EXPECT_EQ(rows[2].actors, "");
    EXPECT_EQ(rows[3].actors, "");
    EXPECT_EQ(rows[3].title, "Samotáři");
    // The maximum counts films (2), not rows (4), so after the reset the steps are only 1 and 2.
    EXPECT_EQ(hideWatch.lastMaximum, 2);
    EXPECT_EQ(bar.mid(10), QList<int>({0, 1, 2}));
}

// The rows as the text setters make them: each value read as text and
// written as text.
RowMaker RowsThroughText(bool actorRows)
{
    // Builds rows the slow way: each field is read with asString and written with setAsString,
    // with one insert and post per row. With actorRows, a second row carries actors2 in the actor
    // column.
    const auto make = [actorRows](const FilmSlot &film) {
        const auto insert = [&film](const dbase::Field &actors) {
            TDataModule1 &data = *DataModule1;
            data.Table5->insert();
            data.Table5JMENO->setAsString(film.title->asString());
            data.Table5CISLO->setAsString(film.cassette->asString());
            data.Table5HEREC->setAsString(actors.asString());
            data.Table5REZIE->setAsString(film.director->asString());
            data.Table5DRUH->setAsString(film.genre->asString());
            data.Table5POZNAMKA->setAsString(film.note->asString());
            data.Table5ZBYTEK->setAsString(film.freeTime->asString());
            data.Table5DELKA->setAsString(film.length->asString());
            data.Table5PUJCENO->setAsString(film.lent->asString());
            data.Table5->post();
        };
        insert(*film.actors);
        if (actorRows)
            insert(*film.actors2);
    };
    // Uses the same rows-per-film factor as the direct maker, so both builds step the bar alike.
    return RowMaker(make, actorRows ? kActorRowsPerFilm : 1);
}

TEST_F(AuxiliaryTableTest, BuiltTableIsTheBytesTheTextSettersWrite)
{
    // Cassette 7 fills slots 1, 2 and 7 and cassette -3 fills slot 1, so a build gives 4 rows, or
    // 8 at two rows per film. The values include line breaks, accented letters, fractions and a
    // negative number.
    WriteCatalogue(1, {
                          {"7",
                           {{1, "Obecná škola", "Zdeněk Svěrák, Libuše Šafránková", "Jiří Kodet",
                             "Jan Svěrák", "Komedie", "Poznámka\nna dva řádky\n", "100"},
                            {2, "Kolja", "", "", "", "", "", Decimal("98", "25")},
                            {7, "Žluťoučký kůň úpěl ďábelské ódy"}},
                           Decimal("15", "5"),
                           "Půjčeno"},
                          {"-3", {{1, "Pelíšky", "", "Miroslav Donutil", "", "Drama", "Ó"}}},
                      });
    // Concatenates the table file and the memo file so that one comparison covers both.
    const auto files = [this] {
        QByteArray bytes;
        for (const char *name : {"VideoI.dbf", "VideoI.dbt"}) {
            QFile file(DataPath(QLatin1String(name)));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            bytes += file.readAll();
        }
        // Without zeroing, two builds made at different moments could differ in these bytes.
        // Offset 1 lies in the first file's header only.
        bytes.replace(1, 3, QByteArray(3, '\0')); // the header's date of the change
        return bytes;
    };
    const std::pair<RowMaker, bool> makers[] = {{RowMaker(SearchRows, 1), false},
                                                {RowMaker(ActorRows, kActorRowsPerFilm), true}};
    // For each maker the table is first built through text and its bytes are kept. It is then
    // rebuilt with the maker itself and compared.
    for (const auto &[rows, actorRows] : makers) {
        SCOPED_TRACE(actorRows ? "actor search" : "search");
        ASSERT_TRUE(Build(QStringLiteral("1"), RowsThroughText(actorRows)));
        const QByteArray throughText = files();
        ASSERT_EQ(AuxRows().size(), actorRows ? 8 : 4);
        // the controls bound to the table follow the end, not every value
        int valuesShown = 0;
        const QMetaObject::Connection counting =
            QObject::connect(module->Table5, &dbase::Table::fieldChanged, [&] { ++valuesShown; });
        ASSERT_TRUE(Build(QStringLiteral("1"), rows));
        QObject::disconnect(counting);
        // Identical bytes mean the direct maker stores exactly what the text setters store.
        EXPECT_EQ(files(), throughText);
        EXPECT_EQ(valuesShown, 0);
    }
}

TEST_F(AuxiliaryTableTest, ExtraStepAtEachSlotWithFilms)
{
    WriteCatalogue(3, {
                          {"1", {{1, "A"}, {5, "B"}}},
                          {"2", {{1, "C"}}},
                      });
    // The third argument adds a bar step at each slot that holds films.
    ASSERT_TRUE(Build(QStringLiteral("3"), RowMaker(SearchRows, 1), true));
    EXPECT_EQ(AuxRows().size(), 3);
    // One step for slot 1, two films, one step for slot 5, its film: the
    // bar is full before the last row.
    EXPECT_EQ(bar.mid(10), QList<int>({0, 1, 2, 3}));
    // Although the slot steps are extra, the maximum stays at the row count, 3.
    EXPECT_EQ(hideWatch.lastMaximum, 3);
}

TEST_F(AuxiliaryTableTest, NumberOutsideTheCataloguesLeavesTheTableEmptyAndUnrecorded)
{
    WriteCatalogue(1, {{"1", {{1, "A"}}}});
    // A 1 is recorded beforehand, so the final "0" shows that the run replaced it.
    Product().writeInteger("Kontrola", "Pomocna", 1);
    ASSERT_TRUE(Build(QStringLiteral("0"), RowMaker(SearchRows, 1)));
    EXPECT_TRUE(AuxRows().isEmpty());
    // For a number outside the catalogues the bar stops after its fifth step, with no reset and no
    // row steps.
    EXPECT_EQ(bar, QList<int>({10, 20, 30, 40, 50}));
    EXPECT_EQ(Pomocna(), "0");
}

TEST_F(AuxiliaryTableTest, NoRowOfAnEarlierBuildSurvives)
{
    WriteCatalogue(1, {{"1", {{1, "A"}, {2, "B"}}}});
    ASSERT_TRUE(Build(QStringLiteral("1"), RowMaker(ActorRows, kActorRowsPerFilm)));
    module->Table1->close();
    WriteCatalogue(1, {{"1", {{1, "A"}}}});
    ASSERT_TRUE(Build(QStringLiteral("1"), RowMaker(SearchRows, 1)));
    // Only the second build's single film remains, none of the first build's four actor rows.
    EXPECT_EQ(AuxRows().size(), 1);
}

TEST_F(AuxiliaryTableTest, OpenCatalogueFollowsOnceAndEndsOnItsLastCassette)
{
    WriteCatalogue(1, {{"1", {{1, "A"}}}, {"2", {{1, "B"}}}, {"3", {{1, "C"}}}});
    dbase::Table *table = module->Table1;
    // Opened before the run, which walks all three cassettes yet signals recordChanged just once
    // and leaves the cursor on cassette "3".
    table->open();
    int refreshes = 0;
    QObject::connect(table, &dbase::Table::recordChanged, [&] { ++refreshes; });
    ASSERT_TRUE(Build(QStringLiteral("1"), RowMaker(SearchRows, 1)));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(module->Table1CISLO->asString(), "3");
}

// A failed run: no progress window over a disabled main window, one message,
// and the table never recorded as current.

class AuxiliaryFailureTest : public SearchFixture, public testing::WithParamInterface<const char *>
{
protected:
    void TearDown() override
    {
        // Resets the deletion hook so that a case's replacement does not reach later tests.
        SetDeleteTableFilesForTesting({});
        SearchFixture::TearDown();
    }
    QString IniPath() const { return folder.filePath(QStringLiteral("Kazetovna2000.ini")); }
    // An ini that cannot be written: a folder stands in its place.
    void BlockIni()
    {
        // The ini is kept aside under ".kept" and a folder takes its path, so writes to it fail.
        // UnblockIni removes the folder before renaming the ini back.
        QFile::rename(IniPath(), IniPath() + QStringLiteral(".kept"));
        QDir().mkpath(IniPath());
    }
    void UnblockIni()
    {
        QDir(IniPath()).removeRecursively();
        QFile::rename(IniPath() + QStringLiteral(".kept"), IniPath());
    }
};

TEST_P(AuxiliaryFailureTest, FailedRunEndsCleanly)
{
    // The parameter picks which step of the run fails. Every branch expects Build to fail with
    // exactly one message.
    const QString kind = QString::fromLatin1(GetParam());
    WriteCatalogue(2, {{"1", {{1, "A"}}}, {"2", {{1, "B"}}}});
    // Pomocna holds 2 before the run, so the end check can tell whether anything was written.
    Product().writeInteger("Kontrola", "Pomocna", 2);
    RowMaker rows(SearchRows, 1);
    bool iniBlocked = false;
    if (kind == "missing template") {
        QFile::remove(folder.filePath(QStringLiteral("Data/Zaloha/VideoI.dbf")));
    } else if (kind == "undeletable table") {
        SetDeleteTableFilesForTesting([](const QString &, QString *failure) {
            *failure = QStringLiteral("Soubor VideoI.dbf nelze odstranit.");
            return false;
        });
    } else if (kind == "engine error on post") {
        // Before cassette 2's own rows, a row with a non-numeric CISLO is posted, so the engine
        // error comes mid-run, after cassette 1's row.
        rows = RowMaker(
            [](const FilmSlot &film) {
                if (film.cassette->asString() == "2") {
                    DataModule1->Table5->insert();
                    DataModule1->Table5CISLO->setAsString(QStringLiteral("není číslo"));
                    DataModule1->Table5->post();
                }
                SearchRows(film);
            },
            1);
    } else if (kind == "ini unwritable at the start") {
        BlockIni();
        iniBlocked = true;
    } else if (kind == "ini unwritable at the close") {
        // The ini is blocked right after the first film's rows, so the run starts normally and
        // only a later write fails. iniBlocked is shared with the test body so that the block is
        // undone afterwards.
        rows = RowMaker(
            [this, &iniBlocked](const FilmSlot &film) {
                SearchRows(film);
                if (!iniBlocked) {
                    BlockIni();
                    iniBlocked = true;
                }
            },
            1);
    }

    EXPECT_FALSE(Build(QStringLiteral("2"), rows));
    // Undone before the checks so that Pomocna() can read the ini again.
    if (iniBlocked)
        UnblockIni();
    EXPECT_EQ(failures.size(), 1) << failures.join('\n').toStdString();
    EXPECT_EQ(ProgressWindows(), 0);
    EXPECT_TRUE(FormEnabled(main.get()));
    // Only a run whose ini was blocked from the start keeps the earlier 2; every other failure
    // leaves "0".
    EXPECT_EQ(Pomocna(), kind == "ini unwritable at the start" ? "2" : "0");
}

// A run that cannot make the table from its template says why and names
// the file, instead of blaming the templates whatever happened.
TEST_F(AuxiliaryFailureTest, AFailureToMakeTheTableNamesTheFileAndTheReason)
{
    WriteCatalogue(2, {{"1", {{1, "A"}}}});
    // Each case is one way to make the table unbuildable, paired with a part that the message must
    // contain.
    struct Case
    {
        const char *name;
        std::function<void()> make;
        QString told; // part of the message
    };
    // Paths are expected in native separators, as the message shows them.
    const QString data = folder.filePath(QStringLiteral("Data"));
    const Case cases[] = {
        {"a folder where the memo file goes",
         [&] { QDir().mkpath(data + QStringLiteral("/VideoI.dbt/kept")); },
         QDir::toNativeSeparators(data + QStringLiteral("/VideoI.dbt"))},
        {"the template missing",
         [&] { QFile::remove(data + QStringLiteral("/Zaloha/VideoI.dbf")); },
         QStringLiteral("Chybí prázdná šablona tabulky ") +
             QDir::toNativeSeparators(data + QStringLiteral("/Zaloha/VideoI.dbf"))},
        {"the old files not removed",
         [] {
             SetDeleteTableFilesForTesting([](const QString &, QString *failure) {
                 *failure = QStringLiteral("Soubor VideoI.mdx nelze odstranit.");
                 return false;
             });
         },
         QStringLiteral("Soubor VideoI.mdx nelze odstranit.")},
    };
    // The cases run in order on the same folder, and each clears failures before its build.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        failures.clear();
        EXPECT_FALSE(Build(QStringLiteral("2"), RowMaker(SearchRows, 1)));
        ASSERT_EQ(failures.size(), 1);
        // Every message starts with the same prefix and then gives the specific reason.
        EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Pomocnou databázi VideoI nelze "
                                                          "vytvořit: ")))
            << failures[0].toStdString();
        EXPECT_TRUE(failures[0].contains(c.told)) << failures[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, AuxiliaryFailureTest,
                         testing::Values("missing template", "undeletable table",
                                         "engine error on post", "ini unwritable at the start",
                                         "ini unwritable at the close"));

} // namespace

namespace {

TEST_F(AuxiliaryTableTest, TimersReadingTheCatalogueWaitForTheRun)
{
    WriteCatalogue(1, {{"1", {{1, "A"}}}});
    // A refresh asked for is never run while the catalogue is walked.
    main->RequestCommandStates();
    ASSERT_TRUE(main->Component<QTimer>(u"Timer1")->isActive());
    int runs = 0;
    // Counts timeouts so that the end check also accepts a refresh that has already run.
    QObject::connect(main->Component<QTimer>(u"Timer1"), &QTimer::timeout, main.get(),
                     [&] { ++runs; });
    bool activeDuringRun = true;
    const auto rows = [&](const FilmSlot &film) {
        // Sampled at each film, that is, while the catalogue is being walked.
        activeDuringRun = main->Component<QTimer>(u"Timer1")->isActive();
        SearchRows(film);
    };
    ASSERT_TRUE(Build(QStringLiteral("1"), RowMaker(rows, 1)));
    EXPECT_FALSE(activeDuringRun);
    // Given back at the end: pending still, or run since.
    EXPECT_TRUE(main->Component<QTimer>(u"Timer1")->isActive() || runs > 0);
}

TEST_F(AuxiliaryTableTest, EachRunHasAFreshWindowOfTheSearchDesign)
{
    // Two runs in a row check that the second window is built exactly like the first.
    for (int run = 0; run < 2; ++run) {
        auto *window = new TInfoNajitDialog;
        // The design of a fresh window is checked: 347 by 60, animation stopped, bar at 0 of 100
        // at (64, 32) sized 272 by 16, and each label showing its object name.
        EXPECT_EQ(window->size(), QSize(347, 60));
        EXPECT_FALSE(window->Animate1->isActive());
        EXPECT_TRUE(window->Label2->text().isEmpty());
        EXPECT_EQ(window->Indikator->position(), 0);
        EXPECT_EQ(window->Indikator->maxValue(), 100);
        EXPECT_EQ(window->Indikator->geometry(), QRect(64, 32, 272, 16));
        for (QLabel *label :
             {window->Kontrola, window->Kontrola2, window->Kontrola3, window->Kontrola4})
            EXPECT_EQ(label->text(), label->objectName());
        // While the window exists, the main window is disabled.
        EXPECT_FALSE(FormEnabled(main.get()));
        window->Abandon();
        // Delivers the pending deferred deletions; only after that is the main window enabled
        // again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(FormEnabled(main.get()));
    }
}

} // namespace
