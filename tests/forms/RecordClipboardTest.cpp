// The clipboard target of the record windows: which entries mark a field and
// switch cut, copy and paste, and the operations of the popup and of the
// main window on the right window's marked field.
#include "RecordsFixture.h"

#include "widgets/DBEdit.h"
#include "widgets/DBMemo.h"
#include "widgets/Toolbar97.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>

namespace {

class RecordClipboardTest : public RecordsFixture
{
protected:
    void SetUp() override
    {
        RecordsFixture::SetUp();
        QApplication::clipboard()->setText(QStringLiteral("schránka"));
    }

    // The open dialog and the progress window took the activation with them.
    void ActivateMain()
    {
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    // Opens catalogue n in edit mode with some text in film 2's fields.
    TDatabaze1Dialog *OpenEditing(int number)
    {
        TDatabaze1Dialog *window = Open(number);
        if (!window)
            return nullptr;
        ActivateMain();
        dbase::Table *table = window->Table();
        table->edit();
        table->fieldByName(QStringLiteral("REZIE2")).setAsString(QStringLiteral("Jan Svěrák"));
        table->fieldByName(QStringLiteral("ROLE2"))
            .setAsString(QStringLiteral("Jan Werich, Jiří Voskovec"));
        table->fieldByName(QStringLiteral("POZNAMKA1")).setAsString(QStringLiteral("první\ndruhý"));
        window->EnterEditMode();
        QApplication::processEvents();
        return window;
    }

    static QWidget *Field(TDatabaze1Dialog *window, const char *name)
    {
        return window->Component(QString::fromLatin1(name));
    }

    // Shows the page that holds the control.
    static void ShowPageOf(TDatabaze1Dialog *window, QWidget *control)
    {
        for (int page = 0; page < window->Zalozky->count(); ++page)
            if (window->Zalozky->widget(page)->isAncestorOf(control))
                window->Zalozky->setCurrentIndex(page);
        QApplication::processEvents();
    }

    // The user clicks into the control (its page is already shown).
    static void Enter(QWidget *control)
    {
        control->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        // a radio group passes the focus on to one of its buttons
        ASSERT_TRUE(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()))
            << control->objectName().toStdString();
    }
    static void Enter(TDatabaze1Dialog *window, const char *name)
    {
        QWidget *control = Field(window, name);
        ShowPageOf(window, control);
        Enter(control);
    }

    // The window's marked fields, by name.
    static QStringList Marked(TDatabaze1Dialog *window)
    {
        QStringList marked;
        for (QWidget *field : window->TextFields())
            if (TDatabaze1Dialog::Tag(field) == 0)
                marked << field->objectName();
        return marked;
    }

    // The nine commands: the popup's three of the window, the main menu's
    // and the main toolbar's.
    QList<bool> Commands(TDatabaze1Dialog *window) const
    {
        QList<bool> states;
        for (const char16_t *name : {u"MP1", u"MP2", u"MP3"})
            states << window->Item(name)->isEnabled();
        for (const char16_t *name : {u"MU1", u"MU2", u"MU3"})
            states << main->Item(name)->isEnabled();
        for (const char16_t *name : {u"TS6", u"TS7", u"TS8"})
            states << main->Button(name)->isEnabled();
        return states;
    }
    static QList<bool> All(bool on) { return QList<bool>(9, on); }

    // The texts of the window's 42 text fields.
    static QStringList Texts(TDatabaze1Dialog *window)
    {
        QStringList texts;
        for (QWidget *field : window->TextFields()) {
            if (auto *edit = qobject_cast<QLineEdit *>(field))
                texts << edit->text();
            else
                texts << static_cast<QPlainTextEdit *>(field)->toPlainText();
        }
        return texts;
    }

    static QLineEdit *Edit(TDatabaze1Dialog *window, const char *name)
    {
        return qobject_cast<QLineEdit *>(Field(window, name));
    }
    static QString Clipboard() { return QApplication::clipboard()->text(); }
};

// The page that holds the control: 0 "Obecné", n "Film č. n", -1 none.
int PageOf(TDatabaze1Dialog *window, QWidget *control)
{
    for (int page = 0; page < window->Zalozky->count(); ++page)
        if (window->Zalozky->widget(page)->isAncestorOf(control))
            return page;
    return -1;
}

// A text field and another data field on the page of the control (on
// "Obecné" for the header's fields).
QByteArray TextFieldBeside(TDatabaze1Dialog *window, QWidget *control)
{
    const int page = PageOf(window, control);
    return page <= 0 ? QByteArray("J1") : "R" + QByteArray::number(page);
}
QByteArray OtherFieldBeside(TDatabaze1Dialog *window, QWidget *control)
{
    const int page = PageOf(window, control);
    return page <= 0 ? QByteArray("F1") : "D" + QByteArray::number(page);
}

TEST_F(RecordClipboardTest, NoTargetAndNoCommandsBeforeTheFirstEntry)
{
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    EXPECT_TRUE(Marked(window).isEmpty());
    EXPECT_EQ(Commands(window), All(false));
    // starting an edit puts the focus in C1: still off
    window->Table()->edit();
    window->EnterEditMode();
    QApplication::processEvents();
    EXPECT_EQ(Commands(window), All(false));
    EXPECT_TRUE(Marked(window).isEmpty());
}

TEST_F(RecordClipboardTest, EachTextFieldMarksItselfAndSwitchesTheCommandsOn)
{
    TDatabaze1Dialog *window = OpenEditing(1);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->TextFields().size(), 42);
    for (QWidget *field : window->TextFields()) {
        const QString name = field->objectName();
        SCOPED_TRACE(name.toStdString());
        Enter(window, OtherFieldBeside(window, field).constData());
        ASSERT_EQ(Commands(window), All(false));
        Enter(field);
        EXPECT_EQ(Marked(window), QStringList{name});
        EXPECT_EQ(Commands(window), All(true));
    }
}

