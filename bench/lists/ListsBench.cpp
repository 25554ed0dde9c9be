// The search and the film list under load: a catalogue of 10,000 cassettes
// with seven films each (Czech titles, actors, directors and notes, as
// distinct as in a collection people keep), the auxiliary table rebuilt from
// it for the search, the actor search and the film list under its progress
// window, the short list of all its films written to PDF, and the result tree
// of every key beside its floor: a plain QTreeWidget holding the same nodes.
//
// Run: lists_bench [cassettes [folder to keep the PDF in]] [--runs N]
//      lists_bench --growth [--runs N]   (the trees at 1,000, 10,000 and 50,000 cassettes)
//
// Each tree is measured in a fresh process of this program, so that one
// measurement's memory does not feed the next: the time from the command
// (the auxiliary table reopened, the window shown) to the painted tree, what
// the process's resident memory grew by, and what of it is still held once
// the window is closed. Figures are medians of the runs, ours and the floor's
// taken in turn.
#include "app/Hlavni.h"
#include "core/AppPath.h"
#include "core/Data.h"
#include "core/Layouts.h"
#include "dbase/Table.h"
#include "report/Output.h"
#include "reports/Seznam.h"
#include "reports/TiskFilmy.h"
#include "search/AuxiliaryTable.h"
#include "search/InfoNajit.h"
#include "search/TreeFunc.h"
#include "search/Vysledek.h"
#include "shell/DialogRule.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

// The same catalogue on every machine: a small generator of our own rather
// than a standard distribution, whose results differ between libraries.
class Random
{
public:
    explicit Random(quint64 seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    int operator()(int below)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return int((m_state >> 11) % quint64(below));
    }

private:
    quint64 m_state;
};

const char *const kFirstNames[] = {
    "Jiří",     "Jan",    "Petr",      "Josef",    "Pavel",     "Martin",   "Tomáš",  "Jaroslav",
    "Miroslav", "Zdeněk", "Václav",    "Michal",   "František", "Karel",    "Milan",  "Vladimír",
    "Lukáš",    "David",  "Jakub",     "Ladislav", "Stanislav", "Ondřej",   "Radek",  "Vlastimil",
    "Oldřich",  "Rudolf", "Bohumil",   "Čestmír",  "Řehoř",     "Šimon",    "Žofie",  "Marie",
    "Jana",     "Eva",    "Hana",      "Anna",     "Lenka",     "Kateřina", "Věra",   "Lucie",
    "Alena",    "Petra",  "Jaroslava", "Ludmila",  "Helena",    "Zdeňka",   "Olga",   "Libuše",
    "Dana",     "Ivana",  "Adina",     "Lída",     "Chantal",   "Iva",      "Dagmar", "Běla",
    "Květa",    "Blanka", "Naďa",      "Jiřina",
};
const char *const kSurnames[] = {
    "Novák",     "Svoboda",   "Novotný",   "Dvořák",   "Černý",      "Procházka", "Kučera",
    "Veselý",    "Horák",     "Němec",     "Pokorný",  "Marek",      "Pospíšil",  "Hájek",
    "Jelínek",   "Král",      "Růžička",   "Beneš",    "Fiala",      "Sedláček",  "Doležal",
    "Zeman",     "Kolář",     "Navrátil",  "Čermák",   "Vaněk",      "Urban",     "Blažek",
    "Kříž",      "Kovář",     "Bartoš",    "Vlček",    "Polák",      "Musil",     "Kopecký",
    "Šimek",     "Konečný",   "Malý",      "Holub",    "Čech",       "Štěpánek",  "Kadlec",
    "Staněk",    "Dostál",    "Soukup",    "Šťastný",  "Mareš",      "Sýkora",    "Moravec",
    "Tichý",     "Valenta",   "Vávra",     "Matoušek", "Řezníček",   "Bláha",     "Ševčík",
    "Žák",       "Hrubý",     "Burian",    "Hrzán",    "Mandlová",   "Nový",      "Frič",
    "Chalimon",  "Menzel",    "Chytilová", "Brodský",  "Sovák",      "Kemr",      "Lipský",
    "Hrušínský", "Abrhám",    "Vetchý",    "Čepek",    "Šafránková", "Trojan",    "Landovský",
    "Kopecká",   "Schmitzer", "Hanzlík",   "Zedníček", "Donutil",    "Bartoška",  "Pavlata",
    "Ebrová",    "Jirásková", "Brejchová", "Kohout",   "Smolík",     "Gott",      "Ulrych",
    "Voskovec",  "Werich",    "Ježek",     "Marvan",   "Plachta",    "Pivec",     "Höger",
};
const char *const kAdjectives[] = {
    "Zlatý",    "Tichý",    "Poslední", "Ztracený", "Velký",    "Malý",     "Černý",     "Bílý",
    "Modrý",    "Červený",  "Zelený",   "Divoký",   "Starý",    "Nový",     "Dlouhý",    "Krátký",
    "Vzdálený", "Skrytý",   "Zakletý",  "Veselý",   "Smutný",   "Šťastný",  "Krutý",     "Rychlý",
    "Hořící",   "Zamrzlý",  "Noční",    "Ranní",    "Letní",    "Zimní",    "Podzimní",  "Jarní",
    "Kamenný",  "Skleněný", "Železný",  "Stříbrný", "Ďábelský", "Andělský", "Žluťoučký", "Čarovný",
};
const char *const kNouns[] = {
    "kůň",     "most",   "vlak",   "dům",    "mlýn",  "les",      "rybník",  "hrad",   "zámek",
    "strom",   "kámen",  "meč",    "prsten", "klíč",  "vítr",     "sníh",    "déšť",   "oheň",
    "den",     "týden",  "rok",    "sen",    "stín",  "hlas",     "pes",     "kocour", "vlk",
    "medvěd",  "orel",   "havran", "král",   "princ", "rytíř",    "kapitán", "doktor", "učitel",
    "kočí",    "mlynář", "kovář",  "voják",  "svět",  "ostrov",   "přístav", "útes",   "průsmyk",
    "hřbitov", "chrám",  "palác",  "trh",    "bál",   "ples",     "výlet",   "návrat", "útěk",
    "souboj",  "případ", "poklad", "slib",   "dopis", "telegram",
};
const char *const kGenitives[] = {
    "krále Ječmínka", "ztraceného syna", "dlouhé noci",    "starého mlýna",
    "tří sester",     "bílé paní",       "pana Tau",       "kapitána Korkorána",
    "mrtvého muže",   "zelených luk",    "černého rytíře", "hraběte Drákuly",
    "modré hvězdy",   "šťastného konce", "bratří Čapků",   "malé mořské víly",
    "velké lásky",    "posledního léta", "zlatého jelena", "chudé nevěsty",
    "strašidel",      "čarodějnic",      "pirátů",         "indiánů",
    "cestovatelů",    "zlodějů",         "andělů",         "dravců",
    "vlků",           "havranů",         "hvězd",          "vod",
    "Šumavy",         "Krkonoš",         "Prahy",          "Brna",
    "Českého ráje",   "Jižních Čech",    "Moravy",         "Vltavy",
};
const char *const kGenres[] = {"Drama", "Komedie",  "Western",     "Pohádka",
                               "Horor", "Thriller", "Dobrodružný", "Detektivka"};

