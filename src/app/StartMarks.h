#pragma once

// What a copy of the program does with the product ini as it starts.
//
// The keys Databaze1 to Databaze4 of section Otevreni say which record
// windows are open. A run that ended without closing its main window (a
// crash, a kill, a power cut) leaves its marks at 1, and the open dialog
// would then offer that catalogue crossed out until the settings were
// reset. No record window can be open in a copy that has just started and
// found no other copy running, so such a copy sets every mark that reads 1
// back to 0 before anything reads them.

// False when another copy runs: this copy only warns and ends, and touches
// nothing. Otherwise clears the stale open marks and returns true.
bool StartAsFirstCopy();

// Sets every key of section Otevreni that reads 1 to 0; the file is not
// written when none does.
void ClearStaleOpenMarks();
