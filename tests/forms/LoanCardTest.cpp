#include "LoanCardFixture.h"

#include "../core/AnotherCopysLock.h"
#include "Journaling.h"
#include "dbase/FileCalls.h"
#include "dbase/TableLocks.h"

#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

#include <QRandomGenerator>

namespace {

using State = TDatabaze1Dialog::CardState;

class LoanCardTest : public LoanCardFixture
{
public:
    // Cover, seven edits, TD2..TD5 (and TP2..TP5 alike), and TD7 after a tick.
    void ExpectControls(TDatabaze1Dialog *window, bool cover, bool edits, bool td2, bool td3,
                        bool td45)
    {
        window->Timer1Timer();
        EXPECT_EQ(Shown(window->Kryti), cover);
        for (int n = 1; n <= 7; ++n)
            EXPECT_EQ(CardEdit(window, n)->isEnabled(), edits) << n;
        const std::pair<const char *, bool> buttons[] = {
            {"2", td2}, {"3", td3}, {"4", td45}, {"5", td45}};
        for (const auto &[n, on] : buttons) {
            EXPECT_EQ(window->Component(QStringLiteral("TD") + QLatin1String(n))->isEnabled(), on)
                << n;
            EXPECT_EQ(window->Item(QStringLiteral("TP") + QLatin1String(n))->isEnabled(), on) << n;
        }
        EXPECT_EQ(window->TD7->isEnabled(), !edits);
        EXPECT_EQ(window->LoanCardEditing(), edits);
        EXPECT_EQ(window->PopupMenu(), window->PopupMenu2);
        EXPECT_EQ(SixItems(), QList<bool>(6, false));
        EXPECT_TRUE(Shown(window->Panel10));
    }
};

TEST_F(LoanCardTest, TheCardGoesThroughItsStates)
{
    TDatabaze1Dialog *window = Open(2);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->C1->text(), QStringLiteral("12"));
    EXPECT_FALSE(window->LoanCardEditing()); // before the card is ever opened
    window->RxLabel1Click();
    EXPECT_EQ(window->LoanCardState(), State::NoCard);
    ExpectControls(window, true, false, false, true, false);

