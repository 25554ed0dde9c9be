/*
 * Runs the pass that writes a borrower flag into the address books under a progress window.
 * LinkBorrowerToAddressBooks drops borrowers without a surname, checks which of the two books
 * exist and calls LinkBook for each one present. LinkBook filters a book to the borrowers'
 * surnames, walks the remaining rows and writes the flag where surname, first name and street all
 * match. The bar runs from 5 to 15 for the file checks, 20 to 55 for the first book and 60 to 95
 * for the second, then ends at 100.
 */
#include "data/InfoPropojit.h"

#include "core/AppPath.h"
#include "core/Data.h"
#include "core/FindFile.h"
#include "dbase/Table.h"
#include "widgets/Animate.h"
#include "widgets/GradProgress.h"

#include <QLabel>

TInfoPropojitDialog::TInfoPropojitDialog()
    : TInfoDialog(
          {"InfoPropojitDialog", "Propojuji data s ostatními moduly", {8, 80}, "CopyFiles", 34})
{
}

namespace {

// The bar of one run, drawn at each step: the run keeps the event loop
// waiting, so nothing else would draw it.
class Bar
{
public:
    // Holds the window only for the length of one run, and each call repaints it at once.
    explicit Bar(TInfoDialog *progress) : m_progress(progress) {}
    void operator()(int position) const
    {
        m_progress->Indikator->setPosition(position);
        m_progress->repaint();
    }

private:
    TInfoDialog *m_progress;
};

// Returns the first borrower whose three fields all match. When borrowers repeat, the earlier
// one's flag is the one written.
const Borrower *Named(const QList<Borrower> &borrowers, const QString &surname,
                      const QString &firstName, const QString &street)
{
    for (const Borrower &borrower : borrowers)
        if (borrower.surname == surname && borrower.firstName == firstName &&
            borrower.street == street)
            return &borrower;
    return nullptr;
}

// One address book, its bar running from 'base' (20 or 60) to base + 35.
void LinkBook(dbase::Table *book, const QString &folder, const QString &flagField,
              const QList<Borrower> &borrowers, int base, const Bar &bar)
{
    book->setDatabaseName(folder);
    bar(base);
    // The pass visits the rows of a few surnames in any order: the book's
    // name order is not built for it.
    const QString order = book->indexFieldNames();
    // The index order is cleared before opening and restored on both exits, including a thrown
    // failure.
    book->setIndexFieldNames(QString());
    try {
        book->open();
        bar(base + 5);
        // The surnames are values, never part of a filter's text.
        QStringList surnames;
        for (const Borrower &borrower : borrowers)
            surnames.append(borrower.surname);
        // The predicate keeps its own copy of the surnames and is removed again on both exits.
        book->setFilterPredicate([surnames](const dbase::RowView &row) {
            return surnames.contains(row.asString(QStringLiteral("PRIJMENI")));
        });
        bar(base + 10);
        book->setFiltered(true);
        bar(base + 15);
        book->first();
        bar(base + 20);
        // The fields are looked up once, then read for each row the loop visits.
        dbase::Field &surname = book->fieldByName(QStringLiteral("PRIJMENI"));
        dbase::Field &firstName = book->fieldByName(QStringLiteral("JMENO"));
        dbase::Field &street = book->fieldByName(QStringLiteral("ULICE1"));
        dbase::Field &flag = book->fieldByName(flagField);
        for (; !book->eof(); book->next())
            if (const Borrower *borrower =
                    Named(borrowers, surname.asString(), firstName.asString(), street.asString()))
                book->writeFlagInPlace(flag, borrower->flag);
        bar(base + 25);
        book->setFiltered(false);
        book->setFilterPredicate({});
        bar(base + 30);
        book->close();
        book->setIndexFieldNames(order);
        bar(base + 35);
    } catch (...) {
        book->setFilterPredicate({});
        book->close();
        book->setIndexFieldNames(order);
        throw;
    }
}

} // namespace

void LinkBorrowerToAddressBooks(const QString &flagField, const QList<Borrower> &borrowers,
                                const QString &message)
{
    auto *progress = new TInfoPropojitDialog;
    progress->Animate1->play();
    progress->Label2->setText(message);
    progress->ShowNow();
    const Bar bar(progress);
    try {
        bar(5);
        // Both books are looked for in the Data folder under GetPath().
        const QString folder = GetPath() + QStringLiteral("Data");
        const bool first = !FindFile(QStringLiteral("Adresar1.dbf"), folder).isEmpty();
        bar(10);
        const bool second = !FindFile(QStringLiteral("Adresar2.dbf"), folder).isEmpty();
        bar(15);
        QList<Borrower> named;
        for (const Borrower &borrower : borrowers)
            if (!borrower.surname.isEmpty())
                named.append(borrower);
        // Nothing is written when no borrower has a surname or the data module is absent, yet the
        // bar still reaches 100.
        if (!named.isEmpty() && DataModule1) {
            if (first)
                LinkBook(DataModule1->Table8, folder, flagField, named, 20, bar);
            if (second)
                LinkBook(DataModule1->Table9, folder, flagField, named, 60, bar);
        }
        bar(100);
    } catch (...) {
        // The window is stopped and closed before the exception goes on, so the main window can be
        // used again.
        progress->Animate1->stop();
        progress->close();
        throw;
    }
    progress->Animate1->stop();
    progress->close();
}