template <std::size_t N> QString Pick(Random &random, const char *const (&words)[N])
{
    return QString::fromUtf8(words[random(int(N))]);
}

QString Person(Random &random)
{
    return Pick(random, kFirstNames) + u' ' + Pick(random, kSurnames);
}

// A cast of several names, cut at a name so that it fits the field.
QString Cast(Random &random, int names, int width)
{
    QString cast = Person(random);
    for (int i = 1; i < names; ++i) {
        const QString next = QStringLiteral(", ") + Person(random);
        if (cast.size() + next.size() > width)
            break;
        cast += next;
    }
    return cast;
}

// Titles as a collection has them: mostly told apart by the year people
// write after them, some sequels, and some titles recorded more than once.
QString Title(Random &random)
{
    QString base;
    switch (random(3)) {
    case 0:
        base = Pick(random, kAdjectives) + u' ' + Pick(random, kNouns);
        break;
    case 1: {
        QString noun = Pick(random, kNouns);
        noun[0] = noun[0].toUpper();
        base = noun + u' ' + Pick(random, kGenitives);
        break;
    }
    default: {
        QString noun = Pick(random, kNouns);
        noun[0] = noun[0].toUpper();
        base = noun + QStringLiteral(" a ") + Pick(random, kNouns);
        break;
    }
    }
    const int kind = random(10);
    if (kind == 0)
        return base;
    if (kind == 1)
        return base + u' ' + QString::number(2 + random(4));
    return base + QStringLiteral(" (%1)").arg(1930 + random(70));
}

