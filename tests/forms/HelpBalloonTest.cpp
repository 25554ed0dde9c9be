/*
 * Drives the help balloon that the main window's help command opens, on the fixture's full set of
 * forms and its fixed screen. Each test starts the program, clicks Napoveda1 and then reads the
 * balloon's position, its labels and the topic list Panel1, clicks its commands and checks which
 * forms are disabled and which status indicators show. The topic texts come from
 * napoveda::Topics(), so the list test walks that table and the dialog together. Whether the list
 * or a topic opens first depends on whether a record window is active.
 */
#include "HelpFixture.h"

#include "app/Napoveda.h"
#include "app/NapovedaTopics.h"

class HelpBalloonTest : public HelpFixture
{
protected:
    TNapovedaDialog *Help() { return Form<TNapovedaDialog>(u"NapovedaDialog"); }

    // The command of the help balloon at the centre of a widget, as a click
    // there finds it.
    QWidget *At(QWidget *widget)
    {
        // childAt returns the topmost child at that point, so a widget lying under Panel1 yields
        // the panel or one of its labels rather than itself.
        return Help()->childAt(widget->mapTo(Help(), widget->rect().center()));
    }
};

TEST_F(HelpBalloonTest, HelpWithoutRecordWindowShowsTheListBesideTheAssistant)
{
    // Written before Start so the start chain shows the assistant.
    Family().writeString("Nastaveni", "Pomocnik", "1");
    Start();
    ASSERT_TRUE(Assistant()->isVisible());
    // Start may have played sounds; only sounds from opening help must be absent.
    played.clear();
    Main()->Napoveda1Click();
    ASSERT_TRUE(Help()->isVisible());
    // With the assistant at its work home 1164, 890 the balloon stands at 982, 577, which is 182
    // to the left of it and 313 above it.
    EXPECT_EQ(Help()->pos(), QPoint(982, 577));
    EXPECT_EQ(Assistant()->pos(), QPoint(1164, 890));
    EXPECT_EQ(Help()->Label1->text(), QStringLiteral("Seznam témat nápovědy"));
    EXPECT_TRUE(Help()->Panel1->isVisible());
    EXPECT_EQ(Help()->Panel1->geometry(), QRect(5, 30, 233, 275));
    EXPECT_TRUE(Shown("SBO8"));
    // Both the main window and the assistant must be disabled while the balloon is up and enabled
    // again once it closes.
    EXPECT_FALSE(FormEnabled(Main()));
    EXPECT_FALSE(FormEnabled(Assistant()));
    EXPECT_TRUE(played.isEmpty());

    // The list covers "Zobrazit seznam témat nápovědy" and leaves "Opustit
    // nápovědu" to be clicked.
    QWidget *covering = At(Help()->OfficeLabel1);
    EXPECT_TRUE(covering == Help()->Panel1 || Help()->Panel1->isAncestorOf(covering));
    EXPECT_EQ(At(Help()->OfficeLabel2), Help()->OfficeLabel2);
    // Leaving help with no record window open hides SBO8 and leaves SBO10 hidden as well.
    Click(Help()->OfficeLabel2);
    EXPECT_FALSE(Help()->isVisible());
    EXPECT_FALSE(Shown("SBO8"));
    EXPECT_FALSE(Shown("SBO10"));
    EXPECT_TRUE(FormEnabled(Main()));
    EXPECT_TRUE(FormEnabled(Assistant()));
}

TEST_F(HelpBalloonTest, HelpWithRecordWindowShowsWorkingWithTheDatabase)
{
    Start();
    TDatabaze1Dialog *window = OpenStandardDatabase();
    ASSERT_NE(window, nullptr);
    Main()->Napoveda1Click();
    ASSERT_TRUE(Help()->isVisible());
    // With a record window active the balloon skips the list and opens on the database topic;
    // SBO10 stays hidden only while the balloon is up.
    EXPECT_FALSE(Help()->Panel1->isVisible());
    EXPECT_EQ(Help()->Label1->text(), QStringLiteral("Práce s databází"));
    EXPECT_TRUE(Help()->Label2->text().startsWith(
        QStringLiteral("Pro práci s jednotlivými databázemi slouží nabídka Úpravy")));
    EXPECT_TRUE(Help()->Label3->text().endsWith(QStringLiteral("tlačítkem zpět.")));
    EXPECT_FALSE(Shown("SBO10"));
    QTest::keyClick(Help(), Qt::Key_Escape);
    EXPECT_FALSE(Help()->isVisible());
    // A record window is open: its mark comes back.
    EXPECT_TRUE(Shown("SBO10"));
}

TEST_F(HelpBalloonTest, AssistantTooHighGoesToTheQuestionHomeFirst)
{
    Start();
    Assistant()->show();
    Assistant()->move(600, 300);
    Main()->Napoveda1Click();
    // From 600, 300 the assistant ends five pixels right of and below its work home, and the
    // balloon keeps the same offset from it: 1169 - 182 = 987 and 895 - 313 = 582.
    EXPECT_EQ(Assistant()->pos(), QPoint(1169, 895));
    EXPECT_EQ(Help()->pos(), QPoint(987, 582));
}

