#include "app/Ini.h"

#include "app/BalloonLook.h"
#include "app/DialogRule.h"
#include "app/ErrorBoundary.h"
#include "app/Forms.h"
#include "app/Hlavni.h"
#include "app/HlavniTables.h"
#include "app/IniFile.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeButton.h"

#include <QDir>
#include <QLabel>

using namespace balloonlook;

namespace {

struct ResetKey
{
    const char *section;
    const char *key;
};

// Written as 0 or 1 in this order: the bars shown, then no catalogue open
// and the auxiliary table stale.
const ResetKey kShownKeys[] = {
    {"Zobrazit", "Standardni"}, {"Zobrazit", "Okna"},         {"Zobrazit", "Databaze"},
    {"Zobrazit", "TipyDne"},    {"Zobrazit", "StavovyRadek"}, {"Zobrazit", "PanelOutlook"},
};
const ResetKey kClearedKeys[] = {
    {"Otevreni", "Databaze1"}, {"Otevreni", "Databaze2"}, {"Otevreni", "Databaze3"},
    {"Otevreni", "Databaze4"}, {"Kontrola", "Pomocna"},
};

// Writes the known state; false when any key could not be stored.
bool WriteKnownState()
{
    IniFile ini = IniFile::product();
    bool stored = true;
    for (const ResetKey &k : kShownKeys)
        stored &= ini.writeInteger(QLatin1String(k.section), QLatin1String(k.key), 1);
    for (const ResetKey &k : kClearedKeys)
        stored &= ini.writeInteger(QLatin1String(k.section), QLatin1String(k.key), 0);
    return stored;
}

} // namespace

TIniDialog::TIniDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IniDialog"));
    FormShape1 = MakeBalloon(this, 300, 98);
    widgets::setHint(this, QStringLiteral("Dotaz"));
    connect(FormShape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Image1 = MakePicture(this);
    Label1 = MakeText(this, "Label1", QStringLiteral("Kazetovna 2000"), true, {45, 25});
    Label2 = MakeText(this, "Label2",
                      QStringLiteral("Opravdu chcete obnovit nastavení v *.INI souboru ?"), false,
                      {5, 43});
    Bevel1 = MakeBevel(this, "Bevel1", {5, 66}, 276);
    OfficeButton1 = MakeButton(
        this, "OfficeButton1", QStringLiteral("Ano"),
        QStringLiteral("Obnoví nastavení v *.INI souboru a uzavře dialogové okno"), {75, 72});
    OfficeButton2 =
        MakeButton(this, "OfficeButton2", QStringLiteral("Ne"),
                   QStringLiteral("Uzavře dialogové okno bez obnovení v *.INI souboru"), {147, 72});

    RegisterForm(this);
    TDialogRule::Install(this);
}

void TIniDialog::OfficeButton1Click()
{
    const bool stored = WriteKnownState();
    if (auto *main = FindForm<THlavniDialog>(u"HlavniDialog"))
        for (int bar = 0; bar < int(hlavni::BarSettings().size()); ++bar)
            main->SetBarShown(bar, true);
    close();
    // Said only once the question is gone: the bars are shown for this run,
    // but a catalogue marked open stays marked, and the user must know.
    if (!stored)
        errorboundary::ShowFailure(
            QStringLiteral("Nastavení se nepodařilo uložit do souboru %1: soubor nelze zapsat "
                           "(je pouze pro čtení, jeho složka je chráněna proti zápisu, nebo je "
                           "plný disk). Panely jsou zobrazeny jen do ukončení programu a "
                           "databáze zůstávají označeny jako otevřené.")
                .arg(QDir::toNativeSeparators(IniFile::product().fileName())));
}

void TIniDialog::OfficeButton2Click()
{
    close();
}

void TIniDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        errorboundary::RunHandler(this, "OfficeButton1Click");
    else if (key == Qt::Key_Escape)
        close();
}