// The catalogue VideoS.dbf of the program folder: every film and note filled.
void WriteCatalogue(const QString &dataFolder, int cassettes)
{
    dbase::Table::create(dataFolder + QStringLiteral("/VideoS.dbf"), layout::cassette());
    dbase::Table table;
    table.setDatabaseName(dataFolder);
    table.setTableName(QStringLiteral("VideoS.dbf"));
    table.open();
    table.beginBulkAppend(cassettes);
    Random random(2000);
    // Directors make many films each; a collection holds a few thousand.
    QStringList directors;
    for (int i = 0; i < 3000; ++i)
        directors.append(Person(random));
    for (int n = 1; n <= cassettes; ++n) {
        table.append();
        table.fieldByName(QStringLiteral("CISLO")).setAsInteger(n);
        table.fieldByName(QStringLiteral("ZBYTEK")).setAsInteger(n % 60);
        if (n % 10 == 0)
            table.fieldByName(QStringLiteral("PUJCENO")).setAsString(QStringLiteral("Půjčeno"));
        for (int k = 1; k <= 7; ++k) {
            const QString s = QString::number(k);
            const auto set = [&](const QString &name, const QString &value) {
                table.fieldByName(name + s).setAsString(value);
            };
            set(QStringLiteral("FILM"), Title(random));
            set(QStringLiteral("DRUH"), Pick(random, kGenres));
            set(QStringLiteral("ROLE"), Cast(random, 2 + random(3), 100));
            set(QStringLiteral("ROLEA"), Cast(random, 1 + random(2), 50));
            // a few directors make most of the films
            set(QStringLiteral("REZIE"),
                directors[random(2) ? random(300) : random(int(directors.size()))]);
            set(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka k filmu %1, řádek první.\r\n"
                                                           "A druhý řádek poznámky.")
                                                .arg(n));
            set(QStringLiteral("DELKA"), QString::number(80 + k));
        }
        table.post();
    }
    table.endBulkAppend();
}

double ResidentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20) : 0;
}

// Waits until the widget has been painted once, the painting included.
void WaitPainted(QWidget *widget)
{
    struct PaintWatch : QObject
    {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    widget->installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    while (!watch.painted && clock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    widget->removeEventFilter(&watch);
}

void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct TreeFigures
{
    double ms = 0, grownMb = 0, keptMb = 0;
    int topNodes = 0, nodes = 0;
};

// The nodes of a tree as the floor is given them: each top node's text and
// bookmark, with its children's.
struct FloorNode
{
    QString text;
    QVariant data;
    QList<FloorNode> children;
};

QList<FloorNode> NodesOf(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    QList<FloorNode> nodes;
    const int rows = model.rowCount(parent);
    nodes.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        nodes.append({index.data().toString(), index.data(NodeDataRole), NodesOf(model, index)});
    }
    return nodes;
}

int CountNodes(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    int count = model.rowCount(parent);
    for (int row = model.rowCount(parent) - 1; row >= 0; --row)
        count += CountNodes(model, model.index(row, 0, parent));
    return count;
}

QTreeWidgetItem *FloorItem(const FloorNode &node)
{
    auto *item = new QTreeWidgetItem(QStringList(node.text));
    if (node.data.isValid())
        item->setData(0, NodeDataRole, node.data);
    for (const FloorNode &child : node.children)
        item->addChild(FloorItem(child));
    return item;
}

// One tree in this process: ours (the result window from the command on),
// or the floor (a QTreeWidget made from the nodes ours made, shown and
// painted; the nodes are made and ours closed before the clock starts).
// Both start after the window has been shown once, empty, so that neither
// pays for loading fonts and styles.
TreeFigures MeasureTree(const QString &folder, const QString &key, bool floor)
{
    TAppPath::SetPathForTesting(folder);
    TDataModule1 module;
    THlavniDialog main;
    main.show();
    TVysledekDialog result;
    result.Label1->setText(QStringLiteral("Vyhledávání"));
    TreeFigures figures;
    const auto show = [&](const QString &shownKey) {
        // what the preparation dialog's start command does
        module.Table5->close();
        module.Table5->open();
        result.Kontrola->setText(shownKey);
        result.K1->setText(QStringLiteral("1"));
        ShowCentred(&result);
        WaitPainted(result.TreeView1->viewport());
    };
    show(QStringLiteral("0"));
    result.close();
    Settle();
    QElapsedTimer timer;
    if (!floor) {
        const double before = ResidentMb();
        timer.start();
        show(key);
        figures.ms = double(timer.nsecsElapsed()) / 1e6;
        figures.grownMb = ResidentMb() - before;
        figures.topNodes = result.TreeView1->model()->rowCount();
        figures.nodes = CountNodes(*result.TreeView1->model());
        result.close();
        Settle();
        figures.keptMb = ResidentMb() - before;
        return figures;
    }
    show(key);
    const QList<FloorNode> nodes = NodesOf(*result.TreeView1->model());
    figures.topNodes = result.TreeView1->model()->rowCount();
    figures.nodes = CountNodes(*result.TreeView1->model());
    result.close();
    Settle();
    // The floor gets fresh memory, as in a process that made no tree before:
    // what making ours freed is given back first, not handed to the floor.
    malloc_trim(0);

    QWidget window;
    window.resize(252, 284);
    QTreeWidget tree(&window);
    tree.setGeometry(5, 21, 236, 215);
    tree.setHeaderHidden(true);
    tree.setUniformRowHeights(true);
    window.show();
    WaitPainted(tree.viewport());
    const double before = ResidentMb();
    timer.start();
    QList<QTreeWidgetItem *> items;
    items.reserve(nodes.size());
    for (const FloorNode &node : nodes)
        items.append(FloorItem(node));
    tree.addTopLevelItems(items);
    WaitPainted(tree.viewport());
    figures.ms = double(timer.nsecsElapsed()) / 1e6;
    figures.grownMb = ResidentMb() - before;
    tree.clear();
    window.hide();
    Settle();
    figures.keptMb = ResidentMb() - before;
    return figures;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The keys measured, each over the table its search builds: the actor
// search's two rows per film for key "2", one row per film for the others.
struct KeyRun
{
    const char *key;
    const char *table;
};
const KeyRun kKeyRuns[] = {{"1", "search"}, {"2", "actors"}, {"3", "search"},
                           {"4", "search"}, {"5", "search"}, {"6", "search"}};

void UseTable(const QString &folder, const char *table)
{
    for (const char *extension : {".dbf", ".dbt"}) {
        const QString target = folder + QStringLiteral("/Data/VideoI") + QLatin1String(extension);
        QFile::remove(target);
        QFile::copy(folder + QStringLiteral("/Data/VideoI-") + QLatin1String(table) +
                        QLatin1String(extension),
                    target);
    }
}

void KeepTable(const QString &folder, const char *table)
{
    for (const char *extension : {".dbf", ".dbt"}) {
        const QString copy = folder + QStringLiteral("/Data/VideoI-") + QLatin1String(table) +
                             QLatin1String(extension);
        QFile::remove(copy);
        QFile::copy(folder + QStringLiteral("/Data/VideoI") + QLatin1String(extension), copy);
    }
}

TreeFigures RunTreeProcess(const QString &folder, const char *key, bool floor)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--tree"), folder, QLatin1String(key),
                 floor ? QStringLiteral("floor") : QStringLiteral("ours")});
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    TreeFigures figures;
    if (child.exitCode() != 0 || fields.size() != 5) {
        std::fprintf(stderr, "tree of key %s failed\n", key);
        std::exit(1);
    }
    figures.ms = fields[0].toDouble();
    figures.grownMb = fields[1].toDouble();
    figures.keptMb = fields[2].toDouble();
    figures.topNodes = fields[3].toInt();
    figures.nodes = fields[4].toInt();
    return figures;
}

