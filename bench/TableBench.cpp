// Figures of the table engine on generated catalogues with Czech text
// (titles, actors and directors as varied as a real catalogue's): open and
// index a catalogue of 10,000 cassettes (stored in cassette order, and
// shuffled) and position on it at random; walk catalogues of 1,000, 10,000
// and 50,000 cassettes in cassette order, forward and backward, reading
// every field as text, and build the auxiliary film table from them as the
// program does, each stored in cassette order and shuffled; build the
// 70,000-row film table from values given as text, index it by title, and
// walk it as a result tree does; save one cassette into the catalogue, and
// one loan card with its cassette's mark, as the record window does, and
// delete it; edit and delete a cassette; edit 1,000 in one transaction. The
// walks and the builds from the catalogue are also taken cold: the
// catalogue's pages dropped from the page cache (written out, then advised
// away) just before, as after a restart. Each workload stands beside its floor,
// measured in the same run: the same bytes read to /dev/null as cat does,
// or written into a new file as dd does (cold: cat of the files dropped
// from the page cache); the walk also beside the least a walk that makes
// text must do. A summary at the end puts each shuffled catalogue's walk and
// build beside the same work on the catalogue stored in order and beside
// cat, warm and cold. Byte rates count only what the process read
// (/proc/self/io) inside the timed region through read calls: rows read
// ahead through the kernel's asynchronous reads are not counted there.
// The workloads that write count the syncs the engine makes and the time
// they take (the counters "syncs" and "sync_ms", per iteration); the
// summary puts them beside the floors of a sync: one byte written and
// synced (SyncFloor), and the film table's bytes written and synced
// (AuxiliaryWriteFloor/synced:1). The catalogues lie in the system's
// temporary folder (TMPDIR): on a disk, not in memory, for the syncs to
// cost what they do.

#include "Layouts.h"
#include "dbase/FileCalls.h"
#include "dbase/Table.h"
#include "dbase/Transaction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace dbase;
using dbase::test::auxiliaryLayout;
using dbase::test::cassetteLayout;
using dbase::test::loanLayout;

