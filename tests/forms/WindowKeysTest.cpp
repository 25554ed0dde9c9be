// The main menu's keys from the program's other modeless windows, the
// activation a disabled window hands back to the shown balloon, and the
// assistant's key at each way of ending the run.
#include "RecordsFixture.h"

#include "app/Pomocnik.h"
#include "shell/FormEnabled.h"
#include "widgets/LookOut.h"
#include "widgets/Toolbar97.h"

#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>

namespace {

// How long a wait for a state may last before the test fails; only a failing
// test waits it out.
constexpr int kBound = 10000;

// Counts the activations a window gets.
class ActivationCounter : public QObject
{
public:
    explicit ActivationCounter(QWidget *window) : m_window(window)
    {
        window->installEventFilter(this);
    }
    ~ActivationCounter() override { m_window->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate)
            ++count;
        return false;
    }
    int count = 0;

private:
    QWidget *m_window;
};

class WindowKeysTest : public RecordsFixture
{
protected:
    void SetUp() override
    {
        RecordsFixture::SetUp();
        assistant = std::make_unique<TPomocnikDialog>();
        assistant->show();
    }

    void TearDown() override
    {
        assistant.reset();
        RecordsFixture::TearDown();
    }

    // Makes a window the active one, as a click on it does.
    static void Activate(QWidget *window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    bool OpenDialogShown() const { return otevreni->isVisible(); }

    std::unique_ptr<TPomocnikDialog> assistant;
};

TEST_F(WindowKeysTest, MainMenuKeysActFromTheAssistantAndAFloatingToolbar)
{
    main->Toolbar(u"DatabazeL")->setDockedTo(nullptr);
    QWidget *floating = main->Toolbar(u"DatabazeL")->window();
    ASSERT_NE(floating, main.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));

    for (QWidget *source : {static_cast<QWidget *>(assistant.get()), floating}) {
        SCOPED_TRACE(source->objectName().toStdString());
        QSignalSpy opened(main->Item(u"MS2"), &QAction::triggered);
        Activate(source);
        QTest::keyClick(source, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(opened.size(), 1);
        ASSERT_TRUE(OpenDialogShown());
        EXPECT_FALSE(FormEnabled(main.get()));

        // The balloon has disabled the main window: its keys rest.
        source->activateWindow();
        QTest::keyClick(source, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(opened.size(), 1);
        otevreni->close();
        ASSERT_TRUE(FormEnabled(main.get()));

        // Alt and a menu's mnemonic open that menu of the main window.
        Activate(source);
        QTest::keyClick(source, Qt::Key_S, Qt::AltModifier);
        QAction *soubor = main->Component<QMenuBar>(u"MainMenu1")->activeAction();
        ASSERT_TRUE(soubor);
        EXPECT_EQ(soubor->text(), "&Soubor");
        EXPECT_TRUE(QTest::qWaitFor([&] { return soubor->menu()->isVisible(); }, kBound));
        soubor->menu()->close();
        main->Component<QMenuBar>(u"MainMenu1")->setActiveAction(nullptr);
    }
}

TEST_F(WindowKeysTest, TheMainWindowsOwnWindowsKeysAreNotShared)
{
    // A key the main menu does not know goes to the window that has it.
    Activate(assistant.get());
    QTest::keyClick(assistant.get(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_FALSE(main->Component<QMenuBar>(u"MainMenu1")->activeAction());
    // A balloon's Esc is its own, not a menu key of the main window.
    main->MS2Click();
    Activate(otevreni.get());
    QTest::keyClick(otevreni.get(), Qt::Key_Escape);
    EXPECT_FALSE(OpenDialogShown());
}

TEST_F(WindowKeysTest, ActivationGoesBackToTheShownBalloon)
{
    for (QWidget *clicked :
         {static_cast<QWidget *>(main.get()), static_cast<QWidget *>(assistant.get())}) {
        SCOPED_TRACE(clicked->objectName().toStdString());
        main->MS2Click();
        ASSERT_TRUE(QTest::qWaitForWindowActive(otevreni.get()));
        ActivationCounter activations(clicked);
        clicked->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return activations.count > 0 && QApplication::activeWindow() == otevreni.get(); },
            kBound));
        // So its keys reach it: Esc closes it.
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
        EXPECT_FALSE(OpenDialogShown());
        EXPECT_TRUE(FormEnabled(main.get()));
        // Enabled again, the window keeps the activation it is given.
        Activate(clicked);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), clicked);
    }
}

// Each way the user ends the run, with the run's event loop as the program
// has it: the assistant stays as it was, and so does its key.
TEST_F(WindowKeysTest, EndingTheRunLeavesTheAssistantsKey)
{
    struct Case
    {
        const char *what;
        std::function<void(THlavniDialog *)> end;
    };
    const Case cases[] = {
        {"Soubor > Konec programu", [](THlavniDialog *m) { m->Item(u"MS8")->trigger(); }},
        {"the Outlook bar's Konec programu",
         [](THlavniDialog *m) { m->LookOutButton(u"LookOutButton1")->click(); }},
        {"the frame's close button", [](THlavniDialog *m) { m->close(); }},
    };
    main->SetEndsRun(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        main->show();
        assistant->show();
        ASSERT_EQ(Family().readString("Nastaveni", "Pomocnik"), "1");
        played.clear();
        QTimer::singleShot(0, main.get(), [&] { c.end(main.get()); });
        // A bound for a run that would not end.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(60000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_FALSE(main->isVisible());
        EXPECT_TRUE(assistant->isVisible());
        EXPECT_EQ(Family().readString("Nastaveni", "Pomocnik"), "1");
        EXPECT_FALSE(played.contains("PomocnikKonec.wav"));
    }
}

} // namespace
