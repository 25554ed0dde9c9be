#include "shell/MenuKeys.h"
#include "shell/FormEnabled.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

// A main window with a menu "Soubor" (whose opening handler enables its
// items), a submenu "Přejít" and a child "record window" with a popup menu
// carrying some of the same keys.
class MenuKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window.setCentralWidget(new QWidget);
        soubor = window.menuBar()->addMenu("&Soubor");
        menukeys::SetMenuClick(soubor, [this] {
            log << "SouborClick";
            close->setEnabled(closeAllowed);
        });
        close = Add(soubor, "MS3", QKeySequence("Ctrl+F4"));
        close->setEnabled(false);
        upravy = window.menuBar()->addMenu("Úpr&avy");
        save = Add(upravy, "MU6", QKeySequence(Qt::Key_Return));
        prejit = upravy->addMenu("Přejít n&a");
        first = Add(prejit, "PNa1", QKeySequence(Qt::Key_F5));
        menukeys::SetMainMenu(&window, window.menuBar());

        outside = new QLineEdit(window.centralWidget());
        record = new QWidget(window.centralWidget());
        field = new QLineEdit(record);
        memo = new QPlainTextEdit(record);
        popup = new QMenu(record);
        popupSave = Add(popup, "MP6", QKeySequence(Qt::Key_Return));
        popupGo = popup->addMenu("Přejít na ...");
        popupFirst = Add(popupGo, "MP8", QKeySequence(Qt::Key_F5));
        menukeys::SetScopeMenu(record, popup);

        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QAction *Add(QMenu *menu, const char *name, const QKeySequence &key)
    {
        QAction *action = menu->addAction(QString::fromLatin1(name));
        menukeys::SetKey(action, key);
        QObject::connect(action, &QAction::triggered, [this, name] { log << name; });
        return action;
    }

    void Press(QWidget *focus, QKeyCombination key)
    {
        focus->setFocus();
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    }

    QMainWindow window;
    QMenu *soubor, *upravy, *prejit, *popup, *popupGo;
    QAction *close, *save, *first, *popupSave, *popupFirst;
    QLineEdit *outside, *field;
    QPlainTextEdit *memo;
    QWidget *record;
    bool closeAllowed = true;
    QStringList log;
};

TEST_F(MenuKeysTest, MenuHandlersRunFirstAndMayEnableTheItem)
{
    Press(outside, Qt::ControlModifier | Qt::Key_F4);
    EXPECT_EQ(log, (QStringList{"SouborClick", "MS3"}));
    log.clear();
    closeAllowed = false;
    Press(outside, Qt::ControlModifier | Qt::Key_F4);
    EXPECT_EQ(log, QStringList{"SouborClick"});
}

TEST_F(MenuKeysTest, ItemUnderADisabledMenuIgnoresItsKey)
{
    Press(outside, Qt::Key_F5);
    EXPECT_EQ(log, QStringList{"PNa1"});
    log.clear();
    prejit->menuAction()->setEnabled(false);
    Press(outside, Qt::Key_F5);
    EXPECT_TRUE(log.isEmpty());
    prejit->menuAction()->setEnabled(true);
    upravy->menuAction()->setEnabled(false);
    Press(outside, Qt::Key_F5);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(MenuKeysTest, RecordWindowsPopupWinsWhileFocusIsInside)
{
    struct Case
    {
        QWidget *focus;
        QKeyCombination key;
        bool popupEnabled;
        QStringList expected;
    } cases[] = {
        {field, Qt::Key_Return, true, {"MP6"}},
        {memo, Qt::Key_Return, true, {"MP6"}},
        {field, Qt::Key_Enter | Qt::KeypadModifier, true, {"MP6"}},
        // A disabled popup item swallows its key: the main menu never sees it.
        {field, Qt::Key_Return, false, {}},
        {outside, Qt::Key_Return, true, {"MU6"}},
        // A key the popup lacks goes on to the main menu.
        {field, Qt::ControlModifier | Qt::Key_F4, true, {"SouborClick", "MS3"}},
    };
    for (const Case &c : cases) {
        log.clear();
        popupSave->setEnabled(c.popupEnabled);
        Press(c.focus, c.key);
        EXPECT_EQ(log, c.expected) << c.focus->metaObject()->className();
    }
    // Enter in the memo is taken by the save, not typed.
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    // A disabled submenu of the popup blocks its items' keys too.
    log.clear();
    popupGo->menuAction()->setEnabled(false);
    Press(field, Qt::Key_F5);
    EXPECT_TRUE(log.isEmpty());
}

// The windowing system's key of a child window wins over its popup and the
// main menu whatever their states; outside the child the main menu has it.
TEST_F(MenuKeysTest, AScopesOwnKeyWinsWhateverTheMenusSay)
{
    menukeys::SetScopeKey(record, QKeySequence(Qt::CTRL | Qt::Key_F4),
                          [this] { log << "child closed"; });
    soubor->menuAction()->setEnabled(false);
    Press(field, Qt::ControlModifier | Qt::Key_F4);
    EXPECT_EQ(log, QStringList{"child closed"});
    log.clear();
    soubor->menuAction()->setEnabled(true);
    Press(memo, Qt::ControlModifier | Qt::Key_F4);
    Press(outside, Qt::ControlModifier | Qt::Key_F4);
    EXPECT_EQ(log, (QStringList{"child closed", "SouborClick", "MS3"}));
    // A disabled form takes no key at all.
    log.clear();
    SetFormEnabled(&window, false);
    Press(field, Qt::ControlModifier | Qt::Key_F4);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(MenuKeysTest, DisabledFormIgnoresEveryMenuKey)
{
    SetFormEnabled(&window, false);
    Press(outside, Qt::Key_F5);
    Press(field, Qt::Key_Return);
    EXPECT_TRUE(log.isEmpty());
    SetFormEnabled(&window, true);
    Press(outside, Qt::Key_F5);
    EXPECT_EQ(log, QStringList{"PNa1"});
}

TEST_F(MenuKeysTest, OtherKeysReachTheControls)
{
    Press(field, Qt::Key_A);
    EXPECT_EQ(field->text(), QStringLiteral("a"));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(close->text(), QStringLiteral("MS3\tCtrl+F4"));
}
