// The loan card of the current cassette and its link to the address books.
//
// Each window reads and writes the loan table through a cursor of its own,
// so that two shown cards never act on each other's row; the table is
// shared with the family's other programs and with the other windows, so
// each opening of the card reads the file again when it changed.
#include "records/Databaze1.h"
#include "records/TypedRow.h"

#include "core/Data.h"
#include "core/Layouts.h"
#include "data/InfoPropojit.h"
#include "dbase/DataSource.h"
#include "dbase/Table.h"
#include "dbase/Transaction.h"
#include "widgets/DBEdit.h"
#include "widgets/Toolbar97.h"

#include <QAction>
#include <QDate>

namespace {

const QString kLent = QStringLiteral("Půjčeno");

// The person the card's current row names.
Borrower CardBorrower(dbase::Table &loan)
{
    return {loan.fieldByName(QStringLiteral("PRIJMENI")).asString(),
            loan.fieldByName(QStringLiteral("JMENO")).asString(),
            loan.fieldByName(QStringLiteral("ULICE")).asString()};
}

// The card's seven edits, in their tab order.
const char16_t *const kCardEdits[] = {u"DBEdit2", u"DBEdit1", u"DBEdit3", u"DBEdit4",
                                      u"DBEdit5", u"DBEdit6", u"DBEdit7"};

QString Text(const dbase::RowView &row, const char *field)
{
    return row.asString(QString::fromLatin1(field));
}

// Whether some card of the catalogue other than 'exceptId' names the
// person: read through a cursor of its own, from the file as it is now.
bool NamedByAnyCard(const dbase::Table *loan, const QString &code, const Borrower &person,
                    const QString &exceptId)
{
    dbase::Table cards;
    cards.setDatabaseName(loan->databaseName());
    cards.setTableName(loan->tableName());
    cards.setFilterPredicate([&](const dbase::RowView &row) {
        return Text(row, "PROGRAM") == code && Text(row, "PRIJMENI") == person.surname &&
               Text(row, "JMENO") == person.firstName && Text(row, "ULICE") == person.street &&
               Text(row, "ID") != exceptId;
    });
    cards.setFiltered(true);
    cards.open();
    return !cards.isEmpty();
}

// The cassette's lent mark as it was before a loan change, put back into
// a cassette being edited when the change was taken back: the files have
// the old mark again, and so must the edit the user will save.
class CassetteMark
{
public:
    explicit CassetteMark(dbase::Table &cassettes)
        : m_mark(cassettes.fieldByName(QStringLiteral("PUJCENO")).asString())
    {
    }

    void Restore(dbase::Table &cassettes) const
    {
        try {
            if (cassettes.state() != dbase::TableState::Browse)
                cassettes.fieldByName(QStringLiteral("PUJCENO")).setAsString(m_mark);
        } catch (const dbase::Error &) {
            // the failure of the change is the one to tell
        }
    }

private:
    QString m_mark;
};

} // namespace

void TDatabaze1Dialog::MakeLoanCursor()
{
    m_loan = new dbase::Table(this);
    m_loan->setObjectName(QStringLiteral("LoanTable"));
    if (DataModule1) {
        m_loan->setDatabaseName(DataModule1->Table7->databaseName());
        m_loan->setTableName(DataModule1->Table7->tableName());
    }
    m_loan->setFieldDefs(layout::loan());
    m_loanSource = new dbase::DataSource(this);
    m_loanSource->setObjectName(QStringLiteral("LoanSource"));
    m_loanSource->setDataSet(m_loan);
}

void TDatabaze1Dialog::SetCardState(CardState state)
{
    m_cardState = state;
    const bool editing = state == CardState::Editing;
    for (const char16_t *name : kCardEdits)
        Component(QStringView(name))->setEnabled(editing);
    Kryti->setVisible(state == CardState::NoCard);
    const bool card = state == CardState::Card;
    const bool browsing = !editing;
    const std::pair<widgets::TToolbarButton97 *, bool> buttons[] = {
        {TD2, card}, {TD3, browsing}, {TD4, editing}, {TD5, editing}};
    for (const auto &[button, on] : buttons) {
        button->setEnabled(on);
        Item(QStringLiteral("TP") + button->objectName().mid(2))->setEnabled(on);
    }
}

QString TDatabaze1Dialog::CassetteKey()
{
    // The number as the engine reads C1's text: a typed "012" is filed and
    // found as "12", and a text that is no number stops with its message.
    if (EditMode())
        C1->dataLink()->updateRecord();
    const QString key = Table()->fieldByName(QStringLiteral("CISLO")).asString();
    if (key.isEmpty())
        throw dbase::Error(QStringLiteral("Vyplňte číslo videokazety."));
    return key;
}

void TDatabaze1Dialog::MarkCassette(const QString &mark)
{
    dbase::Table *table = Table();
    dbase::Field &lent = table->fieldByName(QStringLiteral("PUJCENO"));
    if (EditMode()) {
        // The cassette's pending changes are stored with the mark, as they
        // stand, and the window goes on editing.
        lent.setAsString(mark);
        table->post();
        table->edit();
    } else {
        table->edit();
        lent.setAsString(mark);
        table->post();
    }
}

