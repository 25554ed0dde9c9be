/*
 * Builds the record window's control descriptions from constexpr design tables, plus the item
 * lists and popup menus that go with them. Each Row is a template: Expand copies it into a
 * Control, replacing '#' in its strings with a film number and taking the name from the Naming
 * rule or the film's colour when the row asks for them. Build walks the tables in a fixed order:
 * the header, the summary page, seven film pages, the bottom panel, the loan card and its cover.
 * That order is the order of the resulting list. Controls builds the list once and hands out the
 * same instance afterwards.
 */
#include "records/Databaze1Layout.h"

#include <QPoint>

namespace recordlayout {

namespace {

// A design row. '#' in a name, parent, caption, field or hint stands for the
// film number; a few names follow a naming rule of their own.
enum class Naming : unsigned char {
    Plain,      // '#' is n
    Title,      // the film page's title edit: N1 .. N5, NA6, NA7
    SpBox,      // CB1, CB3 .. CB13
    LpBox,      // CB2, CB4 .. CB14
    FrameBevel, // the position bar's frame: Bevel1, Bevel5 .. Bevel10
    MaskPanel,  // the panel right of that frame: Panel2 .. Panel8
};

// One control of the design. Fields left out of a designated initializer keep these defaults, so a
// row names only what differs; empty strings expand to empty texts, and a null parent becomes an
// empty QString.
struct Row
{
    Kind kind;
    const char *name = "";
    const char *parent = nullptr;
    QRect rect = QRect();
    const char *text = "";
    const char *field = "";
    int limit = 0;
    const char *hint = "";
    Font font = Font::Data;
    Source source = Source::None;
    Items items = Items::None;
    Entry entry = Entry::None;
    unsigned flags = 0;
    int color = -1;
    Naming naming = Naming::Plain;
    int picture = -1;
    const char *handler = "";
};

// Labels get no name and a zero size, so only their top-left corner is placed.
constexpr Row Label(const char *parent, int left, int top, const char *text, Font font = Font::Bold)
{
    return {.kind = Kind::Label,
            .parent = parent,
            .rect = QRect(left, top, 0, 0),
            .text = text,
            .font = font};
}

// A catalogue-bound control of the edit set.
constexpr Row Data(Kind kind, const char *name, const char *parent, QRect rect, const char *field,
                   int limit, const char *hint, Entry entry, Items items = Items::None)
{
    // Every catalogue-bound control goes through here, so each one carries the EditSet flag and
    // Source::Catalogue; nothing else in the tables sets EditSet.
    return {.kind = kind,
            .name = name,
            .parent = parent,
            .rect = rect,
            .field = field,
            .limit = limit,
            .hint = hint,
            .source = Source::Catalogue,
            .items = items,
            .entry = entry,
            .flags = EditSet};
}

// A line is a fixed two pixels tall; only its left, top and width vary.
constexpr Row Line(const char *parent, int left, int top, int width)
{
    return {.kind = Kind::Line, .parent = parent, .rect = QRect(left, top, width, 2)};
}

// Unlike Label, this keeps a name and a full rectangle but sets no field, source or flags.
constexpr Row Named(Kind kind, const char *name, const char *parent, QRect rect,
                    const char *hint = "")
{
    return {.kind = kind, .name = name, .parent = parent, .rect = rect, .hint = hint};
}

constexpr Entry Text = Entry::TextField;
constexpr Entry Other = Entry::OtherData;

// The header above the pages. Zbytek1 follows the bottom panel in tab order
// and is listed there.
const Row kHeader[] = {
    Label(nullptr, 8, 8, "Číslo videokazety :", Font::Bold12),
    Data(Kind::Edit, "C1", nullptr, {112, 6, 57, 23}, "CISLO", 10, "Evidenční číslo videokazety",
         Other),
    Label(nullptr, 192, 8, "Délka videokazety :", Font::Bold12),
    Data(Kind::Edit, "DELKA1", nullptr, {300, 6, 57, 23}, "DELKA", 5, "Délka videokazety", Other),
    Label(nullptr, 380, 8, "Zbylé místo :", Font::Bold12),
    {.kind = Kind::Pages, .name = "Zalozky", .rect = {6, 34, 505, 297}},
    {.kind = Kind::Page, .name = "Obecne", .parent = "Zalozky", .text = "Obecné"},
    Label("Obecne", 8, 0, "Název :", Font::Bold12),
    Label("Obecne", 280, 0, "Druh :", Font::Bold12),
    Label("Obecne", 416, 0, "Délka :"),
};

// One row of the summary page; its top comes from kSummaryTops.
const Row kSummaryRow[] = {
    Data(Kind::Edit, "J#", "Obecne", {8, 0, 265, 23}, "FILM#", 0, "Název filmu č. #", Text),
    Data(Kind::Combo, "F#", "Obecne", {280, 0, 129, 23}, "DRUH#", 0, "Druh filmu č. #", Other,
         Items::Genres),
    Data(Kind::Edit, "DE#", "Obecne", {416, 0, 73, 23}, "DELKA#", 10, "Délka filmu č. #", Other),
};
// The rows are 32 pixels apart, except for a 56 pixel step from film 5 (144) to film 6 (200). That
// gap holds kSummaryNote's line at 172 and its label at 180.
constexpr int kSummaryTops[7] = {16, 48, 80, 112, 144, 200, 232};

// Between the rows of films 5 and 6: films 6 and 7 are left off the labels
// and index cards.
const Row kSummaryNote[] = {
    Line("Obecne", 8, 172, 481),
    Label("Obecne", 8, 180,
          "Filmy, které nebudou zobrazeny na popisných štítcích a evidenčních kartách",
          Font::Regular),
};

// The page of film n, the same for all seven.
const Row kFilmPage[] = {
    {.kind = Kind::Page, .name = "Film#", .parent = "Zalozky", .text = "Film č. #"},
    Label("Film#", 8, 8, "Název :"),
    [] {
        // A designated initializer cannot extend the row Data returns, so the lambda copies it and
        // changes one field. Naming::Title then makes NameOf ignore the "N#" pattern.
        Row row =
            Data(Kind::Edit, "N#", "Film#", {8, 24, 273, 23}, "FILM#", 0, "Název filmu č. #", Text);
        row.naming = Naming::Title;
        return row;
    }(),
    Label("Film#", 288, 8, "Druh :"),
    Data(Kind::Combo, "D#", "Film#", {288, 24, 121, 23}, "DRUH#", 0, "Druh filmu č. #", Other,
         Items::Genres),
    Label("Film#", 416, 8, "Délka :"),
    Data(Kind::Edit, "M#", "Film#", {416, 24, 73, 23}, "DELKA#", 10, "Délka filmu č. #", Other),
    Label("Film#", 8, 48, "Režie :"),
    Data(Kind::Edit, "R#", "Film#", {8, 64, 185, 23}, "REZIE#", 0, "Jméno režiséra filmu č. #",
         Text),
    Label("Film#", 200, 48, "Hlavní role 1 :"),
    Data(Kind::Edit, "H#", "Film#", {200, 64, 145, 23}, "ROLE#", 0,
         "Jména hlavních představitelů filmu č. #", Text),
    Label("Film#", 352, 48, "Hlavní role 2 :"),
    Data(Kind::Edit, "HA#", "Film#", {352, 64, 137, 23}, "ROLEA#", 0,
         "Jména hlavních představitelů filmu č. #", Text),

    Label("Film#", 8, 88, "Pozice na kazetě :"),
    Named(Kind::Group, "Pozice#", "Film#", {8, 100, 185, 107}),
    Label("Pozice#", 8, 16, "Začátek - ", Font::Regular),
    Data(Kind::Edit, "Z#", "Pozice#", {60, 14, 117, 23}, "Z#", 10, "Začátek filmu č. #", Other),
    Label("Pozice#", 8, 42, "Konec   - ", Font::Regular),
    Data(Kind::Edit, "K#", "Pozice#", {60, 40, 117, 23}, "K#", 10, "Konec filmu č. #", Other),
    [] {
        // The "#" name is never used, because FrameBevel makes NameOf build the name from the film
        // number.
        Row row = Named(Kind::Frame, "#", "Pozice#", {7, 70, 172, 18},
                        "Ukazatel pozice filmu č. # na videokazetě");
        row.naming = Naming::FrameBevel;
        return row;
    }(),
    [] {
        Row row = Named(Kind::Swatch, "U#", "Pozice#", {8, 71, 1, 16}, "Film č. #");
        // Expand swaps -2 for FilmColors[film - 1]; every other colour passes through as written.
        row.color = -2; // the film's colour
        return row;
    }(),
    [] {
        Row row = Named(Kind::Panel, "#", "Pozice#", {179, 69, 4, 20});
        row.naming = Naming::MaskPanel;
        return row;
    }(),
    Label("Pozice#", 8, 90, "Z", Font::Regular),
    Label("Pozice#", 168, 90, "K", Font::Regular),

    Label("Film#", 208, 88, "Zvuk nahrávky :"),
    Data(Kind::Combo, "ZV#", "Film#", {208, 106, 129, 23}, "ZVUK#", 0, "Zvuk filmu č. #", Other,
         Items::Sounds),
    Label("Film#", 208, 130, "Titulky :"),
    Data(Kind::Combo, "T#", "Film#", {208, 145, 129, 23}, "TITULKY#", 0, "Titulky filmu č. #",
         Other, Items::Subtitles),
    Label("Film#", 208, 170, "Rok natočení :"),
    Data(Kind::Edit, "RO#", "Film#", {208, 184, 129, 23}, "ROK#", 4, "Rok natočení filmu č. #",
         Other),
    Label("Film#", 352, 88, "Rychlost nahrávky :"),
    Data(Kind::Radio, "G#", "Film#", {352, 103, 137, 65}, "RYCHLOST#", 0,
         "Rychlost nahrávání filmu č. #", Entry::None, Items::Speeds),
    [] {
        // This group box has the same rectangle as the G# radio control above it, and it is
        // disabled.
        Row row = Named(Kind::Group, "GB#", "Film#", {352, 103, 137, 65},
                        "Rychlost nahrávání filmu č. #");
        row.flags = Disabled;
        return row;
    }(),
    [] {
        // With SpBox, film n's SP box becomes CB(2n-1): film 3 gives CB5, and its LP box below
        // gives CB6.
        Row row = Named(Kind::Check, "#", "GB#", {8, 16, 121, 17});
        row.text = "SP - Standard play";
        row.flags = Disabled;
        row.naming = Naming::SpBox;
        return row;
    }(),
    [] {
        Row row = Named(Kind::Check, "#", "GB#", {8, 40, 113, 17});
        row.text = "LP - Long play";
        row.flags = Disabled;
        row.naming = Naming::LpBox;
        return row;
    }(),
    Label("Film#", 8, 208, "Poznámka :"),
    Data(Kind::Memo, "P#", "Film#", {8, 224, 481, 33}, "POZNAMKA#", 0, "Poznámka filmu č. #", Text),
};

// The bottom panel: legend, distribution bar, date of the last change and
// the lent mark.
const Row kBottomPanel[] = {
    {.kind = Kind::Raised, .name = "Panel9", .rect = {6, 331, 505, 94}},
    Label("Panel9", 11, 4, "Rozložení"),
    Label("Panel9", 11, 20, "filmů"),
};
// Legend of film n: its label's place; the swatch stands 46 pixels right.
constexpr QPoint kLegend[7] = {{75, 4},  {75, 22},  {187, 4}, {187, 22},
                               {299, 4}, {299, 22}, {403, 4}};
// Left edges of the seven one-pixel distribution segments inside Bevel2, which starts at 6.
constexpr int kSegmentLefts[7] = {7, 105, 201, 297, 393, 433, 457};
// Zbytek1 sits at the end of this table even though its rectangle is in the header. The header's
// comment places it after the bottom panel in tab order.
const Row kBottomPanelRest[] = {
    {.kind = Kind::Panel, .name = "Panel1", .parent = "Panel9", .rect = {490, 24, 14, 41}},
    Line("Panel9", 8, 69, 481),
    Label("Panel9", 8, 74, "Datum poslední aktualizace :"),
    {.kind = Kind::DataText,
     .name = "DBText1",
     .parent = "Panel9",
     .rect = {168, 74, 0, 0},
     .field = "DATUM",
     .hint = "Datum poslední aktualizace",
     .font = Font::Bold,
     .source = Source::Catalogue,
     .color = ColorRed},
    {.kind = Kind::Label,
     .name = "RXLabel1",
     .parent = "Panel9",
     .rect = {448, 75, 0, 0},
     .text = "Půjčeno",
     .font = Font::Bold,
     .flags = HandCursor,
     .color = ColorGray,
     .handler = "RxLabel1Click"},
    {.kind = Kind::Edit,
     .name = "Zbytek1",
     .rect = {452, 6, 57, 23},
     .field = "ZBYTEK",
     .limit = 10,
     .hint = "Délka videokazety",
     .source = Source::Catalogue,
     .entry = Other,
     .flags = Disabled},
};

// The loan card over the pages.
const Row kLoanCard[] = {
    {.kind = Kind::Panel, .name = "Panel10", .rect = {0, 32, 517, 299}, .flags = Hidden},
    {.kind = Kind::Raised, .name = "Panel11", .parent = "Panel10", .rect = {29, 35, 460, 228}},
    {.kind = Kind::Raised, .name = "Panel12", .parent = "Panel11", .rect = {2, 2, 456, 224}},
    {.kind = Kind::Label,
     .parent = "Panel12",
     .rect = {151, 6, 0, 0},
     .text = "Výpůjční karta",
     .font = Font::Title,
     .color = ColorWhite},
    {.kind = Kind::Label,
     .parent = "Panel12",
     .rect = {150, 5, 0, 0},
     .text = "Výpůjční karta",
     .font = Font::Title,
     .color = ColorGray},
};

// A loan-card field: a Source::Loan edit inside Panel12, with no hint and no EditSet flag.
constexpr Row Card(const char *name, QRect rect, const char *field, int limit = 0)
{
    return {.kind = Kind::Edit,
            .name = name,
            .parent = "Panel12",
            .rect = rect,
            .field = field,
            .limit = limit,
            .source = Source::Loan};
}

// The card's labels and fields; the cover Kryti repeats them.
const Row kCardFields[] = {
    Label("Panel12", 8, 40, "Příjmení :"),
    Card("DBEdit2", {8, 56, 233, 23}, "PRIJMENI"),
    Label("Panel12", 248, 40, "Jméno :"),
    Card("DBEdit1", {248, 56, 201, 23}, "JMENO"),
    Label("Panel12", 8, 80, "Ulice :"),
    Card("DBEdit3", {8, 96, 201, 23}, "ULICE"),
    Label("Panel12", 216, 80, "Blok/Číslo :"),
    Card("DBEdit4", {216, 96, 97, 23}, "CISLO"),
    Label("Panel12", 320, 80, "Telefon :"),
    Card("DBEdit5", {320, 96, 129, 23}, "TELEFON"),
    Label("Panel12", 8, 120, "Město (Obec) :"),
    Card("DBEdit6", {8, 136, 305, 23}, "OBEC"),
    Label("Panel12", 320, 120, "PSČ :"),
    Card("DBEdit7", {320, 136, 65, 23}, "PSC", 10),
    Label("Panel12", 8, 166, "Datum zapůjčení :"),
    {.kind = Kind::DataText,
     .name = "DBText2",
     .parent = "Panel12",
     .rect = {112, 166, 0, 0},
     .field = "DATUM",
     .hint = "Datum poslední aktualizace",
     .font = Font::Bold,
     .source = Source::Loan,
     .color = ColorRed},
};
// This offset equals Kryti's position inside Panel12, so Cover's shift cancels it. DBEdit1 at
// (248, 56) becomes (244, 24) in Kryti, which is back at (248, 56) on the card.
constexpr QPoint kCoverOffset{4, 32};

// Tool buttons start disabled, 23 by 22, at the dock's origin; their picture and handler come from
// the caller.
constexpr Row Tool(const char *name, int picture, const char *hint, const char *handler)
{
    return {.kind = Kind::ToolButton,
            .name = name,
            .parent = "DatabazeL",
            .rect = {0, 0, 23, 22},
            .hint = hint,
            .flags = Disabled,
            .picture = picture,
            .handler = handler};
}

// Each of the four buttons TD2 to TD5 has the same picture and handler as the PopupMenu2 entry
// with the same purpose, so the menu and the toolbar run the same handlers.
const Row kCardToolbar[] = {
    Line("Panel12", 8, 184, 441),
    {.kind = Kind::Panel, .name = "Panel13", .parent = "Panel12", .rect = {7, 192, 443, 31}},
    {.kind = Kind::Dock,
     .name = "DatabazeL",
     .parent = "Panel13",
     .rect = {0, 0, 443, 31},
     .text = "Databáze"},
    Tool("TD2", 8, "Zruší výpůjční kartu", "TD2Click"),
    Tool("TD3", 9, "Umožní editaci výpůjční karty", "TD3Click"),
    Tool("TD4", 10, "Uloží změny ve výpůjční kartě", "TD4Click"),
    Tool("TD5", 25, "Vrátí změny ve výpůjční kartě", "TD5Click"),
    {.kind = Kind::ToolSpacer, .parent = "DatabazeL", .rect = {92, 0, 285, 22}},
    [] {
        // The exit button overrides Tool's defaults: no picture, a caption, its own place after
        // the spacer, and no Disabled flag.
        Row row = Tool("TD7", -1, "Ukončí práci s výpůjční kartou", "TD7Click");
        row.rect = {377, 0, 61, 22};
        row.text = "Zpět";
        row.flags = 0;
        return row;
    }(),
};

// Every '#' is replaced by the film number, so "DELKA#" with film 3 gives "DELKA3". With film 0
// the text is left unchanged.
QString Fill(const char *pattern, int film)
{
    QString text = QString::fromUtf8(pattern);
    if (film)
        text.replace(QLatin1Char('#'), QString::number(film));
    return text;
}

// Only Plain rows use their name pattern. The other rules compute the name: Title gives N5 for
// film 5 but NA6 for film 6, FrameBevel gives Bevel1 for film 1 and Bevel5 to Bevel10 for films 2
// to 7, and MaskPanel gives Panel2 to Panel8.
QString NameOf(const Row &row, int film)
{
    switch (row.naming) {
    case Naming::Plain:
        break;
    case Naming::Title:
        return film <= 5 ? QStringLiteral("N%1").arg(film) : QStringLiteral("NA%1").arg(film);
    case Naming::SpBox:
        return QStringLiteral("CB%1").arg(2 * film - 1);
    case Naming::LpBox:
        return QStringLiteral("CB%1").arg(2 * film);
    case Naming::FrameBevel:
        return QStringLiteral("Bevel%1").arg(film == 1 ? 1 : film + 3);
    case Naming::MaskPanel:
        return QStringLiteral("Panel%1").arg(film + 1);
    }
    return Fill(row.name, film);
}

// A row with colour -2 reads FilmColors[film - 1], so such a row must be expanded with a film from
// 1 to 7. Rows expanded without a film keep every '#'.
Control Expand(const Row &row, int film = 0)
{
    Control control;
    control.kind = row.kind;
    control.name = NameOf(row, film);
    control.parent = row.parent ? Fill(row.parent, film) : QString();
    control.rect = row.rect;
    control.text = Fill(row.text, film);
    control.field = Fill(row.field, film);
    control.limit = row.limit;
    control.hint = Fill(row.hint, film);
    control.font = row.font;
    control.source = row.source;
    control.items = row.items;
    control.entry = row.entry;
    control.flags = row.flags;
    control.color = row.color == -2 ? FilmColors[film - 1] : row.color;
    control.picture = row.picture;
    control.handler = QString::fromLatin1(row.handler);
    control.film = film;
    return control;
}

// The template parameter carries the table's length, so every table can be passed by name without
// a count.
template <size_t N> void Append(QList<Control> &list, const Row (&rows)[N], int film = 0)
{
    for (const Row &row : rows)
        list.append(Expand(row, film));
}

// The cover shows the card's labels and empty, disabled fields at the same
// places: DBEdit8 stands where DBEdit1 stands, DBText3 where DBText2 does.
Control Cover(Control control)
{
    // Every copied card control, label or field, moves under Kryti by the inverse of Kryti's own
    // offset, and loses its field and data source.
    control.parent = QStringLiteral("Kryti");
    control.rect.translate(-kCoverOffset);
    control.source = Source::None;
    control.field.clear();
    if (control.kind == Kind::Edit) {
        control.kind = Kind::PlainEdit;
        // The name's text after its six-letter "DBEdit" prefix is parsed as a number and shifted
        // by 7: DBEdit1 becomes DBEdit8 and DBEdit7 becomes DBEdit14.
        control.name = QStringLiteral("DBEdit%1").arg(control.name.mid(6).toInt() + 7);
        // Covered edits are only disabled; the labels keep their flags and texts unchanged.
        control.flags = Disabled;
    } else if (control.kind == Kind::DataText) {
        control.kind = Kind::PlainText;
        // kCardFields has only one data text, so the single fixed name DBText3 is enough.
        control.name = QStringLiteral("DBText3");
    }
    return control;
}

// Each parent is appended before the controls that name it, as with Zalozky before Obecne, Panel13
// before DatabazeL, and Kryti before the covers.
QList<Control> Build()
{
    QList<Control> list;
    Append(list, kHeader);
    for (int film = 1; film <= 7; ++film) {
        for (const Row &row : kSummaryRow) {
            Control control = Expand(row, film);
            // The summary rows share one template whose top is 0; the real top comes from
            // kSummaryTops.
            control.rect.moveTop(kSummaryTops[film - 1]);
            list.append(control);
        }
        // The note goes in right after film 5's three controls, which puts it in the gap at 172
        // and 180.
        if (film == 5)
            Append(list, kSummaryNote);
    }
    for (int film = 1; film <= 7; ++film)
        Append(list, kFilmPage, film);

    Append(list, kBottomPanel);
    for (int film = 1; film <= 7; ++film) {
        // Legend labels are built at (0, 0) and then moved. Film 3's label lands at (187, 4).
        Control label = Expand(Label("Panel9", 0, 0, "Film č. #", Font::Regular), film);
        label.rect.moveTopLeft(kLegend[film - 1]);
        list.append(label);
        Control swatch = Expand(Named(Kind::Swatch, "", "Panel9", {}), film);
        // Each swatch is 46 pixels right of its label and 50 by 14. Film 3's swatch is at (233,
        // 4).
        swatch.rect = QRect(kLegend[film - 1] + QPoint(46, 0), QSize(50, 14));
        swatch.color = FilmColors[film - 1];
        list.append(swatch);
    }
    list.append(Expand(Named(Kind::Frame, "Bevel2", "Panel9", {6, 44, 484, 18},
                             "Rozložení jednotlivých filmů na videokazetě")));
    for (int film = 1; film <= 7; ++film) {
        // Each segment is one pixel wide and 15 tall at top 45. Its hint and its PO# name both get
        // the film number, as in PO1 to PO7.
        Control segment = Expand(Named(Kind::Swatch, "PO#", "Panel9", {}, "Film č. #"), film);
        segment.rect = QRect(kSegmentLefts[film - 1], 45, 1, 15);
        segment.color = FilmColors[film - 1];
        list.append(segment);
    }
    Append(list, kBottomPanelRest);

    Append(list, kLoanCard);
    Append(list, kCardFields);
    Append(list, kCardToolbar);
    // Kryti is placed at kCoverOffset inside Panel12, over the card's fields.
    list.append(Expand(Named(Kind::Panel, "Kryti", "Panel12", {4, 32, 449, 150})));
    for (const Row &row : kCardFields)
        list.append(Cover(Expand(row)));
    return list;
}

} // namespace

const QList<Control> &Controls()
{
    // The function-local static is built on the first call. From then on every caller gets the
    // same list.
    static const QList<Control> controls = Build();
    return controls;
}

// The five sound choices in the order they are listed.
QStringList SoundItems()
{
    return {QStringLiteral("Mono"), QStringLiteral("Stereo"), QStringLiteral("Dual"),
            QStringLiteral("Dolby Surround"), QStringLiteral("Dolby Digital")};
}

QStringList SubtitleItems()
{
    return {QStringLiteral("Bez titulků"), QStringLiteral("S titulky")};
}

// SpeedItems and SpeedValues are matched by index: "SP - Standard play" pairs with "T" and "LP -
// Long play" with "F".
QStringList SpeedItems()
{
    return {QStringLiteral("SP - Standard play"), QStringLiteral("LP - Long play")};
}

QStringList SpeedValues()
{
    return {QStringLiteral("T"), QStringLiteral("F")};
}

// Entries whose parent is "MP" belong to the "Přejít na ..." submenu, and "-" entries are
// separators. Handler names such as MP6Click match the dialog slots of the same name, and the
// "MP1" to "MP3" entries are the cut, copy and paste items that EndEditMode disables.
const QList<MenuItem> &PopupMenu1()
{
    static const QList<MenuItem> items = {
        {"MP0", "PopupMenu1", "Náhled...", nullptr, 2, "Zobrazí náhled tiskových sestav",
         "MP0Click", false},
        {"MP01", "PopupMenu1", "Tisk...", "Ctrl+P", 4,
         "Zobrazí dialog pro výběr tisku jednotlivých sestav", "MP01Click", false},
        {"N1", "PopupMenu1", "-", nullptr, -1, WindowHint, nullptr, true, true},
        {"MP1", "PopupMenu1", "Vyjmout", "Ctrl+X", 5, "Vyjme označený text a uloží ho do schránky",
         "MP1Click", false},
        {"MP2", "PopupMenu1", "Kopírovat", "Ctrl+C", 6, "Zkopíruje označený text do schránky",
         "MP2Click", false},
        {"MP3", "PopupMenu1", "Vložit", "Ctrl+V", 7, "Vloží text ze schránky na místo kurzoru",
         "MP3Click", false},
        {"N2", "PopupMenu1", "-", nullptr, -1, WindowHint, nullptr, true, true},
        {"MP4", "PopupMenu1", "Odstranit záznam", "Ctrl+Del", 8,
         "Zruší aktuální záznam ve vybrané databázi", "MP4Click", true},
        {"MP5", "PopupMenu1", "Editovat záznam", "Ctrl+Ins", 9,
         "Umožní editaci aktuálního záznamu ve vybrané databázi", "MP5Click", true},
        {"MP6", "PopupMenu1", "Uložit záznam", "Enter", 10,
         "Uloží změny aktuálního záznamu ve vybrané databázi", "MP6Click", true},
        {"MP13", "PopupMenu1", "Zpět", nullptr, 25,
         "Vrátí změny aktuálního záznamu ve vybrané databázi", "MP13Click", true},
        {"N3", "PopupMenu1", "-", nullptr, -1, WindowHint, nullptr, true, true},
        {"MP7", "PopupMenu1", "Najít...", "Ctrl+F", 11, "Vyhledá záznam ve vybrané databázi",
         "MP7Click", true},
        {"MP", "PopupMenu1", "Přejít na ...", nullptr, -1, WindowHint, nullptr, true, false, true},
        {"MP8", "MP", "První", "F5", 12, "Zobrazí první záznam vybrané databáze", "MP8Click", true},
        {"MP9", "MP", "Předchozí", "F6", 13, "Zobrazí předchozí záznam vybrané databáze",
         "MP9Click", true},
        {"MP10", "MP", "Další", "F7", 14, "Zobrazí následující záznam vybrané databáze",
         "MP10Click", true},
        {"MP11", "MP", "Poslední", "F8", 15, "Zobrazí poslední záznam vybrané databáze",
         "MP11Click", true},
        {"MP12", "MP", "Nový záznam", "Ins", 16, "Vytvoří nový záznam ve vybrané databázi",
         "MP12Click", true},
    };
    return items;
}

// The four loan-card entries name the toolbar's TD2Click to TD5Click handlers and reuse those
// buttons' picture numbers 8, 9, 10 and 25.
const QList<MenuItem> &PopupMenu2()
{
    static const QList<MenuItem> items = {
        {"TP2", "PopupMenu2", "Zrušit výpůjční kartu", nullptr, 8, "Zrušit výpůjční kartu",
         "TD2Click", true},
        {"TP3", "PopupMenu2", "Editovat výpůjční kartu", nullptr, 9, "Editovat výpůjční kartu",
         "TD3Click", true},
        {"TP4", "PopupMenu2", "Uložit změny ve výpůjční kartě", nullptr, 10,
         "Uložit změny ve výpůjční kartě", "TD4Click", true},
        {"TP5", "PopupMenu2", "Vrátit změny ve výpůjční kartě", nullptr, 25,
         "Vrátit změny ve výpůjční kartě", "TD5Click", true},
    };
    return items;
}

} // namespace recordlayout
