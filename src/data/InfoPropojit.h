#pragma once

#include "core/Borrower.h"
#include "data/InfoOtevrit.h"

#include <QList>
#include <QString>

// Linking a loan card to the address books, or unlinking it.
class TInfoPropojitDialog : public TInfoDialog
{
    Q_OBJECT
public:
    TInfoPropojitDialog();
};

// The pass over the address books of the family's other program
// (Adresar1.DBF with Table8, Adresar2.DBF with Table9, in the Data folder;
// a missing one is skipped, neither is ever created), inside a progress
// window of its own with the message given. Every row that names one of
// the borrowers exactly (case-sensitive, trailing blanks ignored) gets the
// flag field ("X1" to "X4") set to that borrower's value, writing only the
// flag's byte where it does not already read so. Borrowers without a
// surname are looked for nowhere. A failure closes the book and the
// progress window, which enables the main window, and goes on to the
// caller.
void LinkBorrowerToAddressBooks(const QString &flagField, const QList<Borrower> &borrowers,
                                const QString &message);