// Medians of the runs, ours and the floor's in turn.
struct KeyFigures
{
    TreeFigures ours, floor;
};

KeyFigures MeasureKey(const QString &folder, const KeyRun &run, int runs)
{
    UseTable(folder, run.table);
    std::vector<double> values[2][3];
    KeyFigures result;
    for (int i = 0; i < runs; ++i)
        for (bool floor : {false, true}) {
            const TreeFigures figures = RunTreeProcess(folder, run.key, floor);
            values[floor][0].push_back(figures.ms);
            values[floor][1].push_back(figures.grownMb);
            values[floor][2].push_back(figures.keptMb);
            (floor ? result.floor : result.ours) = figures;
        }
    for (bool floor : {false, true}) {
        TreeFigures &figures = floor ? result.floor : result.ours;
        figures.ms = Median(values[floor][0]);
        figures.grownMb = Median(values[floor][1]);
        figures.keptMb = Median(values[floor][2]);
    }
    return result;
}

void PrintTreeHeader()
{
    std::printf("%9s %3s %8s %8s | %8s %8s %8s | %8s %8s %8s\n", "cassettes", "key", "top", "nodes",
                "tree ms", "grows MB", "kept MB", "floor ms", "grows MB", "kept MB");
}

void PrintTreeRow(int cassettes, const KeyRun &run, const KeyFigures &figures)
{
    std::printf("%9d %3s %8d %8d | %8.0f %8.1f %8.1f | %8.0f %8.1f %8.1f\n", cassettes, run.key,
                figures.ours.topNodes, figures.ours.nodes, figures.ours.ms, figures.ours.grownMb,
                figures.ours.keptMb, figures.floor.ms, figures.floor.grownMb, figures.floor.keptMb);
    std::fflush(stdout);
}

