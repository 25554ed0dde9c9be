/*
 * Supplies the fixed set of Czech "tip of the day" texts that describe the program's features,
 * shortcuts and menu paths to the user. Everything lives in one free function in the programfolder
 * namespace. It takes no input and reads or writes no shared state. The only path is from the
 * literals below into the returned list, so callers get the same 22 entries, in the same order, on
 * every call.
 */
#include "ProgramFolder.h"

namespace programfolder {

// Builds a new QStringList on each call instead of caching one, so callers may modify their copy
// without affecting later calls. QStringLiteral stores each text at compile time, so no conversion
// happens at runtime. The Czech diacritics depend on the compiler reading this file in the
// encoding it is saved in.
QStringList tipsOfTheDay()
{
    // Adjacent string literals inside one QStringLiteral join into a single tip, so wrapping a
    // text over two source lines does not split it into two entries. To add a tip, append another
    // QStringLiteral element followed by a comma; the list's size and order follow this sequence
    // exactly.
    return {
        QStringLiteral("Novou videokazetu přidáte klávesou Ins nebo příkazem Úpravy > Přejít na > "
                       "Nový záznam. Hotový záznam uložíte klávesou Enter."),
        QStringLiteral("Na jedné videokazetě můžete evidovat až sedm filmů. Každý film má svou "
                       "stránku s názvem, druhem, režií, hlavními rolemi, délkou a poznámkou."),
        QStringLiteral("Zbylé místo na kazetě program spočítá sám při uložení záznamu. Není-li "
                       "žádný film nahrán rychlostí SP, počítá s dvojnásobnou délkou kazety."),
        QStringLiteral("Změny v rozpracovaném záznamu můžete před uložením vrátit příkazem Úpravy "
                       "> Zpět."),
        QStringLiteral("Mezi záznamy se rychle pohybujete klávesami F5 (první), F6 (předchozí), F7 "
                       "(další) a F8 (poslední)."),
        QStringLiteral("Kromě Standardní databáze si můžete vytvořit až tři volitelné databáze s "
                       "vlastním názvem. Použijte Soubor > Volitelná databáze (Ctrl+N)."),
        QStringLiteral("Zrušením volitelné databáze se nenávratně smažou i všechna její data. "
                       "Přejmenování databáze data zachová."),
        QStringLiteral("Film najdete podle názvu, hlavního představitele, režiséra, čísla kazety, "
                       "zbylého místa nebo vypůjčení. V otevřené databázi stiskněte Ctrl+F."),
        QStringLiteral("Chcete vědět, komu jste kazetu půjčili? Klepněte na nápis Půjčeno v pravém "
                       "dolním rohu okna databáze a vyplňte výpůjční kartu."),
        QStringLiteral("Červený nápis Půjčeno v okně databáze znamená, že videokazeta má výpůjční "
                       "kartu, tedy je zapůjčena."),
        QStringLiteral("Na každou videokazetu můžete vytisknout popisné štítky na bok i na tělo. "
                       "V otevřené databázi zvolte Soubor > Tisk (Ctrl+P)."),
        QStringLiteral("Kartotéční lístky videokazet lze tisknout ve formátu vizitky nebo "
                       "fotografie 9x13. Najdete je v nabídce Soubor > Tisk."),
        QStringLiteral("Abecední seznam filmů můžete omezit na jeden druh. Vyberte ho v nabídce "
                       "Nástroje > Výběr druhu filmu pro abecední seznam."),
        QStringLiteral("Sestavu si před tiskem můžete prohlédnout příkazem Soubor > Náhled. "
                       "Vytisknout ji pak lze přímo z okna náhledu."),
        QStringLiteral(
            "Data z Kazetovny 3.0 a 4.0 převedete v nabídce Nástroje > Převést databáze. "
            "Databáze verze 4.0 lze převést i z diskety."),
        QStringLiteral("Nepotřebujete některou nástrojovou lištu? V nabídce Zobrazit ji skryjete a "
                       "získáte víc místa pro okna databází."),
        QStringLiteral("Chová-li se program po nesprávném ukončení podivně, použijte Nástroje > "
                       "Obnovit nastavení v *.INI souboru."),
        QStringLiteral("Databáze jsou běžné soubory DBF ve složce Data: Standardní databáze je "
                       "VideoS.dbf, volitelné Video1.dbf až Video3.dbf."),
        QStringLiteral("Potřebujete poradit? Stiskněte F1, nebo poklepejte na pomocníka a vyberte "
                       "si téma nápovědy."),
        QStringLiteral("Názvy filmů, režii, role a poznámky můžete při úpravách vyjmout, kopírovat "
                       "a vložit i do jiné databáze (Ctrl+X, Ctrl+C, Ctrl+V)."),
        QStringLiteral(
            "Otevřená okna databází můžete v nabídce Okno uspořádat vedle sebe, nad sebe "
            "nebo do kaskády."),
        QStringLiteral("Okno Tipy dne se nemusí zobrazovat při každém spuštění, stačí v něm "
                       "zrušit zaškrtnutí políčka. Znovu ho otevřete v nabídce Nástroje."),
    };
}

} // namespace programfolder
