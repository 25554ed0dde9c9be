// Figures of the table engine on generated catalogues with Czech text:
// open and index a catalogue of 10,000 cassettes, walk it reading every
// field as text, build the 70,000-row auxiliary film table, index it by
// title. Each is set against the floor of moving the same bytes through
// the page cache (reading them, or writing them with buffered writes).

#include "Layouts.h"
#include "dbase/Table.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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
        Table::create(file(QStringLiteral("VideoS.dbf")), cassetteLayout());
        Table table;
        table.setDatabaseName(folder());
        table.setTableName(QStringLiteral("VideoS.dbf"));
        table.setFieldDefs(cassetteLayout());
        table.open();
        table.beginBulkAppend();
        for (int c = 1; c <= Cassettes; ++c) {
            table.append();
            auto set = [&](const QString &name, const QString &value) {
                table.fieldByName(name).setAsString(value);
            };
            set(QStringLiteral("CISLO"), QString::number(c));
            set(QStringLiteral("DELKA"), QStringLiteral("240"));
            set(QStringLiteral("DATUM"), QStringLiteral("14.12.2026"));
            set(QStringLiteral("ZBYTEK"), QString::number(random.bounded(200)));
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
                    QString(),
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
                film[6] = table.fieldByName(QStringLiteral("ZBYTEK")).asString();
                films.push_back(film);
            }
            table.post();
        }
        table.endBulkAppend();
        table.close();
        buildAuxiliary(QStringLiteral("VideoI.dbf"), true);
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
            table.beginBulkAppend();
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

// Reads a whole file into fresh memory, as the engine does.
std::size_t readWhole(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    struct stat st;
    ::fstat(fd, &st);
    char *buffer = static_cast<char *>(std::malloc(std::size_t(st.st_size)));
    std::size_t done = 0;
    while (done < std::size_t(st.st_size)) {
        const ssize_t n = ::read(fd, buffer + done, std::size_t(st.st_size) - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    benchmark::DoNotOptimize(buffer[done / 2]);
    std::free(buffer);
    ::close(fd);
    return done;
}

void rates(benchmark::State &state, std::size_t bytes, std::size_t rows)
{
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations() * rows), benchmark::Counter::kIsRate);
}

void CatalogueReadFloor(benchmark::State &state)
{
    const QString path = fixture().file(QStringLiteral("VideoS.dbf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(readWhole(path));
    rates(state, fileSize(path), Cassettes);
}

void CatalogueOpenAndIndex(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        Table table;
        table.setDatabaseName(f.folder());
        table.setTableName(QStringLiteral("VideoS.dbf"));
        table.setIndexFieldNames(QStringLiteral("CISLO"));
        table.open();
        benchmark::DoNotOptimize(table.recordCount());
    }
    rates(state, fileSize(f.file(QStringLiteral("VideoS.dbf"))), Cassettes);
}

void CatalogueWithMemosReadFloor(benchmark::State &state)
{
    const QString dbf = fixture().file(QStringLiteral("VideoS.dbf"));
    const QString dbt = fixture().file(QStringLiteral("VideoS.dbt"));
    for (auto _ : state)
        benchmark::DoNotOptimize(readWhole(dbf) + readWhole(dbt));
    rates(state, fileSize(dbf) + fileSize(dbt), Cassettes);
}

// Open (untimed), then walk in cassette order reading all 96 fields as text;
// the memo file is read by the walk.
void CatalogueWalk(benchmark::State &state)
{
    Fixture &f = fixture();
    std::size_t characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<Table>();
        table->setDatabaseName(f.folder());
        table->setTableName(QStringLiteral("VideoS.dbf"));
        table->setFieldDefs(cassetteLayout());
        table->setIndexFieldNames(QStringLiteral("CISLO"));
        table->open();
        state.ResumeTiming();
        const int fields = table->fieldCount();
        for (table->first(); !table->eof(); table->next()) {
            for (int i = 0; i < fields; ++i)
                characters += std::size_t(table->field(i).asString().size());
        }
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(characters);
    rates(state,
          fileSize(f.file(QStringLiteral("VideoS.dbf"))) +
              fileSize(f.file(QStringLiteral("VideoS.dbt"))),
          Cassettes);
}

// The bytes of a built auxiliary table written with buffered writes, a row
// or a memo block at a time.
void AuxiliaryWriteFloor(benchmark::State &state)
{
    Fixture &f = fixture();
    QFile dbfFile(f.file(QStringLiteral("VideoI.dbf")));
    QFile dbtFile(f.file(QStringLiteral("VideoI.dbt")));
    dbfFile.open(QIODevice::ReadOnly);
    dbtFile.open(QIODevice::ReadOnly);
    const QByteArray dbf = dbfFile.readAll();
    const QByteArray dbt = dbtFile.readAll();
    const std::size_t row = std::size_t(dbf.size() - 1) / Films; // about one record
    const QByteArray out = QFile::encodeName(f.file(QStringLiteral("floor.dbf")));
    const QByteArray outMemo = QFile::encodeName(f.file(QStringLiteral("floor.dbt")));
    for (auto _ : state) {
        std::FILE *a = std::fopen(out.constData(), "wb");
        for (std::size_t at = 0; at < std::size_t(dbf.size()); at += row)
            std::fwrite(dbf.constData() + at, 1,
                        std::min<std::size_t>(row, std::size_t(dbf.size()) - at), a);
        std::fclose(a);
        std::FILE *b = std::fopen(outMemo.constData(), "wb");
        for (std::size_t at = 0; at < std::size_t(dbt.size()); at += 512)
            std::fwrite(dbt.constData() + at, 1,
                        std::min<std::size_t>(512, std::size_t(dbt.size()) - at), b);
        std::fclose(b);
    }
    rates(state, std::size_t(dbf.size() + dbt.size()), Films);
}

// Insert and post each of the 70,000 films into an empty template, every
// field assigned as text, the header and index brought up to date at the end.
void AuxiliaryBuild(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool bulk = state.range(0) != 0;
    for (auto _ : state)
        f.buildAuxiliary(QStringLiteral("VideoB.dbf"), bulk);
    rates(state,
          fileSize(f.file(QStringLiteral("VideoB.dbf"))) +
              fileSize(f.file(QStringLiteral("VideoB.dbt"))),
          Films);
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
BENCHMARK(CatalogueOpenAndIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueWithMemosReadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryWriteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryBuild)->Arg(1)->ArgName("bulk")->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryBuild)->Arg(0)->ArgName("bulk")->Unit(benchmark::kMillisecond);
BENCHMARK(AuxiliaryIndexByTitle)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
