/*
 * Holds the help balloon's fourteen topics as one constant table and hands it out whole through
 * Topics(). Each row pairs the command label of the list with the caption and vertical offset it
 * shows there, an optional title that replaces the caption over the opened topic, the topic's text
 * and an information line that may be empty. The rows stand in the list's order, and their offsets
 * step by 16, so a row's top is its index times 16. The labels OfficeLabel3 to OfficeLabel16 each
 * appear exactly once, so a label picks at most one row.
 */
#include "app/NapovedaTopics.h"

namespace napoveda {

namespace {

// The texts stand as the program has always shown them, slips included.
const Topic kTopics[] = {
    {"OfficeLabel4", "Elektronický manuál", 0, nullptr,
     "Každý modul skupiny programů QP4000 obsahuje podrobný manuál v elektronické podobě. Tento "
     "manuál obsahuje rady, návody a tipy pro práci s vybraným modulem. Spustíte ho pomocí "
     "ikony, která je zobrazena v nástrojové liště, nebo pomocí nabídky menu > Nápověda > "
     "Elektronický manuál.",
     ""},
    {"OfficeLabel14", "Export dat do jiných programů", 16, nullptr,
     "Pokud budete chtít exportovat data z Kazetovny 2000 do jiných programů, stačí zkopírovat "
     "soubory DBF z adresáře DATA.Tyto soubory pak můžete otevřít v libovolném programu, který "
     "dokáže pracovat se soubory DBF (např. FoxPro, Visual FoxPro, Excel ...).",
     "Soubory DBF mají názvy : VideoS (Standardní databáze) a Video1 - 3 (podle čísla volitelné "
     "databáze)"},
    {"OfficeLabel12", "Nabídka \"Zobrazit\"", 32, "Nabídka zobrazit",
     "Pomocí této nabídky máte možnost schovat nebo zobrazit jakoukoliv nástrojovou lištu. Pokud "
     "budou všechny lišty schovány, získáte tak větší pracovní plochu pro zobrazení jednotlivých "
     "databází.",
     "Pokud používáte pouze jednu z možností ovládání programu (menu, nástrojové lišty nebo panel "
     "outlook), můžete schovat ostatní ovládací prvky."},
    {"OfficeLabel10", "Obnovení *.INI souboru", 48, nullptr,
     "Byl-li program nekorektně ukončen, nebo se chová nestandardně, použijte tuto možnost. Dojde "
     "k obnovení informací uložených v souboru INI, to znamená, že budou zobrazeny veškeré "
     "ovládací prvky a dojde k uzavření všech databází.",
     ""},
    {"OfficeLabel5", "Otevření databáze", 64, nullptr,
     "Program umožňuje otevřít čtyři nezávislé databáze. Tyto databáze otevřete pomocí nabídky "
     "menu Soubor > Otevřít databázi. Zobrazí se dialogové okno se seznamem databází. Pokud je "
     "některý název databáze přeškrtnut červenou čarou, tak je tato databáze již otevřena, nebo "
     "(v případě volitelné databáze) ještě nebyla vytvořena.",
     "Pokud je název databáze přeškrtnut a tato databáze existuje a není ještě otevřena, použijte "
     "nabídku menu Nástroje > Obnovit nastavení v *.IŃI souboru."},
    {"OfficeLabel3", "Práce s databází", 80, nullptr,
     "Pro práci s jednotlivými databázemi slouží nabídka Úpravy v menu, nebo nástrojové lišty. S "
     "aktuální databází je možné provádět následující úkony : Přidání/odebrání záznamu, editace a "
     "uložení záznamu, stornování změn, vyhledávání záznamů a pohyb po položkách databáze",
     "Pokud provedete jakoukoliv úpravu v databázi, tak ji můžete ještě před uložením stornovat "
     "tlačítkem zpět."},
    {"OfficeLabel11", "Převod databází", 96, nullptr,
     "Program umožňuje uživatelům programu Kazetovna 3.0 a Kazetovna 4.0 převést stávající data. "
     "Tuto mažnost najdete v nabídce menu Nástroje > Převést databáze z verze 3.0, respektive "
     "4.0. Pro převod máte několik možností, jako např. výběr media, odkud se bude převádět, nebo "
     "výběr plného a selektivního převodu.",
     ""},
    {"OfficeLabel16", "Tisk a náhled", 112, nullptr,
     "Jednou z hlavních funkcí programu je možnost tisku jednotlivých sestav. Tyto sestavy jsou "
     "tříděny podle funkcí, například tisk popisek, abecedních seznamů ... Pokud zvolíte náhled "
     "sestavy a poté ji budete chtít vytisknout, můžete použít tlačítko se symbolem tiskárny, "
     "které je umístěno v horní části náhledového okna.",
     ""},
    {"OfficeLabel15", "Volitelná databáze", 128, nullptr,
     "Program umožňuje vytvoření tří volitelných databází. To znamená, že máte možnost pojmenovat "
     "si tyto databáze libovolným názvem. Pokud chcete některou z libovolných databází vytvořit, "
     "přejmenovat nebo zrušit, použijte nabídku menu Soubor > Volitelná databáze.",
     "Pokud některou z databází zrušíte, dojde také k vymazání všech dat."},
    {"OfficeLabel9", "Vyhledávání dat", 144, nullptr,
     "Vzhledem k rozsáhlé struktuře jednotlivých databází je vyhledávání určitých záznamů řešeno "
     "pomocnou databází. To znamená, že se potřebná data převedou do pomocné databáze a "
     "vyhledávání se děje v této databázi. Po nalezení požadovaného záznamu se tento zobrazí již "
     "v původní databázi.",
     "Pokud jste neprováděly žádné změny v databázi, nebo jste nevyhledávali v databázi jiné, "
     "není nutné vytvářet opět pomocnou databázi."},
    {"OfficeLabel6", "Vyjmout, kopírovat a vložit", 160, nullptr,
     "Tyto příkazy jsou přístupné pouze, je-li databáze editována (je vkládán nový záznam nebo je "
     "upravován záznam stávající) a platí pouze pro tyto údaje : název filmu, režie, obsazení a "
     "poznámka, takto získané informace můžete libovolně přenášet mezi všemi databázemi",
     ""},
    {"OfficeLabel8", "Výběr druhu filmu pro tisk seznamu", 176, nullptr,
     "Pokud budete chtít vytisknout abecední seznam filmů pouze pro určitý druh, použijte "
     "nabídku menu Nástroje > Výběr druhu filmu pro abecední seznam. ",
     ""},
    {"OfficeLabel13", "Výpůjční karta", 192, "Výpůjční kata",
     "Pomocí výpůjčních karet můžete sledovat u jednotlivých videokazet, zda a komu byla kazeta "
     "zapůjčena a kdy. Tato nabídku zobrazíte kliknutím na nápis půjčeno, který je umístěn v "
     "pravém dolním rohu databázového okna.",
     "Je-li nápis červený, znamená to, že videokazeta byla zapůjčena."},
    {"OfficeLabel7", "Zrušení Standardní databáze", 208, nullptr,
     "Program umožňuje vymazat veškerá data obsažená ve Standardní databázi. Tato operace je "
     "nevratná a vyvoláte jí pomocí nabídky menu Nástroje > Vymazat Standardní databázi. Tato "
     "procedura se doporučuje v případě, že jste databázi pouze zkušebně naplnili a nyní chcete "
     "použít ostrá data.",
     ""},
};

} // namespace

// Returns a view of the whole table, fourteen rows in list order. Its size comes from the array's
// initializer, so a row added to the table needs no count changed here. The rows and their strings
// are literals in static storage, so the span and every pointer in it stay valid for the rest of
// the run and callers may keep them. The rows are const, and no index by label is kept, so a
// caller looking up a label walks the view.
std::span<const Topic> Topics()
{
    // The array converts to the span directly, and with kTopics in an unnamed namespace this
    // function is the only way other files reach the rows. Example: Topics().size() is 14, and
    // Topics()[13] is the row labelled OfficeLabel7 with top 208, which is 13 times 16.
    return kTopics;
}

} // namespace napoveda