void TDatabaze1Dialog::RxLabel1Click()
{
    // The typed values of a card being edited stay pending; a cassette
    // without a number has no card.
    if (LoanCardEditing() || C1->text().trimmed().isEmpty())
        return;
    const QString key = CassetteKey();
    // Nothing on the screen changes before the cursor stands on the card or
    // on a new blank row: a failure leaves the window as it was.
    m_loan->open();
    m_loan->cancel(); // a blank row left pending, nothing typed into it
    m_loan->refresh();
    const QString filter = QStringLiteral("PROGRAM = '%1'").arg(m_catalogue.loanCode);
    if (m_loan->filter() != filter || !m_loan->isFiltered()) {
        m_loan->setFilter(filter);
        m_loan->setFiltered(true);
    }
    m_loan->setIndexFieldNames(QStringLiteral("ID"));
    m_loan->first();
    const bool found = m_loan->findKey(key);
    if (!found)
        m_loan->insert();
    SetCardState(found ? CardState::Card : CardState::NoCard);
    SetPopupMenu(PopupMenu2);
    Panel10->show();
    emit loanCardShownChanged(true);
}

void TDatabaze1Dialog::TD3Click()
{
    if (m_cardState == CardState::Closed || LoanCardEditing())
        return;
    if (m_cardState == CardState::Card) {
        m_loan->edit();
        m_borrowerBefore = CardBorrower(*m_loan);
    } else {
        // A new card: the pending blank row is given up for a fresh one.
        m_loan->insert();
        m_borrowerBefore.reset();
    }
    SetCardState(CardState::Editing);
    Component(u"DBEdit2")->setFocus();
}

void TDatabaze1Dialog::TD4Click()
{
    if (!LoanCardEditing())
        return;
    // The card, the cassette's mark and the address books' flags are one
    // change: a failure anywhere, or a power cut, leaves all of them as
    // they were, and the card stays in edit with the user's values.
    const QString key = CassetteKey();
    const TypedRow typed(*m_loan);
    const CassetteMark mark(*Table());
    try {
        dbase::Transaction change; // taken back, when not committed, before the catch
        m_loan->edit();
        m_loan->fieldByName(QStringLiteral("DATUM")).setAsDate(QDate::currentDate());
        m_loan->fieldByName(QStringLiteral("ID")).setAsString(key);
        m_loan->fieldByName(QStringLiteral("PROGRAM")).setAsString(m_catalogue.loanCode.toString());
        m_loan->post();
        MarkCassette(kLent);
        LinkCardBorrowers();
        change.commit();
    } catch (...) {
        typed.Restore(*m_loan);
        mark.Restore(*Table());
        throw;
    }
    SetCardState(CardState::Card);
}

void TDatabaze1Dialog::LinkCardBorrowers()
{
    const QString code = m_catalogue.loanCode.toString();
    Borrower now = CardBorrower(*m_loan);
    now.flag = true;
    QList<Borrower> borrowers{now};
    if (m_borrowerBefore) {
        const Borrower &before = *m_borrowerBefore;
        if (before.surname != now.surname || before.firstName != now.firstName ||
            before.street != now.street)
            borrowers.append({before.surname, before.firstName, before.street,
                              NamedByAnyCard(m_loan, code, before, QString())});
    }
    LinkBorrowerToAddressBooks(m_catalogue.addressFlag.toString(), borrowers,
                               QStringLiteral("Propojuji data s ostatními moduly"));
}

void TDatabaze1Dialog::TD5Click()
{
    // A card never saved has no loan date; one read back from the file has.
    if (!LoanCardEditing())
        return;
    const bool stored = m_loan->state() == dbase::TableState::Edit;
    // A new card disappears and the cursor returns to its row of before,
    // which the cover hides.
    m_loan->cancel();
    SetCardState(stored ? CardState::Card : CardState::NoCard);
}

void TDatabaze1Dialog::TD2Click()
{
    if (m_cardState != CardState::Card)
        return;
    const QString key = m_loan->fieldByName(QStringLiteral("ID")).asString();
    const QString code = m_catalogue.loanCode.toString();
    Borrower card = CardBorrower(*m_loan);
    card.flag = NamedByAnyCard(m_loan, code, card, key);
    // The card, the cassette's mark and the flags go together or not at all;
    // taken back, the card is shown again, not the one after it.
    const dbase::Bookmark shown = m_loan->bookmark();
    const CassetteMark mark(*Table());
    try {
        dbase::Transaction change;
        // The tables in the order a save takes them (see TableLocks.h): a
        // copy saving a card never waits for this one while holding what
        // this one waits for.
        m_loan->deleteRecord();
        MarkCassette(QString());
        LinkBorrowerToAddressBooks(m_catalogue.addressFlag.toString(), {card},
                                   QStringLiteral("Odstraňuji propojení dat s ostatními moduly"));
        change.commit();
    } catch (...) {
        try {
            m_loan->gotoBookmark(shown);
        } catch (const dbase::Error &) {
            // the failure of the deletion is the one to tell
        }
        mark.Restore(*Table());
        throw;
    }
    SetCardState(CardState::Deleted);
    m_loan->insert();
}

void TDatabaze1Dialog::TD7Click()
{
    if (LoanCardEditing())
        return;
    SetPopupMenu(PopupMenu1);
    Panel10->hide();
    emit loanCardShownChanged(false);
}
