#include "app/Ini.h"

#include "app/Hlavni.h"
#include "app/HlavniTables.h"
#include "core/IniFile.h"
#include "core/StartMarks.h"
#include "shell/BalloonLook.h"
#include "shell/ErrorBoundary.h"
#include "shell/Forms.h"

#include <QDir>
#include <QLabel>

namespace {

struct ResetKey
{
    const char *section;
    const char *key;
};

// Written as 0 or 1 in this order: the bars shown, then no catalogue open
// (ClearOpenMarks: of this copy only, when other copies share the program
// folder) and the auxiliary table stale.
const ResetKey kShownKeys[] = {
    {"Zobrazit", "Standardni"}, {"Zobrazit", "Okna"},         {"Zobrazit", "Databaze"},
    {"Zobrazit", "TipyDne"},    {"Zobrazit", "StavovyRadek"}, {"Zobrazit", "PanelOutlook"},
};
const ResetKey kClearedKeys[] = {
    {"Kontrola", "Pomocna"},
};

// Writes the known state; false when any key could not be stored.
bool WriteKnownState()
{
    IniFile ini = IniFile::product();
    bool stored = true;
    for (const ResetKey &k : kShownKeys)
        stored &= ini.writeInteger(QLatin1String(k.section), QLatin1String(k.key), 1);
    stored &= ClearOpenMarks();
    for (const ResetKey &k : kClearedKeys)
        stored &= ini.writeInteger(QLatin1String(k.section), QLatin1String(k.key), 0);
    return stored;
}

const balloonlook::QuestionDesign kDesign{
    .name = "IniDialog",
    .size = {300, 98},
    .hint = u"Dotaz",
    .text = u"Opravdu chcete obnovit nastavení v *.INI souboru ?",
    .bevelAt = {5, 66},
    .bevelWidth = 276,
    .button1 = {u"Ano", u"Obnoví nastavení v *.INI souboru a uzavře dialogové okno", {75, 72}},
    .button2 = {u"Ne", u"Uzavře dialogové okno bez obnovení v *.INI souboru", {147, 72}},
};

} // namespace

TIniDialog::TIniDialog(QWidget *parent) : TBalloonQuestion(kDesign, parent)
{
    RegisterForm(this);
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
