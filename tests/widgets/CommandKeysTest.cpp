/*
 * Tests how the record command keys listed by the commandKeys helper leave controls. isCommandKey
 * must match that list exactly. A window's own shortcuts receive the keys when no router is set. A
 * CommandKeyRouter set on an ancestor sees the keys first and may consume them. Window builds a
 * shown window with one action per command key, plus an edit and a memo handed to
 * leaveCommandKeysToRouting. Router records each routed key and its source control and answers
 * with take. commandKeyRouter returns the router of the nearest ancestor that has one.
 */
#include "widgets/CommandKeys.h"

#include "TestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace widgets;
using testing_helpers::commandKeys;

namespace {

// Gives a readable form of a key for failure messages.
QString describe(QKeyCombination key)
{
    return QKeySequence(key).toString();
}

// A window with the record commands' keys as shortcuts, and one edit and
// one memo that leave those keys to the routing.
struct Window
{
    QWidget window;
    QLineEdit *edit = new QLineEdit;
    QPlainTextEdit *memo = new QPlainTextEdit;
    // Holds the keys whose window action fired, in firing order, so a test can compare it with
    // commandKeys() as an ordered list.
    QList<QKeyCombination> triggered;
    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(memo);
        leaveCommandKeysToRouting(edit);
        leaveCommandKeysToRouting(memo);
        // Adds one window-wide action per command key. Each action appends its own key, so both
        // which keys fired and their order can be checked.
        for (QKeyCombination key : commandKeys()) {
            auto *action = new QAction(&window);
            action->setShortcut(QKeySequence(key));
            window.addAction(action);
            QObject::connect(action, &QAction::triggered, [this, key] { triggered.append(key); });
        }
        // The window is shown and activated so its shortcuts can fire; tests still wait for
        // activation before pressing keys.
        window.show();
        window.activateWindow();
    }
};

struct Router : CommandKeyRouter
{
    // The value routeCommandKey returns: true consumes the key, and false hands it back to the
    // control, as the paste check shows.
    bool take = true;
    QList<QKeyCombination> keys;
    QWidget *from = nullptr;
    // Records every key and the control it came from, then answers with take.
    bool routeCommandKey(QWidget *control, QKeyCombination key) override
    {
        keys.append(key);
        from = control;
        return take;
    }
};

void press(QWidget *widget, QKeyCombination key)
{
    // keyClick takes the key and the modifiers separately, so the combination is split.
    QTest::keyClick(widget, key.key(), key.keyboardModifiers());
}

} // namespace

TEST(CommandKeys, RecognisesExactlyTheRecordCommandKeys)
{
    for (QKeyCombination key : commandKeys())
        EXPECT_TRUE(isCommandKey(key)) << describe(key).toStdString();
    // Every one of these combinations must be rejected, including modified forms of plain keys.
    for (QKeyCombination key :
         {QKeyCombination(Qt::Key_A), Qt::ControlModifier | Qt::Key_A,
          QKeyCombination(Qt::Key_Delete), QKeyCombination(Qt::Key_F4),
          Qt::ShiftModifier | Qt::Key_Return, Qt::ControlModifier | Qt::Key_F5,
          Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_C, Qt::AltModifier | Qt::Key_Insert,
          QKeyCombination(Qt::Key_Escape)})
        EXPECT_FALSE(isCommandKey(key)) << describe(key).toStdString();
}

TEST(CommandKeys, WithoutARouterTheWindowsShortcutsGetTheKeys)
{
    Window w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    for (QWidget *control : {static_cast<QWidget *>(w.edit), static_cast<QWidget *>(w.memo)}) {
        control->setFocus();
        w.triggered.clear();
        for (QKeyCombination key : commandKeys())
            press(control, key);
        // Comparing the lists checks that every key fired exactly once and in the order it was
        // pressed.
        EXPECT_EQ(w.triggered, commandKeys()) << control->metaObject()->className();
    }
    // Other keys stay the control's.
    w.edit->setFocus();
    w.edit->clear();
    // Plain typing still edits the control.
    QTest::keyClicks(w.edit, QStringLiteral("abc"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("abc"));
}

TEST(CommandKeys, ARouterGetsTheKeysFirstAndMayTakeThem)
{
    Window w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    Router router;
    setCommandKeyRouter(&w.window, &router);
    // With this text on the clipboard, a paste that reached a control would show in its text.
    QApplication::clipboard()->setText(QStringLiteral("schránka"));

    w.memo->setFocus();
    w.memo->setPlainText(QStringLiteral("poznámka"));
    for (QKeyCombination key : commandKeys())
        press(w.memo, key);
    EXPECT_EQ(router.keys, commandKeys());
    EXPECT_EQ(router.from, w.memo);
    EXPECT_TRUE(w.triggered.isEmpty()); // the window-wide shortcuts saw nothing
    EXPECT_EQ(w.memo->toPlainText(), QStringLiteral("poznámka")); // no newline, no paste

    // A key the router declines is the control's own again.
    router.take = false;
    w.edit->setFocus();
    w.edit->clear();
    // The router declines this key, so the edit pastes the clipboard text itself, and no window
    // action fires.
    press(w.edit, Qt::ControlModifier | Qt::Key_V);
    EXPECT_EQ(w.edit->text(), QStringLiteral("schránka"));
    EXPECT_TRUE(w.triggered.isEmpty());

    // Removing the router gives the keys back to the window's shortcuts, so F5 now reaches its
    // action.
    setCommandKeyRouter(&w.window, nullptr);
    EXPECT_EQ(commandKeyRouter(w.edit), nullptr);
    press(w.edit, Qt::Key_F5);
    EXPECT_EQ(w.triggered, QList<QKeyCombination>{Qt::Key_F5});
}

TEST(CommandKeys, NearestScopeWins)
{
    QWidget outer;
    auto *inner = new QWidget(&outer);
    auto *control = new QLineEdit(inner);
    Router outerRouter, innerRouter;
    setCommandKeyRouter(&outer, &outerRouter);
    // The router is found by walking up from control; with only outer set, the walk passes through
    // inner.
    EXPECT_EQ(commandKeyRouter(control), &outerRouter);
    // A router on the closer ancestor takes precedence over the outer one.
    setCommandKeyRouter(inner, &innerRouter);
    EXPECT_EQ(commandKeyRouter(control), &innerRouter);
}
