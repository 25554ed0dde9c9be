// Help, the electronic manual and the tips toolbar's commands.
#include "app/Hlavni.h"

void THlavniDialog::Napoveda1Click()
{
}
void THlavniDialog::EMClick()
{
}
void THlavniDialog::EM1Click()
{
}
void THlavniDialog::TT1Click()
{
}
void THlavniDialog::TT2Click()
{
}
