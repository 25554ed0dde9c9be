/*
 * Tests the data-aware controls against a real table. A two-row catalogue is created in a
 * temporary folder, opened, and linked through one DataSource to edits, a combo box, a memo, a
 * radio group and a text label in a shown window. Each test drives the controls with focus changes
 * and typed keys, then checks both the stored field values and what the controls show. Errors are
 * captured through setErrorReporter instead of being shown. A typed value reaches its field only
 * when the control is left for another, hidden within its window, or the row is posted, so the
 * order of focus moves and event processing matters.
 */
#include "dbase/DataSource.h"
#include "dbase/Error.h"
#include "dbase/Table.h"
#include "widgets/CommandKeys.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBMemo.h"
#include "widgets/DBRadioGroup.h"
#include "widgets/DBText.h"
#include "widgets/ErrorReport.h"

#include "TestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace widgets;
using dbase::FieldDef;
using dbase::FieldType;

namespace {

// Columns of the test table, each given as name, type, width, decimals and a flag. DELKA has 3
// decimals and ROK1 has none, which the number tests rely on.
const QVector<FieldDef> layout = {
    {QStringLiteral("FILM1"), FieldType::Character, 100, 0, false},
    {QStringLiteral("DRUH1"), FieldType::Character, 50, 0, false},
    {QStringLiteral("DELKA"), FieldType::Numeric, 14, 3, false},
    {QStringLiteral("ROK1"), FieldType::Numeric, 6, 0, true},
    {QStringLiteral("RYCHLOST1"), FieldType::Logical, 1, 0, false},
    {QStringLiteral("POZNAMKA1"), FieldType::Memo, 10, 0, false},
    {QStringLiteral("DATUM"), FieldType::Character, 10, 0, false},
};

// A small catalogue table in a folder of its own, with a window of data
// controls over it.
class DataControls : public ::testing::Test
{
protected:
    // The file is created before the table opens it, and the rows exist before the source is
    // bound. The reporter is set before the window is shown, so errors from the first display are
    // captured as well.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Table::create writes the table file; setFieldDefs gives the opened table the same
        // layout.
        dbase::Table::create(dir.filePath(QStringLiteral("VideoT.dbf")), layout);
        table.setDatabaseName(dir.path());
        table.setTableName(QStringLiteral("VideoT.dbf"));
        table.setFieldDefs(layout);
        table.open();
        // The first row has RYCHLOST1 true and a two-line note. The second has it false and no
        // note. Both rows get the same DATUM.
        addRow(QStringLiteral("Pelíšky"), QStringLiteral("Komedie"), QStringLiteral("116"), true,
               QStringLiteral("První řádek\nDruhý řádek"));
        addRow(QStringLiteral("Obecná škola"), QStringLiteral("Drama"), QStringLiteral("100"),
               false, QString());
        table.first();
        source.setDataSet(&table);

        auto *column = new QVBoxLayout(&window);
        // title and twin both show FILM1; they are used by the tests of two controls on one field.
        title = add(new TDBEdit, QStringLiteral("FILM1"));
        twin = add(new TDBEdit, QStringLiteral("FILM1"));
        length = add(new TDBEdit, QStringLiteral("DELKA"));
        genre = add(new TDBComboBox, QStringLiteral("DRUH1"));
        genre->setItems(
            {QStringLiteral("Akční film"), QStringLiteral("Drama"), QStringLiteral("Komedie")});
        note = add(new TDBMemo, QStringLiteral("POZNAMKA1"));
        speed = add(new TDBRadioGroup, QStringLiteral("RYCHLOST1"));
        // Captions and stored values pair by position: the first item stores T and the second
        // stores F. So the first row, whose field is true, checks item 0, and the second row
        // checks item 1.
        speed->setItems({QStringLiteral("SP - Standard play"), QStringLiteral("LP - Long play")},
                        {QStringLiteral("T"), QStringLiteral("F")});
        // Sized to its text, so placed by hand rather than by the layout.
        date = new TDBText(&window);
        date->move(300, 4);
        date->setDataSource(&source);
        date->setDataField(QStringLiteral("DATUM"));
        for (QWidget *w : {static_cast<QWidget *>(title), static_cast<QWidget *>(twin),
                           static_cast<QWidget *>(length), static_cast<QWidget *>(genre),
                           static_cast<QWidget *>(note), static_cast<QWidget *>(speed)})
            column->addWidget(w);
        // Each report is collected with its control instead of being shown in a dialog. TearDown
        // clears the reporter because this lambda captures the fixture.
        setErrorReporter([this](QWidget *control, const QString &message) {
            errors.append({control, message});
        });
        window.show();
        window.activateWindow();
        // Focus-driven tests need an active window, so the fixture stops here if the window never
        // becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { setErrorReporter({}); }