// The catalogue of a program folder and the auxiliary tables of the search
// and the actor search made from it, kept beside VideoI for the trees.
class Catalogue
{
public:
    explicit Catalogue(int cassettes) : m_cassettes(cassettes)
    {
        TAppPath::SetPathForTesting(m_folder.path());
        QDir(m_folder.path()).mkpath(QStringLiteral("Data/Zaloha"));
        dbase::Table::create(m_folder.filePath(QStringLiteral("Data/Zaloha/VideoI.dbf")),
                             layout::auxiliary());
        WriteCatalogue(m_folder.filePath(QStringLiteral("Data")), cassettes);
    }
    ~Catalogue() { TAppPath::SetPathForTesting(QString()); }
    QString Folder() const { return m_folder.path(); }

    qint64 Rebuild(const RowMaker &rows, bool extraStep, const char *keepAs = nullptr)
    {
        auto *progress = new TInfoNajitDialog;
        progress->Kontrola4->setText(QStringLiteral("Tisk"));
        QElapsedTimer timer;
        timer.start();
        BuildAuxiliaryTable(progress, QStringLiteral("1"), rows, extraStep);
        const qint64 elapsed = timer.elapsed();
        if (keepAs) {
            DataModule1->Table5->close();
            KeepTable(Folder(), keepAs);
        }
        return elapsed;
    }

    void PrintTrees(int runs) const
    {
        DataModule1->Table5->close();
        for (const KeyRun &run : kKeyRuns)
            PrintTreeRow(m_cassettes, run, MeasureKey(Folder(), run, runs));
    }

private:
    int m_cassettes;
    QTemporaryDir m_folder;
};

int MainRun(int cassettes, const QString &pdfFolder, int runs)
{
    Catalogue catalogue(cassettes);
    TDataModule1 module;
    THlavniDialog main;
    TTiskFilmyDialog list;
    main.show();
    module.Table1->open();

    std::printf("cassettes %d, films %d\n", cassettes, cassettes * 7);
    std::printf("search rebuild: %lld ms\n", static_cast<long long>(catalogue.Rebuild(
                                                 RowMaker(SearchRows, 1), false, "search")));
    std::printf("actor search rebuild: %lld ms\n",
                static_cast<long long>(
                    catalogue.Rebuild(RowMaker(ActorRows, kActorRowsPerFilm), false, "actors")));
    std::printf("film-list rebuild: %lld ms\n",
                static_cast<long long>(catalogue.Rebuild(RowMaker(FilmListRow, 1), true)));

    list.SetFullList(false);
    QElapsedTimer timer;
    timer.start();
    const QString pdf = QDir(pdfFolder.isEmpty() ? catalogue.Folder() : pdfFolder)
                            .filePath(QStringLiteral("list.pdf"));
    list.exportPdf(pdf);
    const qint64 output = timer.elapsed();
    std::printf("short list to PDF: %lld ms (%lld bytes)\n", static_cast<long long>(output),
                static_cast<long long>(QFileInfo(pdf).size()));

    std::printf("\nresult trees, from the command to the painted tree (median of %d), beside a "
                "plain QTreeWidget with the same nodes\n",
                runs);
    PrintTreeHeader();
    catalogue.PrintTrees(runs);
    return 0;
}

int GrowthRun(int runs)
{
    std::printf("result trees from 1,000 to 50,000 cassettes (median of %d), beside a plain "
                "QTreeWidget with the same nodes\n",
                runs);
    PrintTreeHeader();
    for (int cassettes : {1000, 10000, 50000}) {
        Catalogue catalogue(cassettes);
        TDataModule1 module;
        catalogue.Rebuild(RowMaker(SearchRows, 1), false, "search");
        catalogue.Rebuild(RowMaker(ActorRows, kActorRowsPerFilm), false, "actors");
        catalogue.PrintTrees(runs);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args[0] == QLatin1String("--tree")) {
        const TreeFigures figures =
            MeasureTree(args[1], args[2], args[3] == QLatin1String("floor"));
        std::printf("%.3f %.3f %.3f %d %d\n", figures.ms, figures.grownMb, figures.keptMb,
                    figures.topNodes, figures.nodes);
        return 0;
    }
    int runs = 3;
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs"));
        at >= 0 && at + 1 < args.size()) {
        runs = std::max(1, args[at + 1].toInt());
        args.remove(at, 2);
    }
    if (args.value(0) == QLatin1String("--growth"))
        return GrowthRun(runs);
    const int cassettes = args.isEmpty() ? 10000 : args[0].toInt();
    return MainRun(cassettes, args.value(1), runs);
}
