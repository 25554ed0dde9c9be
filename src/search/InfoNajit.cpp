/*
 * Builds the progress window of the auxiliary table build. Four parameter labels filled by the
 * caller carry values: Kontrola holds a window top, Kontrola2 a caption, Kontrola3 the catalogue
 * and Kontrola4 the mode. Finish records the catalogue under the Pomocna key, closes the window
 * and runs FormClose, which gives the search dialogs back unless the mode is Tisk. Abandon only
 * stops the animation and closes.
 */
#include "search/InfoNajit.h"

#include "core/Catalogues.h"
#include "core/Data.h"
#include "core/IniFile.h"
#include "shell/DialogRule.h"
#include "shell/FormEnabled.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/Animate.h"

#include <QLabel>

#include <stdexcept>

TInfoNajitDialog::TInfoNajitDialog()
    : TInfoDialog({.name = "InfoNajitDialog",
                   .message = "",
                   .bar = {64, 32},
                   .animation = "Search",
                   .stopFrame = 23,
                   .size = {347, 60},
                   .animationRect = {8, 2, 48, 50},
                   .messageRect = {63, 14, 272, 15}})
{
    Kontrola = MakeParameterLabel(Panel2, "Kontrola", QStringLiteral("Kontrola"));
    Kontrola2 = MakeParameterLabel(Panel2, "Kontrola2", QStringLiteral("Kontrola2"));
    Kontrola3 = MakeParameterLabel(Panel2, "Kontrola3", QStringLiteral("Kontrola3"));
    Kontrola4 = MakeParameterLabel(Panel2, "Kontrola4", QStringLiteral("Kontrola4"));
}

void WritePomocna(int catalogue)
{
    IniFile ini = IniFile::product();
    // Throws with the settings file's name when the value cannot be written.
    if (!ini.writeInteger(PomocnaSection.toString(), PomocnaKey.toString(), catalogue))
        throw std::runtime_error(
            QStringLiteral("Do souboru %1 nelze zapisovat.").arg(ini.fileName()).toStdString());
}

void TInfoNajitDialog::Finish()
{
    // A text naming no catalogue gives 0, leaving Pomocna at the 0 written at the start of the
    // build.
    if (const int number = CatalogueNumberOfText(Kontrola3->text()))
        WritePomocna(number);
    close();
    FormClose();
}

void TInfoNajitDialog::Abandon()
{
    Animate1->stop();
    close();
}

// Runs once the window is closed: the dialog rule has given the main window
// and the indicators back, so the search dialogs shown now take them again.
void TInfoNajitDialog::FormClose()
{
    // In print mode no search dialog is shown again, and Table5 is not reopened here.
    if (Kontrola4->text() == QLatin1String("Tisk"))
        return;
    auto *najit = FindForm<QWidget>(u"NajitDialog");
    auto *pomocna = FindForm<QWidget>(u"PomocnaDialog");
    if (najit) {
        SetFormEnabled(najit, true);
        ShowForm(najit);
    }
    if (pomocna) {
        bool ok = false;
        const int top = Kontrola->text().toInt(&ok);
        // A non-numeric top leaves the dialog where it is.
        if (ok)
            pomocna->move(pomocna->x(), top);
        SetLabelText(pomocna, "Label1", Kontrola2->text());
        if (CatalogueNumberOfText(Kontrola3->text()))
            SetLabelText(pomocna, "Kontrola", Kontrola3->text());
        ShowForm(pomocna);
    }
    // Reopens the rebuilt table for the search dialogs just shown.
    DataModule1->Table5->open();
}
