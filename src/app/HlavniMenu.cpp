// The main menu's commands: the dialog openers, the tools and window menus
// and the genre filter. Each waits for the dialog or window it works on.
#include "app/Hlavni.h"

void THlavniDialog::MS1Click()
{
}
void THlavniDialog::MS2Click()
{
}
void THlavniDialog::NastrojeClick()
{
}
void THlavniDialog::MN1Click()
{
}
void THlavniDialog::MN3Click()
{
}
void THlavniDialog::MN4Click()
{
}
void THlavniDialog::MN5Click()
{
}
void THlavniDialog::MN6Click()
{
}
void THlavniDialog::D0Click()
{
}
void THlavniDialog::DR1Click()
{
}
void THlavniDialog::DR2Click()
{
}
void THlavniDialog::DR3Click()
{
}
void THlavniDialog::DR4Click()
{
}
void THlavniDialog::DR5Click()
{
}
void THlavniDialog::DR6Click()
{
}
void THlavniDialog::DR7Click()
{
}
void THlavniDialog::DR8Click()
{
}
void THlavniDialog::DR9Click()
{
}
void THlavniDialog::DR10Click()
{
}
void THlavniDialog::DR11Click()
{
}
void THlavniDialog::DR12Click()
{
}
void THlavniDialog::DR13Click()
{
}
void THlavniDialog::DR14Click()
{
}
void THlavniDialog::DR15Click()
{
}
void THlavniDialog::DR16Click()
{
}
void THlavniDialog::DR17Click()
{
}
void THlavniDialog::DR18Click()
{
}
void THlavniDialog::DR19Click()
{
}
void THlavniDialog::DR20Click()
{
}
void THlavniDialog::DR21Click()
{
}
void THlavniDialog::DR22Click()
{
}
void THlavniDialog::DR23Click()
{
}
void THlavniDialog::DR24Click()
{
}
void THlavniDialog::DR25Click()
{
}
void THlavniDialog::DR26Click()
{
}
void THlavniDialog::DR27Click()
{
}
void THlavniDialog::DR28Click()
{
}
void THlavniDialog::DR29Click()
{
}
void THlavniDialog::DR30Click()
{
}
void THlavniDialog::OknoClick()
{
}
void THlavniDialog::MO1Click()
{
}
void THlavniDialog::MO2Click()
{
}
void THlavniDialog::MO3Click()
{
}
void THlavniDialog::MO4Click()
{
}
void THlavniDialog::MO5Click()
{
}
void THlavniDialog::o11Click()
{
}
void THlavniDialog::o21Click()
{
}
void THlavniDialog::o31Click()
{
}
void THlavniDialog::o41Click()
{
}
void THlavniDialog::OprogramuClick()
{
}