    // Appends and posts one row. Every row gets the same DATUM, so that field never reveals a
    // change of row.
    void addRow(const QString &film, const QString &genreText, const QString &minutes, bool sp,
                const QString &memo)
    {
        table.append();
        table.fieldByName(QStringLiteral("FILM1")).setAsString(film);
        table.fieldByName(QStringLiteral("DRUH1")).setAsString(genreText);
        table.fieldByName(QStringLiteral("DELKA")).setAsString(minutes);
        table.fieldByName(QStringLiteral("RYCHLOST1")).setAsBoolean(sp);
        table.fieldByName(QStringLiteral("POZNAMKA1")).setAsString(memo);
        table.fieldByName(QStringLiteral("DATUM")).setAsString(QStringLiteral("24.12.1999"));
        table.post();
    }

    // Binds a control to source and a field and returns it under its own type, so SetUp keeps the
    // exact control type.
    template <typename C> C *add(C *control, const QString &field)
    {
        control->setDataSource(&source);
        control->setDataField(field);
        return control;
    }

    // Reads the field from the table, not from a control, so the result shows what has actually
    // been written.
    QString stored(const char *field) const
    {
        return table.fieldByName(QString::fromLatin1(field)).asString();
    }

    // Leaves a control the way a user does: another control takes the focus.
    void leaveTo(QWidget *next)
    {
        // TabFocusReason counts as the user leaving. processEvents lets the focus-out, and the
        // write it brings, run before the test checks.
        next->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    dbase::Table table;
    dbase::DataSource source;
    QWidget window;
    TDBEdit *title, *twin, *length;
    TDBComboBox *genre;
    TDBMemo *note;
    TDBRadioGroup *speed;
    TDBText *date;
    // Each report as a (control, message) pair, in order of arrival.
    QList<QPair<QWidget *, QString>> errors;
};

} // namespace

TEST_F(DataControls, ShowTheCurrentRowAndNothingForAClosedTableOrDisabledSource)
{
    // An itemIndex of -1 means no radio item is checked.
    const auto shown = [&] {
        return QStringList{title->text(),
                           length->text(),
                           genre->currentText(),
                           note->toPlainText(),
                           QString::number(speed->itemIndex()),
                           date->text()};
    };
    EXPECT_EQ(shown(),
              (QStringList{QStringLiteral("Pelíšky"), QStringLiteral("116"),
                           QStringLiteral("Komedie"), QStringLiteral("První řádek\nDruhý řádek"),
                           QStringLiteral("0"), QStringLiteral("24.12.1999")}));
    table.next();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Obecná škola"), QStringLiteral("100"),
                                    QStringLiteral("Drama"), QString(), QStringLiteral("1"),
                                    QStringLiteral("24.12.1999")}));
    // A closed table or a disabled source shows empty text everywhere and no checked radio item
    // (-1).
    const QStringList empty{QString(), QString(), QString(), QString(), QStringLiteral("-1"),
                            QString()};
    source.setEnabled(false);
    EXPECT_EQ(shown(), empty);
    source.setEnabled(true);
    EXPECT_EQ(title->text(), QStringLiteral("Obecná škola"));
    table.close();
    EXPECT_EQ(shown(), empty);
    // Reopening shows the first row again, not the row that was shown before the close.
    table.open();
    EXPECT_EQ(title->text(), QStringLiteral("Pelíšky"));
}

