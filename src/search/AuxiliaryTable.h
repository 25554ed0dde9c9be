#pragma once

#include <QString>

#include <concepts>
#include <functional>

class TInfoNajitDialog;
namespace dbase {
class Field;
class Table;
} // namespace dbase

// One film slot of a catalogue's cassette: the fields a row of the
// auxiliary film table is made from, the slot's own (FILMk, ROLEk ...) and
// the cassette's.
struct FilmSlot
{
    int number = 0; // 1 to 7
    dbase::Field *title = nullptr, *actors = nullptr, *actors2 = nullptr, *director = nullptr,
                 *genre = nullptr, *note = nullptr, *length = nullptr;
    dbase::Field *cassette = nullptr, *freeTime = nullptr, *lent = nullptr;
};

// Makes the rows of one film (a slot whose title is filled) of the current
// cassette: inserts and posts them in the auxiliary table (Table5), always
// the same number of rows for each film. The number is always given: the
// table's room is set aside from it, and a maker that posts more rows than
// it says fails the build.
struct RowMaker
{
    template <std::invocable<const FilmSlot &> F>
    RowMaker(F make, int rowsPerFilm) : make(std::move(make)), rowsPerFilm(rowsPerFilm)
    {
    }
    std::function<void(const FilmSlot &film)> make;
    int rowsPerFilm;
};

// Inserts and posts one row of the auxiliary table for the film: title,
// cassette number, the given actors, director, genre, note, the cassette's
// free time, the film's length and the given lent mark. Each value is the
// one its field reads as (an empty number stays empty); those taken from
// the catalogue go from its row's bytes straight into the new row.
void InsertFilmRow(const FilmSlot &film, const QString &actors, const QString &lent);
// The same with the actors and the lent mark taken from catalogue fields.
void InsertFilmRow(const FilmSlot &film, const dbase::Field &actors, const dbase::Field &lent);

// The search's rows: one per film, with its first list of actors.
void SearchRows(const FilmSlot &film);
// The actor search's rows: two per film, the first list of actors, then
// the second (build with RowMaker(ActorRows, kActorRowsPerFilm)).
void ActorRows(const FilmSlot &film);
inline constexpr int kActorRowsPerFilm = 2;

// Rebuilds the auxiliary film table VideoI.dbf from the catalogue of that
// number ("1" to "4"; any other text reads no catalogue and leaves the table
// empty), under the progress window the caller has made and given its
// parameters. The window is shown, driven and closed by the build:
// - key Pomocna is set to 0 before any file is touched, so an interrupted
//   build is never taken for a current one;
// - the table's files are replaced by the empty templates;
// - the films are counted slot by slot (bar 60 to 100), then the bar goes
//   from 0 to the number of films, one step per film, and with
//   extraStepPerSlot one more step at each slot's first film;
// - rows come slot by slot, within a slot in the catalogue's order, each
//   film's from the row maker. The catalogue is read once for them all:
//   each slot's rows go to their own section of the table, its size known
//   from the count.
// On success the window's Finish records the catalogue and brings back what
// its mode says. On any failure the window is abandoned (the main window
// enabled again, nothing recorded or brought back) and the failure is
// thrown on for the handler's error boundary to show.
//
// The run keeps the GUI thread: about every 50 ms it lets Qt handle pending
// events but user input, so the window is painted and the program does not
// look hung; the main window's and the record windows' timers, which read
// the walked catalogue, wait until it ends.
void BuildAuxiliaryTable(TInfoNajitDialog *window, const QString &catalogue, const RowMaker &rows,
                         bool extraStepPerSlot = false);

// Holds a table's notifications while it is walked: the controls bound to it
// follow one refresh at the end, not every step.
class ControlsHeld
{
public:
    explicit ControlsHeld(dbase::Table *table);
    ~ControlsHeld();
    ControlsHeld(const ControlsHeld &) = delete;
    ControlsHeld &operator=(const ControlsHeld &) = delete;

private:
    dbase::Table *m_table;
};

// Tests stand in for removing the table's files, a failure that file modes
// cannot make for every user; an empty function restores DeleteTableFiles.
// It says why it failed as DeleteTableFiles does.
void SetDeleteTableFilesForTesting(
    std::function<bool(const QString &baseName, QString *failure)> remove);
