#pragma once

#include <QString>

// A person a loan card names, as an address book's row names them:
// surname (PRIJMENI), first name (JMENO) and street (ULICE1), with the
// value the catalogue's flag takes on their rows.
struct Borrower
{
    QString surname;
    QString firstName;
    QString street;
    bool flag = false;
};
