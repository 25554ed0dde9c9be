// The record commands of the main window, acting on the active record
// window, the command states kept by Timer1, and closing the main window.
#include "app/Hlavni.h"
#include "records/Catalogues.h"
#include "records/Databaze1.h"

namespace {

// The active child when it is a record window, known by its form name.
TDatabaze1Dialog *ActiveRecordWindow(const THlavniDialog *main)
{
    const QWidget *child = main->ActiveChild();
    if (!child)
        return nullptr;
    for (const CatalogueInfo &catalogue : Catalogues)
        if (child->objectName() == catalogue.form)
            return RecordWindow(catalogue.number);
    return nullptr;
}

} // namespace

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
// Cut, copy and paste of the menu and the toolbar: those of the active
// record window's popup, on that window's target.
void THlavniDialog::TS6Click()
{
    if (TDatabaze1Dialog *window = ActiveRecordWindow(this))
        window->MP1Click();
}
void THlavniDialog::TS7Click()
{
    if (TDatabaze1Dialog *window = ActiveRecordWindow(this))
        window->MP2Click();
}
void THlavniDialog::TS8Click()
{
    if (TDatabaze1Dialog *window = ActiveRecordWindow(this))
        window->MP3Click();
}
void THlavniDialog::Timer1Timer()
{
}

void THlavniDialog::MS8Click()
{
    close();
}
