/*
 * Checks how the tips, welcome and assistant dialogs come up at start and after each closing,
 * driven by switches stored in the two settings stores that Product() and Family() return.
 * Settings writes those switches before a start, and Kontrola and Uvitani read back what a closing
 * stored. Dialogs are fetched by object name through Form<T>. In the first two loops, DestroyForms
 * begins each case, and the first loop also removes both settings files. Positions are compared as
 * fixed points, and FormEnabled tells which windows a shown dialog has disabled.
 */
#include "HelpFixture.h"

#include "app/Napoveda.h"
#include "app/Tipy.h"
#include "app/Uvitani.h"

#include <QCheckBox>
#include <QPushButton>

class WelcomeTest : public HelpFixture
{
protected:
    TUvitaniDialog *Welcome() { return Form<TUvitaniDialog>(u"UvitaniDialog"); }
    TTipyDialog *Tips() { return Form<TTipyDialog>(u"TipyDialog"); }

    // tips goes to Zobrazit/Tipy as a number; kontrola is written only when not null, so a null
    // leaves Kontrola/Tipy as the store already has it; pomocnik and uvitani go to Nastaveni of
    // the family store.
    void Settings(int tips, const char *pomocnik, const char *uvitani, const char *kontrola)
    {
        Product().writeInteger("Zobrazit", "Tipy", tips);
        if (kontrola)
            Product().writeString("Kontrola", "Tipy", QLatin1String(kontrola));
        Family().writeString("Nastaveni", "Pomocnik", QLatin1String(pomocnik));
        Family().writeString("Nastaveni", "Uvitani", QLatin1String(uvitani));
    }

    QString Kontrola() { return Product().readString("Kontrola", "Tipy"); }
    QString Uvitani() { return Family().readString("Nastaveni", "Uvitani"); }
};

// The start and the closings of the tips dialog, by the switches T
// (Zobrazit/Tipy), P (Pomocnik), U (Uvitani) and K (Kontrola/Tipy).
TEST_F(WelcomeTest, StartChainAndTheTipsDialogsClosing)
{
    // Each row is one start: the switches T, P, U and K, then which dialogs show at start, after
    // the first tips closing and after a second, menu-opened one. Row 1 shows the tips at start,
    // then the assistant and the welcome once the tips close; row 4 differs only in K "1", and
    // then neither follows.
    const struct
    {
        int t;
        const char *p, *u, *k;
        bool tips, assistant, welcome;     // at start
        bool assistantAfter, welcomeAfter; // after the first closing
        bool welcomeAfterSecond;           // after a second, menu-opened one
    } cases[] = {
        {1, "1", "1", "0", true, false, false, true, true, false},
        {1, "1", "0", "0", true, false, false, true, false, false},
        {1, "0", "1", "0", true, false, false, false, false, false},
        {1, "1", "1", "1", true, false, false, false, false, false},
        {0, "1", "1", "0", false, true, true, true, true, false},
        {0, "1", "0", nullptr, false, true, false, true, false, false},
        {0, "0", "1", nullptr, false, false, false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "T " << c.t << " P " << c.p << " U " << c.u << " K " << (c.k ? c.k : "-"));
        // Each case starts with no forms and with neither settings file.
        DestroyForms();
        QFile::remove(Product().fileName());
        QFile::remove(Family().fileName());
        Settings(c.t, c.p, c.u, c.k);
        Start();
        EXPECT_EQ(Tips()->isVisible(), c.tips);
        EXPECT_EQ(Assistant()->isVisible(), c.assistant);
        EXPECT_EQ(Welcome()->isVisible(), c.welcome);
        if (c.tips) {
            EXPECT_EQ(Tips()->pos(), QPoint(453, 418));
        }
        if (c.welcome) {
            EXPECT_EQ(Welcome()->pos(), QPoint(841, 780));
            EXPECT_TRUE(Welcome()->CheckBox1->isChecked());
            // Left to work: the tips dialog is opened from the menu.
            Click(Welcome()->OfficeLabel4);
        }
        // When the tips did not show at start, MN4 opens them from the menu, so every case closes
        // the tips dialog once.
        if (!c.tips)
            Main()->MN4Click();
        ASSERT_TRUE(Tips()->isVisible());
        Click(Tips()->Button1);
        EXPECT_EQ(Assistant()->isVisible(), c.assistantAfter);
        EXPECT_EQ(Welcome()->isVisible(), c.welcomeAfter);
        if (c.welcomeAfter) {
            EXPECT_TRUE(Welcome()->CheckBox1->isChecked());
            // While the welcome is up, both the main window and the assistant are disabled.
            EXPECT_FALSE(FormEnabled(Main()));
            EXPECT_FALSE(FormEnabled(Assistant()));
            Click(Welcome()->OfficeLabel4);
        } else {
            EXPECT_TRUE(FormEnabled(Main()));
        }
        // Whatever K held before, closing the tips dialog leaves it at "1".
        EXPECT_EQ(Kontrola(), QStringLiteral("1"));

        Main()->MN4Click();
        Click(Tips()->Button1);
        // In every row, a tips dialog opened from the menu does not bring the welcome back.
        EXPECT_EQ(Welcome()->isVisible(), c.welcomeAfterSecond);
        EXPECT_TRUE(FormEnabled(Main()));
    }
}

