#pragma once

#include <QString>
#include <QStringList>

// Laying out the program folder at build time: the folder tree, the empty
// table templates in Data/Zaloha made from the layouts, and what a new
// installation starts with. Everything in Data and the ini files belongs to
// the user once it exists, so laying out only ever adds what is missing;
// the templates are the program's own and are made anew every time.
namespace programfolder {

// Lays out the program folder (a relative one from the current folder).
// Problems (a file that could not be made, a
// table whose data file is missing beside its other files) are added to
// problems; false when there was any.
bool layOut(const QString &folder, QStringList *problems);

// Writes the templates VideoS, Video1, Video2, Video3 and VideoI (.dbf and
// .Dbt) into the folder, replacing each file that differs and any other
// letter case of its name.
bool writeTemplates(const QString &folder, QStringList *problems);

// The tips of the day a new installation gets in TIPYX.DBF.
QStringList tipsOfTheDay();

} // namespace programfolder
