// Converting a version 4.0 catalogue of 10,000 cassettes with all five notes
// filled, beside its floor measured in the same run: reading the source's
// bytes (cat of its .dbf and .dbt to /dev/null) and writing the new
// catalogue's (dd of the converted .dbf and .dbt into new files). Prints the
// medians and their ratio, the syncs a conversion makes (the engine's and the
// program's own, counted through a trace of the file calls) and the time
// from each to the file call after it (the sync, and what the conversion
// does before that call: the most the syncs can take), the machine's cores
// and load.
// Run: conversion_bench [cassettes [runs [code page byte of the source, 0xC8 or 0x64]]]
#include "ProgramFolder.h"
#include "core/AppPath.h"
#include "core/Conversion.h"
#include "core/Data.h"
#include "core/IniFile.h"
#include "core/Layouts.h"
#include "dbase/FileCalls.h"
#include "dbase/Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QString Note(int cassette, int film)
{
    return QStringLiteral("Poznámka k filmu %1 na kazetě %2: nahráno z televize, obraz místy "
                          "zrnitý, zvuk v pořádku.\r\nDruhý řádek: Žluťoučký kůň úpěl ďábelské "
                          "ódy; příběh o třech generacích jedné rodiny v pohraničí, natočený "
                          "podle skutečných událostí.\r\nTřetí řádek: půjčeno Novákovým, vráceno "
                          "včas a bez poškození, doporučuji shlédnout znovu.")
        .arg(film)
        .arg(cassette);
}

void WriteVersion4(const QString &file, int cassettes, char codePage)
{
    dbase::Table::create(file, layout::version4());
    {
        QFile header(file);
        if (!header.open(QIODevice::ReadWrite) || !header.seek(29) || !header.putChar(codePage))
            std::exit(2);
    }
    dbase::Table table;
    table.setDatabaseName(QFileInfo(file).path());
    table.setTableName(QFileInfo(file).fileName());
    table.open();
    table.beginBulkAppend(cassettes);
    for (int n = 1; n <= cassettes; ++n) {
        table.append();
        table.fieldByName(QStringLiteral("CISLO")).setAsInteger(n);
        for (int k = 1; k <= 5; ++k) {
            const QString s = QString::number(k);
            const auto set = [&](const char *name, const QString &value) {
                table.fieldByName(QLatin1String(name) + s).setAsString(value);
            };
            set("FILM", QStringLiteral("Žluťoučký kůň číslo %1/%2").arg(n).arg(k));
            set("DRUH", k % 2 ? QStringLiteral("Drama") : QStringLiteral("Komedie"));
            set("REZIE", QStringLiteral("Martin Frič"));
            set("ROLE", QStringLiteral("Jiří Hrzán, Vlasta Burian, Adina Mandlová"));
            set("DELKA", QString::number(80 + k));
            set("RYCHLOST", QStringLiteral("T"));
            set("POZNAMKA", Note(n, k));
        }
        table.fieldByName(QStringLiteral("DATUM")).setAsString(QStringLiteral("1.2.1999"));
        table.post();
    }
    table.endBulkAppend();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Shell(const QString &command)
{
    QElapsedTimer timer;
    timer.start();
    const int status =
        QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (status != 0) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(command));
        std::exit(1);
    }
    return ms;
}

QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readLine()).section(u' ', 0, 2)
                                          : QStringLiteral("?");
}

// The syncs of a traced run and their milliseconds: from a sync to the call
// after it, or to the run's end.
std::pair<int, double> Syncs(const std::vector<dbase::filecalls::Traced> &calls,
                             std::chrono::steady_clock::time_point end)
{
    int count = 0;
    std::chrono::steady_clock::duration time{};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].call != dbase::filecalls::Call::Sync)
            continue;
        ++count;
        time += (i + 1 < calls.size() ? calls[i + 1].at : end) - calls[i].at;
    }
    return {count, std::chrono::duration<double, std::milli>(time).count()};
}

qint64 Size(const QString &file)
{
    return QFileInfo(file).size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int cassettes = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    const char codePage = argc > 3 ? char(std::strtol(argv[3], nullptr, 0)) : char(0xC8);

    QTemporaryDir folder;
    TAppPath::SetPathForTesting(folder.path());
    QStringList problems;
    if (!programfolder::layOut(folder.path(), &problems)) {
        std::fprintf(stderr, "%s\n", qPrintable(problems.join(u'\n')));
        return 1;
    }
    const QString old = folder.filePath(QStringLiteral("old"));
    QDir().mkpath(old);
    WriteVersion4(old + QStringLiteral("/Standard.dbf"), cassettes, codePage);
    IniFile(folder.filePath(QStringLiteral("Kazetovna2000.ini")))
        .writeString(QStringLiteral("Prevod"), QStringLiteral("Verze4"), old);

    TDataModule1 module;
    conversion::Request request;
    request.version = 4;
    request.drive = u'C';
    request.catalogues = {1};

    const QString data = folder.filePath(QStringLiteral("Data"));
    const QString floor =
        QStringLiteral("cat '%1/Standard.dbf' '%1/Standard.dbt' > /dev/null && "
                       "dd if='%2/VideoS.dbf' of='%3/copy.dbf' bs=1M status=none && "
                       "dd if='%2/VideoS.dbt' of='%3/copy.dbt' bs=1M status=none && "
                       "rm '%3/copy.dbf' '%3/copy.dbt'")
            .arg(old, data, folder.path());

    std::vector<double> converting, floors, syncCounts, syncTimes;
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer timer;
        dbase::filecalls::startTrace();
        timer.start();
        const QString failure = conversion::Convert(request, [](int) {});
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const auto [syncs, syncMs] =
            Syncs(dbase::filecalls::endTrace(), std::chrono::steady_clock::now());
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "conversion failed: %s\n", qPrintable(failure));
            return 1;
        }
        const double floorMs = Shell(floor);
        if (run == 0)
            continue; // the first run warms the page cache
        converting.push_back(ms);
        floors.push_back(floorMs);
        syncCounts.push_back(double(syncs));
        syncTimes.push_back(syncMs);
        std::printf("run %d: conversion %.1f ms (%d syncs, %.1f ms from them on), floor %.1f ms\n",
                    run, ms, syncs, syncMs, floorMs);
    }
    const double c = Median(converting);
    const double f = Median(floors);
    std::printf("source %.1f MB .dbf + %.1f MB .dbt, new %.1f MB .dbf + %.1f MB .dbt, code page "
                "0x%02X\n",
                Size(old + QStringLiteral("/Standard.dbf")) / 1e6,
                Size(old + QStringLiteral("/Standard.dbt")) / 1e6,
                Size(data + QStringLiteral("/VideoS.dbf")) / 1e6,
                Size(data + QStringLiteral("/VideoS.dbt")) / 1e6, unsigned(quint8(codePage)));
    std::printf("median of %d: conversion %.1f ms, floor %.1f ms, ratio %.2f; %.0f syncs, %.1f ms "
                "from them on; %d cores, load %s\n",
                runs, c, f, c / f, Median(syncCounts), Median(syncTimes),
                QThread::idealThreadCount(), qPrintable(LoadAverage()));
    return 0;
}
