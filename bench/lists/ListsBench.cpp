// The search and the film list under load: a catalogue of 10,000 cassettes
// with seven films each (Czech titles, actors and notes), the auxiliary table
// rebuilt from it for the search, the actor search and the film list under
// its progress window, the result trees of keys "1", "2" and "4", and the
// short list of all its films written to PDF. Run: lists_bench [cassettes [folder to keep the PDF
// in]]
#include "app/AppPath.h"
#include "app/Hlavni.h"
#include "data/Data.h"
#include "data/Layouts.h"
#include "dbase/Table.h"
#include "report/Output.h"
#include "reports/Seznam.h"
#include "reports/TiskFilmy.h"
#include "search/AuxiliaryTable.h"
#include "search/InfoNajit.h"
#include "search/Vysledek.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void WriteCatalogue(const QString &dataFolder, int cassettes)
{
    dbase::Table::create(dataFolder + QStringLiteral("/VideoS.dbf"), layout::cassette());
    dbase::Table table;
    table.setDatabaseName(dataFolder);
    table.setTableName(QStringLiteral("VideoS.dbf"));
    table.open();
    for (int n = 1; n <= cassettes; ++n) {
        table.append();
        table.fieldByName(QStringLiteral("CISLO")).setAsInteger(n);
        table.fieldByName(QStringLiteral("ZBYTEK")).setAsInteger(n % 60);
        for (int k = 1; k <= 7; ++k) {
            const QString s = QString::number(k);
            const auto set = [&](const QString &name, const QString &value) {
                table.fieldByName(name + s).setAsString(value);
            };
            set(QStringLiteral("FILM"), QStringLiteral("Žluťoučký kůň číslo %1/%2").arg(n).arg(k));
            set(QStringLiteral("DRUH"),
                k % 2 ? QStringLiteral("Drama") : QStringLiteral("Komedie"));
            set(QStringLiteral("ROLE"),
                QStringLiteral("Jiří Hrzán, Vlasta Burian, Adina Mandlová"));
            set(QStringLiteral("ROLEA"), QStringLiteral("Oldřich Nový"));
            set(QStringLiteral("REZIE"), QStringLiteral("Martin Frič"));
            set(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka k filmu %1, řádek první.\r\n"
                                                           "A druhý řádek poznámky.")
                                                .arg(n));
            set(QStringLiteral("DELKA"), QString::number(80 + k));
        }
        table.post();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int cassettes = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir folder;
    TAppPath::SetPathForTesting(folder.path());
    QDir(folder.path()).mkpath(QStringLiteral("Data/Zaloha"));
    dbase::Table::create(folder.filePath(QStringLiteral("Data/Zaloha/VideoI.dbf")),
                         layout::auxiliary());
    WriteCatalogue(folder.filePath(QStringLiteral("Data")), cassettes);

    TDataModule1 module;
    THlavniDialog main;
    TTiskFilmyDialog list;
    main.show();
    module.Table1->open();

    TVysledekDialog result;
    QElapsedTimer timer;
    const auto rebuild = [&](const RowMaker &rows, bool extraStep) {
        auto *progress = new TInfoNajitDialog;
        progress->Kontrola4->setText(QStringLiteral("Tisk"));
        timer.restart();
        BuildAuxiliaryTable(progress, QStringLiteral("1"), rows, extraStep);
        return timer.elapsed();
    };
    const auto tree = [&](const char *key) {
        result.Kontrola->setText(QLatin1String(key));
        timer.restart();
        result.FormShow();
        return timer.elapsed();
    };
    std::printf("cassettes %d, films %d\n", cassettes, cassettes * 7);
    std::printf("search rebuild: %lld ms\n",
                static_cast<long long>(rebuild(RowMaker(SearchRows, 1), false)));
    std::printf("tree of key 1: %lld ms\n", static_cast<long long>(tree("1")));
    std::printf("tree of key 4: %lld ms\n", static_cast<long long>(tree("4")));
    std::printf("actor search rebuild: %lld ms\n",
                static_cast<long long>(rebuild(RowMaker(ActorRows, kActorRowsPerFilm), false)));
    std::printf("tree of key 2: %lld ms\n", static_cast<long long>(tree("2")));
    std::printf("film-list rebuild: %lld ms\n",
                static_cast<long long>(rebuild(RowMaker(FilmListRow, 1), true)));

    list.SetFullList(false);
    timer.restart();
    const QString pdf = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).filePath("list.pdf")
                                 : folder.filePath(QStringLiteral("list.pdf"));
    list.exportPdf(pdf);
    const qint64 output = timer.elapsed();
    std::printf("short list to PDF: %lld ms (%lld bytes)\n", static_cast<long long>(output),
                static_cast<long long>(QFileInfo(pdf).size()));
    TAppPath::SetPathForTesting(QString());
    return 0;
}
