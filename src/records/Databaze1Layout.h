#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// The record window's design as data: every control with its kind, parent,
// place, caption, bound field, limit, hint, font, colour and its part in
// edit mode and in the clipboard rule, listed in tab order within each
// parent. The seven film pages come from one page design and the seven rows
// of the summary page from one row design; the loan card's cover repeats
// the card's own fields. The window (Databaze1.cpp) builds itself from it.
namespace recordlayout {

enum class Kind : unsigned char {
    Label,      // a caption sized to its text
    Edit,       // data-bound edit
    Combo,      // data-bound combo box: free text, its items only offered
    Memo,       // data-bound memo
    Radio,      // data-bound radio group
    DataText,   // data-bound read-only text sized to its text
    PlainEdit,  // an edit bound to nothing
    PlainText,  // a text bound to nothing, sized to its text
    Group,      // group box without a caption
    Check,      // check box
    Frame,      // sunken frame
    Line,       // horizontal etched line
    Swatch,     // rectangle filled and outlined in a film colour
    Panel,      // borderless panel in the face colour
    Raised,     // raised panel
    Pages,      // the page control
    Page,       // one of its pages, in page order
    Dock,       // the loan card's dock with its toolbar
    ToolButton, // a button of that toolbar
    ToolSpacer, // a blank of that toolbar, rect.width() wide
};

enum class Font : unsigned char {
    Window,  // the window's own font: MS Sans Serif 11
    Data,    // Times New Roman 13: pages, edits, combo boxes, memos, choices
    Bold,    // Times New Roman 13 bold: labels that name a field
    Regular, // Times New Roman 13: notes, legend, the position box
    Bold12,  // Times New Roman 12 bold: the header labels and two summary heads
    Title,   // Times New Roman 24 bold: the loan card's title
};

// Which data source a bound control reads.
enum class Source : unsigned char { None, Catalogue, Loan };

// The items a combo box offers or a radio group holds.
enum class Items : unsigned char { None, Genres, Sounds, Subtitles, Speeds };

// What entering the control means to the clipboard commands: one of the 42
// text fields, one of the 66 other data fields, or nothing.
enum class Entry : unsigned char { None, TextField, OtherData };

enum Flag : unsigned {
    EditSet = 1,    // one of the 114 controls enabled exactly in edit mode
    Hidden = 2,     // hidden at creation
    Disabled = 4,   // disabled at creation, outside the edit set
    HandCursor = 8, // the lent mark
};

// Colours as the forms store them, 0x00BBGGRR.
inline constexpr int ColorRed = 0x0000FF;
inline constexpr int ColorGray = 0x808080;
inline constexpr int ColorWhite = 0xFFFFFF;
// The films' colours: yellow, red, blue, lime, maroon, white, black.
inline constexpr int FilmColors[7] = {0x00FFFF, 0x0000FF, 0xFF0000, 0x00FF00,
                                      0x000080, 0xFFFFFF, 0x000000};

// One control of the window after the film number has been filled in.
struct Control
{
    Kind kind;
    QString name;   // the component name; empty for anonymous labels and lines
    QString parent; // empty: the window itself
    QRect rect;     // in the parent; a label's size is taken from its text
    QString text;   // caption, page caption
    QString field;  // bound field
    int limit = 0;  // at most this many characters; 0: the field's width
    QString hint;
    Font font = Font::Data;
    Source source = Source::None;
    Items items = Items::None;
    Entry entry = Entry::None;
    unsigned flags = 0;
    int color = -1; // text colour of labels and texts, fill of swatches; -1: default
    int picture = -1;
    QString handler; // the click handler of a tool button or label
    int film = 0;    // 1 .. 7 for controls of one film, else 0

    bool has(Flag flag) const { return flags & flag; }
};

// Every control of the window, each parent before its children and the
// controls of one parent in tab order (later ones lie on top of earlier
// ones).
const QList<Control> &Controls();

// The window's client area.
inline constexpr int ClientWidth = 517;
inline constexpr int ClientHeight = 431;
inline constexpr const char *WindowHint = "Stiskněte klávesu F1 pro nápovědu";

// The items of the sound and subtitle boxes and the speed choices; the
// genre boxes offer the thirty genre captions.
QStringList SoundItems();
QStringList SubtitleItems();
QStringList SpeedItems();
// The values the speed choices store: SP is true, LP false.
QStringList SpeedValues();

// One item of a popup menu, in menu order.
struct MenuItem
{
    const char *name;
    const char *parent; // the popup, or the submenu MP
    const char *caption;
    const char *key; // as the menu shows it
    int picture;
    const char *hint;
    const char *handler;
    bool enabled;
    bool separator = false;
    bool submenu = false;
};

const QList<MenuItem> &PopupMenu1();
const QList<MenuItem> &PopupMenu2();

} // namespace recordlayout
