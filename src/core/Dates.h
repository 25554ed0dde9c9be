#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The form in which the program writes dates as text: the locale's short date
// form when it is all digits with a four-digit year and takes at most ten
// characters, otherwise "dd.MM.yyyy". A two-digit year would be read back as
// the wrong century, and a text date field holds ten characters. For the
// system's locale this is the form the tables' date fields use, too.
QString ShortDateFormat(const QLocale &locale = QLocale::system());

// Today's date in that form (with the digits 0 to 9): what the program
// stamps on a record it saves.
QString TodayText(const QLocale &locale = QLocale::system());
