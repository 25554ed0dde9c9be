// Figures of the table engine on generated catalogues with Czech text:
// open and index a catalogue of 10,000 cassettes (stored in cassette order,
// and shuffled), walk it reading every field as text, build the 70,000-row
// auxiliary film table (from the catalogue as the program does, and from
// values given as text), index it by title. Each workload stands beside its
// floor, measured in the same run: the same bytes read to /dev/null as cat
// does, or written into a new file as dd does; the walk also beside the
// least a walk that makes text must do. Byte rates count only what the
// process read (/proc/self/io) inside the timed region.

#include "Layouts.h"
#include "dbase/Table.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace dbase;
using dbase::test::auxiliaryLayout;
using dbase::test::cassetteLayout;

namespace {

constexpr int Cassettes = 10000;
constexpr int Films = 7 * Cassettes;

// Czech words to make titles, names and notes from.
const QStringList Words = {
    "Pelíšky",   "Kolja",    "Obecná", "škola",      "Vesničko", "má",        "středisková",
    "Slavnosti", "sněženek", "Ostře",  "sledované",  "vlaky",    "Hoří",      "má",
    "panenko",   "Černý",    "Petr",   "Limonádový", "Joe",      "Ďábel",     "Žluťoučký",
    "kůň",       "úpěl",     "ódy",    "Čtvrtek",    "Řeka",     "Šťastný",   "chata",
    "Chrudim",   "hrad",     "léto",   "zima",       "noc",      "den",       "příběh",
    "návrat",    "cesta",    "láska",  "válka",      "mír",      "tajemství", "ostrov",
};
const QStringList Names = {
    "Jiří Menzel",       "Věra Chytilová",    "Miloš Forman",   "Jan Svěrák",
    "Zdeněk Svěrák",     "Bolek Polívka",     "Ivana Chýlková", "Rudolf Hrušínský",
    "Vlastimil Brodský", "Libuše Šafránková", "Josef Abrhám",   "Jiřina Bohdalová",
    "Oldřich Kaiser",    "Karel Šíp",         "Tereza Brodská",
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

QString names(QRandomGenerator &random, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << Names[random.bounded(int(Names.size()))];
    return out.join(QStringLiteral(", "));
}

using Row = std::vector<std::pair<QString, QString>>;

struct Fixture
{
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
    QString file(const QString &name) const { return dir.filePath(name); }
    // the auxiliary table's rows as texts, in field order
    std::vector<std::array<QString, 9>> films;

    Fixture()
    {
        QRandomGenerator random(2000);
        std::vector<Row> cassettes;
        for (int c = 1; c <= Cassettes; ++c) {
            Row row;
            auto set = [&](const QString &name, const QString &value) {
                row.emplace_back(name, value);
            };
            set(QStringLiteral("CISLO"), QString::number(c));
            set(QStringLiteral("DELKA"), QStringLiteral("240"));
            set(QStringLiteral("DATUM"), QStringLiteral("14.12.2026"));
            const QString rest = QString::number(random.bounded(200));
            set(QStringLiteral("ZBYTEK"), rest);
            int at = 0;
            for (int n = 1; n <= 7; ++n) {
                const QString s = QString::number(n);
                const int length = 60 + random.bounded(70);
                std::array<QString, 9> film = {
                    QString::number(c),
                    phrase(random, 2 + random.bounded(4)),
                    names(random, 3),
                    names(random, 1),
                    Genres[random.bounded(int(Genres.size()))],
                    QStringLiteral("Poznámka k filmu: ") + phrase(random, 15 + random.bounded(25)),
                    rest,
                    QString::number(length),
                    c % 9 == 0 ? QStringLiteral("Půjčeno") : QString(),
                };
                set(QStringLiteral("FILM") + s, film[1]);
                set(QStringLiteral("DRUH") + s, film[4]);
                set(QStringLiteral("REZIE") + s, film[3]);
                set(QStringLiteral("ROLE") + s, film[2]);
                set(QStringLiteral("ROLEA") + s, names(random, 1));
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
                films.push_back(film);
            }
            cassettes.push_back(std::move(row));
        }
        writeCatalogue(QStringLiteral("VideoS.dbf"), cassettes);
        // The same cassettes as a catalogue grown in no order: the
        // cassette order jumps about the file.
        std::vector<Row> shuffled = cassettes;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(2000));
        writeCatalogue(QStringLiteral("VideoX.dbf"), shuffled);
        buildAuxiliary(QStringLiteral("VideoI.dbf"), true);
    }

    void writeCatalogue(const QString &name, const std::vector<Row> &rows) const
    {
        Table::create(file(name), cassetteLayout());
        Table table;
        table.setDatabaseName(folder());
        table.setTableName(name);
        table.setFieldDefs(cassetteLayout());
        table.open();
        table.beginBulkAppend();
        for (const Row &row : rows) {
            table.append();
            for (const auto &[field, value] : row)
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

Fixture &fixture()
{
    static Fixture f;
    return f;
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

void writeNewFile(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    constexpr qsizetype Block = 1 << 20;
    for (qsizetype at = 0; at < bytes.size(); at += Block)
        if (::write(fd, bytes.constData() + at, std::size_t(std::min(Block, bytes.size() - at))) <
            0)
            break;
    ::close(fd);
}

QString catalogueName(benchmark::State &state)
{
    return state.range(0) ? QStringLiteral("VideoX") : QStringLiteral("VideoS");
}

void rates(benchmark::State &state, std::int64_t bytes, std::size_t rows)
{
    state.SetBytesProcessed(bytes);
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations() * rows), benchmark::Counter::kIsRate);
}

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
    const QString name = catalogueName(state) + QStringLiteral(".dbf");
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

void CatalogueWithMemosReadFloor(benchmark::State &state)
{
    const QString dbf = fixture().file(QStringLiteral("VideoS.dbf"));
    const QString dbt = fixture().file(QStringLiteral("VideoS.dbt"));
    ReadCounter read(state);
    read.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(catToDevNull(dbf) + catToDevNull(dbt));
    read.stop();
    rates(state, read.total(), Cassettes);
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

// Open (untimed), then walk in cassette order reading all 96 fields as text,
// notes included.
void CatalogueWalk(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString name = catalogueName(state) + QStringLiteral(".dbf");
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
        read.resume();
        const int fields = table->fieldCount();
        for (table->first(); !table->eof(); table->next()) {
            for (int i = 0; i < fields; ++i)
                characters += std::size_t(table->field(i).asString().size());
        }
        read.pause();
        table.reset();
        read.resume();
    }
    read.stop();
    benchmark::DoNotOptimize(characters);
    rates(state, read.total(), Cassettes);
}

// The bytes of a built auxiliary table written into new files.
void AuxiliaryWriteFloor(benchmark::State &state)
{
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
        writeNewFile(out, dbf);
        writeNewFile(outMemo, dbt);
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
    for (auto _ : state)
        f.buildAuxiliary(QStringLiteral("VideoB.dbf"), bulk);
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(fileSize(f.file(QStringLiteral("VideoB.dbf"))) +
                                         fileSize(f.file(QStringLiteral("VideoB.dbt")))));
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations() * Films), benchmark::Counter::kIsRate);
}

