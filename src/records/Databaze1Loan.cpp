// The loan card of the current cassette and its link to the address books.
#include "records/Databaze1.h"

void TDatabaze1Dialog::RxLabel1Click()
{
}
void TDatabaze1Dialog::TD2Click()
{
}
void TDatabaze1Dialog::TD3Click()
{
}
void TDatabaze1Dialog::TD4Click()
{
}
void TDatabaze1Dialog::TD5Click()
{
}
void TDatabaze1Dialog::TD7Click()
{
}
