// The result tree of each key and the positioning of the catalogue on the
// chosen row.
#include "SearchFixture.h"

#include "widgets/DBEdit.h"
#include "widgets/OfficeButton.h"

namespace {

using VysledekTest = SearchFixture;

TEST_F(VysledekTest, EqualTitlesMergeAndLetterCaseSplits)
{
    WriteCatalogue(1, {{"1", {{1, "Kolja"}, {2, "kolja"}}}, {"2", {{1, "Kolja"}}}});
    ShowResult("1", "1");
    EXPECT_EQ(Tree().size(), 2);
    EXPECT_TRUE(Node({"Kolja"}));
    EXPECT_TRUE(Node({"kolja"}));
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
    ShowResult("2", "1", RowMaker(ActorRows, kActorRowsPerFilm));
    EXPECT_EQ(Tree(), QStringList({"Cyril", "  Alej", "  Cesta", "Čeněk", "  Hora", "  Chata",
                                   "hugo", "  Zima", "Hugo", "  Alej", "Chrudoš", "  Hry"}));
}

TEST_F(VysledekTest, CassetteNumbersInNumericOrderAndFreeSpaceOncePerCassette)
{
    WriteCatalogue(
        2, {{"10", {{1, "B"}, {2, "A"}}, "30"}, {"9", {{1, "C"}}, "30"}, {"100", {{1, "D"}}, ""}});
    ShowResult("4", "2");
    EXPECT_EQ(Tree(), QStringList({"9", "  C", "10", "  B", "  A", "100", "  D"}));
    vysledek->close();
    ShowResult("5", "2");
    EXPECT_EQ(Tree(), QStringList({"30", "  9", "  10"}));
}

TEST_F(VysledekTest, LentKeyListsOnlyLentCassettes)
{
    WriteCatalogue(1, {{"1", {{1, "A"}}, "", "Půjčeno"},
                       {"2", {{1, "B"}}},
                       {"3", {{1, "C"}, {2, "D"}}, "", "Půjčeno"}});
    ShowResult("6", "1");
    EXPECT_EQ(Tree(), QStringList({"1", "3"}));
}

TEST_F(VysledekTest, EmptyTableGivesEmptyTree)
{
    ShowResult("1", "3");
    EXPECT_TRUE(Tree().isEmpty());
    EXPECT_FALSE(vysledek->OfficeButton1->isEnabled());
}

TEST_F(VysledekTest, ZobrazitFollowsTheSelectedRow)
{
    WriteCatalogue(1, {{"1", {{1, "Kolja", "Andrej Chalimon"}}}});
    ShowResult("2", "1");
    EXPECT_EQ(vysledek->TreeView1->selectedItems().size(), 0);
    EXPECT_FALSE(vysledek->OfficeButton1->isEnabled());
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
    EXPECT_EQ(vysledek->Kontrola->text(), "0");
    EXPECT_TRUE(FormEnabled(main.get()));
}

// Positioning goes to the cassette of the chosen row.
class PositioningTest : public SearchFixture
{
protected:
    QString Current(int number) const
    {
        return CatalogueTable(*FindCatalogue(number))->fieldByName("CISLO").asString();
    }
    QString CurrentTitle(int number, int slot) const
    {
        return CatalogueTable(*FindCatalogue(number))
            ->fieldByName(QStringLiteral("FILM%1").arg(slot))
            .asString();
    }
    bool Show()
    {
        return errorboundary::Run([&] { vysledek->OfficeButton1Click(); });
    }
};

TEST_F(PositioningTest, TheChosenCassetteOfATitleStoredTwice)
{
    WriteCatalogue(1, {{"3", {{1, "Kolja"}}}, {"7", {{2, "Kolja"}}}, {"8", {{1, "Z"}}}});
    ShowResult("4", "1");
    Select({"7", "Kolja"});
    ASSERT_TRUE(Show());
    EXPECT_EQ(Current(1), "7");
    EXPECT_FALSE(vysledek->isVisible());
}

TEST_F(PositioningTest, TheChosenCassetteOfAFreeSpace)
{
    WriteCatalogue(2, {{"5", {{1, "A"}}, "30"}, {"9", {{1, "B"}}, "30"}, {"12", {{1, "C"}}, "45"}});
    ShowResult("5", "2");
    Select({"30", "9"});
    EXPECT_EQ(vysledek->DBEdit1->text(), "30");
    ASSERT_TRUE(Show());
    EXPECT_EQ(Current(2), "9");
}

TEST_F(PositioningTest, TwoCassettesOfOneNumberAndAFilmOnlyInSlotThree)
{
    WriteCatalogue(3, {{"5", {{1, "A"}}}, {"5", {{3, "B"}}}, {"6", {{1, "C"}}}});
    ShowResult("1", "3");
    Select({"B"});
    ASSERT_TRUE(Show());
    EXPECT_EQ(Current(3), "5");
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
    table->fieldByName("FILM1").setAsString("B2");
    table->post();
    table->first(); // cassette 1 stays current
    Select({"B"});
    EXPECT_FALSE(Show());
    EXPECT_EQ(failures, QStringList({"Vybraný záznam se v databázi již nenachází. Vytvořte "
                                     "pomocnou databázi znovu."}));
    EXPECT_EQ(Current(1), "1");
    EXPECT_TRUE(vysledek->isVisible());
    // The message goes with the result window, which stays on top.
    EXPECT_EQ(errorboundary::MessageParent(), vysledek.get());
}

TEST_F(PositioningTest, TitleSearchAfterFreeSpaceSearchReachesCassetteWithoutFreeTime)
{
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