TEST_F(DataControls, ALongValueShowsFromItsBeginning)
{
    const QString cast =
        QStringLiteral("Miroslav Donutil, Jiří Kodet, Emília Vášáryová, Boleslav Polívka");
    table.edit();
    table.fieldByName(QStringLiteral("FILM1")).setAsString(cast);
    table.post();
    // The control is now narrower than its text, so the cursor position decides which part is
    // visible; 0 means the beginning.
    title->resize(80, title->height());
    EXPECT_EQ(title->cursorPosition(), 0);
    // Typed to its end and stored, it reads as it did: shown from the
    // beginning all the same.
    title->setFocus();
    title->selectAll();
    testing_helpers::typeText(title, cast + QStringLiteral(" a Čechomor"));
    // Typing leaves the cursor at the end, and the post that follows must bring it back to 0.
    ASSERT_EQ(title->cursorPosition(), title->text().size());
    table.post();
    EXPECT_EQ(title->text(), cast + QStringLiteral(" a Čechomor"));
    EXPECT_EQ(title->cursorPosition(), 0);
}

TEST_F(DataControls, TypingStartsEditingAndLeavingWritesTheField)
{
    title->setFocus();
    title->selectAll();
    testing_helpers::typeText(title, QStringLiteral("Vesničko má středisková"));
    // The first typed key puts the table into Edit and marks the link as modified, while the field
    // still holds its old value.
    EXPECT_EQ(table.state(), dbase::TableState::Edit);
    EXPECT_TRUE(title->dataLink()->isModified());
    EXPECT_EQ(stored("FILM1"), QStringLiteral("Pelíšky")); // not yet
    leaveTo(length);
    EXPECT_EQ(stored("FILM1"), QStringLiteral("Vesničko má středisková"));
    // Moving away and back rereads the row, which shows that the post stored the new title.
    table.post();
    table.last();
    table.first();
    EXPECT_EQ(title->text(), QStringLiteral("Vesničko má středisková"));
}

TEST_F(DataControls, APostWritesWhatIsStillInTheControls)
{
    note->setFocus();
    note->selectAll();
    testing_helpers::typeText(note, QStringLiteral("Nová poznámka"));
    // So the memo's text is written by the post and not by this focus change.
    length->setFocus(Qt::ActiveWindowFocusReason); // not a leaving
    // Clicking the second radio item selects its stored value, F.
    speed->buttons().at(1)->click();
    table.post();
    EXPECT_EQ(stored("POZNAMKA1"), QStringLiteral("Nová poznámka"));
    EXPECT_FALSE(table.fieldByName(QStringLiteral("RYCHLOST1")).asBoolean());
    // After the post the memo's link is no longer modified.
    EXPECT_FALSE(note->dataLink()->isModified());
}

TEST_F(DataControls, TwoControlsOnOneFieldShowEachOthersEdits)
{
    title->setFocus();
    title->selectAll();
    testing_helpers::typeText(title, QStringLiteral("Kolja"));
    // twin still shows the old title while title's value is unwritten.
    EXPECT_EQ(twin->text(), QStringLiteral("Pelíšky"));
    leaveTo(twin);
    EXPECT_EQ(twin->text(), QStringLiteral("Kolja"));
    twin->selectAll();
    testing_helpers::typeText(twin, QStringLiteral("Kolja 2"));
    leaveTo(title);
    EXPECT_EQ(title->text(), QStringLiteral("Kolja 2"));
}

