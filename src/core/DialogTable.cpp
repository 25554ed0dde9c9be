#include "core/DialogTable.h"

#include <QString>

namespace dialogrule {

namespace {

constexpr unsigned Both = Main | Assistant;

// A follow-up choice: disables its opener only, and leaves the indicator,
// which is the opener's own, for the opener's close to hide.
constexpr Row FollowUp(const char *name, const char *opener, int indicator)
{
    Row row{.name = name};
    row.indicator = indicator;
    row.hideIndicatorOnClose = false;
    row.disablesOnShow = Opener;
    row.enablesOnClose = Opener;
    row.opener = opener;
    return row;
}

// A progress window: disables only the main window, from its creation.
constexpr Row Progress(const char *name, int indicator, bool touchesSbo10)
{
    Row row{.name = name, .sound = "Info.wav", .indicator = indicator};
    row.hideSbo10OnShow = touchesSbo10;
    row.sbo10OnClose = touchesSbo10 ? Sbo10Close::Shown : Sbo10Close::Untouched;
    row.disablesAtCreation = Main;
    row.disablesOnShow = None;
    row.enablesOnClose = Main;
    return row;
}

constexpr Row Shown(Row row, Sbo10Close onClose)
{
    row.hideSbo10OnShow = true;
    row.sbo10OnClose = onClose;
    return row;
}

const Row kRows[] = {
    // Work dialogs beside the assistant.
    {.name = "OtevreniDialog", .sound = "Dialog.wav", .indicator = 3},
    {.name = "NovyDialog", .sound = "Dialog.wav", .indicator = 4},
    Shown({.name = "PrevodDialog", .sound = "Dialog.wav", .indicator = 9},
          Sbo10Close::IfCatalogueOpen),
    Shown({.name = "NahledDialog", .sound = "Dialog.wav", .indicator = 1}, Sbo10Close::Shown),
    Shown({.name = "NajitDialog", .sound = "Dialog.wav", .indicator = 2}, Sbo10Close::Shown),

    // Questions and notices.
    Shown({.name = "DotazOdstranitDialog", .sound = "Dotaz.wav", .indicator = 6},
          Sbo10Close::Shown),
    Shown({.name = "VymazatDialog", .sound = "Dotaz.wav", .indicator = 6},
          Sbo10Close::IfRecordWindowOpen),
    Shown({.name = "IniDialog", .sound = "Dotaz.wav", .indicator = 6},
          Sbo10Close::IfRecordWindowOpen),
    Shown({.name = "DotazKonecDialog", .sound = "Dotaz.wav", .indicator = 6},
          Sbo10Close::KeptHidden),
    Shown({.name = "DotazVypujckaDialog", .sound = "Info.wav", .indicator = 7},
          Sbo10Close::IfCatalogueOpen),
    {.name = "ZrusitVolitelnyDialog", .sound = "Dotaz.wav", .indicator = 6, .alsoHidden = 4},
    // The name notice also disables the name window under it, and its close
    // gives back only that window: the name window still holds the others.
    {.name = "DotazJmenoDialog",
     .sound = "Info.wav",
     .indicator = 7,
     .alsoHidden = 4,
     .alsoHiddenComesBack = true,
     .disablesOnShow = Both | Opener,
     .enablesOnClose = Opener,
     .opener = "JmenoDialog"},
    Shown({.name = "DotazPrevodDialog", .sound = "Dotaz.wav", .indicator = 6},
          Sbo10Close::IfCatalogueOpen),
    // The second copy's warning: the assistant alone is there to disable.
    {.name = "KopieDialog", .disablesOnShow = Assistant, .enablesOnClose = Assistant},

    // Help and welcome balloons.
    Shown({.name = "NapovedaDialog", .indicator = 8}, Sbo10Close::IfRecordWindowOpen),
    {.name = "UvitaniDialog", .indicator = 8},

    // Follow-up choices.
    FollowUp("PomocnaDialog", "NajitDialog", 2),
    FollowUp("EditaceDialog", "NovyDialog", 4),
    FollowUp("StitkyDialog", "NahledDialog", 1),
    FollowUp("SeznamDialog", "NahledDialog", 1),
    FollowUp("UplnyDialog", "NahledDialog", 1),
    FollowUp("KartyDialog", "NahledDialog", 1),
    // The source-drive chooser has no close handler: its commands enable the
    // conversion dialog themselves.
    [] {
        Row row = FollowUp("DisketaDialog", "PrevodDialog", 9);
        row.hideSbo10OnShow = true;
        row.enablesOnClose = None;
        return row;
    }(),
    FollowUp("PrevodVyberDialog", "PrevodDialog", 9),

    // Windows centred on the screen.
    {.name = "TipyDialog"},
    {.name = "OProgramuDialog"},
    {.name = "JmenoDialog", .indicator = 4},
    Shown({.name = "VysledekDialog", .indicator = 2}, Sbo10Close::Shown),

    // Progress windows.
    Progress("InfoOtevritDialog", 3, false),
    Progress("InfoPropojitDialog", 3, false),
    Progress("InfoPrevodDialog", 9, false),
    Progress("InfoNajitDialog", 2, true),
};

} // namespace

std::span<const Row> Rows()
{
    return kRows;
}

const Row *Find(QStringView name)
{
    for (const Row &row : kRows)
        if (name == QLatin1String(row.name))
            return &row;
    return nullptr;
}

} // namespace dialogrule
