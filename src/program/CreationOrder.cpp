// The creation order of the program's long-lived objects. A form joins the
// order by giving its row a factory; the rows without one are forms still
// to be written, kept at their places so that the bar moves as it will.
#include "program/CreationOrder.h"

#include "shell/Forms.h"

#include <QPointer>
#include <QVector>

#include "app/Hlavni.h"
#include "app/Ini.h"
#include "app/Napoveda.h"
#include "app/OProgramu.h"
#include "app/Pomocnik.h"
#include "app/Tipy.h"
#include "app/Uvitani.h"
#include "cards/Karty.h"
#include "cards/TiskFoto.h"
#include "cards/TiskNav.h"
#include "core/Data.h"
#include "data/Disketa.h"
#include "data/DotazJmeno.h"
#include "data/DotazPrevod.h"
#include "data/Editace.h"
#include "data/Jmeno.h"
#include "data/Novy.h"
#include "data/Otevreni.h"
#include "data/Prevod.h"
#include "data/PrevodVyber.h"
#include "data/Vymazat.h"
#include "data/ZrusitVolitelny.h"
#include "records/Databaze1.h"
#include "records/DotazKonec.h"
#include "records/DotazOdstranit.h"
#include "records/DotazVypujcka.h"
#include "reports/Nahled.h"
#include "reports/Seznam.h"
#include "reports/Stitky.h"
#include "reports/TiskBoku.h"
#include "reports/TiskCisla.h"
#include "reports/TiskFilmy.h"
#include "reports/TiskSymbolu.h"
#include "reports/TiskTelo.h"
#include "reports/Uplny.h"
#include "search/Najit.h"
#include "search/Pomocna.h"
#include "search/Vysledek.h"

namespace {

// Gives every row a factory of the same signature: default-constructs T on the heap with no
// parent, leaving the object to CreateForms, which keeps it until DestroyForms.
template <class T> QObject *Make()
{
    return new T;
}

// Rows in the order the objects are made, the data module first; bar is the start-up bar's
// position set just before the row's object is made, and the values only rise, from 2 to 98,
// before the final 100.
const CreationRow kOrder[] = {
    {2, "DataModule1", &Make<TDataModule1>},
    {5, "TiskCislaDialog", &Make<TTiskCislaDialog>},
    {7, "TiskSymboluDialog", &Make<TTiskSymboluDialog>},
    {10, "TiskBokuDialog", &Make<TTiskBokuDialog>},
    {12, "TiskTeloDialog", &Make<TTiskTeloDialog>},
    {15, "TiskFotoDialog", &Make<TTiskFotoDialog>},
    {17, "TiskNavDialog", &Make<TTiskNavDialog>},
    {20, "TiskFilmyDialog", &Make<TTiskFilmyDialog>},
    {22, "HlavniDialog", &Make<THlavniDialog>},
    {25, "DotazPrevodDialog", &Make<TDotazPrevodDialog>},
    {27, "NahledDialog", &Make<TNahledDialog>},
    {30, "PomocnaDialog", &Make<TPomocnaDialog>},
    {32, "StitkyDialog", &Make<TStitkyDialog>},
    {35, "KartyDialog", &Make<TKartyDialog>},
    {37, "DotazJmenoDialog", &Make<TDotazJmenoDialog>},
    {40, "IniDialog", &Make<TIniDialog>},
    {42, "OtevreniDialog", &Make<TOtevreniDialog>},
    {45, "VysledekDialog", &Make<TVysledekDialog>},
    {47, "PrevodVyberDialog", &Make<TPrevodVyberDialog>},
    {50, "DotazOdstranitDialog", &Make<TDotazOdstranitDialog>},
    {52, "NovyDialog", &Make<TNovyDialog>},
    {55, "DisketaDialog", &Make<TDisketaDialog>},
    {57, "DotazKonecDialog", &Make<TDotazKonecDialog>},
    {60, "EditaceDialog", &Make<TEditaceDialog>},
    {62, "VymazatDialog", &Make<TVymazatDialog>},
    {65, "TipyDialog", &Make<TTipyDialog>},
    {67, "OProgramuDialog", &Make<TOProgramuDialog>},
    {70, "NapovedaDialog", &Make<TNapovedaDialog>},
    {75, "PomocnikDialog", &Make<TPomocnikDialog>},
    {77, "UvitaniDialog", &Make<TUvitaniDialog>},
    {80, "PrevodDialog", &Make<TPrevodDialog>},
    {82, "NajitDialog", &Make<TNajitDialog>},
    {85, "SeznamDialog", &Make<TSeznamDialog>},
    {87, "JmenoDialog", &Make<TJmenoDialog>},
    {90, "ZrusitVolitelnyDialog", &Make<TZrusitVolitelnyDialog>},
    {93, "UplnyDialog", &Make<TUplnyDialog>},
    {98, "DotazVypujckaDialog", &Make<TDotazVypujckaDialog>},
};

} // namespace

// The span views the static table itself, so it stays valid for the whole run.
std::span<const CreationRow> CreationOrder()
{
    return kOrder;
}

namespace {

// Made on the first call and shared by CreateForms and DestroyForms; each QPointer turns null if
// its object is deleted elsewhere, which keeps DestroyForms from deleting it a second time.
QVector<QPointer<QObject>> &Created()
{
    static QVector<QPointer<QObject>> created;
    return created;
}

} // namespace

// RegisterRecordWindows runs once, before any row's object exists; then each row moves the bar,
// whether or not it makes anything.
void CreateForms(const std::function<void(int)> &setBar)
{
    RegisterRecordWindows();
    for (const CreationRow &row : CreationOrder()) {
        setBar(row.bar);
        // A row without a factory only moves the bar: nothing is made, registered or remembered
        // for it.
        if (!row.create)
            continue;
        QObject *form = row.create();
        RegisterForm(form);
        // Appended in creation order, so the list's last entry is the most recent object.
        Created().append(form);
    }
    setBar(100);
}

// Empties the list from its back, so the last object made is destroyed first.
void DestroyForms()
{
    auto &created = Created();
    while (!created.isEmpty()) {
        // The entry leaves the list before its object is deleted; for an object already gone,
        // data() is null and the delete does nothing.
        QPointer<QObject> form = created.takeLast();
        delete form.data();
    }
}