// The build as the search and the film list make it: the open catalogue
// (opened untimed) walked once to count each slot's films and once for the
// rows, each slot's rows in their own section of the table, each film's row
// given the catalogue's values field by field: copied from the catalogue's
// row (copy:1, as the program does) or read and written as text (copy:0, as
// it did before). The close ends the append, as in the program: the index
// is built when the table is next opened for a search (timed in
// AuxiliaryIndexByTitle), not here. The table's old files are removed
// untimed: like the floor, the build writes new files.
void AuxiliaryBuildFromCatalogue(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool copy = state.range(0) != 0;
    Table catalogue;
    catalogue.setDatabaseName(f.folder());
    catalogue.setTableName(QStringLiteral("VideoS.dbf"));
    catalogue.setFieldDefs(cassetteLayout());
    catalogue.setIndexFieldNames(QStringLiteral("CISLO"));
    catalogue.open();
    // the notes as the program has them once a cassette's note was shown
    benchmark::DoNotOptimize(catalogue.fieldByName(QStringLiteral("POZNAMKA1")).asString());
    const auto field = [&](const char *stem, int slot) -> Field & {
        return catalogue.fieldByName(QLatin1String(stem) + QString::number(slot));
    };
    std::array<std::array<const Field *, 9>, 7> from;
    for (int slot = 1; slot <= 7; ++slot)
        from[std::size_t(slot - 1)] = {&catalogue.fieldByName(QStringLiteral("CISLO")),
                                       &field("FILM", slot),
                                       &field("ROLE", slot),
                                       &field("REZIE", slot),
                                       &field("DRUH", slot),
                                       &field("POZNAMKA", slot),
                                       &catalogue.fieldByName(QStringLiteral("ZBYTEK")),
                                       &field("DELKA", slot),
                                       &catalogue.fieldByName(QStringLiteral("PUJCENO"))};
    const QString name = QStringLiteral("VideoC.dbf");
    const QByteArray dbfPath = QFile::encodeName(f.file(name));
    const QByteArray dbtPath = QFile::encodeName(f.file(QStringLiteral("VideoC.dbt")));
    for (auto _ : state) {
        removeUntimed(state, {&dbfPath, &dbtPath});
        Table::create(f.file(name), auxiliaryLayout());
        Table table;
        table.setDatabaseName(f.folder());
        table.setTableName(name);
        table.setIndexFieldNames(QStringLiteral("CISLO"));
        table.open();
        QList<qint64> films(7, 0);
        for (catalogue.first(); !catalogue.eof(); catalogue.next())
            for (int slot = 0; slot < 7; ++slot)
                films[slot] += from[std::size_t(slot)][1]->isNull() ? 0 : 1;
        table.beginBulkAppend(films);
        for (catalogue.first(); !catalogue.eof(); catalogue.next()) {
            for (int slot = 0; slot < 7; ++slot) {
                const std::array<const Field *, 9> &values = from[std::size_t(slot)];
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
    state.SetBytesProcessed(
        std::int64_t(state.iterations()) *
        std::int64_t(fileSize(f.file(name)) + fileSize(f.file(QStringLiteral("VideoC.dbt")))));
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations() * Films), benchmark::Counter::kIsRate);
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

} // namespace

BENCHMARK(CatalogueReadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueOpenAndIndex)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("shuffled")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueWithMemosReadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueWithMemosTextFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueWalk)->Arg(0)->Arg(1)->ArgName("shuffled")->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryWriteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryBuildFromCatalogue)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("copy")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryBuild)->Arg(1)->ArgName("bulk")->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryBuild)->Arg(0)->ArgName("bulk")->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryIndexByTitle)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