TEST_F(HelpBalloonTest, EveryTopicOfTheList)
{
    const struct
    {
        const char *label;
        const char *caption;
        int top;
        const char *title;
    } list[] = {
        {"OfficeLabel4", "Elektronický manuál", 0, "Elektronický manuál"},
        {"OfficeLabel14", "Export dat do jiných programů", 16, "Export dat do jiných programů"},
        {"OfficeLabel12", "Nabídka \"Zobrazit\"", 32, "Nabídka zobrazit"},
        {"OfficeLabel10", "Obnovení *.INI souboru", 48, "Obnovení *.INI souboru"},
        {"OfficeLabel5", "Otevření databáze", 64, "Otevření databáze"},
        {"OfficeLabel3", "Práce s databází", 80, "Práce s databází"},
        {"OfficeLabel11", "Převod databází", 96, "Převod databází"},
        {"OfficeLabel16", "Tisk a náhled", 112, "Tisk a náhled"},
        {"OfficeLabel15", "Volitelná databáze", 128, "Volitelná databáze"},
        {"OfficeLabel9", "Vyhledávání dat", 144, "Vyhledávání dat"},
        {"OfficeLabel6", "Vyjmout, kopírovat a vložit", 160, "Vyjmout, kopírovat a vložit"},
        {"OfficeLabel8", "Výběr druhu filmu pro tisk seznamu", 176,
         "Výběr druhu filmu pro tisk seznamu"},
        {"OfficeLabel13", "Výpůjční karta", 192, "Výpůjční kata"},
        {"OfficeLabel7", "Zrušení Standardní databáze", 208, "Zrušení Standardní databáze"},
    };
    Start();
    Main()->Napoveda1Click();
    // Ties the table to napoveda::Topics(), so a topic added there without a row here fails at
    // once.
    ASSERT_EQ(napoveda::Topics().size(), std::size(list));
    for (const auto &entry : list) {
        SCOPED_TRACE(entry.label);
        auto *label = Child<widgets::TOfficeLabel>(Help()->Panel1, entry.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(entry.caption));
        // Rows start at 0 and step by 16 while each label is 17 high, so neighbouring labels
        // overlap by one pixel.
        EXPECT_EQ(label->geometry(), QRect(3, entry.top, 230, 17));
        ASSERT_TRUE(Help()->Panel1->isVisible());
        // Clicking a label hides the list and fills the title and both text labels for that topic.
        Click(label);
        EXPECT_FALSE(Help()->Panel1->isVisible());
        EXPECT_EQ(Help()->Label1->text(), QString::fromUtf8(entry.title));
        // The expected texts are the topic's own text and information, found in the table by label
        // name.
        const auto topic = std::find_if(
            napoveda::Topics().begin(), napoveda::Topics().end(),
            [&](const napoveda::Topic &t) { return QLatin1String(t.label) == entry.label; });
        EXPECT_EQ(Help()->Label2->text(), QString::fromUtf8(topic->text));
        EXPECT_EQ(Help()->Label3->text(), QString::fromUtf8(topic->information));
        // OfficeLabel1 brings the list back, so the next row starts from the same state.
        Click(Help()->OfficeLabel1);
        EXPECT_EQ(Help()->Label1->text(), QStringLiteral("Seznam témat nápovědy"));
    }
}

TEST_F(HelpBalloonTest, TextsStandAsTheProgramAlwaysShowedThem)
{
    Start();
    Main()->Napoveda1Click();
    const struct
    {
        const char *label;
        const char *inText;
        const char *inInformation;
    } slips[] = {
        {"OfficeLabel11", "Tuto mažnost najdete", ""},
        {"OfficeLabel5", "", "Obnovit nastavení v *.IŃI souboru."},
        {"OfficeLabel14", "z adresáře DATA.Tyto soubory", "Soubory DBF mají názvy : VideoS"},
        {"OfficeLabel9", "", "Pokud jste neprováděly žádné změny"},
        {"OfficeLabel13", "Tato nabídku zobrazíte", "Je-li nápis červený"},
    };
    // An empty fragment is contained in any string, so rows with an empty entry check only the
    // other label.
    for (const auto &slip : slips) {
        // ShowTopic opens a topic by its label's name without a click through the list.
        Help()->ShowTopic(QString::fromLatin1(slip.label));
        EXPECT_TRUE(Help()->Label2->text().contains(QString::fromUtf8(slip.inText))) << slip.label;
        EXPECT_TRUE(Help()->Label3->text().contains(QString::fromUtf8(slip.inInformation)))
            << slip.label;
    }
    // The genre topic ends in a blank; the manual topic has no information.
    Help()->ShowTopic(u"OfficeLabel8");
    // The trailing blank is part of the expected text and must survive.
    EXPECT_TRUE(Help()->Label2->text().endsWith(QStringLiteral("abecední seznam. ")));
    Help()->ShowTopic(u"OfficeLabel4");
    EXPECT_TRUE(Help()->Label3->text().isEmpty());
    // Shown as plain text.
    EXPECT_EQ(Help()->Label2->textFormat(), Qt::PlainText);
}