namespace {

// The catalogue most figures are taken at; the walks and the film-table
// build from the catalogue are taken at each of Sizes too.
constexpr int Cassettes = 10000;
constexpr int Films = 7 * Cassettes;
constexpr int Sizes[] = {1000, 10000, 50000};

// Czech words to make titles and notes from.
const QStringList Words = {
    "Pelíšky",     "Kolja",     "Obecná",   "škola",       "Vesničko",   "má",
    "středisková", "Slavnosti", "sněženek", "Ostře",       "sledované",  "vlaky",
    "Hoří",        "panenko",   "Černý",    "Petr",        "Limonádový", "Joe",
    "Ďábel",       "Žluťoučký", "kůň",      "úpěl",        "ódy",        "Čtvrtek",
    "Řeka",        "Šťastný",   "chata",    "Chrudim",     "hrad",       "léto",
    "zima",        "noc",       "den",      "příběh",      "návrat",     "cesta",
    "láska",       "válka",     "mír",      "tajemství",   "ostrov",     "Marketa",
    "Lazarová",    "Spalovač",  "mrtvol",   "Sedmikrásky", "Rozmarné",   "Vyšší",
    "princip",     "Adéla",     "ještě",    "nevečeřela",  "Jára",       "Cimrman",
    "ležící",      "spící",     "Tři",      "oříšky",      "pro",        "Popelku",
    "Krakonoš",    "lyžníci",   "Kulový",   "blesk",       "Dědictví",   "Muži",
    "v",           "offsidu",   "Jak",      "dostat",      "tatínka",    "do",
    "polepšovny",  "Báječná",   "léta",     "pod",         "psa",        "Samotáři",
    "Knoflíkáři",  "Musíme",    "si",       "pomáhat",     "Tmavomodrý", "svět",
};
const QStringList MaleNames = {
    "Jiří",     "Jan",    "Petr",      "Josef",    "Pavel",     "Martin", "Tomáš",   "Jaroslav",
    "Miroslav", "Zdeněk", "Václav",    "Michal",   "František", "Karel",  "Milan",   "Vladimír",
    "Lukáš",    "David",  "Jakub",     "Ladislav", "Stanislav", "Roman",  "Ondřej",  "Rudolf",
    "Oldřich",  "Bolek",  "Vlastimil", "Luděk",    "Ivan",      "Radek",  "Bohumil", "Otakar",
};
const QStringList FemaleNames = {
    "Marie", "Jana",   "Eva",    "Hana",      "Anna",     "Lenka",   "Kateřina", "Věra",
    "Lucie", "Alena",  "Petra",  "Jaroslava", "Veronika", "Martina", "Jitka",    "Tereza",
    "Ivana", "Libuše", "Jiřina", "Dagmar",    "Zdenka",   "Olga",    "Simona",   "Bára",
};
// The surnames in their male and female form.
const std::vector<std::pair<QString, QString>> Surnames = {
    {"Novák", "Nováková"},       {"Svoboda", "Svobodová"},   {"Novotný", "Novotná"},
    {"Dvořák", "Dvořáková"},     {"Černý", "Černá"},         {"Procházka", "Procházková"},
    {"Kučera", "Kučerová"},      {"Veselý", "Veselá"},       {"Horák", "Horáková"},
    {"Němec", "Němcová"},        {"Pokorný", "Pokorná"},     {"Marek", "Marková"},
    {"Pospíšil", "Pospíšilová"}, {"Hájek", "Hájková"},       {"Jelínek", "Jelínková"},
    {"Král", "Králová"},         {"Růžička", "Růžičková"},   {"Beneš", "Benešová"},
    {"Fiala", "Fialová"},        {"Sedláček", "Sedláčková"}, {"Doležal", "Doležalová"},
    {"Zeman", "Zemanová"},       {"Kolář", "Kolářová"},      {"Navrátil", "Navrátilová"},
    {"Čermák", "Čermáková"},     {"Urban", "Urbanová"},      {"Vaněk", "Vaňková"},
    {"Blažek", "Blažková"},      {"Kříž", "Křížová"},        {"Kovář", "Kovářová"},
    {"Bartoš", "Bartošová"},     {"Vlček", "Vlčková"},       {"Polák", "Poláková"},
    {"Musil", "Musilová"},       {"Kopecký", "Kopecká"},     {"Šimek", "Šimková"},
    {"Konečný", "Konečná"},      {"Malý", "Malá"},           {"Holub", "Holubová"},
    {"Štěpánek", "Štěpánková"},  {"Menzel", "Menzelová"},    {"Chytil", "Chytilová"},
    {"Hrušínský", "Hrušínská"},  {"Brodský", "Brodská"},     {"Polívka", "Polívková"},
    {"Šafránek", "Šafránková"},  {"Abrhám", "Abrhámová"},    {"Bohdal", "Bohdalová"},
    {"Kaiser", "Kaiserová"},     {"Svěrák", "Svěráková"},    {"Chýlek", "Chýlková"},
    {"Hrzán", "Hrzánová"},       {"Burian", "Burianová"},    {"Mandl", "Mandlová"},
};
const QStringList Genres = {
    "Komedie",           "Drama",      "Válečný film",       "Pohádka",      "Sci-Fi",
    "Dokumentární film", "Akční film", "Psychologický film", "Rodinný film", "Western"};

QString phrase(QRandomGenerator &random, int words)
{
    QStringList out;
    for (int i = 0; i < words; ++i)
        out << Words[random.bounded(int(Words.size()))];
    return out.join(u' ');
}

// A title as catalogues have them: a few words, now and then a sequel's
// number.
QString title(QRandomGenerator &random)
{
    QString text = phrase(random, 1 + random.bounded(5));
    if (random.bounded(8) == 0)
        text += u' ' + QString::number(2 + random.bounded(4));
    return text;
}

// One of some six thousand people.
QString person(QRandomGenerator &random)
{
    const auto &[male, female] = Surnames[std::size_t(random.bounded(int(Surnames.size())))];
    if (random.bounded(2))
        return MaleNames[random.bounded(int(MaleNames.size()))] + u' ' + male;
    return FemaleNames[random.bounded(int(FemaleNames.size()))] + u' ' + female;
}

QString people(QRandomGenerator &random, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << person(random);
    return out.join(QStringLiteral(", "));
}

using Row = std::vector<std::pair<QString, QString>>;
using FilmTexts = std::array<QString, 9>; // the auxiliary table's fields, in order

// The cassette of that number: its fields and their texts, the same
// whichever order the catalogue stores it in. Its films' rows of the
// auxiliary table go to 'films' when given.
Row cassette(int number, std::vector<FilmTexts> *films)
{
    QRandomGenerator random(quint32(number) * 7919u + 2000u);
    Row row;
    auto set = [&](const QString &name, const QString &value) { row.emplace_back(name, value); };
    set(QStringLiteral("CISLO"), QString::number(number));
    set(QStringLiteral("DELKA"), QStringLiteral("240"));
    set(QStringLiteral("DATUM"), QStringLiteral("14.12.2026"));
    const QString rest = QString::number(random.bounded(200));
    set(QStringLiteral("ZBYTEK"), rest);
    int at = 0;
    for (int n = 1; n <= 7; ++n) {
        const QString s = QString::number(n);
        const int length = 60 + random.bounded(70);
        const FilmTexts film = {
            QString::number(number),
            title(random),
            people(random, 2 + random.bounded(4)),
            person(random),
            Genres[random.bounded(int(Genres.size()))],
            QStringLiteral("Poznámka k filmu: ") + phrase(random, 15 + random.bounded(25)),
            rest,
            QString::number(length),
            number % 9 == 0 ? QStringLiteral("Půjčeno") : QString(),
        };
        set(QStringLiteral("FILM") + s, film[1]);
        set(QStringLiteral("DRUH") + s, film[4]);
        set(QStringLiteral("REZIE") + s, film[3]);
        set(QStringLiteral("ROLE") + s, film[2]);
        set(QStringLiteral("ROLEA") + s, people(random, 1 + random.bounded(3)));
        set(QStringLiteral("DELKA") + s, film[7]);
        set(QStringLiteral("RYCHLOST") + s,
            n % 2 ? QStringLiteral("True") : QStringLiteral("False"));
        set(QStringLiteral("POZNAMKA") + s, film[5]);
        set(QStringLiteral("Z") + s, QString::number(at));
        set(QStringLiteral("K") + s, QString::number(at + length));
        set(QStringLiteral("ZVUK") + s, QStringLiteral("Stereo"));
        set(QStringLiteral("TITULKY") + s, QStringLiteral("Bez titulků"));
        set(QStringLiteral("ROK") + s, QString::number(1950 + random.bounded(70)));
        at += length;
        if (films)
            films->push_back(film);
    }
    return row;
}

// The catalogues of one size: VideoS stored in cassette order, VideoX the
// same cassettes grown in no order (the cassette order jumps about the
// file, and so do their notes).
struct Fixture
{
    QTemporaryDir dir;
    const int cassettes;
    QString folder() const { return dir.path(); }
    QString file(const QString &name) const { return dir.filePath(name); }
    // the auxiliary table's rows as texts, kept for the catalogue of
    // Cassettes only
    std::vector<FilmTexts> films;

    explicit Fixture(int cassettes) : cassettes(cassettes)
    {
        std::vector<int> numbers(static_cast<std::size_t>(cassettes));
        std::iota(numbers.begin(), numbers.end(), 1);
        writeCatalogue(QStringLiteral("VideoS.dbf"), numbers,
                       cassettes == Cassettes ? &films : nullptr);
        std::shuffle(numbers.begin(), numbers.end(), std::mt19937(2000));
        writeCatalogue(QStringLiteral("VideoX.dbf"), numbers, nullptr);
        if (!films.empty())
            buildAuxiliary(QStringLiteral("VideoI.dbf"), true);
    }