    window->TD3Click();
    ExpectControls(window, false, true, false, false, true);
    Type(window, "DBEdit2", QStringLiteral("Dvořák"));
    Type(window, "DBEdit1", QStringLiteral("Jan"));
    Type(window, "DBEdit7", QStringLiteral("11000"));
    Run([&] { window->TD4Click(); });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(window->LoanCardState(), State::Card);
    ExpectControls(window, false, false, true, true, false);
    ASSERT_EQ(Cards().size(), 1);
    const QMap<QString, QString> card = Cards().first();
    EXPECT_EQ(card["ID"], QStringLiteral("12"));
    EXPECT_EQ(card["PROGRAM"], QStringLiteral("X1"));
    EXPECT_EQ(card["PRIJMENI"], QStringLiteral("Dvořák"));
    EXPECT_EQ(card["PSC"], QStringLiteral("11000"));
    EXPECT_EQ(card["DATE"], QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(window->DBText2->text(), QDate::currentDate().toString(dbase::shortDateFormat()));
    EXPECT_EQ(Stored("Video1", "PUJCENO").value(12), QStringLiteral("Půjčeno"));
    EXPECT_EQ(window->RXLabel1->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // an edit reverted: the stored values again, delete available
    window->TD3Click();
    Type(window, "DBEdit2", QStringLiteral("Novák"));
    window->TD5Click();
    EXPECT_EQ(window->LoanCardState(), State::Card);
    ExpectControls(window, false, false, true, true, false);
    EXPECT_EQ(Text(CardEdit(window, 2)), QStringLiteral("Dvořák"));

    // back, and open again: the card is found
    window->TD7Click();
    EXPECT_FALSE(Shown(window->Panel10));
    EXPECT_EQ(window->PopupMenu(), window->PopupMenu1);
    EXPECT_EQ(SixItems(), QList<bool>(6, true));
    window->RxLabel1Click();
    EXPECT_EQ(window->LoanCardState(), State::Card);
    EXPECT_EQ(Text(CardEdit(window, 1)), QStringLiteral("Jan"));

    // delete: an empty card without the cover, only edit and back
    Run([&] { window->TD2Click(); });
    EXPECT_EQ(window->LoanCardState(), State::Deleted);
    ExpectControls(window, false, false, false, true, false);
    EXPECT_TRUE(Cards().isEmpty());
    EXPECT_EQ(Stored("Video1", "PUJCENO").value(12), QString());
    EXPECT_EQ(Text(CardEdit(window, 2)), QString());
    window->Timer1Timer();
    EXPECT_EQ(window->RXLabel1->palette().color(QPalette::WindowText), QColor(128, 128, 128));

    // edit after delete starts a new card; reverting it brings the cover
    window->TD3Click();
    ExpectControls(window, false, true, false, false, true);
    Type(window, "DBEdit2", QStringLiteral("Svoboda"));
    window->TD5Click();
    EXPECT_EQ(window->LoanCardState(), State::NoCard);
    ExpectControls(window, true, false, false, true, false);
    window->TD7Click();
    EXPECT_TRUE(Cards().isEmpty());
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(LoanCardTest, CardsAreFiledByCatalogueAndTheNumbersOwnText)
{
    WriteCatalogue(QStringLiteral("VideoS"), {12});
    TDatabaze1Dialog *first = Open(1);
    TDatabaze1Dialog *second = Open(2);
    ASSERT_TRUE(first && second);
    SaveCard(first, QStringLiteral("Novák"), QStringLiteral("Jan"), QString());
    SaveCard(second, QStringLiteral("Černý"), QStringLiteral("Petr"), QString());
    ASSERT_EQ(Cards().size(), 2);
    EXPECT_EQ(Cards()[0]["PROGRAM"], QStringLiteral("XS"));
    EXPECT_EQ(Cards()[1]["PROGRAM"], QStringLiteral("X1"));
    first->TD7Click();
    first->RxLabel1Click();
    EXPECT_EQ(Text(CardEdit(first, 2)), QStringLiteral("Novák"));

    // during record edit: the cassette's changes stored with the mark as
    // they stand (no free time), the window still editing; a typed "012"
    // files the card as "12", where the saved cassette finds it again
    second->TD7Click();
    second->MP5Click();
    Type(second, "J1", QStringLiteral("Kolja"));
    Type(second, "C1", QStringLiteral("032"));
    second->RxLabel1Click();
    EXPECT_EQ(second->LoanCardState(), State::NoCard);
    SaveCard(second, QStringLiteral("Dvořák"), QString(), QString());
    EXPECT_TRUE(second->EditMode());
    EXPECT_EQ(Cards().last()["ID"], QStringLiteral("32"));
    EXPECT_EQ(Stored("Video1", "FILM1").value(32), QStringLiteral("Kolja"));
    EXPECT_EQ(Stored("Video1", "ZBYTEK").value(32), QString());
    EXPECT_EQ(Stored("Video1", "PUJCENO").value(32), QStringLiteral("Půjčeno"));
    second->TD7Click();
    Run([&] { second->MP6Click(); });
    second->RxLabel1Click();
    EXPECT_EQ(second->LoanCardState(), State::Card);
    EXPECT_EQ(Text(CardEdit(second, 2)), QStringLiteral("Dvořák"));
    second->TD7Click();

    // a card outlives its cassette: a re-created one finds it, unmarked
    dbase::Table *table = second->Table();
    table->setIndexFieldNames(QStringLiteral("CISLO"));
    ASSERT_TRUE(table->findKey(QStringLiteral("32")));
    table->deleteRecord();
    second->MP12Click();
    Type(second, "C1", QStringLiteral("32"));
    Run([&] { second->MP6Click(); });
    ASSERT_EQ(second->C1->text(), QStringLiteral("32"));
    EXPECT_EQ(Stored("Video1", "PUJCENO").value(32), QString());
    second->RxLabel1Click();
    EXPECT_EQ(second->LoanCardState(), State::Card);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

// Address books: Adresar1 (dBase IV, 852, index file) and Adresar2 (dBase III).
class LoanLinkTest : public LoanCardFixture
{
};

TEST_F(LoanLinkTest, FlagsFollowTheCardsOfEachPersonAndOnlyTheirBytesChange)
{
    const QList<Person> book1 = {
        {"Dvořák", "Jan", "Hlavní 1"},      {"dvořák", "Jan", "Hlavní 1"},
        {"Dvořák", "Petr", "Hlavní 1"},     {"Dvořák", "Jan", "Vedlejší 2"},
        {"O'Brien", "Pat", "Main", "TTTF"}, {"Dvořák", "Jan", "Hlavní 1", "?  T"},
        {"Černý", "Jiří", "Polní", " T  "}};
    WriteBook(QStringLiteral("Adresar1.DBF"), book1, true);
    WriteBook(QStringLiteral("Adresar2.DBF"),
              {{"Dvořák", "Jan", "Hlavní 1", " T  "}, {"Novák", "Jan", "Hlavní 1"}}, false);
    const QByteArray before1 = ReadFile(QStringLiteral("Adresar1.DBF"));
    const QByteArray before2 = ReadFile(QStringLiteral("Adresar2.DBF"));
    const QByteArray index = ReadFile(QStringLiteral("Adresar1.MDX"));

    TDatabaze1Dialog *window = Open(2); // flag X2
    ASSERT_TRUE(window);
    SaveCard(window, QStringLiteral("Dvořák"), QStringLiteral("Jan"), QStringLiteral("Hlavní 1"));
    ASSERT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(Flags(QStringLiteral("Adresar1.DBF"), 2), QByteArray("T   TTT"));
    EXPECT_EQ(Flags(QStringLiteral("Adresar2.DBF"), 2), QByteArray("T "));
    // only flag bytes differ: the header's date and index claim, the other
    // fields and the index file are as the other program left them
    QByteArray expected1 = before1;
    expected1[kHeader + 0 * kRecord + 102] = 'T';
    expected1[kHeader + 5 * kRecord + 102] = 'T';
    EXPECT_EQ(ReadFile(QStringLiteral("Adresar1.DBF")), expected1);
    QByteArray expected2 = before2;
    expected2[kHeader + 102] = 'T';
    EXPECT_EQ(ReadFile(QStringLiteral("Adresar2.DBF")), expected2);
    EXPECT_EQ(ReadFile(QStringLiteral("Adresar1.MDX")), index);

    // a second card of the same person keeps the flag when the first goes
    window->TD7Click();
    window->Table()->next(); // 22
    SaveCard(window, QStringLiteral("Dvořák"), QStringLiteral("Jan"), QStringLiteral("Hlavní 1"));
    Run([&] { window->TD2Click(); });
    EXPECT_EQ(Flags(QStringLiteral("Adresar1.DBF"), 2), QByteArray("T   TTT"));
    window->TD7Click();
    window->Table()->prior(); // 12
    window->RxLabel1Click();
    ASSERT_EQ(window->LoanCardState(), State::Card);

    // re-saved for another person: the new one flagged, the previous one
    // (named by no card now) cleared
    window->TD3Click();
    Type(window, "DBEdit2", QStringLiteral("O'Brien"));
    Type(window, "DBEdit1", QStringLiteral("Pat"));
    Type(window, "DBEdit3", QStringLiteral("Main"));
    Run([&] { window->TD4Click(); });
    EXPECT_EQ(Flags(QStringLiteral("Adresar1.DBF"), 2), QByteArray("F   TFT"));
    EXPECT_EQ(Flags(QStringLiteral("Adresar2.DBF"), 2), QByteArray("F "));
    // the other catalogues' flags untouched
    EXPECT_EQ(Flags(QStringLiteral("Adresar1.DBF"), 1), QByteArray("    T? "));
    EXPECT_EQ(Flags(QStringLiteral("Adresar1.DBF"), 4), QByteArray("    FT "));

    Run([&] { window->TD2Click(); });
    EXPECT_EQ(Flags(QStringLiteral("Adresar1.DBF"), 2), QByteArray("F   FFT"));
    EXPECT_EQ(ReadFile(QStringLiteral("Adresar1.MDX")), index);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

// A save and a deletion of a card take the tables they change in one order,
// the loan table first and the address books last: two copies, one saving a
// card while the other deletes one, never each hold a table the other waits
// for. A change takes a file as it first writes it.
TEST_F(LoanLinkTest, ASaveAndADeletionOfACardTakeTheirTablesInOneOrder)
{
    WriteBook(QStringLiteral("Adresar1.DBF"), {{"Dvořák", "Jan", "Hlavní 1"}}, true);
    TDatabaze1Dialog *window = Open(2);
    ASSERT_TRUE(window);
    const auto taken = [&](void (TDatabaze1Dialog::*command)()) {
        dbase::filecalls::startTrace();
        Run([&] { (window->*command)(); });
        QStringList tables;
        for (const dbase::filecalls::Traced &call : dbase::filecalls::endTrace()) {
            const QString name = QFileInfo(call.file).fileName();
            if (call.call == dbase::filecalls::Call::Write &&
                name.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive) &&
                !tables.contains(name))
                tables << name;
        }
        return tables;
    };
    window->RxLabel1Click();
    window->TD3Click();
    Type(window, "DBEdit2", QStringLiteral("Dvořák"));
    Type(window, "DBEdit1", QStringLiteral("Jan"));
    Type(window, "DBEdit3", QStringLiteral("Hlavní 1"));
    const QStringList saved = taken(&TDatabaze1Dialog::TD4Click);
    ASSERT_EQ(Flags(QStringLiteral("Adresar1.DBF"), 2), QByteArray("T"));
    const QStringList deleted = taken(&TDatabaze1Dialog::TD2Click);
    EXPECT_EQ(Flags(QStringLiteral("Adresar1.DBF"), 2), QByteArray("F"));
    ASSERT_EQ(saved.size(), 3) << saved.join(u' ').toStdString();
    EXPECT_EQ(saved.first(), QStringLiteral("Pujcovna.dbf"));
    EXPECT_EQ(saved.last(), QStringLiteral("Adresar1.DBF"));
    EXPECT_EQ(deleted.join(u' ').toStdString(), saved.join(u' ').toStdString());
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(LoanLinkTest, TheBarSkipsWhatIsNotThere)
{
    struct Case
    {
        const char *name;
        bool book1, book2;
        const char *surname;
        QList<int> bar;
    };
    const Case cases[] = {
        {"no books", false, false, "Dvořák", {5, 10, 15, 100}},
        {"no surname", true, true, "", {5, 10, 15, 100}},
        {"only book 2", false, true, "Dvořák", {5, 10, 15, 60, 65, 70, 75, 80, 85, 90, 95, 100}},
        {"both", true, true, "Dvořák", {5,  10, 15, 20, 25, 30, 35, 40, 45, 50,
                                        55, 60, 65, 70, 75, 80, 85, 90, 95, 100}},
    };
    TDatabaze1Dialog *window = Open(3);
    ASSERT_TRUE(window);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(DataPath(QStringLiteral("Adresar1.DBF")));
        QFile::remove(DataPath(QStringLiteral("Adresar2.DBF")));
        const QList<Person> rows = {{"Dvořák", "", ""}};
        if (c.book1)
            WriteBook(QStringLiteral("Adresar1.DBF"), rows, true);
        if (c.book2)
            WriteBook(QStringLiteral("Adresar2.DBF"), rows, false);
        QList<int> bar;
        // The progress window is made inside the click: its bar is watched
        // from the moment it is shown.
        struct Filter : QObject
        {
            QList<int> *bar;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Show &&
                    o->objectName() == QLatin1String("InfoPropojitDialog"))
                    if (auto *progress = qobject_cast<TInfoDialog *>(o))
                        connect(progress->Indikator, &widgets::TGradProgress::positionChanged,
                                progress, [this](int at) { bar->append(at); });
                return false;
            }
        } filter;
        filter.bar = &bar;
        qApp->installEventFilter(&filter);
        SaveCard(window, QString::fromUtf8(c.surname), QString(), QString());
        qApp->removeEventFilter(&filter);
        EXPECT_EQ(bar, c.bar);
        EXPECT_FALSE(FindForm<QWidget>(u"InfoPropojitDialog"));
        EXPECT_TRUE(FormEnabled(main.get()));
        if (c.book1 && *c.surname) {
            EXPECT_EQ(Flags(QStringLiteral("Adresar1.DBF"), 3), QByteArray("T"));
        }
        window->TD7Click();
        window->Table()->next();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(LoanLinkTest, AReadOnlyBookStopsTheWholeSaveAndKeepsTheCardToSaveAgain)
{
    WriteBook(QStringLiteral("Adresar1.DBF"), {{"Dvořák", "Jan", ""}}, true);
    const QByteArray before = ReadFile(QStringLiteral("Adresar1.DBF"));
    AsAUserRightsStop(folder.path(), [&] {
        ASSERT_TRUE(MakeReadOnly(DataPath(QStringLiteral("Adresar1.DBF"))));
        TDatabaze1Dialog *window = Open(2);
        ASSERT_TRUE(window);
        SaveCard(window, QStringLiteral("Dvořák"), QStringLiteral("Jan"), QString());
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.first().contains(QStringLiteral("Adresar1.DBF")))
            << failures.first().toStdString();
        EXPECT_FALSE(FindForm<QWidget>(u"InfoPropojitDialog"));
        EXPECT_TRUE(FormEnabled(main.get()));
        // the card, the cassette's mark and the flags are one change: none
        // of them is kept, and the card stays in edit with what was typed
        EXPECT_TRUE(window->LoanCardEditing());
        EXPECT_EQ(Text(CardEdit(window, 2)), QStringLiteral("Dvořák"));
        EXPECT_TRUE(Cards().isEmpty());
        EXPECT_EQ(Stored("Video1", "PUJCENO").value(12), QString());
        EXPECT_EQ(ReadFile(QStringLiteral("Adresar1.DBF")), before);

        // writable again: saving again stores the card, the mark and the flag
        failures.clear();
        QFile::setPermissions(DataPath(QStringLiteral("Adresar1.DBF")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Run([&] { window->TD4Click(); });
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
        EXPECT_EQ(Flags(QStringLiteral("Adresar1.DBF"), 2), QByteArray("T"));
        EXPECT_EQ(Cards().size(), 1);
        EXPECT_EQ(Stored("Video1", "PUJCENO").value(12), QStringLiteral("Půjčeno"));
    });
}

class LoanFaultTest : public LoanCardFixture
{
};

TEST_F(LoanFaultTest, TwoShownCardsEachActOnTheirOwnRow)
{
    WriteCatalogue(QStringLiteral("VideoS"), {12, 40});
    TDatabaze1Dialog *first = Open(1);
    TDatabaze1Dialog *second = Open(2);
    ASSERT_TRUE(first && second);
    first->RxLabel1Click();
    second->RxLabel1Click();
    first->TD3Click();
    Type(first, "DBEdit2", QStringLiteral("Novák"));
    // the other window's commands while the first one edits
    SaveCard(second, QStringLiteral("Černý"), QString(), QString());
    EXPECT_TRUE(first->LoanCardEditing());
    EXPECT_EQ(Text(CardEdit(first, 2)), QStringLiteral("Novák"));
    second->TD3Click();
    Type(second, "DBEdit2", QStringLiteral("Černá"));
    Run([&] { first->TD4Click(); });
    second->TD5Click();
    EXPECT_EQ(Text(CardEdit(second, 2)), QStringLiteral("Černý"));
    Run([&] { second->TD2Click(); });
    ASSERT_EQ(Cards().size(), 1);
    EXPECT_EQ(Cards()[0]["PROGRAM"], QStringLiteral("XS"));
    EXPECT_EQ(Cards()[0]["PRIJMENI"], QStringLiteral("Novák"));

    // a card added meanwhile by another program is found by the next open
    AddCard(QStringLiteral("12"), QStringLiteral("X1"), QStringLiteral("Veselá"));
    second->TD7Click();
    second->RxLabel1Click();
    EXPECT_EQ(second->LoanCardState(), State::Card);
    EXPECT_EQ(Text(CardEdit(second, 2)), QStringLiteral("Veselá"));

    // closing a window drops its pending blank row
    first->TD7Click();
    first->Table()->setIndexFieldNames(QStringLiteral("CISLO"));
    first->Table()->last();
    first->RxLabel1Click();
    ASSERT_EQ(first->LoanCardState(), State::NoCard);
    first->TD7Click();
    EXPECT_TRUE(CloseWindow(first));
    EXPECT_EQ(Cards().size(), 2);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(LoanFaultTest, NoCardWithoutACassetteNumber)
{
    WriteCatalogue(QStringLiteral("Video1"), {});
    TDatabaze1Dialog *window = Open(2);
    ASSERT_TRUE(window);
    window->RxLabel1Click(); // an empty catalogue: nothing happens
    EXPECT_FALSE(Shown(window->Panel10));
    EXPECT_EQ(window->LoanCardState(), State::Closed);

    // C1 emptied while the card is edited: the save is refused, nothing changes
    window->MP12Click();
    Type(window, "C1", QStringLiteral("7"));
    window->RxLabel1Click();
    window->TD3Click();
    Type(window, "DBEdit2", QStringLiteral("Dvořák"));
    Type(window, "C1", QString());
    Run([&] { window->TD4Click(); });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first(), QStringLiteral("Vyplňte číslo videokazety."));
    Type(window, "C1", QStringLiteral("7-"));
    Run([&] { window->TD4Click(); });
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures.last().contains(QStringLiteral("7-")));
    EXPECT_TRUE(window->LoanCardEditing());
    EXPECT_EQ(Text(CardEdit(window, 2)), QStringLiteral("Dvořák"));
    EXPECT_TRUE(Cards().isEmpty());
    EXPECT_TRUE(Stored("Video1", "PUJCENO").isEmpty());

    // a click on the mark while editing keeps the typed values pending
    window->RxLabel1Click();
    EXPECT_TRUE(window->LoanCardEditing());
    EXPECT_EQ(Text(CardEdit(window, 2)), QStringLiteral("Dvořák"));
}

TEST_F(LoanFaultTest, AnUnwritableLoanTableChangesNothingOnTheScreen)
{
    // a stored card of catalogue 3's second cassette; none for the first
    AddCard(QStringLiteral("23"), QStringLiteral("X2"), QStringLiteral("Dvořák"));
    AsAUserRightsStop(folder.path(), [&] {
        ASSERT_TRUE(MakeReadOnly(DataPath(QStringLiteral("Pujcovna.dbf"))));
        TDatabaze1Dialog *window = Open(3);
        ASSERT_TRUE(window);
        {
            // no card: the blank row cannot be started, so the card is not shown
            Run([&] { window->RxLabel1Click(); });
            ASSERT_EQ(failures.size(), 1);
            EXPECT_TRUE(failures.first().contains(QStringLiteral("Pujcovna.dbf")));
            EXPECT_FALSE(Shown(window->Panel10));
            EXPECT_EQ(SixItems(), QList<bool>(6, true));
            EXPECT_EQ(window->PopupMenu(), window->PopupMenu1);
            // a card is shown, but cannot be edited
            window->Table()->next();
            Run([&] { window->RxLabel1Click(); });
            EXPECT_EQ(window->LoanCardState(), State::Card) << failures.join(u'\n').toStdString();
            Run([&] { window->TD3Click(); });
        }
        ASSERT_EQ(failures.size(), 2);
        EXPECT_TRUE(failures.last().contains(QStringLiteral("Pujcovna.dbf")));
        EXPECT_EQ(window->LoanCardState(), State::Card);
        EXPECT_FALSE(window->LoanCardEditing());
        EXPECT_EQ(Cards().size(), 1);
    });
}

// A save taken back because another copy is changing an address book: the
// card stays in edit with everything typed, the street still in the edit
// that had the focus, and the next save stores it and flags the borrower.
TEST_F(LoanFaultTest, AFailedSaveKeepsTheFocusedFieldForTheRetry)
{
    WriteBook(QStringLiteral("Adresar1.DBF"), {{"Dvořák", "Jan", "Hlavní 1"}}, true);
    TDatabaze1Dialog *window = Open(2); // flag X2
    ASSERT_TRUE(window);
    window->RxLabel1Click();
    window->TD3Click();
    Type(window, "DBEdit2", QStringLiteral("Dvořák"));
    Type(window, "DBEdit1", QStringLiteral("Jan"));
    Type(window, "DBEdit3", QStringLiteral("Hlavní 1")); // the focus stays here
    {
        // Another copy's change of the book: the save gives up at once.
        const AnotherCopysLock other(DataPath(QStringLiteral("Adresar1.DBF")),
                                     dbase::tablelocks::kWriting, 1);
        ASSERT_TRUE(other.held());
        Run([&] { window->TD4Click(); });
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains(QStringLiteral("právě mění")))
        << failures.first().toStdString();
    EXPECT_TRUE(window->LoanCardEditing());
    EXPECT_EQ(Text(CardEdit(window, 2)), QStringLiteral("Dvořák"));
    EXPECT_EQ(Text(CardEdit(window, 1)), QStringLiteral("Jan"));
    EXPECT_EQ(Text(CardEdit(window, 3)), QStringLiteral("Hlavní 1"));
    EXPECT_TRUE(Cards().isEmpty());
    EXPECT_EQ(Flags(QStringLiteral("Adresar1.DBF"), 2), QByteArray(" "));

    failures.clear();
    Run([&] { window->TD4Click(); });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_FALSE(window->LoanCardEditing());
    const QList<QMap<QString, QString>> cards = Cards();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards.first().value(QStringLiteral("PRIJMENI")), QStringLiteral("Dvořák"));
    EXPECT_EQ(cards.first().value(QStringLiteral("ULICE")), QStringLiteral("Hlavní 1"));
    EXPECT_EQ(Flags(QStringLiteral("Adresar1.DBF"), 2), QByteArray("T"));
}

// The cassette being edited when its card is saved or deleted: the change
// stores the cassette's values with its mark and goes on editing it. Taken
// back because another copy is changing the address book, it leaves the
// title and the note typed on the screen, unsaved; the retry stores them
// with the card.
TEST_F(LoanFaultTest, AChangeTakenBackKeepsTheEditedCassetteForTheRetry)
{
    WriteBook(QStringLiteral("Adresar1.DBF"), {{"Dvořák", "Jan", "Hlavní 1"}}, true);
    TDatabaze1Dialog *window = Open(2); // flag X2, cassette 12 of Video1
    ASSERT_TRUE(window);
    window->MP5Click();
    const auto whileTheBookIsBusy = [&](const std::function<void()> &click) {
        // another copy's change of the book: the change gives up at once
        const AnotherCopysLock other(DataPath(QStringLiteral("Adresar1.DBF")),
                                     dbase::tablelocks::kWriting, 1);
        ASSERT_TRUE(other.held());
        Run(click);
    };
    const struct
    {
        const char *what;
        QString title, note, mark;
        std::function<void()> click;
    } changes[] = {
        {"save", QStringLiteral("Kolja"), QStringLiteral("Poznámka k filmu"),
         QStringLiteral("Půjčeno"),
         [&] {
             EditCard(window);
             Type(CardEdit(window, 2), QStringLiteral("Dvořák"));
             Type(CardEdit(window, 1), QStringLiteral("Jan"));
             Type(CardEdit(window, 3), QStringLiteral("Hlavní 1"));
         }},
        {"deletion", QStringLiteral("Obecná škola"), QStringLiteral("Druhá poznámka"), QString(),
         [] {}},
    };
    QString storedTitle = QStringLiteral("Film kazety 12");
    QString storedMark;
    for (const auto &change : changes) {
        SCOPED_TRACE(change.what);
        change.click();
        Type(window, "J1", change.title);
        Type(window, "P1", change.note);
        const auto act = [&] {
            if (change.mark.isEmpty())
                window->TD2Click();
            else
                window->TD4Click();
        };
        failures.clear();
        whileTheBookIsBusy(act);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.first().contains(QStringLiteral("právě mění")))
            << failures.first().toStdString();
        EXPECT_TRUE(window->EditMode());
        EXPECT_EQ(Text(window->Component(u"J1")), change.title);
        EXPECT_EQ(Text(window->Component(u"P1")), change.note);
        EXPECT_EQ(Stored("Video1", "FILM1").value(12), storedTitle);
        EXPECT_EQ(Stored("Video1", "PUJCENO").value(12), storedMark);

        failures.clear();
        Run(act);
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
        EXPECT_TRUE(window->EditMode());
        EXPECT_EQ(Text(window->Component(u"J1")), change.title);
        EXPECT_EQ(Stored("Video1", "FILM1").value(12), change.title);
        EXPECT_EQ(Stored("Video1", "POZNAMKA1").value(12), change.note);
        EXPECT_EQ(Stored("Video1", "PUJCENO").value(12), change.mark);
        EXPECT_EQ(Cards().size(), change.mark.isEmpty() ? 0 : 1);
        storedTitle = change.title;
        storedMark = change.mark;
    }
    Run([&] { window->MP6Click(); });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(Stored("Video1", "FILM1").value(12), QStringLiteral("Obecná škola"));
    EXPECT_EQ(Stored("Video1", "POZNAMKA1").value(12), QStringLiteral("Druhá poznámka"));
}

// Random bytes over a card's row, as a crash or another program leaves
// them: showing the card says the table is damaged, and no card is
// edited, saved, deleted or started in it until a copy from the backup is
// back; then cards are saved again.
TEST_F(LoanFaultTest, NoCardIsWrittenIntoALoanTableReportedDamaged)
{
    AddCard(QStringLiteral("23"), QStringLiteral("X2"), QStringLiteral("Dvořák"));
    const QByteArray sound = ReadFile(QStringLiteral("Pujcovna.dbf"));
    QByteArray damaged = sound;
    const int header = quint8(damaged[8]) | quint8(damaged[9]) << 8;
    QRandomGenerator random(7);
    // every field up to the date; the card's ID and PROGRAM stay
    for (int at = header + 1; at < header + 1 + 50 + 50 + 50 + 20 + 50 + 14 + 20 + 8; ++at)
        damaged[at] = char(random.bounded(256));
    WriteFile(QStringLiteral("Pujcovna.dbf"), damaged);

    TDatabaze1Dialog *window = Open(3);
    ASSERT_TRUE(window);
    window->Table()->next(); // 23
    Run([&] { window->RxLabel1Click(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(window->LoanCardState(), State::Card);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("Pujcovna.dbf je poškozená: pole DATUM "
                                                    "záznamu 1")))
        << failures[0].toStdString();
    for (const auto &command : {&TDatabaze1Dialog::TD3Click, &TDatabaze1Dialog::TD2Click}) {
        failures.clear();
        Run([&] { (window->*command)(); });
        ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
        EXPECT_TRUE(failures[0].contains(
            QStringLiteral("Pujcovna.dbf je poškozená (záznam 1 nelze přečíst bez chyby)")))
            << failures[0].toStdString();
        EXPECT_EQ(window->LoanCardState(), State::Card);
        EXPECT_FALSE(window->LoanCardEditing());
        EXPECT_TRUE(FormEnabled(main.get()));
    }
    // a cassette without a card gets no new one either
    window->TD7Click();
    window->Table()->first();
    failures.clear();
    Run([&] { window->RxLabel1Click(); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(failures.join(u'\n').contains(QStringLiteral("nelze přečíst bez chyby")))
        << failures.join(u'\n').toStdString();
    EXPECT_FALSE(Shown(window->Panel10));
    EXPECT_EQ(ReadFile(QStringLiteral("Pujcovna.dbf")), damaged);

    // the backup back
    WriteFile(QStringLiteral("Pujcovna.dbf"), sound);
    failures.clear();
    window->Table()->next();
    SaveCard(window, QStringLiteral("Novák"), QString(), QString());
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    ASSERT_EQ(Cards().size(), 1);
    EXPECT_EQ(Cards()[0]["PRIJMENI"], QStringLiteral("Novák"));
}

TEST_F(LoanFaultTest, NoRecordCommandKeyActsWhileTheCardIsShown)
{
    TDatabaze1Dialog *window = Open(2);
    ASSERT_TRUE(window);
    window->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    for (bool cassetteEdited : {false, true}) {
        SCOPED_TRACE(cassetteEdited);
        if (cassetteEdited) {
            window->MP5Click();
            Type(window, "J1", QStringLiteral("Kolja")); // the clipboard target
        }
        EditCard(window);
        QWidget *field = CardEdit(window, 2);
        field->setFocus();
        Type(field, QStringLiteral("Dvořák"));
        QApplication::clipboard()->setText(QStringLiteral("vloženo"));
        for (QKeyCombination key :
             {QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Insert),
              QKeyCombination(Qt::Key_F7), QKeyCombination(Qt::Key_F5),
              Qt::ControlModifier | Qt::Key_V, Qt::ControlModifier | Qt::Key_X}) {
            QTest::keyClick(field, key.key(), key.keyboardModifiers());
        }
        EXPECT_TRUE(window->LoanCardEditing());
        EXPECT_TRUE(Cards().isEmpty());
        EXPECT_EQ(window->C1->text(), QStringLiteral("12"));
        EXPECT_EQ(window->EditMode(), cassetteEdited);
        EXPECT_EQ(Text(window->Component(u"J1")),
                  cassetteEdited ? QStringLiteral("Kolja") : QStringLiteral("Film kazety 12"));
        RevertCard(window);
        window->TD7Click();
    }
}

class LoanCloseTest : public LoanCardFixture
{
};

TEST_F(LoanCloseTest, AnEditedCardKeepsItsWindowOpenWithTheNotice)
{
    TDatabaze1Dialog *window = Open(2);
    ASSERT_TRUE(window);
    EditCard(window);
    Type(window, "DBEdit2", QStringLiteral("Dvořák"));
    EXPECT_FALSE(CloseWindow(window));
    ASSERT_EQ(RecordWindow(2), window);
    EXPECT_TRUE(window->SubWindow()->isMinimized());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->Kontrola->text(), QStringLiteral("2"));
    EXPECT_EQ(notice->Label3->text(), QStringLiteral("Filmy & seriály"));
    EXPECT_EQ(notice->Label2->text(),
              QStringLiteral("Před  uzavřením  okna  je  nutné  uložit  právě prováděné změny u "
                             "vypůjčitelů."));
    EXPECT_EQ(notice->size(), QSize(305, 133));
    EXPECT_FALSE(FormEnabled(main.get()));
    EXPECT_TRUE(window->LoanCardEditing());
    EXPECT_EQ(Text(CardEdit(window, 2)), QStringLiteral("Dvořák"));
    QTest::keyClick(notice.get(), Qt::Key_Escape);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(FormEnabled(main.get()));
    // the window stays minimised with the card in edit
    EXPECT_TRUE(window->SubWindow()->isMinimized());
    EXPECT_TRUE(window->LoanCardEditing());
    EXPECT_EQ(IniKey(2), 1);

    // the main window's close asks the window, which shows the notice again
    window->ShowWindow();
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(window->SubWindow()->isMinimized());
    QTest::mouseClick(notice->OfficeButton1, Qt::LeftButton);
    EXPECT_FALSE(notice->isVisible());

    // saved, the card no longer holds the window; closing from the shown
    // card gives the main window's bars back
    window->ShowWindow();
    Run([&] { window->TD4Click(); });
    EXPECT_TRUE(CloseWindow(window));
    EXPECT_FALSE(RecordWindow(2));
    EXPECT_EQ(SixItems(), QList<bool>(6, true));
}

// Ctrl+F4 inside the window closes it as its frame's close button does,
// though the shown card has disabled the main menu's "Soubor".
TEST_F(LoanCloseTest, CtrlF4ActsWhileTheCardDisablesTheFileMenu)
{
    TDatabaze1Dialog *window = Open(2);
    ASSERT_TRUE(window);
    EditCard(window);
    ASSERT_FALSE(Item("Soubor")->isEnabled());
    QWidget *surname = CardEdit(window, 2);
    ASSERT_EQ(QApplication::focusWidget(), surname);
    QTest::keyClick(surname, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(RecordWindow(2), window);
    EXPECT_TRUE(window->SubWindow()->isMinimized());
    EXPECT_TRUE(window->LoanCardEditing());
    QTest::keyClick(notice.get(), Qt::Key_Return);

    // The card only shown: the window closes for good.
    window->ShowWindow();
    window->TD5Click();
    ASSERT_TRUE(window->LoanCardShown());
    ASSERT_FALSE(Item("Soubor")->isEnabled());
    window->SubWindow()->setFocus();
    QTest::keyClick(window->SubWindow(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(RecordWindow(2));
    EXPECT_EQ(IniKey(2), 0);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(SixItems(), QList<bool>(6, true));
}

// A number the postcode cannot hold is refused key by key; one that is
// still no number is reported once for each save tried, and a revert drops
// it without a word. After a save the long values show from their start.
TEST_F(LoanCloseTest, PostcodeKeysAndOneMessagePerSave)
{
    TDatabaze1Dialog *window = Open(2);
    ASSERT_TRUE(window);
    EditCard(window);
    QWidget *postcode = CardEdit(window, 7);
    Type(postcode, QStringLiteral("602 00 Brno"));
    EXPECT_EQ(Text(postcode), QStringLiteral("60200"));

    Type(postcode, QStringLiteral("602-00"));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QTest::mouseClick(window->TD4, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(failures, QStringList(attempt, "'602-00' is not a valid floating point value"));
        EXPECT_TRUE(window->LoanCardEditing());
    }
    QTest::mouseClick(window->TD5, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(failures.size(), 2);
    EXPECT_FALSE(window->LoanCardEditing());
    EXPECT_EQ(Text(postcode), QString());
    EXPECT_TRUE(Cards().isEmpty());

    failures.clear();
    window->TD3Click();
    const QString town = QStringLiteral("KOUŘIM, NÁMĚSTÍ MÍRU, U SCÉNY SKUPINY ČECHOMOR");
    auto *townEdit = window->Component<QLineEdit>(u"DBEdit6");
    ASSERT_GT(townEdit->fontMetrics().horizontalAdvance(town), townEdit->width());
    Type(window, "DBEdit2", QStringLiteral("Dvořák"));
    Type(townEdit, town);
    Type(postcode, QStringLiteral("60200"));
    QTest::mouseClick(window->TD4, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    ASSERT_FALSE(window->LoanCardEditing());
    EXPECT_EQ(townEdit->text(), town);
    EXPECT_EQ(townEdit->cursorPosition(), 0);
    EXPECT_EQ(Cards().value(0).value("PSC"), QStringLiteral("60200"));
}

TEST_F(LoanCloseTest, ActivationFollowsEachWindowsCard)
{
    TDatabaze1Dialog *first = Open(1);
    TDatabaze1Dialog *second = Open(2);
    ASSERT_TRUE(first && second);
    first->RxLabel1Click();
    second->FormActivate();
    EXPECT_EQ(SixItems(), QList<bool>(6, true));
    EXPECT_EQ(second->PopupMenu(), second->PopupMenu1);
    first->FormActivate();
    EXPECT_EQ(SixItems(), QList<bool>(6, false));
    EXPECT_EQ(first->PopupMenu(), first->PopupMenu2);
}

} // namespace