TEST_F(DataControls, AValueTheFieldCannotTakeKeepsTheFocusAndShowsTheEnginesMessage)
{
    length->setFocus();
    length->selectAll();
    // 2-30 gets through the key filter of a number field but is not a valid number, so it fails
    // only when written.
    testing_helpers::typeText(length, QStringLiteral("2-30"));
    leaveTo(title);
    QCoreApplication::processEvents();
    // The refused value keeps the focus in length even though title was asked to take it.
    EXPECT_EQ(QApplication::focusWidget(), length);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().first, length);
    EXPECT_EQ(errors.first().second, QStringLiteral("'2-30' is not a valid floating point value"));
    EXPECT_EQ(length->text(), QStringLiteral("2-30"));
    EXPECT_EQ(stored("DELKA"), QStringLiteral("116"));
    // Nor can a post store the row while the control holds the value.
    EXPECT_THROW(table.post(), dbase::Error);
    // The failed post leaves the row in Edit.
    EXPECT_EQ(table.state(), dbase::TableState::Edit);
    // A number the field takes is stored in the field's own form.
    length->selectAll();
    testing_helpers::typeText(length, QStringLiteral("090"));
    leaveTo(title);
    // 090 is stored as 90, and the control then shows the stored form.
    EXPECT_EQ(stored("DELKA"), QStringLiteral("90"));
    EXPECT_EQ(length->text(), QStringLiteral("90"));
    // Still a single error, because the accepted value reports nothing.
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(DataControls, NumberFieldsTakeOnlyWhatANumberHolds)
{
    // ROK1 has no decimals; it is used for the whole-number case.
    TDBEdit *year = add(new TDBEdit(&window), QStringLiteral("ROK1"));
    // Refused keys are dropped one at a time, not the whole input. '602 00' loses its blank and
    // shows 60200, and '+19.5e1' on a field with no decimals loses the point and shows +1951.
    // Characters are checked, not the form of the number, so '-1.5E+3e' stays as typed.
    struct Case
    {
        const char *what;
        TDBEdit *edit;
        const char *typed;
        const char *shown;
    } cases[] = {
        {"a postcode as it is written", length, "602 00", "60200"},
        {"letters and a blank", length, "dvě hodiny", ""},
        {"sign, fraction, exponent", length, "-1.5E+3e", "-1.5E+3e"},
        {"a whole number takes no fraction", year, "+19.5e1", "+1951"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a reverted row, so no edit carries over from the previous case.
        table.cancel();
        c.edit->setFocus();
        c.edit->selectAll();
        // Backspace removes the selected text before typing starts.
        QTest::keyClick(c.edit, Qt::Key_Backspace);
        testing_helpers::typeText(c.edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.shown));
    }
    // A refused key changes nothing: the row is not put into edit by it.
    table.cancel();
    length->setFocus();
    testing_helpers::typeText(length, QStringLiteral("h "));
    EXPECT_EQ(length->text(), QStringLiteral("116"));
    EXPECT_EQ(table.state(), dbase::TableState::Browse);
    // Text fields take every key.
    title->setFocus();
    // end(false) moves the cursor to the end without selecting anything.
    title->end(false);
    testing_helpers::typeText(title, QStringLiteral(" 2"));
    EXPECT_EQ(title->text(), QStringLiteral("Pelíšky 2"));
}

// A value the field refuses is reported once per attempt: leaving the
// control for another is one; the focus going to the window itself (a click
// on a part that takes none) or the whole window going out of sight is none,
// and the post that follows reports it.
TEST_F(DataControls, OnlyLeavingForAnotherControlWritesTheValue)
{
    // Without a focus policy the window itself could not take the focus in the next step.
    window.setFocusPolicy(Qt::ClickFocus);
    length->setFocus();
    length->selectAll();
    testing_helpers::typeText(length, QStringLiteral("2-30"));
    // Focus going to the window is not a leaving, so nothing is written or reported, and the link
    // stays modified.
    window.setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(length->dataLink()->isModified());

    length->setFocus();
    // Hiding the whole window is not a leaving either.
    window.hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(length->dataLink()->isModified());
    EXPECT_THROW(table.post(), dbase::Error);

    // Reverted, it is dropped without a word.
    table.cancel();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    length->setFocus();
    // After the cancel the control holds the stored 116 again, so leaving it writes and reports
    // nothing.
    leaveTo(title);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(length->text(), QStringLiteral("116"));
}

// A control a part of its window hides (a page switched away) is left as if
// the focus had moved on: the same field elsewhere shows what was typed.
TEST_F(DataControls, AControlHiddenWithinItsWindowWritesItsValue)
{
    title->setFocus();
    title->selectAll();
    testing_helpers::typeText(title, QStringLiteral("Kolja"));
    // Only title is hidden and the window stays shown, unlike the window.hide step, which writes
    // nothing.
    title->hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(title->dataLink()->isModified());
    EXPECT_EQ(stored("FILM1"), QStringLiteral("Kolja"));
    EXPECT_EQ(twin->text(), QStringLiteral("Kolja"));
    EXPECT_TRUE(errors.isEmpty());
}