    void writeCatalogue(const QString &name, const std::vector<int> &numbers,
                        std::vector<FilmTexts> *filmsOut) const
    {
        Table::create(file(name), cassetteLayout());
        Table table;
        table.setDatabaseName(folder());
        table.setTableName(name);
        table.setFieldDefs(cassetteLayout());
        table.open();
        table.beginBulkAppend(qint64(numbers.size()));
        for (const int number : numbers) {
            table.append();
            for (const auto &[field, value] : cassette(number, filmsOut))
                table.fieldByName(field).setAsString(value);
            table.post();
        }
        table.endBulkAppend();
        table.close();
    }

    void buildAuxiliary(const QString &name, bool bulk) const
    {
        Table::create(file(name), auxiliaryLayout());
        Table table;
        table.setDatabaseName(folder());
        table.setTableName(name);
        table.setIndexFieldNames(QStringLiteral("CISLO"));
        table.open();
        if (bulk)
            table.beginBulkAppend(qint64(films.size()));
        for (const auto &film : films) {
            table.insert();
            for (int i = 0; i < 9; ++i)
                table.field(i).setAsString(film[std::size_t(i)]);
            table.post();
        }
        table.endBulkAppend();
        table.close();
    }
};

// The catalogues of that many cassettes, written at their first use.
Fixture &fixture(int cassettes = Cassettes)
{
    static std::map<int, std::unique_ptr<Fixture>> made;
    std::unique_ptr<Fixture> &f = made[cassettes];
    if (!f)
        f = std::make_unique<Fixture>(cassettes);
    return *f;
}

std::size_t fileSize(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? std::size_t(st.st_size) : 0;
}

// What the process has read so far through read() and its kin.
std::int64_t bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = io.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

// The bytes read inside the timed region only: the reading of
// /proc/self/io itself happens with the clock stopped.
class ReadCounter
{
public:
    explicit ReadCounter(benchmark::State &state) : m_state(state) {}
    // Around the benchmark's loop, whose clock runs only inside it.
    void start() { m_from = bytesRead(); }
    void stop() { m_total += bytesRead() - m_from; }
    // Inside the loop.
    void pause()
    {
        m_state.PauseTiming();
        stop();
    }
    void resume()
    {
        start();
        m_state.ResumeTiming();
    }
    std::int64_t total() const { return m_total; }

private:
    benchmark::State &m_state;
    std::int64_t m_from = 0;
    std::int64_t m_total = 0;
};

// Reads the file to /dev/null through one small buffer, as cat does.
std::size_t catToDevNull(const QString &path)
{
    static char buffer[128 * 1024];
    static const int null = ::open("/dev/null", O_WRONLY);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    std::size_t done = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        done += std::size_t(n);
        if (::write(null, buffer, std::size_t(n)) != n)
            break;
    }
    ::close(fd);
    return done;
}

// Writes the bytes into a new file in 1 MiB blocks, as dd bs=1M does.
// Removes the files a workload then writes anew, outside the timed region.
void removeUntimed(benchmark::State &state, std::initializer_list<const QByteArray *> paths)
{
    state.PauseTiming();
    for (const QByteArray *path : paths)
        ::unlink(path->constData());
    state.ResumeTiming();
}

void writeNewFile(const QByteArray &path, const QByteArray &bytes, bool synced = false)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    constexpr qsizetype Block = 1 << 20;
    for (qsizetype at = 0; at < bytes.size(); at += Block)
        if (::write(fd, bytes.constData() + at, std::size_t(std::min(Block, bytes.size() - at))) <
            0)
            break;
    if (synced)
        ::fdatasync(fd);
    ::close(fd);
}

QString catalogueName(bool shuffled)
{
    return shuffled ? QStringLiteral("VideoX") : QStringLiteral("VideoS");
}

// Takes the files' pages out of the page cache, as a restart or a long
// while of other work does: the next reads of them go to the disk. Only
// pages on the disk can go, so the files are written out first.
void dropFromPageCache(std::initializer_list<QString> paths)
{
    for (const QString &path : paths) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// The catalogue's files, out of the page cache when the workload is to
// find them cold, outside the timed region.
void dropCatalogueUntimed(benchmark::State &state, const Fixture &f, const QString &catalogue)
{
    state.PauseTiming();
    dropFromPageCache(
        {f.file(catalogue + QStringLiteral(".dbf")), f.file(catalogue + QStringLiteral(".dbt"))});
    state.ResumeTiming();
}

void rates(benchmark::State &state, std::int64_t bytes, std::size_t rows)
{
    state.SetBytesProcessed(bytes);
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations() * rows), benchmark::Counter::kIsRate);
}

// The syncs the engine makes inside the timed region, and the time they
// take: from a sync to the call after it (or to the workload's end), which
// the engine makes at once. Counted through a trace of its file calls, a
// few calls per piece of rows written, so the trace costs next to nothing
// beside them.
class SyncCounter
{
public:
    void start() { dbase::filecalls::startTrace(); }
    void stop()
    {
        const auto end = std::chrono::steady_clock::now();
        const std::vector<dbase::filecalls::Traced> calls = dbase::filecalls::endTrace();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].call != dbase::filecalls::Call::Sync)
                continue;
            ++m_syncs;
            m_time += (i + 1 < calls.size() ? calls[i + 1].at : end) - calls[i].at;
        }
    }
    // The syncs and their milliseconds, per iteration.
    void report(benchmark::State &state) const
    {
        state.counters["syncs"] =
            benchmark::Counter(double(m_syncs), benchmark::Counter::kAvgIterations);
        state.counters["sync_ms"] =
            benchmark::Counter(std::chrono::duration<double, std::milli>(m_time).count(),
                               benchmark::Counter::kAvgIterations);
    }

private:
    std::int64_t m_syncs = 0;
    std::chrono::steady_clock::duration m_time{};
};

void CatalogueReadFloor(benchmark::State &state)
{
    const QString path = fixture().file(QStringLiteral("VideoS.dbf"));
    ReadCounter read(state);
    read.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(catToDevNull(path));
    read.stop();
    rates(state, read.total(), Cassettes);
}

