#pragma once

#include <QStringList>

class TFolderUse;
class TSingleInstance;

// How a copy of the program starts on its program folder.
//
// A copy first takes its desktop's lock (TSingleInstance): the copy that
// does not get it is a second copy, which only warns. Every copy, the
// second too, then joins the copies that use the program folder
// (TFolderUse), whichever desktop and user started them.
//
// A run that ended without closing its main window (a crash, a kill, a
// power cut) leaves behind what only a running copy may have: the keys
// Databaze1 to Databaze4 of section Otevreni at 1, which would offer those
// catalogues crossed out until the settings were reset; a swap of table
// files half done; temporary folders in Data and temporary files beside the
// ini files. Only a copy that finds no other copy on the program folder
// knows that none of it is in use, and cleans it up before anything reads
// it; a copy that shares the folder leaves it all alone.

// False when another copy runs on this desktop: this copy only warns and
// ends, and touches nothing. Otherwise true; when no other copy uses the
// program folder, first cleans up after interrupted runs, and what could
// not be settled goes to problems, a message each; so does, once, that the
// folder's file system keeps copies from sharing it.
bool StartAsFirstCopy(TSingleInstance &display, TFolderUse &folder,
                      QStringList *problems = nullptr);

// The cleaning up of a copy alone on the program folder, in this order:
// settles every interrupted swap of table files in Data and removes the
// swaps' folders, removes the ini files' temporaries and clears the stale
// open marks. Answers what could not be settled.
QStringList CleanUpAfterInterruptedRuns();

// Sets every key of section Otevreni that reads 1 to 0; the file is not
// written when none does. Throws as IniFile does.
void ClearStaleOpenMarks();

// Sets the open marks to 0 as a copy ends or resets its settings: all four
// when no other copy uses the program folder, else only those of the
// catalogues whose record windows this copy has (CatalogueRegistry), as the
// others may be another copy's. No copy starts while the four are written.
// False when a mark could not be stored; throws dbase::Error, as IniFile
// does, when another copy kept the ini changing all the wait.
bool ClearOpenMarks();
