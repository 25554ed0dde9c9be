// The result tree of each key and the positioning of the catalogue on the
// chosen row.
#include "SearchFixture.h"

#include "widgets/DBEdit.h"
#include "widgets/OfficeButton.h"

#include <QScrollBar>

namespace {

using VysledekTest = SearchFixture;

// Three rows hold two texts: the equal "Kolja" of cassettes 1 and 2 merges into one node, while
// "kolja" differs only in letter case and gets a node of its own, so the tree has two lines.
TEST_F(VysledekTest, EqualTitlesMergeAndLetterCaseSplits)
{
    WriteCatalogue(1, {{"1", {{1, "Kolja"}, {2, "kolja"}}}, {"2", {{1, "Kolja"}}}});
    ShowResult("1", "1");
    EXPECT_EQ(Tree().size(), 2);
    EXPECT_TRUE(Node({"Kolja"}).isValid());
    EXPECT_TRUE(Node({"kolja"}).isValid());
}

TEST_F(VysledekTest, ActorsAndTheirFilmsInCzechOrder)
{
    WriteCatalogue(1, {{"1",
                        {{1, "Hry", "Chrudoš"},
                         {2, "Cesta", "Cyril"},
                         {3, "Chata", "Čeněk"},
                         {4, "Hora", "Čeněk"},
                         {5, "Zima", "hugo"},
                         {6, "Alej", "Hugo", "Cyril"}}}});
    // Each actor is a top-level node with their films indented beneath; film 6 names both Hugo and
    // Cyril, so "Alej" is listed under each.
    ShowResult("2", "1", RowMaker(ActorRows, kActorRowsPerFilm));
    // Czech order puts C before Č and H before Ch, giving Cyril, Čeněk, hugo, Hugo, Chrudoš; the
    // same rule puts Hora before Chata under Čeněk. Names equal but for case list the lower-case
    // one first.
    EXPECT_EQ(Tree(), QStringList({"Cyril", "  Alej", "  Cesta", "Čeněk", "  Hora", "  Chata",
                                   "hugo", "  Zima", "Hugo", "  Alej", "Chrudoš", "  Hry"}));
}

TEST_F(VysledekTest, DirectorsAndTheirFilmsInCzechOrder)
{
    // The films of a director lie in the table against their order: slot 3
    // of cassette 1 after slot 1 of cassette 2.
    WriteCatalogue(1, {{"1",
                        {{1, "Vesničko má středisková", "", "", "Menzel"},
                         {2, "Sedmikrásky", "", "", "Chytilová"},
                         {3, "Ostře sledované vlaky", "", "", "Menzel"},
                         {4, "Vlak dětství a naděje", "", "", "Čáp"},
                         {5, "Bez režiséra"}}},
                       {"2",
                        {{1, "Rozmarné léto", "", "", "Menzel"},
                         {2, "Hoří, má panenko", "", "", "Forman"},
                         {3, "Až přijde kocour", "", "", "Cikán"}}}});
    // Film 5 has no director and gives no node.
    ShowResult("3", "1");
    // Cikán precedes Čáp and Forman precedes Chytilová, since Č follows C and Ch follows H.
    EXPECT_EQ(Tree(), QStringList({"Cikán", "  Až přijde kocour", "Čáp", "  Vlak dětství a naděje",
                                   "Forman", "  Hoří, má panenko", "Chytilová", "  Sedmikrásky",
                                   "Menzel", "  Ostře sledované vlaky", "  Rozmarné léto",
                                   "  Vesničko má středisková"}));
}

TEST_F(VysledekTest, CassetteNumbersInNumericOrderAndFreeSpaceOncePerCassette)
{
    // Sorted as numbers the cassettes run 9, 10, 100, where text order would give "10", "100",
    // "9". Cassette 100 has no free space written.
    WriteCatalogue(
        2, {{"10", {{1, "B"}, {2, "A"}}, "30"}, {"9", {{1, "C"}}, "30"}, {"100", {{1, "D"}}, ""}});
    ShowResult("4", "2");
    // Under a cassette its films keep slot order, B of slot 1 before A of slot 2, rather than
    // title order.
    EXPECT_EQ(Tree(), QStringList({"9", "  C", "10", "  B", "  A", "100", "  D"}));
    vysledek->close();
    ShowResult("5", "2");
    // The free-space key lists 30 once with both cassettes under it; cassette 100, with no value,
    // gives no node.
    EXPECT_EQ(Tree(), QStringList({"30", "  9", "  10"}));
}

TEST_F(VysledekTest, LentKeyListsOnlyLentCassettes)
{
    // Only cassettes marked "Půjčeno" appear, as leaves without films: cassette 3's two films add
    // no nodes and cassette 2 is absent.
    WriteCatalogue(1, {{"1", {{1, "A"}}, "", "Půjčeno"},
                       {"2", {{1, "B"}}},
                       {"3", {{1, "C"}, {2, "D"}}, "", "Půjčeno"}});
    ShowResult("6", "1");
    EXPECT_EQ(Tree(), QStringList({"1", "3"}));
}

TEST_F(VysledekTest, EmptyTableGivesEmptyTree)
{
    // No catalogue 3 has been written, so the tree is empty and, with nothing to select,
    // OfficeButton1 stays disabled.
    ShowResult("1", "3");
    EXPECT_TRUE(Tree().isEmpty());
    EXPECT_FALSE(vysledek->OfficeButton1->isEnabled());
}

TEST_F(VysledekTest, ZobrazitFollowsTheSelectedRow)
{
    WriteCatalogue(1, {{"1", {{1, "Kolja", "Andrej Chalimon"}}}});
    ShowResult("2", "1");
    EXPECT_EQ(vysledek->TreeView1->selectionModel()->selectedIndexes().size(), 0);
    EXPECT_FALSE(vysledek->OfficeButton1->isEnabled());
    // A film leaf enables OfficeButton1 and fills DBEdit1 with the title; selecting the actor node
    // above it disables the button again.
    Select({"Andrej Chalimon", "Kolja"});
    EXPECT_TRUE(vysledek->OfficeButton1->isEnabled());
    EXPECT_EQ(vysledek->DBEdit1->text(), "Kolja");
    Select({"Andrej Chalimon"});
    EXPECT_FALSE(vysledek->OfficeButton1->isEnabled());
    // Enter does nothing on an inner node; Esc closes.
    QTest::keyClick(vysledek->TreeView1, Qt::Key_Return);
    EXPECT_TRUE(vysledek->isVisible());
    QTest::keyClick(vysledek->TreeView1, Qt::Key_Escape);
    EXPECT_FALSE(vysledek->isVisible());
    // Leaving with Esc sets Kontrola to "0" and gives the main form its input back.
    EXPECT_EQ(vysledek->Kontrola->text(), "0");
    EXPECT_TRUE(FormEnabled(main.get()));
}

TEST_F(VysledekTest, ANewTreeStartsAtItsTop)
{
    QList<TestCassette> cassettes;
    for (int n = 1; n <= 40; ++n)
        cassettes.append(
            {QString::number(n), {{1, QStringLiteral("Film %1").arg(n, 2, 10, QLatin1Char('0'))}}});
    WriteCatalogue(1, cassettes);
    ShowResult("1", "1");
    QScrollBar *scroll = vysledek->TreeView1->verticalScrollBar();
    vysledek->TreeView1->scrollToBottom();
    // This makes sure 40 rows are enough to scroll, so the zero read after reopening proves a
    // reset and not a tree that never scrolled.
    ASSERT_GT(scroll->value(), 0);
    vysledek->close();
    ShowResult("1", "1");
    EXPECT_EQ(scroll->value(), 0);
    // Zero-padded titles sort in number order, so the row at the top is the first film.
    EXPECT_EQ(vysledek->TreeView1->indexAt(QPoint(5, 5)).data().toString(), "Film 01");
}

// The tree is built with the GUI thread kept and no progress window: the
// wait cursor shows meanwhile, and goes when the tree is shown or its build
// fails.
TEST_F(VysledekTest, TheWaitCursorShowsWhileTheTreeIsBuilt)
{
    WriteCatalogue(1, {{"1", {{1, "Kolja", "Zdeněk Svěrák"}}}});
    QList<Qt::CursorShape> whenMadeInto;
    // Each model reset records the override cursor shape at that moment, with an arrow recorded
    // when none is set.
    QObject::connect(vysledek->TreeView1->model(), &QAbstractItemModel::modelReset, [&] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        whenMadeInto.append(cursor ? cursor->shape() : Qt::ArrowCursor);
    });
    ShowResult("2", "1", RowMaker(ActorRows, kActorRowsPerFilm));
    ASSERT_EQ(Tree().size(), 2);
    ASSERT_FALSE(whenMadeInto.isEmpty());
    // The last reset happens under the wait cursor, and once the tree is shown no override cursor
    // remains.
    EXPECT_EQ(whenMadeInto.last(), Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    vysledek->close();
    module->Table5->close();
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("Data/VideoI.dbf"))));
    // With the file removed and Kontrola at "1", showing the window again must end in a recorded
    // failure, and the override cursor must still be gone.
    vysledek->Kontrola->setText(QStringLiteral("1"));
    ShowCentred(vysledek.get());
    EXPECT_FALSE(failures.isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(VysledekTest, ClosingGivesTheNodesBackAndKeepsTheChosenRow)
{
    WriteCatalogue(1,
                   {{"1", {{1, "Kolja", "Zdeněk Svěrák"}, {2, "Vratné lahve", "Zdeněk Svěrák"}}}});
    ShowResult("2", "1");
    const auto *nodes = static_cast<const TTreeModel *>(vysledek->TreeView1->model());
    // While shown, the model holds node memory; after Esc it has no rows and reports zero bytes.
    EXPECT_GT(nodes->HeldBytes(), 0u);
    Select({"Zdeněk Svěrák", "Kolja"});
    QTest::keyClick(vysledek->TreeView1, Qt::Key_Escape);
    ASSERT_FALSE(vysledek->isVisible());
    EXPECT_EQ(nodes->rowCount(), 0);
    EXPECT_EQ(nodes->HeldBytes(), 0u);
    // What the last selection left stays: the row display and its row.
    EXPECT_TRUE(module->DataSource5->isEnabled());
    EXPECT_EQ(vysledek->DBEdit1->text(), "Kolja");
}

// Many texts, more than one block holds and more than the first look-up
// has room for, each found again under its number; the empty text too.
TEST(TextTableTest, TextsAcrossBlocksStayFound)
{
    TTextTable texts;
    // QString::arg fills every %1, so each text holds its number three times and differs from all
    // the others.
    const auto text = [](int i) { return QStringLiteral("Žluťoučký kůň %1 ").repeated(3).arg(i); };
    // The empty text is interned first and its number is kept as given, without assuming its
    // value.
    const qint32 empty = texts.Intern(u"");
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(texts.Intern(text(i)), i + 1);
    // Every 997th text, 21 in all from 0 to 19940, is checked both ways: interning it again
    // returns the old number and Text gives the string back.
    for (int i = 0; i < 20000; i += 997) {
        EXPECT_EQ(texts.Intern(text(i)), i + 1);
        EXPECT_EQ(texts.Text(i + 1), text(i));
    }
    EXPECT_EQ(texts.Intern(u""), empty);
    EXPECT_TRUE(texts.Text(empty).isEmpty());
    // 20000 texts plus the empty one: the repeated calls added nothing.
    EXPECT_EQ(texts.Count(), 20001);
}

// Positioning goes to the cassette of the chosen row.
class PositioningTest : public SearchFixture
{
protected:
    QString Current(int number) const
    {
        // Cassette number in CISLO of the current record of the given catalogue's table, where
        // positioning has left it.
        return CatalogueTable(*FindCatalogue(number))->fieldByName("CISLO").asString();
    }
    QString CurrentTitle(int number, int slot) const
    {
        // Reads FILM1, FILM2 or FILM3 of the current record, by slot.
        return CatalogueTable(*FindCatalogue(number))
            ->fieldByName(QStringLiteral("FILM%1").arg(slot))
            .asString();
    }
    bool Show()
    {
        // Clicks the positioning button inside errorboundary::Run; false means the click ended in
        // a failure, whose message then appears in failures.
        return errorboundary::Run([&] { vysledek->OfficeButton1Click(); });
    }
};

TEST_F(PositioningTest, TheChosenCassetteOfATitleStoredTwice)
{
    WriteCatalogue(1, {{"3", {{1, "Kolja"}}}, {"7", {{2, "Kolja"}}}, {"8", {{1, "Z"}}}});
    ShowResult("4", "1");
    // Kolja is on cassette 3 slot 1 and on 7 slot 2; choosing it under 7 must reach 7 rather than
    // the earlier row of 3, and close the window.
    Select({"7", "Kolja"});
    ASSERT_TRUE(Show());
    EXPECT_EQ(Current(1), "7");
    EXPECT_FALSE(vysledek->isVisible());
}

TEST_F(PositioningTest, ALeafOfSeveralRowsLeadsToTheFirstRowsCassette)
{
    // Slot 1 of cassette 7 comes before slot 2 of cassette 3 in the table.
    WriteCatalogue(1, {{"3", {{2, "Kolja", "Zdeněk Svěrák", "", "Jan Svěrák"}}},
                       {"7", {{1, "Kolja", "Zdeněk Svěrák", "", "Jan Svěrák"}}}});
    // The same two rows make one leaf under the actor key and under the director key, and each
    // must position on cassette 7.
    for (const auto &[key, top] : {std::pair{"2", "Zdeněk Svěrák"}, std::pair{"3", "Jan Svěrák"}}) {
        ShowResult(key, "1");
        EXPECT_EQ(Tree(), QStringList({top, "  Kolja"})) << key;
        Select({top, "Kolja"});
        ASSERT_TRUE(Show());
        EXPECT_EQ(Current(1), "7") << key;
    }
}

TEST_F(PositioningTest, TheChosenCassetteOfAFreeSpace)
{
    WriteCatalogue(2, {{"5", {{1, "A"}}, "30"}, {"9", {{1, "B"}}, "30"}, {"12", {{1, "C"}}, "45"}});
    ShowResult("5", "2");
    // Under free space 30 the leaf is cassette 9, and DBEdit1 then shows the free space, not a
    // title.
    Select({"30", "9"});
    EXPECT_EQ(vysledek->DBEdit1->text(), "30");
    ASSERT_TRUE(Show());
    EXPECT_EQ(Current(2), "9");
}

TEST_F(PositioningTest, TwoCassettesOfOneNumberAndAFilmOnlyInSlotThree)
{
    // Two records carry number 5, and B lies only in slot 3 of the second.
    WriteCatalogue(3, {{"5", {{1, "A"}}}, {"5", {{3, "B"}}}, {"6", {{1, "C"}}}});
    ShowResult("1", "3");
    Select({"B"});
    ASSERT_TRUE(Show());
    EXPECT_EQ(Current(3), "5");
    // Slot 3 tells the two cassettes numbered 5 apart, since the first has no film there.
    EXPECT_EQ(CurrentTitle(3, 3), "B");
}

TEST_F(PositioningTest, RenamedOrDeletedFilmIsReportedAndNothingMoves)
{
    WriteCatalogue(1, {{"1", {{1, "A"}}}, {"2", {{1, "B"}}}, {"3", {{1, "C"}}}});
    ShowResult("1", "1");
    dbase::Table *table = module->Table1;
    table->first();
    table->next(); // cassette 2
    table->edit();
    // The table changes after the tree was built, so leaf B now names a film no record holds.
    table->fieldByName("FILM1").setAsString("B2");
    table->post();
    table->first(); // cassette 1 stays current
    Select({"B"});
    EXPECT_FALSE(Show());
    EXPECT_EQ(failures, QStringList({"Vybraný záznam se v databázi již nenachází. Vytvořte "
                                     "pomocnou databázi znovu."}));
    // On failure the catalogue stays on cassette 1 and the result window stays open.
    EXPECT_EQ(Current(1), "1");
    EXPECT_TRUE(vysledek->isVisible());
    // The message goes with the result window, which stays on top.
    EXPECT_EQ(errorboundary::MessageParent(), vysledek.get());
}

TEST_F(PositioningTest, TitleSearchAfterFreeSpaceSearchReachesCassetteWithoutFreeTime)
{
    // Cassette 2 has no free space, so the key-5 tree never lists it; the later title search must
    // still reach it.
    WriteCatalogue(1, {{"1", {{1, "A"}}, "20"}, {"2", {{1, "B"}}, ""}});
    ShowResult("5", "1");
    Select({"20", "1"});
    ASSERT_TRUE(Show());
    ShowResult("1", "1");
    Select({"B"});
    EXPECT_EQ(vysledek->DBEdit1->text(), "B");
    ASSERT_TRUE(Show());
    EXPECT_EQ(Current(1), "2");
}

} // namespace