void CatalogueOpenAndIndex(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString name = catalogueName(state.range(0) != 0) + QStringLiteral(".dbf");
    ReadCounter read(state);
    read.start();
    for (auto _ : state) {
        Table table;
        table.setDatabaseName(f.folder());
        table.setTableName(name);
        table.setIndexFieldNames(QStringLiteral("CISLO"));
        table.open();
        benchmark::DoNotOptimize(table.recordCount());
    }
    read.stop();
    rates(state, read.total(), Cassettes);
}

// The floor of the walks and of the film-table build from the catalogue of
// that many cassettes.
void CatalogueWithMemosReadFloor(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    const bool cold = state.range(1) != 0;
    const QString dbf = f.file(QStringLiteral("VideoS.dbf"));
    const QString dbt = f.file(QStringLiteral("VideoS.dbt"));
    ReadCounter read(state);
    read.start();
    for (auto _ : state) {
        if (cold)
            dropCatalogueUntimed(state, f, QStringLiteral("VideoS"));
        benchmark::DoNotOptimize(catToDevNull(dbf) + catToDevNull(dbt));
    }
    read.stop();
    rates(state, read.total(), std::size_t(f.cassettes));
}

// The length of the text without the blanks it ends in, sixteen bytes at a
// time.
int withoutTrailingBlanks(const char *p, int n)
{
#if defined(__SSE2__)
    const __m128i blanks = _mm_set1_epi8(' ');
    for (; n >= 16; n -= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + n - 16));
        const unsigned filled =
            ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, blanks))) & 0xFFFFu;
        if (filled)
            return n - 16 + 32 - __builtin_clz(filled);
    }
#endif
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return n;
}

// What any walk that hands out every field and note as text must at least
// do: read the bytes (the floor above), and make each value's string from
// them. The strings are made from a copy of the files already in memory
// (made untimed) by Qt's fastest conversion of one byte to a character,
// blanks at the end dropped, notes ended at their terminator, each into
// its column's string, which the value handed out shares until it is let
// go of.
void CatalogueWithMemosTextFloor(benchmark::State &state)
{
    const QString dbf = fixture().file(QStringLiteral("VideoS.dbf"));
    const QString dbt = fixture().file(QStringLiteral("VideoS.dbt"));
    QFile dbfFile(dbf), dbtFile(dbt);
    dbfFile.open(QIODevice::ReadOnly);
    dbtFile.open(QIODevice::ReadOnly);
    const QByteArray rows = dbfFile.readAll();
    const QByteArray notes = dbtFile.readAll();
    const auto word = [&](int at) { return int(uchar(rows[at])) | int(uchar(rows[at + 1])) << 8; };
    const int headerLength = word(8);
    const int rowLength = word(10);
    struct Place
    {
        int offset, width;
        bool note;
    };
    std::vector<Place> places;
    for (int at = 32, offset = 1; rows[at] != '\r'; at += 32) {
        const int width = uchar(rows[at + 16]);
        places.push_back({offset, width, rows[at + 11] == 'M'});
        offset += width;
    }
    // each string takes the room of its column's longest value from the start
    std::vector<QString> texts(places.size());
    for (std::size_t i = 0; i < places.size(); ++i)
        texts[i].reserve(places[i].note ? 4096 : places[i].width);
    std::size_t characters = 0;
    ReadCounter read(state);
    read.start();
    for (auto _ : state) {
        benchmark::DoNotOptimize(catToDevNull(dbf) + catToDevNull(dbt));
        for (qsizetype row = headerLength; row + rowLength <= rows.size(); row += rowLength) {
            for (std::size_t i = 0; i < places.size(); ++i) {
                const Place &place = places[i];
                const char *p = rows.constData() + row + place.offset;
                QString &text = texts[i];
                if (place.note) {
                    const qsizetype block = QByteArrayView(p, place.width).trimmed().toLongLong();
                    if (block > 0) {
                        const char *start = notes.constData() + block * 512;
                        const char *end = static_cast<const char *>(
                            std::memchr(start, 0x1a, std::size_t(notes.constEnd() - start)));
                        text = QLatin1StringView(start, end ? end - start : 0);
                    } else {
                        text.resize(0);
                    }
                } else {
                    text = QLatin1StringView(p, withoutTrailingBlanks(p, place.width));
                }
                const QString handedOut = text;
                characters += std::size_t(handedOut.size());
            }
        }
    }
    read.stop();
    benchmark::DoNotOptimize(characters);
    rates(state, read.total(), Cassettes);
}

// Open (untimed), then walk in cassette order, from the first or from the
// last, reading all 96 fields as text, notes included. Cold (cold:1), the
// catalogue's pages leave the page cache once it is open, as after a
// restart once the catalogue's index is built.
void CatalogueWalk(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    const QString base = catalogueName(state.range(1) != 0);
    const QString name = base + QStringLiteral(".dbf");
    const bool backward = state.range(2) != 0;
    const bool cold = state.range(3) != 0;
    std::size_t characters = 0;
    ReadCounter read(state);
    read.start();
    for (auto _ : state) {
        read.pause();
        auto table = std::make_unique<Table>();
        table->setDatabaseName(f.folder());
        table->setTableName(name);
        table->setFieldDefs(cassetteLayout());
        table->setIndexFieldNames(QStringLiteral("CISLO"));
        table->open();
        if (cold)
            dropFromPageCache({f.file(name), f.file(base + QStringLiteral(".dbt"))});
        read.resume();
        const int fields = table->fieldCount();
        const auto visit = [&] {
            for (int i = 0; i < fields; ++i)
                characters += std::size_t(table->field(i).asString().size());
        };
        if (backward) {
            for (table->last(); !table->bof(); table->prior())
                visit();
        } else {
            for (table->first(); !table->eof(); table->next())
                visit();
        }
        read.pause();
        table.reset();
        read.resume();
    }
    read.stop();
    benchmark::DoNotOptimize(characters);
    rates(state, read.total(), std::size_t(f.cassettes));
}

