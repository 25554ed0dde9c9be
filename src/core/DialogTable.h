#pragma once

#include <QStringView>

#include <span>

// The dialog rule's data: for every dialog of the program, what showing and
// closing it does to the main window, the assistant, the dialog that opened
// it, the status-bar indicators, and which sound it plays. The mechanism
// that applies a row lives with the forms (DialogRule.h).
namespace dialogrule {

// The windows a dialog disables while open and enables when it closes.
enum Target : unsigned {
    None = 0,
    Main = 1,      // HlavniDialog
    Assistant = 2, // PomocnikDialog
    Opener = 4,    // the row's opener
};

// What closing does with SBO10 (a record window is shown).
enum class Sbo10Close {
    Untouched,
    Shown,              // always shown again
    IfCatalogueOpen,    // shown when a catalogue counts as open
    IfRecordWindowOpen, // shown when the main window has a record window
    KeptHidden,         // left hidden: the record window shows it when activated again
};

struct Row
{
    const char *name;
    const char *sound = nullptr;      // played from Zvuky when shown; nullptr: silent
    int indicator = 0;                // SBOn shown while open; 0: none
    bool hideIndicatorOnClose = true; // follow-ups leave it to their opener
    int alsoHidden = 0;               // another indicator hidden when shown
    bool alsoHiddenComesBack = false; // ... and shown again on close
    bool hideSbo10OnShow = false;
    Sbo10Close sbo10OnClose = Sbo10Close::Untouched;
    unsigned disablesAtCreation = None; // progress windows: from creation to closing
    unsigned disablesOnShow = Main | Assistant;
    unsigned enablesOnClose = Main | Assistant;
    const char *opener = nullptr; // the dialog that offers a follow-up choice
};

std::span<const Row> Rows();
// The row of a dialog by its form name; nullptr when the dialog has none.
const Row *Find(QStringView name);

} // namespace dialogrule
