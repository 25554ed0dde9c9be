#pragma once

#include <QString>
#include <QStringList>

// File look-up. The program's files come from Windows installations, where
// letter case in file names does not matter, so every look-up here treats
// "TipyX.dbf" and "TIPYX.DBF" as the same file. Only the last part of a path
// (the file name) is matched that way; folders are taken as given. A
// backslash in a folder or name is read as a path separator, and a relative
// folder is taken relative to the program folder (GetPath), never to the
// process's current folder.

// The file search behind every existence test: the name itself when a file
// of that name exists in the program folder, else the folder joined with the
// name when that file exists, else the empty text (not found). A name found
// in another letter case is given as it is spelled on disk.
QString FindFile(const QString &name, const QString &folder);

// The names of the files in the folder that equal the name without regard to
// letter case, an exact match first; empty when there is none.
QStringList FileNameVariants(const QString &folder, const QString &name);

// The path of the file of that name in the folder as it is spelled on disk
// (an exact match first), or the folder joined with the name as given when
// no variant exists. Writing to it reuses the variant already there.
QString FilePathNoCase(const QString &folder, const QString &name);