// The bytes of a built auxiliary table written into new files, and synced
// to the disk in synced:1 (as dd conv=fdatasync does): the floor of a build
// that leaves its files on the disk.
void AuxiliaryWriteFloor(benchmark::State &state)
{
    const bool synced = state.range(0) != 0;
    Fixture &f = fixture();
    QFile dbfFile(f.file(QStringLiteral("VideoI.dbf")));
    QFile dbtFile(f.file(QStringLiteral("VideoI.dbt")));
    dbfFile.open(QIODevice::ReadOnly);
    dbtFile.open(QIODevice::ReadOnly);
    const QByteArray dbf = dbfFile.readAll();
    const QByteArray dbt = dbtFile.readAll();
    const QByteArray out = QFile::encodeName(f.file(QStringLiteral("floor.dbf")));
    const QByteArray outMemo = QFile::encodeName(f.file(QStringLiteral("floor.dbt")));
    for (auto _ : state) {
        removeUntimed(state, {&out, &outMemo});
        writeNewFile(out, dbf, synced);
        writeNewFile(outMemo, dbt, synced);
    }
    state.SetBytesProcessed(state.iterations() * (dbf.size() + dbt.size()));
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations() * Films), benchmark::Counter::kIsRate);
}

// Insert and post each of the 70,000 films into an empty template, every
// field assigned as text, the header and index brought up to date at the end.
void AuxiliaryBuild(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool bulk = state.range(0) != 0;
    SyncCounter syncs;
    for (auto _ : state) {
        syncs.start();
        f.buildAuxiliary(QStringLiteral("VideoB.dbf"), bulk);
        syncs.stop();
    }
    syncs.report(state);
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(fileSize(f.file(QStringLiteral("VideoB.dbf"))) +
                                         fileSize(f.file(QStringLiteral("VideoB.dbt")))));
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations() * Films), benchmark::Counter::kIsRate);
}

// The film table built as the search and the film list build it, from an
// open catalogue walked in cassette order: once to count each slot's films
// and once for the rows, each slot's rows in their own section of the
// table, each film's row given the catalogue's values field by field:
// copied from the catalogue's row (as the program does) or read and
// written as text (as it did before). The close ends the append, as in the
// program: the index is built when the table is next opened for a search.
class FilmTableBuild
{
public:
    FilmTableBuild(const Fixture &f, const QString &catalogueName) : m_fixture(f)
    {
        m_catalogue.setDatabaseName(f.folder());
        m_catalogue.setTableName(catalogueName);
        m_catalogue.setFieldDefs(cassetteLayout());
        m_catalogue.setIndexFieldNames(QStringLiteral("CISLO"));
        m_catalogue.open();
        // the notes as the program has them once a cassette's note was shown
        benchmark::DoNotOptimize(m_catalogue.fieldByName(QStringLiteral("POZNAMKA1")).asString());
        const auto field = [&](const char *stem, int slot) -> Field & {
            return m_catalogue.fieldByName(QLatin1String(stem) + QString::number(slot));
        };
        for (int slot = 1; slot <= 7; ++slot)
            m_from[std::size_t(slot - 1)] = {&m_catalogue.fieldByName(QStringLiteral("CISLO")),
                                             &field("FILM", slot),
                                             &field("ROLE", slot),
                                             &field("REZIE", slot),
                                             &field("DRUH", slot),
                                             &field("POZNAMKA", slot),
                                             &m_catalogue.fieldByName(QStringLiteral("ZBYTEK")),
                                             &field("DELKA", slot),
                                             &m_catalogue.fieldByName(QStringLiteral("PUJCENO"))};
    }

    void build(const QString &name, bool copy)
    {
        Table::create(m_fixture.file(name), auxiliaryLayout());
        Table table;
        table.setDatabaseName(m_fixture.folder());
        table.setTableName(name);
        table.setIndexFieldNames(QStringLiteral("CISLO"));
        table.open();
        QList<qint64> films(7, 0);
        for (m_catalogue.first(); !m_catalogue.eof(); m_catalogue.next())
            for (int slot = 0; slot < 7; ++slot)
                films[slot] += m_from[std::size_t(slot)][1]->isNull() ? 0 : 1;
        table.beginBulkAppend(films);
        for (m_catalogue.first(); !m_catalogue.eof(); m_catalogue.next()) {
            for (int slot = 0; slot < 7; ++slot) {
                const std::array<const Field *, 9> &values = m_from[std::size_t(slot)];
                if (values[1]->isNull())
                    continue;
                table.setBulkSection(slot);
                table.insert();
                for (int i = 0; i < 9; ++i) {
                    if (copy)
                        table.field(i).setFrom(*values[std::size_t(i)]);
                    else
                        table.field(i).setAsString(values[std::size_t(i)]->asString());
                }
                table.post();
            }
        }
        table.close();
    }

private:
    const Fixture &m_fixture;
    Table m_catalogue;
    std::array<std::array<const Field *, 9>, 7> m_from;
};

// The build from the catalogue of that many cassettes, stored in cassette
// order or shuffled (opened untimed), copying (copy:1) or through text
// (copy:0). The index is timed in AuxiliaryIndexByTitle. The table's old
// files are removed untimed: like the floor, the build writes new files.
// Cold (cold:1), the catalogue's pages have left the page cache before each
// build, as at the first search after a restart.
void AuxiliaryBuildFromCatalogue(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    const QString catalogue = catalogueName(state.range(1) != 0);
    FilmTableBuild build(f, catalogue + QStringLiteral(".dbf"));
    const bool cold = state.range(3) != 0;
    const QString name = QStringLiteral("VideoC.dbf");
    const QByteArray dbfPath = QFile::encodeName(f.file(name));
    const QByteArray dbtPath = QFile::encodeName(f.file(QStringLiteral("VideoC.dbt")));
    SyncCounter syncs;
    for (auto _ : state) {
        removeUntimed(state, {&dbfPath, &dbtPath});
        if (cold)
            dropCatalogueUntimed(state, f, catalogue);
        syncs.start();
        build.build(name, state.range(2) != 0);
        syncs.stop();
    }
    syncs.report(state);
    state.SetBytesProcessed(
        std::int64_t(state.iterations()) *
        std::int64_t(fileSize(f.file(name)) + fileSize(f.file(QStringLiteral("VideoC.dbt")))));
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations() * 7 * f.cassettes),
                                                  benchmark::Counter::kIsRate);
}

