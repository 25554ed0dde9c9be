// The record window's design as data: names, bindings, edit set, clipboard
// fields, hints, limits and tab order, checked against the lists the
// commands and the other windows rely on.
#include "core/Catalogues.h"
#include "core/Layouts.h"
#include "records/Databaze1Layout.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>
#include <ostream>

// Lets the `<< control.name` messages on EXPECT macros compile with QString operands; the text is
// converted with toStdString, so Czech letters reach the output as UTF-8.
inline std::ostream &operator<<(std::ostream &out, const QString &text)
{
    return out << text.toStdString();
}
// gtest looks up PrintTo when it prints the values of a failed EXPECT_EQ, so QString operands show
// as their text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << text.toStdString();
}

using namespace recordlayout;

namespace {

// Linear search of Controls() by exact name that returns the first match, or nullptr when no
// control has that name; many checks below dereference the result directly, so they rely on the
// name existing.
const Control *Find(const QString &name)
{
    for (const Control &control : Controls())
        if (control.name == name)
            return &control;
    return nullptr;
}

// Collects the names of controls for which pick returns true, in Controls() order; the
// capture-less lambdas that callers pass convert to this function pointer type.
QStringList Names(bool (*pick)(const Control &))
{
    QStringList names;
    for (const Control &control : Controls())
        if (pick(control))
            names << control.name;
    return names;
}

// Expands %1 with 1 to 7 for each pattern in turn, so {"J%1", "F%1"} gives J1..J7 and then F1..F7,
// fourteen names.
QStringList PerFilm(std::initializer_list<const char *> patterns)
{
    QStringList names;
    for (const char *pattern : patterns)
        for (int n = 1; n <= 7; ++n)
            names << QString::fromLatin1(pattern).arg(n);
    return names;
}

// One title control per film; the last two are named NA6 and NA7, so they don't fit a single N%1
// pattern and are listed by hand.
QStringList Titles()
{
    return {"N1", "N2", "N3", "N4", "N5", "NA6", "NA7"};
}

// Sorts a copy, which lets set-like comparisons ignore creation order without touching the
// caller's list.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// A control's parent must already have appeared, so the list can be created top-down; unnamed
// controls still have their parent checked.
TEST(RecordLayout, NamesAreUniqueAndParentsComeFirst)
{
    QSet<QString> seen;
    for (const Control &control : Controls()) {
        if (!control.parent.isEmpty()) {
            EXPECT_TRUE(seen.contains(control.parent)) << control.name << " in " << control.parent;
        }
        // Empty names may repeat: they are not checked for duplicates and are never recorded, so
        // they can't serve as parents.
        if (control.name.isEmpty())
            continue;
        EXPECT_FALSE(seen.contains(control.name)) << control.name;
        seen.insert(control.name);
    }
}

// Checks each rect against its parent's size in parent-relative coordinates; top-level controls
// use the client area, which is stored under the empty name.
TEST(RecordLayout, EveryControlLiesInsideItsParent)
{
    QHash<QString, QRect> rects;
    rects.insert(QString(), QRect(0, 0, ClientWidth, ClientHeight));
    for (const Control &control : Controls()) {
        if (control.kind == Kind::Page) {
            // A page's size is fixed at 497x269 for its children, and the page itself is not
            // checked.
            rects.insert(control.name, QRect(0, 0, 497, 269));
            continue;
        }
        // Tool buttons and spacers are neither checked nor recorded as parents.
        if (control.kind == Kind::ToolButton || control.kind == Kind::ToolSpacer)
            continue;
        // Only the parent's size is used, with its origin moved to 0,0. A parent missing from
        // rects yields an empty QRect, and contains then fails for that child.
        const QRect parent = QRect(QPoint(0, 0), rects.value(control.parent).size());
        // contains rejects empty rects, so a control with zero width or height is checked as a 1x1
        // point at its top-left corner.
        const QRect rect = control.rect.size().isEmpty()
                               ? QRect(control.rect.topLeft(), QSize(1, 1))
                               : control.rect;
        EXPECT_TRUE(parent.contains(rect)) << control.name << " " << control.text;
        if (!control.name.isEmpty())
            rects.insert(control.name, control.rect);
    }
}

// 2 + 3×7 + 7 titles + 12×7 = 2 + 21 + 7 + 84 = 114.
TEST(RecordLayout, EditModeSetHoldsTheHundredAndFourteenDataControls)
{
    const QStringList expected = QStringList{"C1", "DELKA1"} + PerFilm({"J%1", "F%1", "DE%1"}) +
                                 Titles() +
                                 PerFilm({"D%1", "M%1", "R%1", "H%1", "HA%1", "Z%1", "K%1", "T%1",
                                          "P%1", "ZV%1", "RO%1", "G%1"});
    // Guards the hand-built list, so a wrong pattern fails here and not as a set difference below.
    ASSERT_EQ(expected.size(), 114);
    EXPECT_EQ(Sorted(Names([](const Control &c) { return c.has(EditSet); })), Sorted(expected));
}

TEST(RecordLayout, ClipboardFieldsAreTheFortyTwoTextFieldsAndSixtySixOthers)
{
    // Creation order need not be the visiting order; the sets must match.
    const QStringList text = PerFilm({"J%1"}) + Titles() + PerFilm({"R%1", "H%1", "HA%1", "P%1"});
    // 7 J + 7 titles + 4×7 = 42 text fields.
    EXPECT_EQ(Sorted(Names([](const Control &c) { return c.entry == Entry::TextField; })),
              Sorted(text));
    // 3 + 9×7 = 66. Zbytek1 is in this set even though it is outside EditSet.
    const QStringList other =
        QStringList{"C1", "DELKA1", "Zbytek1"} +
        PerFilm({"F%1", "DE%1", "D%1", "M%1", "Z%1", "K%1", "ZV%1", "T%1", "RO%1"});
    ASSERT_EQ(other.size(), 66);
    EXPECT_EQ(Sorted(Names([](const Control &c) { return c.entry == Entry::OtherData; })),
              Sorted(other));
    // Speed choices and loan-card edits take no part.
    EXPECT_EQ(Find("G3")->entry, Entry::None);
    EXPECT_EQ(Find("DBEdit2")->entry, Entry::None);
}

// Counts catalogue-bound controls and how many times each field is bound. Of the 96 record fields,
// 95 remain without PUJCENO. FILM, DRUH and DELKA of each film are bound twice, which adds 21, so
// 95 + 21 = 116.
TEST(RecordLayout, CatalogueBindingCoversEveryFieldButTheLoanMark)
{
    QHash<QString, int> bound;
    int controls = 0;
    for (const Control &control : Controls())
        if (control.source == Source::Catalogue) {
            ++controls;
            ++bound[control.field];
        }
    EXPECT_EQ(controls, 116);
    QSet<QString> record;
    // The set collapses any repeated field names, so 96 counts distinct names.
    for (const dbase::FieldDef &field : layout::cassette())
        record.insert(field.name);
    ASSERT_EQ(record.size(), 96);
    record.remove("PUJCENO");
    // The bound fields must equal the record's fields without PUJCENO: every other field is bound
    // at least once, and no other name is bound.
    EXPECT_EQ(QSet<QString>(bound.keyBegin(), bound.keyEnd()), record);
    // Each of these is bound once on the summary page and once on the film's own page.
    for (int n = 1; n <= 7; ++n)
        for (const char *field : {"FILM%1", "DRUH%1", "DELKA%1"})
            EXPECT_EQ(bound.value(QString::fromLatin1(field).arg(n)), 2) << field << n;
    EXPECT_EQ(bound.value("DATUM"), 1);
    EXPECT_EQ(bound.value("ZBYTEK"), 1);
}

// Each case gives the control's expected limit and hint. Hint numbers follow the film, not the
// control's name: Bevel10 belongs to film 7. Zbytek1 carries the same hint as DELKA1.
TEST(RecordLayout, LimitsHintsAndFilmNumbers)
{
    struct Case
    {
        const char *name;
        int limit;
        const char *hint;
    };
    const Case cases[] = {
        {"C1", 10, "Evidenční číslo videokazety"},
        {"DELKA1", 5, "Délka videokazety"},
        {"Zbytek1", 10, "Délka videokazety"},
        {"RO4", 4, "Rok natočení filmu č. 4"},
        {"DE3", 10, "Délka filmu č. 3"},
        {"M7", 10, "Délka filmu č. 7"},
        {"Z2", 10, "Začátek filmu č. 2"},
        {"K6", 10, "Konec filmu č. 6"},
        {"J1", 0, "Název filmu č. 1"},  // the field's width: 100
        {"NA6", 0, "Název filmu č. 6"}, // the film's own number
        {"H2", 0, "Jména hlavních představitelů filmu č. 2"},
        {"HA7", 0, "Jména hlavních představitelů filmu č. 7"},
        {"GB5", 0, "Rychlost nahrávání filmu č. 5"},
        {"Bevel1", 0, "Ukazatel pozice filmu č. 1 na videokazetě"},
        {"Bevel10", 0, "Ukazatel pozice filmu č. 7 na videokazetě"},
        {"U3", 0, "Film č. 3"},
        {"PO7", 0, "Film č. 7"},
        {"Bevel2", 0, "Rozložení jednotlivých filmů na videokazetě"},
        {"DBEdit7", 10, ""},
    };
    for (const Case &c : cases) {
        const Control *control = Find(c.name);
        // Stops at a missing name before the dereference below.
        ASSERT_TRUE(control) << c.name;
        EXPECT_EQ(control->limit, c.limit) << c.name;
        // The hints hold Czech letters, so the literals are read as UTF-8.
        EXPECT_EQ(control->hint, QString::fromUtf8(c.hint)) << c.name;
    }
    EXPECT_EQ(Find("NA7")->field, "FILM7");
    EXPECT_EQ(Find("N5")->field, "FILM5");
    EXPECT_EQ(Find("CB13")->text, "SP - Standard play");
    EXPECT_EQ(Find("CB14")->text, "LP - Long play");
    // Digits in names don't track films: CB13 sits in GB7, while Panel8 and Bevel10 sit in
    // Pozice7.
    EXPECT_EQ(Find("CB13")->parent, "GB7");
    EXPECT_EQ(Find("Panel8")->parent, "Pozice7");
    EXPECT_EQ(Find("Bevel10")->parent, "Pozice7");
}

TEST(RecordLayout, LabelFonts)
{
    // Finds a label by its parent and exact text, including spacing and the trailing " :", so any
    // change to a label's wording breaks the lookup. An empty parent means top level.
    auto label = [](const QString &parent, const QString &text) -> const Control * {
        for (const Control &control : Controls())
            if (control.kind == Kind::Label && control.parent == parent && control.text == text)
                return &control;
        return nullptr;
    };
    struct Case
    {
        const char *parent, *text;
        Font font;
    };
    const Case cases[] = {
        {"", "Číslo videokazety :", Font::Bold12},
        {"Obecne", "Název :", Font::Bold12},
        {"Obecne", "Druh :", Font::Bold12},
        {"Obecne", "Délka :", Font::Bold},
        {"Obecne", "Filmy, které nebudou zobrazeny na popisných štítcích a evidenčních kartách",
         Font::Regular},
        {"Film4", "Rychlost nahrávky :", Font::Bold},
        {"Pozice4", "Konec   - ", Font::Regular},
        {"Panel9", "Film č. 5", Font::Regular},
        {"Panel9", "Rozložení", Font::Bold},
        {"Panel12", "Výpůjční karta", Font::Title},
        {"Kryti", "PSČ :", Font::Bold},
    };
    for (const Case &c : cases) {
        const Control *control = label(QString::fromUtf8(c.parent), QString::fromUtf8(c.text));
        ASSERT_TRUE(control) << c.text;
        EXPECT_EQ(control->font, c.font) << c.text;
    }
}

// Keeps film 6's catalogue-bound controls on its page or its Pozice6 panel. Their order in
// Controls() is the tab order, thirteen names in all.
TEST(RecordLayout, FilmPageTabOrderAndPlaces)
{
    QStringList order;
    for (const Control &control : Controls())
        if (control.film == 6 && control.source == Source::Catalogue &&
            (control.parent == "Film6" || control.parent == "Pozice6"))
            order << control.name;
    EXPECT_EQ(order, QStringList({"NA6", "D6", "M6", "R6", "H6", "HA6", "Z6", "K6", "ZV6", "T6",
                                  "RO6", "G6", "P6"}));
    EXPECT_EQ(Find("P6")->rect, QRect(8, 224, 481, 33));
    EXPECT_EQ(Find("G6")->rect, Find("GB6")->rect);
    EXPECT_EQ(Find("J6")->rect, QRect(8, 200, 265, 23));
    EXPECT_EQ(Find("DE7")->rect, QRect(416, 232, 73, 23));
    // PO4 is a 1 px wide marker, which is wide enough to pass the containment check.
    EXPECT_EQ(Find("PO4")->rect, QRect(297, 45, 1, 15));
    // FilmColors is zero-based, so film 5 takes index 4.
    EXPECT_EQ(Find("U5")->color, FilmColors[4]);
}

// The top-level named controls, in creation order, give the window's tab order.
TEST(RecordLayout, WindowTabOrderAndCreationState)
{
    QStringList top;
    for (const Control &control : Controls())
        if (control.parent.isEmpty() && !control.name.isEmpty())
            top << control.name;
    EXPECT_EQ(top, QStringList({"C1", "DELKA1", "Zalozky", "Panel9", "Zbytek1", "Panel10"}));
    EXPECT_TRUE(Find("Panel10")->has(Hidden));
    EXPECT_TRUE(Find("Zbytek1")->has(Disabled));
    EXPECT_FALSE(Find("Zbytek1")->has(EditSet));
    EXPECT_FALSE(Find("DBText1")->has(Disabled));
    // TD2 to TD5 start disabled, while TD7 starts enabled.
    for (const char *name : {"TD2", "TD3", "TD4", "TD5"})
        EXPECT_TRUE(Find(name)->has(Disabled)) << name;
    EXPECT_FALSE(Find("TD7")->has(Disabled));
}

// DBEdit1 to DBEdit7 are bound to the loan card. DBEdit8 to DBEdit14 repeat them on Kryti, unbound
// and disabled.
TEST(RecordLayout, CoverRepeatsTheCardEmptyAndDisabled)
{
    for (int k = 1; k <= 7; ++k) {
        const Control *bound = Find(QStringLiteral("DBEdit%1").arg(k));
        const Control *cover = Find(QStringLiteral("DBEdit%1").arg(k + 7));
        ASSERT_TRUE(bound && cover) << k;
        EXPECT_EQ(bound->source, Source::Loan);
        EXPECT_EQ(cover->source, Source::None);
        EXPECT_TRUE(cover->has(Disabled));
        // Kryti stands at 4, 32 in the card: the same place on the screen.
        EXPECT_EQ(cover->rect.translated(4, 32), bound->rect) << k;
    }
    EXPECT_EQ(Find("DBText3")->rect.translated(4, 32), Find("DBText2")->rect);
    int coverLabels = 0;
    for (const Control &control : Controls())
        if (control.parent == "Kryti" && control.kind == Kind::Label)
            ++coverLabels;
    // Kryti carries eight labels of its own.
    EXPECT_EQ(coverLabels, 8);
}

// Names in menu order with separators skipped, sixteen in all; MP0, MP01 and MP1 to MP3 start
// disabled and every other item starts enabled.
TEST(RecordLayout, PopupMenus)
{
    QStringList names;
    for (const MenuItem &item : PopupMenu1())
        if (!item.separator)
            names << item.name;
    EXPECT_EQ(names, QStringList({"MP0", "MP01", "MP1", "MP2", "MP3", "MP4", "MP5", "MP6", "MP13",
                                  "MP7", "MP", "MP8", "MP9", "MP10", "MP11", "MP12"}));
    for (const MenuItem &item : PopupMenu1()) {
        const QString name = QString::fromLatin1(item.name);
        const bool offAtStart =
            name == "MP0" || name == "MP01" || name == "MP1" || name == "MP2" || name == "MP3";
        EXPECT_EQ(item.enabled, !offAtStart) << item.name;
    }
    // The count includes every entry of the second menu, separators too.
    EXPECT_EQ(PopupMenu2().size(), 4);
}

// A catalogue number from 1 to 4 picks the form, table, file, ini key, window item, loan code,
// address flag and filter. The loan code of n equals the address flag of n−1, and the filter
// embeds the loan code.
TEST(Catalogues, NumberSelectsEverything)
{
    struct Case
    {
        int number;
        const char *form, *table, *file, *key, *item, *code, *flag, *filter;
    };
    const Case cases[] = {
        {1, "Databaze1Dialog", "Table1", "VideoS.dbf", "Databaze1", "o11", "XS", "X1",
         "PROGRAM = 'XS'"},
        {2, "Databaze2Dialog", "Table2", "Video1.dbf", "Databaze2", "o21", "X1", "X2",
         "PROGRAM = 'X1'"},
        {3, "Databaze3Dialog", "Table3", "Video2.dbf", "Databaze3", "o31", "X2", "X3",
         "PROGRAM = 'X2'"},
        {4, "Databaze4Dialog", "Table4", "Video3.dbf", "Databaze4", "o41", "X3", "X4",
         "PROGRAM = 'X3'"},
    };
    for (const Case &c : cases) {
        const CatalogueInfo *info = FindCatalogue(c.number);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->form, QLatin1String(c.form));
        EXPECT_EQ(info->table, QLatin1String(c.table));
        EXPECT_EQ(CatalogueFileName(*info), QLatin1String(c.file));
        EXPECT_EQ(info->iniKey, QLatin1String(c.key));
        EXPECT_EQ(info->windowItem, QLatin1String(c.item));
        EXPECT_EQ(info->loanCode, QLatin1String(c.code));
        EXPECT_EQ(info->addressFlag, QLatin1String(c.flag));
        EXPECT_EQ(LoanFilter(*info), QLatin1String(c.filter));
        EXPECT_EQ(info->indicator, c.number);
        EXPECT_EQ(CatalogueNumberOfForm(QString::fromLatin1(c.form)), c.number);
        EXPECT_EQ(CatalogueNumberOfText(QString::number(c.number)), c.number);
    }
    // Numbers outside 1 to 4 find no catalogue.
    EXPECT_FALSE(FindCatalogue(0));
    EXPECT_FALSE(FindCatalogue(5));
    // Only the bare digit counts: a leading space, a leading zero, an empty string or a form name
    // all give 0.
    for (const char *text : {"0", "", "5", " 1", "01", "Databaze1Dialog"})
        EXPECT_EQ(CatalogueNumberOfText(QString::fromLatin1(text)), 0) << text;
    // A form name that is not a catalogue form gives 0.
    EXPECT_EQ(CatalogueNumberOfForm(u"HlavniDialog"), 0);
}