TEST_F(RecordClipboardTest, EachOtherDataFieldSwitchesTheCommandsOffAndKeepsTheTarget)
{
    TDatabaze1Dialog *window = OpenEditing(1);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->OtherDataFields().size(), 66);
    for (QWidget *field : window->OtherDataFields()) {
        if (field == window->Zbytek1) // never enabled, so never entered
            continue;
        SCOPED_TRACE(field->objectName().toStdString());
        const QByteArray text = TextFieldBeside(window, field);
        Enter(window, text.constData());
        ASSERT_EQ(Commands(window), All(true));
        Enter(field);
        EXPECT_EQ(Commands(window), All(false));
        EXPECT_EQ(Marked(window), QStringList{QString::fromLatin1(text)});
    }
}

TEST_F(RecordClipboardTest, SpeedChoicesAndLoanCardFieldsChangeNothing)
{
    TDatabaze1Dialog *window = OpenEditing(1);
    ASSERT_TRUE(window);
    Enter(window, "H2");
    Enter(window, "G2");
    EXPECT_EQ(Commands(window), All(true));
    EXPECT_EQ(Marked(window), QStringList{"H2"});

    Enter(window, "D2");
    window->Panel10->show();
    window->Kryti->hide();
    QWidget *card = Field(window, "DBEdit2");
    card->setEnabled(true);
    Enter(card);
    EXPECT_EQ(Commands(window), All(false));
    EXPECT_EQ(Marked(window), QStringList{"H2"});
}

TEST_F(RecordClipboardTest, ClickingAPageTabEntersNoField)
{
    TDatabaze1Dialog *window = OpenEditing(1);
    ASSERT_TRUE(window);
    Enter(window, "H2");
    QTabBar *tabs = window->Zalozky->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QApplication::processEvents();
    ASSERT_EQ(window->Zalozky->currentIndex(), 0);
    EXPECT_EQ(Marked(window), QStringList{"H2"});
    EXPECT_EQ(Commands(window), All(true));
    Enter(window, "F1");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    QApplication::processEvents();
    EXPECT_EQ(Marked(window), QStringList{"H2"});
    EXPECT_EQ(Commands(window), All(false));
}

TEST_F(RecordClipboardTest, PopupCutTakesTheKeptSelectionOfTheTargetWithoutFocus)
{
    TDatabaze1Dialog *window = OpenEditing(1);
    ASSERT_TRUE(window);
    Enter(window, "H2");
    Edit(window, "H2")->setSelection(0, 10); // "Jan Werich"
    const QStringList before = Texts(window);
    Enter(window, "G2");

    EXPECT_EQ(Edit(window, "H2")->selectedText(), QStringLiteral("Jan Werich"));
    window->Item(u"MP1")->trigger();
    EXPECT_EQ(Clipboard(), QStringLiteral("Jan Werich"));
    EXPECT_EQ(Edit(window, "H2")->text(), QStringLiteral(", Jiří Voskovec"));
    // every other field as it was
    QStringList after = Texts(window);
    const int h2 = window->TextFields().indexOf(Field(window, "H2"));
    after[h2] = before[h2];
    EXPECT_EQ(after, before);
    // what the cut changed goes into the record like typing
    window->Table()->post();
    EXPECT_EQ(window->Table()->fieldByName(QStringLiteral("ROLE2")).asString(),
              QStringLiteral(", Jiří Voskovec"));
}

