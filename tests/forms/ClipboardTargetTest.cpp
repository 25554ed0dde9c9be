// Cut, copy and paste on a field that need not have the focus, and the
// selection a one-line edit keeps when the focus leaves it.
#include "records/ClipboardTarget.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using clipboardtarget::Operation;
using clipboardtarget::Perform;

namespace {

// Each test gets a window holding three fields. m_edit is the only field given KeepSelection.
// m_other is somewhere for the focus to go. m_memo is a multi-line field. The clipboard is seeded
// with known text, so a test can tell whether an operation wrote to it.
class ClipboardTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&m_window);
        m_edit = new QLineEdit(QStringLiteral("Pelíšky"), &m_window);
        m_other = new QLineEdit(&m_window);
        m_memo = new QPlainTextEdit(QStringLiteral("první\ndruhý"), &m_window);
        layout->addWidget(m_edit);
        layout->addWidget(m_other);
        layout->addWidget(m_memo);
        clipboardtarget::KeepSelection(m_edit);
        m_window.show();
        // Focus changes only take effect in an active window, so the fixture waits for exposure
        // and then activation. Otherwise hasFocus stays false and SelectAndLeave's check fails.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        // NothingSelectedLeavesTheClipboard relies on this exact text to show that cut and copy
        // wrote nothing.
        Clipboard()->setText(QStringLiteral("schránka"));
    }

    static QClipboard *Clipboard() { return QGuiApplication::clipboard(); }

    // Selects in the edit with the focus in it, then moves the focus on.
    void SelectAndLeave(QLineEdit *edit, int start, int length)
    {
        // MouseFocusReason is used because QLineEdit selects all of its text on tab or shortcut
        // focus. That would change the selection set below.
        edit->setFocus(Qt::MouseFocusReason);
        // The focus-in events are delivered before the selection is made, so they cannot reset it.
        QApplication::processEvents();
        edit->setSelection(start, length);
        m_other->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_FALSE(edit->hasFocus());
    }

    QWidget m_window;
    QLineEdit *m_edit = nullptr;
    QLineEdit *m_other = nullptr;
    QPlainTextEdit *m_memo = nullptr;
};

TEST_F(ClipboardTargetTest, OneLineEditKeepsItsSelectionWhenLeft)
{
    // Qt's own edit drops the selection on the way out...
    auto *plain = new QLineEdit(QStringLiteral("Kolja"), &m_window);
    m_window.layout()->addWidget(plain);
    SelectAndLeave(plain, 1, 3);
    // A plain QLineEdit deselects on a mouse-reason focus-out. This shows the behaviour the
    // target's edit is compared against.
    EXPECT_FALSE(plain->hasSelectedText());

    // ...the target keeps it, in the direction it was made.
    SelectAndLeave(m_edit, 1, 3);
    EXPECT_EQ(m_edit->selectedText(), QStringLiteral("elí"));
    // setSelection(1, 3) over "Pelíšky" selects "elí" with the caret after it, at 1 + 3 = 4.
    EXPECT_EQ(m_edit->cursorPosition(), 4);
    // A negative length selects backwards: (4, -3) selects the same "elí" with the caret at 1. The
    // test checks that this direction survives the focus leaving.
    SelectAndLeave(m_edit, 4, -3);
    EXPECT_EQ(m_edit->selectedText(), QStringLiteral("elí"));
    EXPECT_EQ(m_edit->cursorPosition(), 1);
}

TEST_F(ClipboardTargetTest, CutAndCopyActOnTheSelectionOfAFieldWithoutFocus)
{
    // The first three characters, "Pel", stay selected while m_other holds the focus.
    SelectAndLeave(m_edit, 0, 3);
    Perform(m_edit, Operation::Copy);
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("Pel"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("Pelíšky"));

    Perform(m_edit, Operation::Cut);
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("Pel"));
    // Cut removes "Pel" from the unfocused edit, leaving "íšky". The focus stays on m_other, which
    // receives no text.
    EXPECT_EQ(m_edit->text(), QStringLiteral("íšky"));
    EXPECT_TRUE(m_other->hasFocus());
    EXPECT_TRUE(m_other->text().isEmpty());
}

TEST_F(ClipboardTargetTest, NothingSelectedLeavesTheClipboard)
{
    // Setting the caret clears any selection, so cut and copy have nothing to act on. The memo
    // likewise has only a caret at its end.
    m_edit->setCursorPosition(2);
    Perform(m_edit, Operation::Cut);
    Perform(m_edit, Operation::Copy);
    m_memo->moveCursor(QTextCursor::End);
    Perform(m_memo, Operation::Cut);
    Perform(m_memo, Operation::Copy);
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("schránka"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("Pelíšky"));
    EXPECT_EQ(m_memo->toPlainText(), QStringLiteral("první\ndruhý"));
}

TEST_F(ClipboardTargetTest, PasteReplacesTheSelectionOrGoesInAtTheCaret)
{
    // The start and length fields set the selection before pasting, with length 0 meaning a bare
    // caret. A limit of 0 means no limit.
    struct Case
    {
        const char *clipboard;
        int start, length, limit;
        const char *expected;
    } cases[] = {
        {"schránka", 0, 3, 0, "schránkaíšky"},
        {"schránka", 7, 0, 0, "Pelíškyschránka"},
        // a one-line edit takes the first line only, whichever line break
        {"řádek\r\ndalší", 0, 0, 0, "řádekPelíšky"},
        {"řádek\ndalší", 0, 7, 0, "řádek"},
        // no more than the edit's limit
        {"schránka", 7, 0, 10, "Pelíškysch"},
    };
    for (const Case &c : cases) {
        // The limit is set before setText because setText truncates to the current max length.
        // 32767 is QLineEdit's default. For the last case, "Pelíšky" already fills 7 of the 10
        // characters, so only "sch" of the clipboard fits.
        m_edit->setMaxLength(c.limit ? c.limit : 32767);
        m_edit->setText(QStringLiteral("Pelíšky"));
        m_edit->setSelection(c.start, c.length);
        Clipboard()->setText(QString::fromUtf8(c.clipboard));
        Perform(m_edit, Operation::Paste);
        // Streaming the clipboard text into the failure message names the case that failed.
        EXPECT_EQ(m_edit->text(), QString::fromUtf8(c.expected)) << c.clipboard;
    }
}

TEST_F(ClipboardTargetTest, PasteIntoAMemoKeepsTheLineBreaks)
{
    QTextCursor caret = m_memo->textCursor();
    // Position 5 is just past the five characters of "první", before its line break.
    caret.setPosition(5); // after "první"
    m_memo->setTextCursor(caret);
    Clipboard()->setText(QStringLiteral(" a\r\ntřetí"));
    Perform(m_memo, Operation::Paste);
    // The pasted "\r\n" shows up as a single "\n", splitting the memo into three lines.
    EXPECT_EQ(m_memo->toPlainText(), QStringLiteral("první a\ntřetí\ndruhý"));
}

TEST_F(ClipboardTargetTest, AClipboardWithoutTextChangesNothing)
{
    // After clear() the clipboard holds no text. A paste must then keep the selected "Pel" and the
    // fully selected memo rather than deleting them.
    Clipboard()->clear();
    m_edit->setSelection(0, 3);
    Perform(m_edit, Operation::Paste);
    EXPECT_EQ(m_edit->text(), QStringLiteral("Pelíšky"));
    m_memo->selectAll();
    Perform(m_memo, Operation::Paste);
    EXPECT_EQ(m_memo->toPlainText(), QStringLiteral("první\ndruhý"));
}

} // namespace
