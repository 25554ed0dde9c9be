#pragma once

#include "ShellFixture.h"

#include "app/Forms.h"
#include "app/Hlavni.h"
#include "data/Data.h"
#include "data/Layouts.h"
#include "dbase/Table.h"
#include "records/Catalogues.h"
#include "search/AuxiliaryTable.h"
#include "search/InfoNajit.h"
#include "widgets/GradProgress.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

// One film of a cassette in the test catalogues; empty texts stay empty.
struct TestFilm
{
    int slot;
    QString title;
    QString actors = QString();
    QString actors2 = QString();
    QString director = QString();
    QString genre = QString();
    QString note = QString();
    QString length = QString();
};

struct TestCassette
{
    QString number;
    QList<TestFilm> films;
    QString freeTime = QString();
    QString lent = QString();
};

// A row of the auxiliary film table as the tests read it back.
struct AuxRow
{
    QString title, number, actors, director, genre, note, freeTime, length, lent;
    bool operator==(const AuxRow &) const = default;
};

inline void PrintTo(const AuxRow &row, std::ostream *os)
{
    const QStringList fields = {row.title, row.number,   row.actors, row.director, row.genre,
                                row.note,  row.freeTime, row.length, row.lent};
    *os << fields.join(u'|').toStdString();
}

// The data module and the main window over a program folder with the empty
// template of the auxiliary table and catalogues the test writes.
class SearchFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        QDir(folder.path()).mkpath(QStringLiteral("Data/Zaloha"));
        dbase::Table::create(folder.filePath(QStringLiteral("Data/Zaloha/VideoI.dbf")),
                             layout::auxiliary());
        for (const CatalogueInfo &catalogue : Catalogues)
            WriteCatalogue(catalogue.number, {});
        module = std::make_unique<TDataModule1>();
        main = std::make_unique<THlavniDialog>();
        main->resize(1000, 800);
        main->show();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        module.reset();
        ShellFixture::TearDown();
    }

    QString DataPath(const QString &file) const
    {
        return folder.filePath(QStringLiteral("Data/") + file);
    }

    void WriteCatalogue(int number, const QList<TestCassette> &cassettes)
    {
        const QString base = FindCatalogue(number)->baseName.toString();
        dbase::Table::create(DataPath(base + QStringLiteral(".dbf")), layout::cassette());
        dbase::Table table;
        table.setDatabaseName(folder.filePath(QStringLiteral("Data")));
        table.setTableName(base + QStringLiteral(".dbf"));
        table.open();
        for (const TestCassette &cassette : cassettes) {
            table.append();
            const auto set = [&](const QString &name, const QString &value) {
                table.fieldByName(name).setAsString(value);
            };
            set(QStringLiteral("CISLO"), cassette.number);
            set(QStringLiteral("ZBYTEK"), cassette.freeTime);
            set(QStringLiteral("PUJCENO"), cassette.lent);
            for (const TestFilm &film : cassette.films) {
                const QString k = QString::number(film.slot);
                set(QStringLiteral("FILM") + k, film.title);
                set(QStringLiteral("ROLE") + k, film.actors);
                set(QStringLiteral("ROLEA") + k, film.actors2);
                set(QStringLiteral("REZIE") + k, film.director);
                set(QStringLiteral("DRUH") + k, film.genre);
                set(QStringLiteral("POZNAMKA") + k, film.note);
                set(QStringLiteral("DELKA") + k, film.length);
            }
            table.post();
        }
        table.close();
    }

    // The rows of VideoI.dbf in file order.
    QList<AuxRow> AuxRows() const
    {
        dbase::Table table;
        table.setDatabaseName(folder.filePath(QStringLiteral("Data")));
        table.setTableName(QStringLiteral("VideoI.dbf"));
        table.open();
        QList<AuxRow> rows;
        const auto get = [&](const char *name) {
            return table.fieldByName(QLatin1String(name)).asString();
        };
        for (table.first(); !table.eof(); table.next())
            rows.append({get("JMENO"), get("CISLO"), get("HEREC"), get("REZIE"), get("DRUH"),
                         get("POZNAMKA"), get("ZBYTEK"), get("DELKA"), get("PUJCENO")});
        return rows;
    }

    QString Pomocna() const
    {
        return Product().readString(QStringLiteral("Kontrola"), QStringLiteral("Pomocna"));
    }

    // A build as the film list drives it: nothing is brought back.
    bool Build(const QString &catalogue, const RowMaker &rows, bool extraStep = false)
    {
        auto *window = new TInfoNajitDialog;
        if (CatalogueNumberOfText(catalogue))
            window->Kontrola3->setText(catalogue);
        window->Kontrola4->setText(QStringLiteral("Tisk"));
        QObject::connect(window->Indikator, &widgets::TGradProgress::positionChanged,
                         [this](int position) { bar.append(position); });
        window->installEventFilter(&hideWatch);
        hideWatch.bar = window->Indikator;
        const bool done =
            errorboundary::Run([&] { BuildAuxiliaryTable(window, catalogue, rows, extraStep); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return done;
    }

    // The progress windows that still exist.
    static int ProgressWindows()
    {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("InfoNajitDialog"))
                ++count;
        return count;
    }

    std::unique_ptr<TDataModule1> module;
    std::unique_ptr<THlavniDialog> main;
    QList<int> bar; // every position the bar took

    // The bar's maximum when the window closed.
    struct HideWatch : QObject
    {
        widgets::TGradProgress *bar = nullptr;
        int lastMaximum = -1;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Hide && bar)
                lastMaximum = bar->maxValue();
            return false;
        }
    } hideWatch;
};