TEST_F(RecordClipboardTest, CopyTakesTheMarkedTitleOnlyAndPasteGoesIntoTheMemo)
{
    TDatabaze1Dialog *window = OpenEditing(1);
    ASSERT_TRUE(window);
    // J1 and N1 show the same title, each with a selection of its own
    Enter(window, "J1");
    Edit(window, "J1")->setSelection(0, 4); // "Film"
    Enter(window, "N1");
    Edit(window, "N1")->setSelection(5, 6); // "kazety"
    ASSERT_EQ(Edit(window, "J1")->selectedText(), QStringLiteral("Film"));
    window->Item(u"MP2")->trigger();
    EXPECT_EQ(Clipboard(), QStringLiteral("kazety"));

    // nothing selected: the clipboard keeps what it had
    Edit(window, "N1")->deselect();
    window->Item(u"MP2")->trigger();
    window->Item(u"MP1")->trigger();
    EXPECT_EQ(Clipboard(), QStringLiteral("kazety"));

    Enter(window, "P1");
    auto *memo = static_cast<QPlainTextEdit *>(Field(window, "P1"));
    QTextCursor caret = memo->textCursor();
    caret.setPosition(5);
    memo->setTextCursor(caret);
    QApplication::clipboard()->setText(QStringLiteral(" a\r\ntřetí"));
    window->Item(u"MP3")->trigger();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("první a\ntřetí\ndruhý"));
}

TEST_F(RecordClipboardTest, MainWindowActsOnTheActiveWindowsTarget)
{
    TDatabaze1Dialog *a = OpenEditing(1);
    TDatabaze1Dialog *b = OpenEditing(2);
    ASSERT_TRUE(a && b);
    // B: last text field R2, last control C1
    Enter(b, "R2");
    Edit(b, "R2")->setCursorPosition(3); // "Jan| Svěrák"
    Enter(b->C1);
    EXPECT_EQ(Commands(b), All(false));

    // A: a text field entered switches the main window's six on
    a->ShowWindow();
    QApplication::processEvents();
    Enter(a, "J1");
    Edit(a, "J1")->setSelection(0, 4);
    const QStringList aBefore = Texts(a);

    // activating B changes neither the marks nor the commands
    b->ShowWindow();
    QApplication::processEvents();
    ASSERT_EQ(main->ActiveChild(), b);
    ASSERT_TRUE(b->C1->hasFocus());
    EXPECT_EQ(Commands(b), (QList<bool>{false, false, false, true, true, true, true, true, true}));
    EXPECT_EQ(Marked(b), QStringList{"R2"});

    // the toolbar's paste goes into B's R2 at its caret, not into A
    QApplication::clipboard()->setText(QStringLiteral(" Z."));
    QTest::mouseClick(main->Button(u"TS8"), Qt::LeftButton);
    EXPECT_EQ(Edit(b, "R2")->text(), QStringLiteral("Jan Z. Svěrák"));
    EXPECT_EQ(Texts(a), aBefore);

    // the menu's copy and cut take B's kept selection
    Edit(b, "R2")->setSelection(4, 2);
    main->Item(u"MU2")->trigger();
    EXPECT_EQ(Clipboard(), QStringLiteral("Z."));
    main->Item(u"MU1")->trigger();
    EXPECT_EQ(Edit(b, "R2")->text(), QStringLiteral("Jan  Svěrák"));
    EXPECT_EQ(Texts(a), aBefore);
}

TEST_F(RecordClipboardTest, AWindowWithoutTargetTakesNoPasteFromTheMainWindow)
{
    // B edits without a text field entered; a text field of A switches the
    // main window's commands on; then B is activated
    TDatabaze1Dialog *b = OpenEditing(2);
    TDatabaze1Dialog *a = OpenEditing(1);
    ASSERT_TRUE(a && b);
    Enter(a, "J1");
    b->ShowWindow();
    QApplication::processEvents();
    ASSERT_EQ(main->ActiveChild(), b);
    ASSERT_TRUE(main->Button(u"TS8")->isEnabled());
    EXPECT_TRUE(Marked(b).isEmpty());
    const QStringList before = Texts(b);
    QTest::mouseClick(main->Button(u"TS8"), Qt::LeftButton);
    EXPECT_EQ(Texts(b), before);
}

TEST_F(RecordClipboardTest, NothingHappensOutsideEditMode)
{
    TDatabaze1Dialog *window = OpenEditing(1);
    ASSERT_TRUE(window);
    Enter(window, "H2");
    Edit(window, "H2")->setSelection(0, 3);
    window->Table()->cancel();
    window->LeaveEditMode();
    QApplication::processEvents();
    // leaving edit mode passes the focus from field to field as they are
    // disabled: no entry counts
    EXPECT_EQ(Marked(window), QStringList{"H2"});

    const QStringList before = Texts(window);
    QApplication::clipboard()->setText(QStringLiteral("schránka"));
    window->MP1Click();
    window->MP3Click();
    main->TS6Click();
    main->TS8Click();
    EXPECT_EQ(Texts(window), before);
    EXPECT_EQ(Clipboard(), QStringLiteral("schránka"));
    EXPECT_FALSE(window->Table()->isModified());
}

TEST_F(RecordClipboardTest, MainWindowWithoutARecordWindowDoesNothing)
{
    main->TS6Click();
    main->TS7Click();
    main->TS8Click();
    EXPECT_EQ(Clipboard(), QStringLiteral("schránka"));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

} // namespace
