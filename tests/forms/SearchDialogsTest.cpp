// The search-key dialog, the preparation dialog and the actor search, driven
// on the real forms.
#include "SearchFixture.h"

#include "data/Otevreni.h"
#include "records/Databaze1.h"
#include "shell/FormEnabled.h"
#include "widgets/OfficeLabel.h"

#include "shell/Shapes.h"

#include <QMdiSubWindow>
#include <QMouseEvent>

namespace {

using SearchDialogsTest = SearchFixture;

// Runs the event loop after the click, so the handlers' queued work is done before the test checks
// any window.
void Click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Opens the search-key dialog for the catalogue as the find command does.
void OpenKeys(TNajitDialog *najit, const QString &catalogue, QPoint at = {400, 300})
{
    // The catalogue goes in as text; the preparation dialog later shows the same text in its
    // Kontrola. The dialog is moved before it is shown because the preparation dialog is placed
    // relative to it: at x 400 it lands at x 200, and at x 150 at x 250.
    najit->Kontrola->setText(catalogue);
    najit->move(at);
    ShowForm(najit);
}

// The start command is enabled, and C1 hidden, only when the product ini's Kontrola/Pomocna equals
// the catalogue. The cases are "0" against "2", a match on "2", "2" against "1", and no ini file
// at all.
TEST_F(SearchDialogsTest, StartCommandOnlyForTheCatalogueTheTableWasBuiltFrom)
{
    struct Case
    {
        // With nullptr the whole product ini is removed rather than a value written, so Pomocna is
        // absent.
        const char *pomocna; // nullptr: absent
        const char *catalogue;
        bool offered;
    };
    for (const Case &c : {Case{"0", "2", false}, Case{"2", "2", true}, Case{"2", "1", false},
                          Case{nullptr, "1", false}}) {
        if (c.pomocna)
            Product().writeString("Kontrola", "Pomocna", QLatin1String(c.pomocna));
        else
            QFile::remove(folder.filePath("Kazetovna2000.ini"));
        OpenKeys(najit.get(), QLatin1String(c.catalogue));
        Click(najit->OfficeLabel2);
        ASSERT_TRUE(pomocna->isVisible());
        EXPECT_EQ(pomocna->OfficeLabel2->isEnabled(), c.offered) << c.catalogue;
        EXPECT_EQ(pomocna->C1->isHidden(), c.offered) << c.catalogue;
        // The key dialog stays disabled while the preparation dialog is up.
        EXPECT_FALSE(FormEnabled(najit.get()));
        // Both dialogs are closed so the next case opens them afresh.
        pomocna->close();
        najit->close();
    }
}

// For each key command, the preparation dialog opens at x 200 (400 - 200) and at y 300 plus the
// case's offset, showing the command's code, its title and the catalogue "3".
TEST_F(SearchDialogsTest, KeysOpenThePreparationDialogBesideWithTheirTitles)
{
    struct Case
    {
        // A pointer to member, so a single case table can click different labels on the same key
        // dialog through najit.get()->*c.command.
        widgets::TOfficeLabel *TNajitDialog::*command;
        const char *code;
        const char *title;
        int offset;
    };
    const Case cases[] = {
        {&TNajitDialog::OfficeLabel1, "4", "Vyhledávání podle čísla videokazety", 30},
        {&TNajitDialog::OfficeLabel2, "1", "Vyhledávání podle názvu filmu", 69},
        {&TNajitDialog::OfficeLabel4, "3", "Vyhledávání podle režiséra filmu", 119},
        {&TNajitDialog::OfficeLabel5, "5", "Vyhledávání podle zbylého místa", 119},
        {&TNajitDialog::OfficeLabel6, "6", "Vyhledávání podle vypůjčené videokazety", 119},
    };
    for (const Case &c : cases) {
        OpenKeys(najit.get(), "3");
        Click(najit.get()->*c.command);
        EXPECT_EQ(pomocna->pos(), QPoint(200, 300 + c.offset)) << c.code;
        EXPECT_EQ(pomocna->Kontrola2->text(), c.code);
        EXPECT_EQ(pomocna->Label1->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(pomocna->Kontrola->text(), "3");
        pomocna->close();
        najit->close();
    }
    // Too far left: the dialog opens to the right.
    OpenKeys(najit.get(), "3", {150, 300});
    Click(najit->OfficeLabel2);
    // At x 150 the dialog goes 100 to the right of the key dialog instead of 200 to its left.
    EXPECT_EQ(pomocna->x(), 250);
}

// Each key closes only the topmost dialog: first the preparation dialog, without opening the
// result window, then the key dialog, which enables the main window again.
TEST_F(SearchDialogsTest, EscAndEnterCloseWithoutStartingAnything)
{
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        OpenKeys(najit.get(), "1");
        Click(najit->OfficeLabel2);
        QTest::keyClick(pomocna.get(), key);
        EXPECT_FALSE(pomocna->isVisible());
        EXPECT_FALSE(vysledek->isVisible());
        EXPECT_TRUE(najit->isVisible());
        EXPECT_TRUE(FormEnabled(najit.get()));
        QTest::keyClick(najit.get(), key);
        EXPECT_FALSE(najit->isVisible());
        EXPECT_TRUE(FormEnabled(main.get()));
    }
}

TEST_F(SearchDialogsTest, BuildBringsBothDialogsBackAndOffersTheStart)
{
    WriteCatalogue(3, {{"1", {{1, "Kolja"}}}});
    OpenKeys(najit.get(), "3");
    Click(najit->OfficeLabel4);
    const QPoint where = pomocna->pos();
    Click(pomocna->OfficeLabel1);
    // Destroys the objects the build queued for deletion before the checks that follow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // failures collects the messages caught by the error-boundary sink that ShellFixture installs.
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(Pomocna(), "3");
    EXPECT_EQ(ProgressWindows(), 0);
    ASSERT_TRUE(pomocna->isVisible());
    EXPECT_EQ(pomocna->pos(), where);
    EXPECT_EQ(pomocna->Label1->text(), "Vyhledávání podle režiséra filmu");
    EXPECT_TRUE(pomocna->OfficeLabel2->isEnabled());
    EXPECT_TRUE(najit->isVisible());
    EXPECT_FALSE(FormEnabled(najit.get()));
    EXPECT_FALSE(FormEnabled(main.get()));
    EXPECT_TRUE(module->Table5->isActive());
    // One cassette with one film gives a single auxiliary row.
    EXPECT_EQ(AuxRows().size(), 1);
}

// Key "5", the remaining-space command, over catalogue "4". The tree groups cassette "1" under its
// free time "40".
TEST_F(SearchDialogsTest, StartHandsKeyCatalogueAndTitleToTheResultWindow)
{
    WriteCatalogue(4, {{"1", {{1, "Kolja"}}, "40"}});
    OpenKeys(najit.get(), "4");
    Click(najit->OfficeLabel5);
    Click(pomocna->OfficeLabel1); // build: the start is then offered
    Click(pomocna->OfficeLabel2);
    ASSERT_TRUE(vysledek->isVisible());
    EXPECT_EQ(vysledek->Kontrola->text(), "5");
    EXPECT_EQ(vysledek->K1->text(), "4");
    EXPECT_EQ(vysledek->Label1->text(), "Vyhledávání podle zbylého místa");
    EXPECT_FALSE(najit->isVisible());
    EXPECT_FALSE(pomocna->isVisible());
    EXPECT_EQ(Tree(), QStringList({"40", "  1"}));
}

// The actor command builds the table and opens the result window at once, without the preparation
// dialog.
TEST_F(SearchDialogsTest, ActorSearchRebuildsAndOpensTheActorTree)
{
    WriteCatalogue(1, {{"1", {{1, "Pelíšky", "Jiří Kodet", "Bolek Polívka"}}}});
    // A film list's genre filter left on the table hides nothing.
    module->Table5->setFilter("DRUH = 'Drama'");
    module->Table5->setFiltered(true);
    OpenKeys(najit.get(), "1");
    Click(najit->OfficeLabel3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    ASSERT_TRUE(vysledek->isVisible());
    EXPECT_FALSE(najit->isVisible());
    EXPECT_EQ(vysledek->Label1->text(), "Vyhledávání podle jména hlavního představitele");
    // Bolek Polívka, written in ROLEA, comes before Jiří Kodet from ROLE, so the order of the tree
    // is not the order of the fields.
    EXPECT_EQ(Tree(), QStringList({"Bolek Polívka", "  Pelíšky", "Jiří Kodet", "  Pelíšky"}));
    EXPECT_EQ(Pomocna(), "1");
    vysledek->close();
    // The title search can start at once on this table.
    OpenKeys(najit.get(), "1");
    Click(najit->OfficeLabel2);
    EXPECT_TRUE(pomocna->OfficeLabel2->isEnabled());
}

TEST_F(SearchDialogsTest, FindCommandsOpenTheKeyDialogForTheActiveCatalogue)
{
    RegisterRecordWindows();
    auto otevreni = std::make_unique<TOtevreniDialog>();
    RegisterForm(otevreni.get());
    WriteCatalogue(2, {{"1", {{1, "A"}}}});
    IniFile ini = Product();
    ini.writeString("Volitelne", "Data1", "Filmy");
    otevreni->OpenCatalogue(2);
    QCoreApplication::processEvents();
    TDatabaze1Dialog *window = RecordWindow(2);
    ASSERT_TRUE(window);
    // A placeholder, so a command that left Kontrola unchanged would fail the check for "2".
    najit->Kontrola->setText("Kontrola");
    main->TD9Click();
    EXPECT_TRUE(najit->isVisible());
    EXPECT_EQ(najit->Kontrola->text(), "2");
    najit->close();
    najit->Kontrola->setText("Kontrola");
    window->MP7Click();
    EXPECT_TRUE(najit->isVisible());
    EXPECT_EQ(najit->Kontrola->text(), "2");
    najit->close();
    // The record window is closed and its deletion flushed while the main window and module still
    // exist.
    window->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