// Pages of one field: switching pages carries what was typed over, and a
// value the field refuses keeps its page in front, reported once.
TEST(DataControlPages, ASwitchedPageWritesItsValueOrComesBackWithTheError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A single numeric field with 3 decimals; setAsInteger(90) below gives its starting value.
    const QVector<FieldDef> fields = {{QStringLiteral("DELKA1"), FieldType::Numeric, 14, 3, false}};
    dbase::Table::create(dir.filePath(QStringLiteral("VideoT.dbf")), fields);
    dbase::Table table;
    table.setDatabaseName(dir.path());
    table.setTableName(QStringLiteral("VideoT.dbf"));
    table.setFieldDefs(fields);
    table.open();
    table.append();
    table.fieldByName(QStringLiteral("DELKA1")).setAsInteger(90);
    table.post();
    dbase::DataSource source;
    source.setDataSet(&table);
    QList<QPair<QWidget *, QString>> errors;
    setErrorReporter([&](QWidget *control, const QString &message) {
        errors.append({control, message});
    });

    QTabWidget pages;
    TDBEdit *lengths[2];
    // Each page holds its own edit on the same field. The loop variable is a reference so that it
    // fills lengths.
    for (TDBEdit *&length : lengths) {
        auto *page = new QWidget;
        length = new TDBEdit(page);
        length->setDataSource(&source);
        length->setDataField(QStringLiteral("DELKA1"));
        pages.addTab(page, QStringLiteral("Strana"));
    }
    pages.show();
    pages.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pages));
    // Pages are switched by a real click on the tab, so the change goes through the tab bar as it
    // would for a user.
    const auto switchTo = [&](int index) {
        QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {},
                          pages.tabBar()->tabRect(index).center());
        QCoreApplication::processEvents();
    };

    lengths[0]->setFocus();
    lengths[0]->selectAll();
    testing_helpers::typeText(lengths[0], QStringLiteral("105"));
    // Switching hides page 0 and its edit, which writes 105; the edit on the other page shows it
    // at once.
    switchTo(1);
    EXPECT_EQ(pages.currentIndex(), 1);
    EXPECT_EQ(lengths[1]->text(), QStringLiteral("105"));
    EXPECT_EQ(table.fieldByName(QStringLiteral("DELKA1")).asInteger(), 105);

    lengths[1]->setFocus();
    lengths[1]->selectAll();
    testing_helpers::typeText(lengths[1], QStringLiteral("2-30"));
    // The refused value stops the switch: page 1 stays current and the focus stays in its edit.
    switchTo(0);
    EXPECT_EQ(pages.currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), lengths[1]);
    EXPECT_EQ(lengths[1]->text(), QStringLiteral("2-30"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().first, lengths[1]);
    // Cleared here because this test has no fixture TearDown, and the lambda captures the local
    // errors list.
    setErrorReporter({});
}

TEST_F(DataControls, ADisabledEditShowsNoSelectionAndItsBeginning)
{
    // A selection the edit keeps without the focus, the cursor at its end
    // (as the focus passing through it leaves it).
    length->setFocus();
    title->selectAll();
    ASSERT_TRUE(title->hasSelectedText());
    ASSERT_EQ(title->cursorPosition(), title->text().size());
    // Disabling must drop the selection and move the cursor to 0, so the beginning is shown.
    title->setEnabled(false);
    EXPECT_FALSE(title->hasSelectedText());
    EXPECT_EQ(title->cursorPosition(), 0);
}

TEST_F(DataControls, RevertingTheRowDropsUnwrittenChanges)
{
    title->setFocus();
    testing_helpers::typeText(title, QStringLiteral(" navíc"));
    // The cancel reverts the row and resets the control even while it has the focus, so the
    // leaving that follows writes nothing.
    table.cancel();
    EXPECT_EQ(title->text(), QStringLiteral("Pelíšky"));
    EXPECT_FALSE(title->dataLink()->isModified());
    leaveTo(length);
    EXPECT_EQ(stored("FILM1"), QStringLiteral("Pelíšky"));
}

TEST_F(DataControls, RowThatCannotBeEditedRefusesTyping)
{
    // With auto-edit off, typing cannot start editing the row, so the key is refused and the text
    // stays.
    source.setAutoEdit(false);
    title->setFocus();
    testing_helpers::typeText(title, QStringLiteral("x"));
    EXPECT_EQ(title->text(), QStringLiteral("Pelíšky"));
    EXPECT_EQ(table.state(), dbase::TableState::Browse);

    source.setAutoEdit(true);
    // Read-only refuses typing even with auto-edit on.
    title->setReadOnly(true);
    testing_helpers::typeText(title, QStringLiteral("x"));
    EXPECT_EQ(table.state(), dbase::TableState::Browse);
}

