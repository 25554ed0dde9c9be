/*
 * Holds the main window's command tables as constant arrays and hands each one out as a read-only
 * span. Menu rows form a tree by name. A row with no parent is a top-level menu, every other row
 * names the Submenu row or popup it hangs under, and each row follows its parent in display order.
 * The other tables point into each other the same way, by string: buttons name their toolbar or
 * Outlook page, and bar settings name a toolbar and two menu rows. Handlers are slot names, so a
 * menu row, a tool button and an Outlook button can all run one slot, such as MS1Click.
 */
#include "app/HlavniTables.h"

namespace hlavni {

namespace {

// Rows that give F1 as their hint carry the same text as the window's default hint, without
// repeating the literal in every row.
const char *const F1 = kDefaultHint;

// Builds a separator row. Only name and parent are set: the caption is empty, there is no key,
// hint or handler, and the picture is -1. Extra flags are added to Separator, so Line("N10",
// "Okno", Hidden) gives flags 8 | 4 = 12, a separator hidden at start like the o11 to o41 rows
// after it.
constexpr MenuItem Line(const char *name, const char *parent, unsigned flags = 0)
{
    return {name, parent, "", nullptr, nullptr, nullptr, -1, hlavni::Separator | flags};
}

// The menu bar in display order: six top-level menus, each followed by its rows. Nested submenus
// work the same way one level down: MU8 opens the five PNa rows, MZ1 the toolbar switches and MN7
// the film kinds. Pictures index ImageList2, with -1 for none. A menu row and the button for the
// same command use one picture and one handler; for example, MU1 and TS6 both have picture 5 and
// TS6Click. MU8 itself starts Disabled, while its own rows carry no flag.
const MenuItem kMainMenu[] = {
    // &Soubor
    {"Soubor", nullptr, "&Soubor", nullptr, "Obsahuje příkazy pro práci s vybranými databázemi",
     "SouborClick", -1, Submenu},
    {"MS1", "Soubor", "&Volitelná databáze...", "Ctrl+N",
     "Zobrazí dialog pro práci s volitelnými databázemi", "MS1Click", 0},
    {"MS2", "Soubor", "&Otevřít databázi...", "Ctrl+O", "Zobrazí dialog pro otevření databáze",
     "MS2Click", 1},
    {"MS3", "Soubor", "&Zavřít", "Ctrl+F4", "Uzavře aktivní okno s databází", "MS3Click", -1,
     Disabled},
    Line("N1", "Soubor"),
    {"MS4", "Soubor", "Ná&hled...", nullptr, "Zobrazí náhled tiskových sestav", "MS4Click", 2,
     Disabled},
    {"MS9", "Soubor", "N&astavení tiskárny...", nullptr, "Zobrazí dialog s vlastnostmi tiskárny",
     "MS9Click", 3},
    {"MS5", "Soubor", "&Tisk...", "Ctrl+P", "Zobrazí dialog pro výběr tisku jednotlivých sestav",
     "MS5Click", 4, Disabled},
    Line("N2", "Soubor"),
    {"MS8", "Soubor", "&Konec", nullptr, "Ukončí program", "MS8Click"},

    // Úpr&avy
    {"Upravy", nullptr, "Úpr&avy", nullptr,
     "Obsahuje příkazy pro vytváření a úpravu položek databáze", nullptr, -1, Submenu},
    {"MU1", "Upravy", "&Vyjmout", "Ctrl+X", "Vyjme označený text a uloží ho do schránky",
     "TS6Click", 5, Disabled},
    {"MU2", "Upravy", "&Kopírovat", "Ctrl+C", "Zkopíruje označený text do schránky", "TS7Click", 6,
     Disabled},
    {"MU3", "Upravy", "V&ložit", "Ctrl+V", "Vloží text ze schránky na místo kurzoru", "TS8Click", 7,
     Disabled},
    Line("N6", "Upravy"),
    {"MU4", "Upravy", "Odstranit zázna&m", "Ctrl+Del", "Zruší aktuální záznam ve vybrané databázi",
     "MU4Click", 8, Disabled},
    {"MU5", "Upravy", "&Editovat záznam", "Ctrl+Ins",
     "Umožní editaci aktuálního záznamu ve vybrané databázi", "TD7Click", 9, Disabled},
    {"MU6", "Upravy", "&Uložit záznam", "Enter",
     "Uloží změny aktuálního záznamu ve vybrané databázi", "TD8Click", 10, Disabled},
    {"MU9", "Upravy", "Zpět", nullptr, "Vrátí změny aktuálního záznamu ve vybrané databázi",
     "TD10Click", 25, Disabled},
    Line("N5", "Upravy"),
    {"MU7", "Upravy", "&Najít...", "Ctrl+F", "Vyhledá záznam ve vybrané databázi", "TD9Click", 11,
     Disabled},
    {"MU8", "Upravy", "Přejít n&a", nullptr, F1, nullptr, -1, Submenu | Disabled},
    {"PNa1", "MU8", "&První", "F5", "Zobrazí první záznam vybrané databáze", "TD1Click", 12},
    {"Pna2", "MU8", "Př&edchozí", "F6", "Zobrazí předchozí záznam vybrané databáze", "TD2Click",
     13},
    {"PNa3", "MU8", "&Další", "F7", "Zobrazí následující záznam vybrané databáze", "TD3Click", 14},
    {"PNa4", "MU8", "Po&slední", "F8", "Zobrazí poslední záznam vybrané databáze", "TD4Click", 15},
    {"PNa5", "MU8", "&Nový záznam", "Ins", "Vytvoří nový záznam ve vybrané databázi", "TD5Click",
     16},

    // &Zobrazit
    {"Zobrazit", nullptr, "&Zobrazit", nullptr, "Obsahuje příkazy pro změnu zobrazení", nullptr, -1,
     Submenu},
    {"MZ1", "Zobrazit", "Panely &nástrojů          ", nullptr, F1, nullptr, -1, Submenu},
    {"PN1", "MZ1", "Standardní", nullptr, "Zobrazí nebo skryje panel Standardní", "PN1Click", -1,
     Checked},
    {"PN2", "MZ1", "Databáze", nullptr, "Zobraz nebo skryje panel Databáze", "PN2Click", -1,
     Checked},
    {"PN3", "MZ1", "Okna", nullptr, "Zobrazí nebo skryje panel Okna", "PN3Click", -1, Checked},
    Line("N12", "MZ1"),
    {"PN4", "MZ1", "Tipy dne", nullptr, "Zobrazí nebo skryje panel Tipy dne", "PN4Click", -1,
     Checked},
    {"MZ2", "Zobrazit", "Stavový řáde&k", nullptr, "Zobrazí nebo skryje stavový řádek", "MZ2Click",
     -1, Checked},
    {"MZ3", "Zobrazit", "Panel &Outlook", nullptr, "Zobrazí nebo skryje panel Outlook", "MZ3Click",
     -1, Checked},

    // &Nástroje
    {"Nastroje", nullptr, "&Nástroje", nullptr,
     "Obsahuje příkazy pro práci se Standardní databází a s programem Kazetovna", "NastrojeClick",
     -1, Submenu},
    {"MN1", "Nastroje", "&Vymazat Standardní databázi", nullptr,
     "Zruší veškerá data ve Standardní databázi", "MN1Click"},
    {"MN5", "Nastroje", "&Obnovit nastavení v *.INI souboru", nullptr,
     "Obnoví hodnoty v *.INI souboru", "MN5Click"},
    Line("N9", "Nastroje"),
    {"MN6", "Nastroje", "Převést databáze z verze &3.0", nullptr, nullptr, "MN6Click", 17},
    {"MN3", "Nastroje", "Převést databáze z verze &4.0", nullptr,
     "Převede data všech databází z programu Kazetovna 4.0", "MN3Click", 17},
    Line("N15", "Nastroje"),
    {"MN7", "Nastroje", "Výběr &druhu filmu pro abecední seznam", nullptr, F1, nullptr, -1,
     Submenu},
    {"D0", "MN7", "Všechny druhy", nullptr, "Vybere všechny druhy filmů", "D0Click", -1, Checked},
    Line("N16", "MN7"),
    {"DR1", "MN7", "Akční film", nullptr, "Vybere akční filmy", "DR1Click"},
    {"DR2", "MN7", "Animovaný film", nullptr, "Vybere animované filmy", "DR2Click"},
    {"DR28", "MN7", "Bojový film", nullptr, "Vybere bojové filmy", "DR28Click"},
    {"DR3", "MN7", "Dětský film", nullptr, "Vybere dětské filmy", "DR3Click"},
    {"DR4", "MN7", "Dobrodružný film", nullptr, "Vybere dobrodružné filmy", "DR4Click"},
    {"DR5", "MN7", "Dokumentární film", nullptr, "Vybere dokumentární filmy", "DR5Click"},
    {"DR30", "MN7", "Domácí video", nullptr, nullptr, "DR30Click"},
    {"DR6", "MN7", "Drama", nullptr, "Vybere dramatické filmy", "DR6Click"},
    {"DR7", "MN7", "Erotický film", nullptr, "Vybere erotické filmy", "DR7Click"},
    {"DR8", "MN7", "Historický film", nullptr, "Vybere historické filmy", "DR8Click"},
    {"DR9", "MN7", "Horor", nullptr, "Vybere horory", "DR9Click"},
    {"DR10", "MN7", "Hudební film", nullptr, "Vybere hudební filmy", "DR10Click"},
    {"DR29", "MN7", "Katastrofický film", nullptr, "Vybere katastrofické filmy", "DR29Click"},
    {"DR11", "MN7", "Komedie", nullptr, "Vybere komedie", "DR11Click"},
    {"DR12", "MN7", "Koncert", nullptr, "Vybere koncerty", "DR12Click"},
    {"DR13", "MN7", "Pohádka", nullptr, "Vybere pohádky", "DR13Click"},
    {"DR14", "MN7", "Přírodopisný film", nullptr, "Vybere přírodopisné filmy", "DR14Click"},
    {"DR15", "MN7", "Psychologický film", nullptr, "Vybere psychologické filmy", "DR15Click"},
    {"DR16", "MN7", "Publicistika", nullptr, "Vybere puflicistické pořady", "DR16Click"},
    {"DR17", "MN7", "Rodinný film", nullptr, "Vybere rodinné filmy", "DR17Click"},
    {"DR18", "MN7", "Romantický film", nullptr, "Vybere romantické filmy", "DR18Click"},
    {"DR19", "MN7", "Sci-Fi", nullptr, "Vybere sci-fi filmy", "DR19Click"},
    {"DR20", "MN7", "Seriál", nullptr, "Vybere seriály", "DR20Click"},
    {"DR21", "MN7", "Situační komedie", nullptr, "Vybere situační komedie", "DR21Click"},
    {"DR22", "MN7", "Sport", nullptr, "Vybere sport", "DR22Click"},
    {"DR23", "MN7", "Telenovela", nullptr, "Vybere telenovely", "DR23Click"},
    {"DR24", "MN7", "Thriller", nullptr, "Vybere thrillery", "DR24Click"},
    {"DR25", "MN7", "Válečný film", nullptr, "Vybere válečné filmy", "DR25Click"},
    {"DR26", "MN7", "Western", nullptr, "Vybere westerny", "DR26Click"},
    {"DR27", "MN7", "Zábavný pořad", nullptr, "Vybere zábavné pořady", "DR27Click"},
    Line("N7", "Nastroje"),
    {"MN4", "Nastroje", "Zobrazit &Tipy dne...", nullptr, "Zobrazí uvítací dialogové okno",
     "MN4Click", 18},

    // &Okno
    {"Okno", nullptr, "&Okno", nullptr, "Obsahuje příkazy pro práci s otevřenými okny", "OknoClick",
     -1, Submenu},
    {"MO1", "Okno", "Dlaždice vodorovně", nullptr, "Uspořádá okna vodorovně vedle sebe", "MO1Click",
     19, Disabled},
    {"MO2", "Okno", "Dlaždice svisle", nullptr, "Uspořádá okna svisle nad sebou", "MO2Click", 20,
     Disabled},
    {"MO3", "Okno", "Kaskáda", nullptr, "Uspořádá okna přes sebe do kaskády", "MO3Click", 21,
     Disabled},
    Line("N4", "Okno"),
    {"MO4", "Okno", "Minimalizovat vše", nullptr, "Minimalizuje všechna otevřená okna", "MO4Click",
     22, Disabled},
    {"MO5", "Okno", "Uspořádat ikony", nullptr, "Uspořádá ikony minimalizovaných oken", "MO5Click",
     -1, Disabled},
    Line("N10", "Okno", Hidden),
    {"o11", "Okno", "o1", nullptr, F1, "o11Click", -1, Hidden},
    {"o21", "Okno", "o2", nullptr, F1, "o21Click", -1, Hidden},
    {"o31", "Okno", "o3", nullptr, F1, "o31Click", -1, Hidden},
    {"o41", "Okno", "o4", nullptr, F1, "o41Click", -1, Hidden},

    // Nápo&věda
    {"Napoveda", nullptr, "Nápo&věda", nullptr, "Obsahuje příkazy pro získání nápovědy", nullptr,
     -1, Submenu},
    {"Napoveda1", "Napoveda", "Nápo&věda pro Kazetovnu 2000", "F1", "Zobrazí nápovědu",
     "Napoveda1Click", 23},
    {"EM", "Napoveda", "&Elektronický manuál", nullptr,
     "Spustí elektronický manuál programu Kazetovna 2000", "EMClick", 24},
    Line("N8", "Napoveda"),
    {"Oprogramu", "Napoveda", "&O programu Kazetovna 2000...", nullptr,
     "Zobrazí dialog s informacemi o programu", "OprogramuClick"},
};

// Both popups live in one array. PopupMenu1 and PopupMenu2 have no rows of their own and appear
// only as parent names, so a row's parent tells which popup, or which submenu inside it, the row
// belongs to. The items run the main menu's handlers (PN1Click to PN4Click, MZ2Click, MZ3Click,
// MS1Click, MS2Click), so a popup click does the same as the matching menu row. kBarSettings pairs
// each P1M row with its main-menu twin.
const MenuItem kPopupMenus[] = {
    // The bars' menu: status bar, docks, tips toolbar, Outlook pages and buttons.
    {"Panelynstroj1", "PopupMenu1", "Panely &nástrojů          ", nullptr, F1, nullptr, -1,
     Submenu},
    {"P1M1", "Panelynstroj1", "Standardní", nullptr, nullptr, "PN1Click", -1, Checked},
    {"P1M2", "Panelynstroj1", "Databáze", nullptr, nullptr, "PN2Click", -1, Checked},
    {"P1M3", "Panelynstroj1", "Okna", nullptr, nullptr, "PN3Click", -1, Checked},
    Line("N3", "Panelynstroj1"),
    {"P1M4", "Panelynstroj1", "Tipy dne", nullptr, "Zobrazí nebo skryje panel Tipy dne", "PN4Click",
     -1, Checked},
    {"P1M5", "PopupMenu1", "Stavový řádek", nullptr, "Zobrazí nebo skryje stavový řádek",
     "MZ2Click", -1, Checked},
    {"P1M6", "PopupMenu1", "Panel Outlook", nullptr, "Zobrazí nebo skryje panel Outlook",
     "MZ3Click", -1, Checked},

    // The main window's own popup menu.
    {"Volitelndatabze1", "PopupMenu2", "Volitelná databáze", "Ctrl+N",
     "Zobrazí dialog pro práci s volitelnými databázemi", "MS1Click", 0},
    {"Otevtdatabzi1", "PopupMenu2", "Otevřít databázi", "Ctrl+O",
     "Zobrazí dialog pro otevření databáze", "MS2Click", 1},
};

// Toolbars by object name, with caption, dock and offset along the dock. Three share DockListy at
// offsets 0, 209 and 459, in that order, and TipyDneL sits alone on DockTipy at 0. kToolButtons
// and kBarSettings refer to these names.
const Toolbar kToolbars[] = {
    {"StandardniL", "Srandardní", "DockListy", 0},
    {"DatabazeL", "Databáze", "DockListy", 209},
    {"OknaL", "Okna", "DockListy", 459},
    {"TipyDneL", "Tipy", "DockTipy", 0},
};

// Buttons grouped by toolbar, in order along each bar; a row with only a toolbar and a null name
// is a separator. Picture and handler follow the matching menu row, so TD6 runs MU4Click with
// picture 8, as MU4 does. Pictures are not unique to one command: TT1 and TT2 reuse 13 and 14, the
// pictures of TD2 and TD3.
const ToolButton kToolButtons[] = {
    {"StandardniL", "TS1", 0, "Zobrazí dialog pro práci s volitelnými databázemi", "MS1Click"},
    {"StandardniL", "TS2", 1, "Zobrazí dialog pro otevření databáze", "MS2Click"},
    {"StandardniL", nullptr},
    {"StandardniL", "TS3", 2, "Zobrazí náhled tiskových sestav", "MS4Click", Disabled},
    {"StandardniL", "TS4", 3, "Zobrazí dialog s vlastnostmi tiskárny", "MS9Click"},
    {"StandardniL", "TS5", 4, "Zobrazí dialog pro výběr tisku jednotlivých sestav", "MS5Click",
     Disabled},
    {"StandardniL", nullptr},
    {"StandardniL", "TS6", 5, "Vyjme označený text a uloží ho do schránky", "TS6Click", Disabled},
    {"StandardniL", "TS7", 6, "Zkopíruje označený text do schránky", "TS7Click", Disabled},
    {"StandardniL", "TS8", 7, "Vloží text ze schránky na místo kurzoru", "TS8Click", Disabled},

    {"DatabazeL", "TD1", 12, "Zobrazí první záznam vybrané databáze", "TD1Click", Disabled},
    {"DatabazeL", "TD2", 13, "Zobrazí předchozí záznam vybrané databáze", "TD2Click", Disabled},
    {"DatabazeL", "TD3", 14, "Zobrazí následující záznam vybrané databáze", "TD3Click", Disabled},
    {"DatabazeL", "TD4", 15, "Zobrazí poslední záznam vybrané databáze", "TD4Click", Disabled},
    {"DatabazeL", "TD5", 16, "Vytvoří nový záznam ve vybrané databázi", "TD5Click", Disabled},
    {"DatabazeL", "TD6", 8, "Zruší aktuální záznam ve vybrané databázi", "MU4Click", Disabled},
    {"DatabazeL", "TD7", 9, "Umožní editaci aktuálního záznamu ve vybrané databázi", "TD7Click",
     Disabled},
    {"DatabazeL", "TD8", 10, "Uloží změny aktuálního záznamu ve vybrané databázi", "TD8Click",
     Disabled},
    {"DatabazeL", "TD10", 25, "Vrátí změny aktuálního záznamu ve vybrané databázi", "TD10Click",
     Disabled},
    {"DatabazeL", nullptr},
    {"DatabazeL", "TD9", 11, "Vyhledá záznam ve vybrané databázi", "TD9Click", Disabled},

    {"OknaL", "TO1", 19, "Uspořádá okna vodorovně vedle sebe", "MO1Click", Disabled},
    {"OknaL", "TO2", 20, "Uspořádá okna svisle nad sebou", "MO2Click", Disabled},
    {"OknaL", "TO3", 21, "Uspořádá okna přes sebe do kaskády", "MO3Click", Disabled},
    {"OknaL", nullptr},
    {"OknaL", "TO4", 22, "Minimalizuje všechna otevřená okna", "MO4Click", Disabled},
    {"OknaL", nullptr},
    {"OknaL", "ToolbarButton9722", 23, "Zobrazí nápovědu k aktuální operaci", "Napoveda1Click"},

    // After the tips toolbar's label and tip text.
    {"TipyDneL", nullptr},
    {"TipyDneL", "TT1", 13, "Zobrazí předchozí tip dne", "TT1Click"},
    {"TipyDneL", "TT2", 14, "Zobrazí následující tip dne", "TT2Click"},
    {"TipyDneL", nullptr},
    {"TipyDneL", "EM1", 24, "Spustí elektronický manuál programu Kazetovna 2000", "EM1Click"},
};

// The three Outlook pages. kLookOutButtons finds its page by the name in its first field, and the
// page hints repeat those of the Soubor, Úpravy and Okno menus.
const LookOutPage kPages[] = {
    {"LookOutPage1", "Soubor", "Obsahuje příkazy pro práci s vybranými databázemi"},
    {"LookOutPage2", "Úpravy", "Obsahuje příkazy pro vytváření a úpravu položek databáze"},
    {"LookOutPage3", "Okna", "Obsahuje příkazy pro práci s otevřenými okny"},
};

// Outlook buttons grouped by page. The field order differs from ToolButton: caption and handler
// come before picture and hint, so a row copied between the two tables must be reordered. Starting
// flags match the menu rows the buttons stand for; for example, OS3 runs MS4Click and starts
// Disabled like MS4. LookOutButton1 runs MS8Click with picture 26, which no other table uses.
const LookOutButton kLookOutButtons[] = {
    {"LookOutPage1", "OS1", "Volitelná databáze ...", "MS1Click", 0,
     "Zobrazí dialog pro práci s volitelnými databázemi"},
    {"LookOutPage1", "OS2", "Otevřít databázi ...", "MS2Click", 1,
     "Zobrazí dialog pro otevření databáze"},
    {"LookOutPage1", "OS3", "Náhled ...", "MS4Click", 2, "Zobrazí náhled tiskových sestav",
     Disabled},
    {"LookOutPage1", "OS4", "Tisk ...", "MS5Click", 4,
     "Zobrazí dialog pro výběr tisku jednotlivých sestav", Disabled},
    {"LookOutPage1", "LookOutButton1", "Konec programu", "MS8Click", 26, "Ukončí program"},
    {"LookOutPage2", "UD1", "První záznam", "TD1Click", 12, "Zobrazí první záznam vybrané databáze",
     Disabled},
    {"LookOutPage2", "UD2", "Předchozí záznam", "TD2Click", 13,
     "Zobrazí předchozí záznam vybrané databáze", Disabled},
    {"LookOutPage2", "UD3", "Další záznam", "TD3Click", 14,
     "Zobrazí následující záznam vybrané databáze", Disabled},
    {"LookOutPage2", "UD4", "Poslední záznam", "TD4Click", 15,
     "Zobrazí poslední záznam vybrané databáze", Disabled},
    {"LookOutPage2", "UD5", "Nový záznam", "TD5Click", 16,
     "Vytvoří nový záznam ve vybrané databázi", Disabled},
    {"LookOutPage2", "UD6", "Odstranit záznam", "MU4Click", 8,
     "Zruší aktuální záznam ve vybrané databázi", Disabled},
    {"LookOutPage2", "UD7", "Editovat záznam", "TD7Click", 9,
     "Umožní editaci aktuálního záznamu ve vybrané databázi", Disabled},
    {"LookOutPage2", "UD8", "Uložit záznam", "TD8Click", 10,
     "Uloží změny aktuálního záznamu ve vybrané databázi", Disabled},
    {"LookOutPage2", "UD10", "Zpět", "TD10Click", 25,
     "Vrátí změny aktuálního záznamu ve vybrané databázi", Disabled},
    {"LookOutPage2", "UD9", "Najít ...", "TD9Click", 11, "Vyhledá záznam ve vybrané databázi",
     Disabled},
    {"LookOutPage3", "OO1", "Dlaždice vodorovně", "MO1Click", 19,
     "Uspořádá okna vodorovně vedle sebe", Disabled},
    {"LookOutPage3", "OO2", "Dlaždice svisle", "MO2Click", 20, "Uspořádá okna svisle nad sebou",
     Disabled},
    {"LookOutPage3", "OO3", "Kaskáda", "MO3Click", 21, "Uspořádá okna přes sebe do kaskády",
     Disabled},
    {"LookOutPage3", "OO4", "Minimalizovat vše", "MO4Click", 22,
     "Minimalizuje všechna otevřená okna", Disabled},
};

// One row per bar whose visibility is stored: the key under section Zobrazit, the bar's object
// name, and the main-menu and popup rows whose check marks show it. A row's index is the bar
// number, because TIniDialog::OfficeButton1Click passes 0 to size-1 to SetBarShown, so reordering
// rows renumbers the bars. The six keys are the ones kShownKeys in Ini.cpp writes as 1.
// StavovyRadek and LookOut1 are not rows of kToolbars.
const BarSetting kBarSettings[] = {
    {"Standardni", "StandardniL", "PN1", "P1M1"},
    {"Databaze", "DatabazeL", "PN2", "P1M2"},
    {"Okna", "OknaL", "PN3", "P1M3"},
    {"TipyDne", "TipyDneL", "PN4", "P1M4"},
    {"StavovyRadek", "StavovyRadek", "MZ2", "P1M5"},
    {"PanelOutlook", "LookOut1", "MZ3", "P1M6"},
};

// Three widths, one per status bar panel in panel order. Adding an entry here lengthens the span
// StatusPanels returns, with no other change in this file.
const int kStatusPanels[] = {500, 22, 150};

} // namespace

// Every accessor returns a span over a whole file-scope constant array. Its size follows the
// initialiser, and the data lives for the whole run, so callers may keep the span and the string
// pointers in it.
std::span<const MenuItem> MainMenu()
{
    return kMainMenu;
}
std::span<const MenuItem> PopupMenus()
{
    return kPopupMenus;
}
std::span<const Toolbar> Toolbars()
{
    return kToolbars;
}
std::span<const ToolButton> ToolButtons()
{
    return kToolButtons;
}
std::span<const LookOutPage> LookOutPages()
{
    return kPages;
}
std::span<const LookOutButton> LookOutButtons()
{
    return kLookOutButtons;
}
std::span<const BarSetting> BarSettings()
{
    return kBarSettings;
}
std::span<const int> StatusPanels()
{
    return kStatusPanels;
}

// Prepends exactly six spaces: "Záznam 3" becomes "      Záznam 3", growing from eight characters
// to fourteen, and an empty text gives six blanks alone.
QString IndentedPanelText(const QString &text)
{
    return QStringLiteral("      ") + text;
}

} // namespace hlavni
