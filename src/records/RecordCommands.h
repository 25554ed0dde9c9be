#pragma once

class TDatabaze1Dialog;

// What the record commands of a record window (Databaze1Commands.cpp) share
// with the save question that a closing window shows.

// The record the window edits, stored with today's date in DATUM and its
// free time in ZBYTEK, as the save question's "Ano" stores it: every value
// is converted before anything changes, and the window leaves edit mode
// only once the row is posted. Throws (dbase::Error) with the window still
// in edit mode and the user's text in place.
void StoreEditedRecord(TDatabaze1Dialog *window);

// The record the window edits dropped, as the revert drops it: the window
// leaves edit mode and the table cancels its pending changes.
void DropEditedRecord(TDatabaze1Dialog *window);
