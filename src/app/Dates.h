#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The form in which the program writes dates as text: the locale's short date
// form when it has a four-digit year and never takes more than ten
// characters, otherwise "dd.MM.yyyy". A two-digit year would be read back as
// the wrong century, and a text date field holds ten characters.
QString ShortDateFormat(const QLocale &locale = QLocale());

// Today's date in that form: what the program stamps on a record it saves.
QString TodayText(const QLocale &locale = QLocale());