// Create builds the forms without showing them, and showing the main window starts the chain. The
// recorder logs each Show and z-order change of the two dialogs; the assistant must be the last,
// raised above the welcome.
TEST_F(WelcomeTest, AssistantStandsAboveTheWelcomeAtStart)
{
    Settings(0, "1", "1", nullptr);
    Create();
    QStringList order;
    struct Recorder : QObject
    {
        QStringList *order;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show || event->type() == QEvent::ZOrderChange)
                order->append(watched->objectName());
            return false;
        }
    } recorder;
    recorder.order = &order;
    Welcome()->installEventFilter(&recorder);
    Assistant()->installEventFilter(&recorder);
    Main()->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Welcome()->isVisible());
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(order.last(), QStringLiteral("PomocnikDialog"));
    EXPECT_GT(order.lastIndexOf("PomocnikDialog"), order.lastIndexOf("UvitaniDialog"));
}

// In every case the welcome lands 323 left of and 110 above the assistant: 290-323 = -33 and
// 500-110 = 390, and likewise 1164-323 = 841, 890-110 = 780 and 600-323 = 277, 130-110 = 20.
// Whether the assistant itself is moved to 1164, 890 depends on where it stood, and the chain and
// FormClick move it in opposite cases.
TEST_F(WelcomeTest, PlacementByOpener)
{
    const struct
    {
        QPoint assistant;
        QPoint afterChain, welcomeByChain;
        QPoint afterDoubleClick, welcomeByDoubleClick;
    } cases[] = {
        {{290, 500}, {290, 500}, {-33, 390}, {1164, 890}, {841, 780}},
        {{600, 130}, {1164, 890}, {841, 780}, {600, 130}, {277, 20}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.assistant.x());
        DestroyForms();
        Settings(0, "1", "1", nullptr);
        Create();
        Assistant()->move(c.assistant);
        Main()->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(Assistant()->pos(), c.afterChain);
        EXPECT_EQ(Welcome()->pos(), c.welcomeByChain);
        Click(Welcome()->OfficeLabel4);

        Assistant()->move(c.assistant);
        Assistant()->FormClick();
        EXPECT_EQ(Assistant()->pos(), c.afterDoubleClick);
        EXPECT_EQ(Welcome()->pos(), c.welcomeByDoubleClick);
        // SBO8 shows only while the welcome opened by FormClick is up, and both other windows stay
        // disabled until it closes.
        EXPECT_TRUE(Shown("SBO8"));
        EXPECT_FALSE(FormEnabled(Main()));
        EXPECT_FALSE(FormEnabled(Assistant()));
        Click(Welcome()->OfficeLabel4);
        EXPECT_FALSE(Shown("SBO8"));
        EXPECT_TRUE(FormEnabled(Main()));
        EXPECT_TRUE(FormEnabled(Assistant()));
    }
}

// With U at "0" the welcome does not open at start, so FormClick opens it for each way out and
// each state of the box.
TEST_F(WelcomeTest, EveryWayOutStoresTheCheckBox)
{
    Settings(0, "1", "0", nullptr);
    Start();
    const struct
    {
        const char *how;
        std::function<void(TUvitaniDialog *)> leave;
    } ways[] = {
        {"start work", [this](TUvitaniDialog *w) { Click(w->OfficeLabel4); }},
        {"Esc", [](TUvitaniDialog *w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"Enter", [](TUvitaniDialog *w) { QTest::keyClick(w, Qt::Key_Return); }},
        {"Enter on the check box",
         [](TUvitaniDialog *w) { QTest::keyClick(w->CheckBox1, Qt::Key_Return); }},
        {"Esc on the check box",
         [](TUvitaniDialog *w) { QTest::keyClick(w->CheckBox1, Qt::Key_Escape); }},
        {"help topics", [this](TUvitaniDialog *w) { Click(w->OfficeLabel2); }},
    };
    for (const auto &way : ways) {
        for (const bool checked : {true, false}) {
            SCOPED_TRACE(testing::Message() << way.how << (checked ? " checked" : " unchecked"));
            Assistant()->FormClick();
            ASSERT_TRUE(Welcome()->isVisible());
            Welcome()->CheckBox1->setChecked(checked);
            way.leave(Welcome());
            EXPECT_FALSE(Welcome()->isVisible());
            // Every way out writes the box state to Uvitani as "1" or "0".
            EXPECT_EQ(Uvitani(), checked ? QStringLiteral("1") : QStringLiteral("0"));
            auto *help = Form<TNapovedaDialog>(u"NapovedaDialog");
            // When the help dialog shows, it must open on its list of topics at a fixed point and
            // keep the main window disabled until it is closed.
            if (help->isVisible()) {
                EXPECT_TRUE(help->Panel1->isVisible());
                EXPECT_EQ(help->Label1->text(), QStringLiteral("Seznam témat nápovědy"));
                EXPECT_EQ(help->pos(), QPoint(982, 577));
                EXPECT_FALSE(FormEnabled(Main()));
                help->close();
            }
            EXPECT_TRUE(FormEnabled(Main()));
            EXPECT_TRUE(FormEnabled(Assistant()));
        }
    }
}

TEST_F(WelcomeTest, DoubleClickWithTheSwitchOffKeepsTheBox)
{
    Settings(0, "1", "0", nullptr);
    Start();
    // With U at "0", opening the welcome leaves the box as it was last set, checked or not.
    for (const bool checked : {true, false}) {
        Welcome()->CheckBox1->setChecked(checked);
        Assistant()->FormClick();
        EXPECT_EQ(Welcome()->CheckBox1->isChecked(), checked);
        Welcome()->close();
    }
    Family().writeString("Nastaveni", "Uvitani", "1");
    Assistant()->FormClick();
    // Once U is "1", the next opening shows the box checked.
    EXPECT_TRUE(Welcome()->CheckBox1->isChecked());
}
