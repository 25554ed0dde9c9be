// The timer's refresh of the tape bars, the speed boxes and the lent mark,
// and the clipboard target of the text fields with cut, copy and paste.
#include "records/Databaze1.h"

void TDatabaze1Dialog::Timer1Timer()
{
}
void TDatabaze1Dialog::MP1Click()
{
}
void TDatabaze1Dialog::MP2Click()
{
}
void TDatabaze1Dialog::MP3Click()
{
}
void TDatabaze1Dialog::TextFieldEnter(QWidget *field)
{
    Q_UNUSED(field);
}
void TDatabaze1Dialog::C1Enter()
{
}