// The walk of a result tree: the film table as the program builds it (each
// slot's films in a section of their own) walked along an index, reading
// the key and the cassette of each row. In cassette order (index:0) the
// walk visits the seven sections in turn; in title order (index:1) it
// jumps about the file.
void AuxiliaryWalk(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString name = QStringLiteral("VideoP.dbf");
    if (!QFile::exists(f.file(name)))
        FilmTableBuild(f, QStringLiteral("VideoS.dbf")).build(name, true);
    const QString index = state.range(0) ? QStringLiteral("JMENO") : QStringLiteral("CISLO");
    std::size_t characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<Table>();
        table->setDatabaseName(f.folder());
        table->setTableName(name);
        table->setIndexFieldNames(index);
        table->open();
        Field &key = table->fieldByName(index);
        Field &cassette = table->fieldByName(QStringLiteral("CISLO"));
        state.ResumeTiming();
        for (table->first(); !table->eof(); table->next())
            characters += std::size_t(key.asString().size() + cassette.asString().size());
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(characters);
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations() * Films), benchmark::Counter::kIsRate);
}

// A copy of the catalogue of 10,000 made untimed for a workload that
// writes it, open and indexed by number as the program keeps it.
void openCopyOfCatalogue(Table &table, const Fixture &f, const QString &copyName)
{
    for (const char *ending : {".dbf", ".dbt"}) {
        const QString copy = f.file(copyName + QLatin1String(ending));
        QFile::remove(copy);
        QFile::copy(f.file(QStringLiteral("VideoS") + QLatin1String(ending)), copy);
    }
    table.setDatabaseName(f.folder());
    table.setTableName(copyName + QStringLiteral(".dbf"));
    table.setFieldDefs(cassetteLayout());
    table.setIndexFieldNames(QStringLiteral("CISLO"));
    table.open();
}

// One cassette saved into the open catalogue of 10,000 (opened untimed,
// indexed by number as the program keeps it): a new cassette posted with
// its number and first title, and with a note in note:1. Each iteration
// adds a row to a copy of the catalogue, made untimed.
void CatalogueSave(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool note = state.range(0) != 0;
    Table table;
    openCopyOfCatalogue(table, f, QStringLiteral("VideoW"));
    Field &number = table.fieldByName(QStringLiteral("CISLO"));
    Field &title = table.fieldByName(QStringLiteral("FILM1"));
    Field &text = table.fieldByName(QStringLiteral("POZNAMKA1"));
    int next = Cassettes;
    SyncCounter syncs;
    for (auto _ : state) {
        syncs.start();
        table.append();
        number.setAsInteger(++next);
        title.setAsString(QStringLiteral("Pelíšky"));
        if (note)
            text.setAsString(QStringLiteral("Poznámka ke kazetě %1").arg(next));
        table.post();
        syncs.stop();
    }
    syncs.report(state);
}

// One loan card saved as the record window saves it: the card appended to
// the loan table beside the catalogues (open shared and indexed by cassette
// as the program keeps it, holding the cards of every ninth cassette), and
// the cassette's row of the catalogue of 10,000 marked as lent, the two as
// one change. The cassette is found untimed: the window stands on it. In
// deletion:1 the card, saved untimed, is deleted and the mark cleared.
void LoanCardSave(benchmark::State &state)
{
    const bool deletion = state.range(0) != 0;
    Fixture &f = fixture();
    Table catalogue;
    openCopyOfCatalogue(catalogue, f, QStringLiteral("VideoL"));
    const QString loanFile = f.file(QStringLiteral("Pujcovna.dbf"));
    Table::create(loanFile, loanLayout());
    Table loans;
    loans.setDatabaseName(f.folder());
    loans.setTableName(QStringLiteral("Pujcovna.dbf"));
    loans.setFieldDefs(loanLayout());
    loans.setIndexFieldNames(QStringLiteral("ID"));
    loans.open();
    const auto fillCard = [&](int cassette) {
        QRandomGenerator random{quint32(cassette)};
        const std::pair<QString, QString> &surname =
            Surnames[std::size_t(random.bounded(int(Surnames.size())))];
        loans.fieldByName(QStringLiteral("JMENO"))
            .setAsString(MaleNames[random.bounded(int(MaleNames.size()))]);
        loans.fieldByName(QStringLiteral("PRIJMENI")).setAsString(surname.first);
        loans.fieldByName(QStringLiteral("ULICE"))
            .setAsString(Words[random.bounded(int(Words.size()))]);
        loans.fieldByName(QStringLiteral("CISLO"))
            .setAsString(QString::number(random.bounded(1, 300)));
        loans.fieldByName(QStringLiteral("OBEC")).setAsString(QStringLiteral("Chrudim"));
        loans.fieldByName(QStringLiteral("PSC")).setAsInteger(53701);
        loans.fieldByName(QStringLiteral("TELEFON")).setAsString(QStringLiteral("469 620 111"));
        loans.fieldByName(QStringLiteral("DATUM")).setAsDate(QDate(2026, 12, 14));
        loans.fieldByName(QStringLiteral("ID")).setAsString(QString::number(cassette));
        loans.fieldByName(QStringLiteral("PROGRAM")).setAsString(QStringLiteral("1"));
    };
    loans.beginBulkAppend();
    for (int cassette = 9; cassette <= Cassettes; cassette += 9) {
        loans.append();
        fillCard(cassette);
        loans.post();
    }
    loans.endBulkAppend();
    Field &lent = catalogue.fieldByName(QStringLiteral("PUJCENO"));
    // the cassettes not lent yet, in an order of no meaning
    std::vector<int> cassettes;
    for (int cassette = 1; cassette <= Cassettes; ++cassette)
        if (cassette % 9 != 0)
            cassettes.push_back(cassette);
    std::shuffle(cassettes.begin(), cassettes.end(), std::mt19937(2026));
    std::size_t next = 0;
    SyncCounter syncs;
    for (auto _ : state) {
        if (next == cassettes.size()) {
            state.SkipWithError("every cassette is lent");
            break;
        }
        const int cassette = cassettes[next++];
        state.PauseTiming();
        catalogue.findKey(QString::number(cassette));
        if (deletion) {
            // a card saved untimed, then deleted with the mark timed
            Transaction change;
            loans.append();
            fillCard(cassette);
            loans.post();
            catalogue.edit();
            lent.setAsString(QStringLiteral("Půjčeno"));
            catalogue.post();
            change.commit();
        }
        state.ResumeTiming();
        syncs.start();
        Transaction change;
        if (deletion) {
            loans.deleteRecord();
        } else {
            loans.append();
            fillCard(cassette);
            loans.post();
        }
        catalogue.edit();
        lent.setAsString(deletion ? QString() : QStringLiteral("Půjčeno"));
        catalogue.post();
        change.commit();
        syncs.stop();
    }
    syncs.report(state);
}

