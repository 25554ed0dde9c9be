#include "search/AuxiliaryTable.h"

#include "core/AppPath.h"
#include "core/Catalogues.h"
#include "core/Data.h"
#include "dbase/Table.h"
#include "search/InfoNajit.h"
#include "shell/Forms.h"
#include "widgets/Animate.h"
#include "widgets/GradProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <array>

namespace {

constexpr int kSlots = 7;

// Lets Qt handle what is pending, but user input, about every 50 ms: the
// window manager sees a living program, the progress window is painted and
// its animation moves.
class EventPump
{
public:
    EventPump() { m_clock.start(); }
    void operator()()
    {
        if (m_clock.elapsed() < 50)
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_clock.restart();
    }

private:
    QElapsedTimer m_clock;
};

// The main window's and the record windows' timers read the catalogue's
// cursor (command states, tape bars); they wait while it is walked.
class TimersHeld
{
public:
    TimersHeld()
    {
        if (QWidget *main = FindForm<QWidget>(u"HlavniDialog"))
            for (QTimer *timer : main->findChildren<QTimer *>(QStringLiteral("Timer1")))
                if (timer->isActive()) {
                    timer->stop();
                    m_held.append(timer);
                }
    }
    ~TimersHeld()
    {
        for (const QPointer<QTimer> &timer : m_held)
            if (timer)
                timer->start();
    }
    TimersHeld(const TimersHeld &) = delete;
    TimersHeld &operator=(const TimersHeld &) = delete;

private:
    QList<QPointer<QTimer>> m_held;
};

FilmSlot SlotOf(dbase::Table &table, int number)
{
    const auto field = [&](const char *name) {
        return &table.fieldByName(QLatin1String(name) + QString::number(number));
    };
    FilmSlot film;
    film.number = number;
    film.title = field("FILM");
    film.actors = field("ROLE");
    film.actors2 = field("ROLEA");
    film.director = field("REZIE");
    film.genre = field("DRUH");
    film.note = field("POZNAMKA");
    film.length = field("DELKA");
    film.cassette = &table.fieldByName(QStringLiteral("CISLO"));
    film.freeTime = &table.fieldByName(QStringLiteral("ZBYTEK"));
    film.lent = &table.fieldByName(QStringLiteral("PUJCENO"));
    return film;
}

bool HasTitle(const FilmSlot &film)
{
    // a blank title reads as empty text; no text is made to see it
    return !film.title->isNull();
}

// Walks the catalogue from its first cassette to its last.
template <class F> void Walk(dbase::Table &table, F &&visit)
{
    table.first();
    while (!table.eof()) {
        visit();
        table.next();
    }
}

// Counts the films of every slot in one walk; the bar then stands at 60,
// 70, 80, 90, 90, 90 and 100 as after the seven counts.
std::array<int, kSlots> CountFilms(dbase::Table &table,
                                   const std::array<FilmSlot, kSlots> &filmSlots,
                                   widgets::TGradProgress *bar, EventPump &pump)
{
    std::array<int, kSlots> counts{};
    Walk(table, [&] {
        for (int k = 0; k < kSlots; ++k)
            if (HasTitle(filmSlots[k]))
                ++counts[k];
        pump();
    });
    for (int position : {60, 70, 80, 90, 100})
        bar->setPosition(position);
    return counts;
}

void ReadCatalogue(dbase::Table &table, TInfoNajitDialog *window, const RowMaker &rows,
                   bool extraStepPerSlot)
{
    widgets::TGradProgress *bar = window->Indikator;
    EventPump pump;
    TimersHeld timers;
    ControlsHeld controls(&table);

    table.open();
    std::array<FilmSlot, kSlots> filmSlots;
    for (int k = 0; k < kSlots; ++k)
        filmSlots[k] = SlotOf(table, k + 1);
    const std::array<int, kSlots> counts = CountFilms(table, filmSlots, bar, pump);

    int films = 0;
    for (int count : counts)
        films += count;
    bar->setPosition(0);
    bar->setMaxValue(films);
    window->Label2->setText(QStringLiteral("Probíhá separace dat"));
    window->repaint();

    if (films == 0)
        return;
    dbase::Table *auxiliary = DataModule1->Table5;
    auxiliary->open();
    QList<qint64> sections;
    for (int count : counts)
        sections << qint64(count) * rows.rowsPerFilm;
    auxiliary->beginBulkAppend(sections);
    int step = 0;
    std::array<bool, kSlots> begun{};
    Walk(table, [&] {
        for (int k = 0; k < kSlots; ++k) {
            if (!HasTitle(filmSlots[k]))
                continue;
            if (extraStepPerSlot && !begun[k]) {
                begun[k] = true;
                bar->setPosition(++step);
            }
            auxiliary->setBulkSection(k);
            rows.make(filmSlots[k]);
            bar->setPosition(++step);
        }
        pump();
    });
}

std::function<bool(const QString &, QString *)> &DeleteFiles()
{
    static std::function<bool(const QString &, QString *)> remove;
    return remove;
}

// The table could not be made from its template: the reason the file
// operation gave, which names the file.
void CannotMake(const QString &reason)
{
    throw dbase::Error(QStringLiteral("Pomocnou databázi VideoI nelze vytvořit: %1").arg(reason));
}

} // namespace

