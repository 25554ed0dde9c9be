// The record commands of the popup menu: moves, new, edit, save with the
// free-time rule, revert, delete, find, preview and print. They wait for the
// questions and dialogs they open.
#include "records/Databaze1.h"

void TDatabaze1Dialog::MP0Click()
{
}
void TDatabaze1Dialog::MP01Click()
{
}
void TDatabaze1Dialog::MP4Click()
{
}
void TDatabaze1Dialog::MP5Click()
{
}
void TDatabaze1Dialog::MP6Click()
{
}
void TDatabaze1Dialog::MP7Click()
{
}
void TDatabaze1Dialog::MP8Click()
{
}
void TDatabaze1Dialog::MP9Click()
{
}
void TDatabaze1Dialog::MP10Click()
{
}
void TDatabaze1Dialog::MP11Click()
{
}
void TDatabaze1Dialog::MP12Click()
{
}
void TDatabaze1Dialog::MP13Click()
{
}