// One cassette of the open catalogue of 10,000 edited as the record window
// saves it: its first title changed; the cassette, one of every 41st in
// turn, is found untimed (the window stands on it).
void CatalogueEdit(benchmark::State &state)
{
    Fixture &f = fixture();
    Table table;
    openCopyOfCatalogue(table, f, QStringLiteral("VideoE"));
    Field &title = table.fieldByName(QStringLiteral("FILM1"));
    int n = 0;
    SyncCounter syncs;
    for (auto _ : state) {
        ++n;
        state.PauseTiming();
        table.findKey(QString::number(1 + (n * 41) % Cassettes));
        state.ResumeTiming();
        syncs.start();
        table.edit();
        title.setAsString(QStringLiteral("Pelíšky %1").arg(n));
        table.post();
        syncs.stop();
    }
    syncs.report(state);
}

// One cassette of the open catalogue of 10,000 deleted, each iteration
// another one, found untimed.
void CatalogueDelete(benchmark::State &state)
{
    Fixture &f = fixture();
    Table table;
    openCopyOfCatalogue(table, f, QStringLiteral("VideoD"));
    int n = 0;
    SyncCounter syncs;
    for (auto _ : state) {
        if (n == Cassettes) {
            state.SkipWithError("every cassette is deleted");
            break;
        }
        ++n;
        state.PauseTiming();
        const bool found = table.findKey(QString::number(1 + (n * 41) % Cassettes));
        state.ResumeTiming();
        if (!found) {
            state.SkipWithError("the cassette is not there");
            break;
        }
        syncs.start();
        table.deleteRecord();
        syncs.stop();
    }
    syncs.report(state);
}

// 1,000 cassettes of the catalogue of 10,000, scattered over it, edited in
// one transaction: a change no command of the program makes, which pays a
// sync of the journal for each row it first changes.
void CatalogueManyEdits(benchmark::State &state)
{
    Fixture &f = fixture();
    Table table;
    openCopyOfCatalogue(table, f, QStringLiteral("VideoM"));
    Field &title = table.fieldByName(QStringLiteral("FILM1"));
    std::vector<Bookmark> rows(1000);
    std::mt19937 random(44);
    for (Bookmark &row : rows)
        row = Bookmark(random() % Cassettes);
    int n = 0;
    SyncCounter syncs;
    for (auto _ : state) {
        ++n;
        syncs.start();
        Transaction change;
        for (const Bookmark row : rows) {
            table.gotoBookmark(row);
            table.edit();
            title.setAsString(QStringLiteral("Pelíšky %1").arg(n));
            table.post();
        }
        change.commit();
        syncs.stop();
    }
    syncs.report(state);
}

// The floor of a sync: one byte written into a file beside the catalogues
// and synced, as the engine syncs its files.
void SyncFloor(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(fixture().file(QStringLiteral("sync.floor")));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    for (auto _ : state) {
        if (::pwrite(fd, "x", 1, 0) != 1 || ::fdatasync(fd) != 0)
            state.SkipWithError("the file cannot be written");
    }
    ::close(fd);
    ::unlink(path.constData());
}

// Random positioning on the open catalogue in cassette order: a cassette
// found by its number, then a row gone to by its bookmark, each shown by
// its title, 2,000 times each.
void CataloguePositioning(benchmark::State &state)
{
    Fixture &f = fixture();
    Table table;
    table.setDatabaseName(f.folder());
    table.setTableName(catalogueName(state.range(0) != 0) + QStringLiteral(".dbf"));
    table.setFieldDefs(cassetteLayout());
    table.setIndexFieldNames(QStringLiteral("CISLO"));
    table.open();
    Field &title = table.fieldByName(QStringLiteral("FILM1"));
    std::mt19937 random(2000);
    std::vector<int> numbers(2000), bookmarks(2000);
    for (int &n : numbers)
        n = 1 + int(random() % Cassettes);
    for (int &b : bookmarks)
        b = int(random() % Cassettes);
    std::size_t characters = 0;
    for (auto _ : state) {
        for (const int n : numbers) {
            table.findKey(QString::number(n));
            characters += std::size_t(title.asString().size());
        }
        for (const int b : bookmarks) {
            table.gotoBookmark(b);
            characters += std::size_t(title.asString().size());
        }
    }
    benchmark::DoNotOptimize(characters);
}

void AuxiliaryIndexByTitle(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<Table>();
        table->setDatabaseName(f.folder());
        table->setTableName(QStringLiteral("VideoI.dbf"));
        table->setIndexFieldNames(QStringLiteral("CISLO"));
        table->open();
        state.ResumeTiming();
        table->setIndexFieldNames(QStringLiteral("JMENO"));
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations() * Films), benchmark::Counter::kIsRate);
}