ControlsHeld::ControlsHeld(dbase::Table *table) : m_table(table)
{
    m_table->disableControls();
}

ControlsHeld::~ControlsHeld()
{
    m_table->enableControls();
}

namespace {

// Starts the film's row with what every row takes from the catalogue.
TDataModule1 &StartFilmRow(const FilmSlot &film)
{
    TDataModule1 &data = *DataModule1;
    data.Table5->insert();
    data.Table5JMENO->setFrom(*film.title);
    data.Table5CISLO->setFrom(*film.cassette);
    data.Table5REZIE->setFrom(*film.director);
    data.Table5DRUH->setFrom(*film.genre);
    data.Table5POZNAMKA->setFrom(*film.note);
    data.Table5ZBYTEK->setFrom(*film.freeTime);
    data.Table5DELKA->setFrom(*film.length);
    return data;
}

} // namespace

void InsertFilmRow(const FilmSlot &film, const QString &actors, const QString &lent)
{
    TDataModule1 &data = StartFilmRow(film);
    data.Table5HEREC->setAsString(actors);
    data.Table5PUJCENO->setAsString(lent);
    data.Table5->post();
}

void InsertFilmRow(const FilmSlot &film, const dbase::Field &actors, const dbase::Field &lent)
{
    TDataModule1 &data = StartFilmRow(film);
    data.Table5HEREC->setFrom(actors);
    data.Table5PUJCENO->setFrom(lent);
    data.Table5->post();
}

void SearchRows(const FilmSlot &film)
{
    InsertFilmRow(film, *film.actors, *film.lent);
}

void ActorRows(const FilmSlot &film)
{
    InsertFilmRow(film, *film.actors, *film.lent);
    InsertFilmRow(film, *film.actors2, *film.lent);
}

void SetDeleteTableFilesForTesting(std::function<bool(const QString &, QString *)> remove)
{
    DeleteFiles() = std::move(remove);
}

void BuildAuxiliaryTable(TInfoNajitDialog *window, const QString &catalogue, const RowMaker &rows,
                         bool extraStepPerSlot)
{
    dbase::Table *auxiliary = DataModule1->Table5;
    // The controls bound to the table follow the finished build, not each
    // value of each row.
    ControlsHeld held(auxiliary);
    try {
        window->Label2->setText(QStringLiteral("Probíhá příprava pomocné databáze"));
        window->ShowNow();
        window->Indikator->setPosition(10);

        // Until the build is done the table is not the search's.
        WritePomocna(0);
        auxiliary->close();
        auxiliary->setDatabaseName(GetPath() + QStringLiteral("Data"));
        auxiliary->setFiltered(false);
        const QString base = QStringLiteral("VideoI");
        QString failure;
        if (!(DeleteFiles() ? DeleteFiles()(base, &failure) : DeleteTableFiles(base, &failure)))
            CannotMake(failure);
        window->Indikator->setPosition(20);
        if (!CopyTableTemplate(base, &failure))
            CannotMake(failure);
        for (int position : {30, 40, 50})
            window->Indikator->setPosition(position);

        if (const CatalogueInfo *info = FindCatalogue(CatalogueNumberOfText(catalogue)))
            ReadCatalogue(*CatalogueTable(*info), window, rows, extraStepPerSlot);

        auxiliary->close();
        window->Animate1->stop();
        window->Finish();
    } catch (...) {
        try {
            auxiliary->close();
        } catch (...) {
            // The first failure is the one to tell.
        }
        window->Abandon();
        throw;
    }
}