TEST_F(DataControls, TextEditsTakeAtMostTheFieldsWidth)
{
    // The default maximum length is the field width, 100 for FILM1.
    EXPECT_EQ(title->maxLength(), 100);
    EXPECT_EQ(date->dataField(), QStringLiteral("DATUM"));
    title->setMaxLength(10);
    EXPECT_EQ(title->maxLength(), 10);
    // 0 brings back the field width; it does not remove the limit.
    title->setMaxLength(0);
    EXPECT_EQ(title->maxLength(), 100);
    // A number edit accepts a limit below its field width of 14.
    length->setMaxLength(5);
    EXPECT_EQ(length->maxLength(), 5);
}

TEST_F(DataControls, ComboOffersItemsWithoutEnforcingOrGrowingThem)
{
    genre->setFocus();
    genre->lineEdit()->selectAll();
    testing_helpers::typeText(genre, QStringLiteral("Vlastní žánr"));
    // Return stores the typed text but must not add it to the items, so the count stays 3.
    QTest::keyClick(genre, Qt::Key_Return);
    leaveTo(title);
    EXPECT_EQ(stored("DRUH1"), QStringLiteral("Vlastní žánr"));
    EXPECT_EQ(genre->count(), 3);
    EXPECT_EQ(genre->currentText(), QStringLiteral("Vlastní žánr"));

    // Picking an item is a change as well.
    table.post();
    genre->setFocus();
    // With no current item, Down picks item 0. That counts as a change and puts the row into Edit.
    genre->setCurrentIndex(-1);
    QTest::keyClick(genre, Qt::Key_Down);
    leaveTo(title);
    EXPECT_EQ(stored("DRUH1"), genre->itemText(0));
    EXPECT_EQ(table.state(), dbase::TableState::Edit);
}

TEST_F(DataControls, RadioGroupStoresTheGivenValues)
{
    EXPECT_EQ(speed->value(), QStringLiteral("T"));
    speed->buttons().at(1)->setFocus();
    speed->buttons().at(1)->click();
    leaveTo(title);
    EXPECT_FALSE(table.fieldByName(QStringLiteral("RYCHLOST1")).asBoolean());
    // The second item stores F, which reads as false and is not null.
    EXPECT_FALSE(table.fieldByName(QStringLiteral("RYCHLOST1")).isNull());
    // An empty value checks no item.
    table.fieldByName(QStringLiteral("RYCHLOST1")).clear();
    EXPECT_EQ(speed->itemIndex(), -1);
}

TEST_F(DataControls, DataTextShowsPlainTextSizedToIt)
{
    table.edit();
    // The markup is shown literally, and while auto-size is on the label takes its size hint.
    table.fieldByName(QStringLiteral("DATUM")).setAsString(QStringLiteral("<b>1.1.20"));
    EXPECT_EQ(date->text(), QStringLiteral("<b>1.1.20"));
    EXPECT_EQ(date->textFormat(), Qt::PlainText);
    EXPECT_EQ(date->size(), date->sizeHint());
    // With auto-size off and a fixed size set, a new value must not resize the label.
    date->setAutoSize(false);
    date->setWordWrap(true);
    date->setFixedSize(30, 40);
    table.fieldByName(QStringLiteral("DATUM")).setAsString(QStringLiteral("2.2.2000"));
    EXPECT_EQ(date->size(), QSize(30, 40));
}

TEST_F(DataControls, ShowingTheSameRowAgainPaintsNothing)
{
    // counter.paints must stay zero while the same row is reread and rise above zero after a
    // change of row.
    testing_helpers::PaintCounter counter;
    speed->buttons().first()->setFocus(); // no blinking text cursor
    QCoreApplication::processEvents();
    // The memo's viewport is watched too, because a QPlainTextEdit paints its text there.
    for (QWidget *w : {static_cast<QWidget *>(title), static_cast<QWidget *>(note),
                       static_cast<QWidget *>(note->viewport()), static_cast<QWidget *>(date),
                       static_cast<QWidget *>(genre)})
        counter.watch(w);
    // Three rereads of the current row, each with its events processed, must repaint none of the
    // watched widgets.
    for (int tick = 0; tick < 3; ++tick) {
        table.first();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 0);
    table.next();
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
}

