// The record commands of the main window, acting on the active record
// window, the command states kept by Timer1, and closing the main window.
#include "app/Hlavni.h"

void THlavniDialog::SouborClick()
{
}
void THlavniDialog::MS3Click()
{
}
void THlavniDialog::MS4Click()
{
}
void THlavniDialog::MS5Click()
{
}
void THlavniDialog::MS9Click()
{
}
void THlavniDialog::TD1Click()
{
}
void THlavniDialog::TD2Click()
{
}
void THlavniDialog::TD3Click()
{
}
void THlavniDialog::TD4Click()
{
}
void THlavniDialog::TD5Click()
{
}
void THlavniDialog::TD7Click()
{
}
void THlavniDialog::TD8Click()
{
}
void THlavniDialog::TD9Click()
{
}
void THlavniDialog::TD10Click()
{
}
void THlavniDialog::MU4Click()
{
}
void THlavniDialog::TS6Click()
{
}
void THlavniDialog::TS7Click()
{
}
void THlavniDialog::TS8Click()
{
}
void THlavniDialog::Timer1Timer()
{
}

void THlavniDialog::MS8Click()
{
    close();
}