// Prints each run as the console does and, at the end, the walks and the
// builds of every size beside their floor and beside the same work on the
// catalogue stored in cassette order (medians over the repetitions).
class SideBySide : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            m_times[run.run_name.str()].push_back(run.GetAdjustedRealTime());
            const auto syncs = run.counters.find("syncs");
            const auto time = run.counters.find("sync_ms");
            if (syncs != run.counters.end() && time != run.counters.end())
                m_syncs[run.run_name.str()].push_back({syncs->second.value, time->second.value});
        }
    }

    void printSummary()
    {
        std::printf("\nSide by side (ms; x: times the floor):\n");
        for (const int size : Sizes) {
            const std::string cassettes = "cassettes:" + std::to_string(size);
            const auto floorOf = [&](int cold) {
                return median("CatalogueWithMemosReadFloor/" + cassettes +
                              "/cold:" + std::to_string(cold));
            };
            const double warmFloor = floorOf(0);
            const double coldFloor = floorOf(1);
            if (warmFloor <= 0)
                continue;
            std::printf("%d cassettes: cat of .dbf and .dbt %.2f ms, from the disk %.2f ms\n", size,
                        warmFloor, coldFloor);
            const auto line = [&](const char *what, const std::string &ordered,
                                  const std::string &shuffled, double floor) {
                const double a = median(ordered);
                const double b = median(shuffled);
                if (a <= 0 || b <= 0 || floor <= 0)
                    return;
                std::printf("  %-34s stored in order %8.2f ms (%5.1fx), shuffled %8.2f ms "
                            "(%5.1fx): %.2f of in order\n",
                            what, a, a / floor, b, b / floor, b / a);
            };
            const auto walk = [&](int shuffled, int backward, int cold) {
                return "CatalogueWalk/" + cassettes + "/shuffled:" + std::to_string(shuffled) +
                       "/backward:" + std::to_string(backward) + "/cold:" + std::to_string(cold);
            };
            const auto build = [&](int shuffled, int cold) {
                return "AuxiliaryBuildFromCatalogue/" + cassettes +
                       "/shuffled:" + std::to_string(shuffled) +
                       "/copy:1/cold:" + std::to_string(cold);
            };
            line("walk forward", walk(0, 0, 0), walk(1, 0, 0), warmFloor);
            line("walk backward", walk(0, 1, 0), walk(1, 1, 0), warmFloor);
            line("film table from catalogue", build(0, 0), build(1, 0), warmFloor);
            line("walk forward, cold", walk(0, 0, 1), walk(1, 0, 1), coldFloor);
            line("film table from catalogue, cold", build(0, 1), build(1, 1), coldFloor);
        }
        printSyncs();
    }

    // Each workload that writes beside the time its syncs take, and the
    // floors of a sync: one byte synced, and the film table's bytes
    // written with and without a sync.
    void printSyncs()
    {
        if (m_syncs.empty())
            return;
        const double floor = median("SyncFloor");
        std::printf("\nSyncs (ms; one byte written and synced %.3f ms; the film table's bytes "
                    "written %.2f ms, and synced %.2f ms; floor: as many syncs of one byte):\n",
                    floor, median("AuxiliaryWriteFloor/synced:0"),
                    median("AuxiliaryWriteFloor/synced:1"));
        for (const auto &[run, counts] : m_syncs) {
            std::vector<double> times;
            for (const auto &[syncs, time] : counts)
                times.push_back(time);
            const double time = median(run);
            const double syncing = middle(times);
            std::printf("  %-62s %9.3f, %5.0f syncs taking %9.3f (%4.1f%%), floor %9.3f\n",
                        run.c_str(), time, counts.front().first, syncing,
                        time > 0 ? 100 * syncing / time : 0.0, counts.front().first * floor);
        }
    }

private:
    double median(const std::string &run) const
    {
        const auto found = m_times.find(run);
        return found == m_times.end() ? 0 : middle(found->second);
    }
    static double middle(std::vector<double> values)
    {
        std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2),
                         values.end());
        return values[values.size() / 2];
    }

    std::map<std::string, std::vector<double>> m_times;
    // the syncs and their milliseconds per iteration, of each repetition
    std::map<std::string, std::vector<std::pair<double, double>>> m_syncs;
};

// The workloads taken at every size: each size's together, the floor first.
void registerSizes()
{
    for (const int size : Sizes) {
        for (const int cold : {0, 1})
            benchmark::RegisterBenchmark("CatalogueWithMemosReadFloor", CatalogueWithMemosReadFloor)
                ->Args({size, cold})
                ->ArgNames({"cassettes", "cold"})
                ->Unit(benchmark::kMillisecond);
        // cold: only forward, which is what the program's walks do
        for (const auto &[backward, cold] : {std::pair{0, 0}, {1, 0}, {0, 1}})
            for (const int shuffled : {0, 1})
                benchmark::RegisterBenchmark("CatalogueWalk", CatalogueWalk)
                    ->Args({size, shuffled, backward, cold})
                    ->ArgNames({"cassettes", "shuffled", "backward", "cold"})
                    ->Unit(benchmark::kMillisecond);
        for (const int cold : {0, 1})
            for (const int shuffled : {0, 1})
                benchmark::RegisterBenchmark("AuxiliaryBuildFromCatalogue",
                                             AuxiliaryBuildFromCatalogue)
                    ->Args({size, shuffled, 1, cold})
                    ->ArgNames({"cassettes", "shuffled", "copy", "cold"})
                    ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

BENCHMARK(CatalogueReadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueOpenAndIndex)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("shuffled")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueWithMemosTextFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryWriteFloor)->Arg(0)->Arg(1)->ArgName("synced")->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryBuildFromCatalogue)
    ->Args({Cassettes, 0, 0, 0})
    ->ArgNames({"cassettes", "shuffled", "copy", "cold"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryBuild)->Arg(1)->ArgName("bulk")->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryBuild)->Arg(0)->ArgName("bulk")->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryIndexByTitle)->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryWalk)->Arg(0)->Arg(1)->ArgName("index")->Unit(benchmark::kMillisecond);
BENCHMARK(CataloguePositioning)->Arg(0)->Arg(1)->ArgName("shuffled")->Unit(benchmark::kMillisecond);
BENCHMARK(SyncFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueSave)->Arg(0)->Arg(1)->ArgName("note")->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(LoanCardSave)->Arg(0)->Arg(1)->ArgName("deletion")->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueManyEdits)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    registerSizes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SideBySide reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