TEST_F(DataControls, RecordCommandKeysAreLeftToTheWindow)
{
    QList<QKeyCombination> triggered;
    const QList<QKeyCombination> keys = testing_helpers::commandKeys();
    for (QKeyCombination key : keys) {
        // One shortcut per command key on the fixture's window. The keys pressed in each data
        // control must reach these actions.
        auto *action = new QAction(&window);
        action->setShortcut(QKeySequence(key));
        window.addAction(action);
        QObject::connect(action, &QAction::triggered, [&triggered, key] { triggered.append(key); });
    }
    for (QWidget *control :
         {static_cast<QWidget *>(title), static_cast<QWidget *>(genre),
          static_cast<QWidget *>(note), static_cast<QWidget *>(speed->buttons().first())}) {
        control->setFocus();
        triggered.clear();
        for (QKeyCombination key : keys)
            QTest::keyClick(control, key.key(), key.keyboardModifiers());
        EXPECT_EQ(triggered, keys) << control->metaObject()->className();
    }
    // The keys fired the actions but changed no data and started no edit.
    EXPECT_EQ(title->text(), QStringLiteral("Pelíšky"));
    EXPECT_EQ(note->toPlainText(), QStringLiteral("První řádek\nDruhý řádek"));
    EXPECT_EQ(table.state(), dbase::TableState::Browse);
}

// A note past the end of a memo file cut short: moving to its row shows the
// row in every other control, the note empty, and the engine's message
// once, after the window shows the row. Typing into the row is refused.
TEST_F(DataControls, ANoteThatCannotBeReadShowsEmptyAndTheRestShowsTheNewRow)
{
    // A third row with a note; the memo file is then cut so that this note is lost.
    addRow(QStringLiteral("Kolja"), QStringLiteral("Drama"), QStringLiteral("105"), false,
           QStringLiteral("Poznámka, která se ztratí"));
    table.close();
    // the notes: block 1 the first row's, block 2 the third row's
    QFile memo(dir.filePath(QStringLiteral("VideoT.dbt")));
    // Cutting the file to two blocks removes block 2, which holds the third row's note, while the
    // first row's note stays readable.
    ASSERT_TRUE(memo.resize(2 * 512));
    table.open();
    // Delivers the events posted by the reopen, so errors is cleared only after any report they
    // cause.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(note->toPlainText(), QStringLiteral("První řádek\nDruhý řádek"));
    errors.clear();

    QList<QString> seenWhenReported;
    // Records what title and the memo show when the report arrives, to check that it comes after
    // the row is displayed.
    setErrorReporter([&](QWidget *control, const QString &message) {
        errors.append({control, message});
        seenWhenReported << title->text() << note->toPlainText();
    });
    table.last();
    EXPECT_EQ(title->text(), QStringLiteral("Kolja"));
    EXPECT_EQ(twin->text(), QStringLiteral("Kolja"));
    EXPECT_EQ(length->text(), QStringLiteral("105"));
    EXPECT_EQ(genre->currentText(), QStringLiteral("Drama"));
    EXPECT_EQ(note->toPlainText(), QString());
    // The report is posted, not made at once, so nothing arrives until posted events are
    // delivered.
    EXPECT_TRUE(errors.isEmpty());
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].first, note);
    const QString &message = errors[0].second;
    EXPECT_TRUE(message.contains(QStringLiteral("VideoT.dbt"))) << message.toStdString();
    // The message must name the memo file, the field POZNAMKA1 and record 3.
    EXPECT_TRUE(message.contains(QStringLiteral("pole POZNAMKA1 záznamu 3")))
        << message.toStdString();
    EXPECT_EQ(seenWhenReported, QList<QString>({QStringLiteral("Kolja"), QString()}));

    title->setFocus();
    testing_helpers::typeText(title, QStringLiteral("x"));
    // The row whose note could not be read refuses typing: the table stays in Browse and, after
    // events, the title is unchanged.
    EXPECT_EQ(table.state(), dbase::TableState::Browse);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(title->text(), QStringLiteral("Kolja"));

    // Going back to the first row reads its note normally.
    table.first();
    EXPECT_EQ(note->toPlainText(), QStringLiteral("První řádek\nDruhý řádek"));
}
