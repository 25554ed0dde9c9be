/*
 * Sets up a program folder that holds the empty auxiliary-table template and an empty file for
 * each catalogue, then creates the data module, the main window and the key, preparation and
 * result dialogs. Tests fill catalogues from TestCassette and TestFilm values and drive builds
 * through a fresh TInfoNajitDialog, which records each bar position and the bar's maximum when the
 * window hides. They read the outcome back as VideoI.dbf rows or as the result tree in indented
 * text lines. TearDown flushes deferred deletes, then destroys the objects in reverse order of
 * creation.
 */
#pragma once

#include "FilmTableRows.h"
#include "ShellFixture.h"

#include "app/Hlavni.h"
#include "core/Catalogues.h"
#include "core/Data.h"
#include "core/Layouts.h"
#include "dbase/Table.h"
#include "search/AuxiliaryTable.h"
#include "search/InfoNajit.h"
#include "search/Najit.h"
#include "search/Pomocna.h"
#include "search/TreeFunc.h"
#include "search/Vysledek.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEnabled.h"
#include "shell/Forms.h"
#include "widgets/GradProgress.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTest>
#include <QTreeView>

#include <functional>

#include <memory>

// One film of a cassette in the test catalogues; empty texts stay empty.
struct TestFilm
{
    // The number appended to every field name, so slot 1 fills FILM1, ROLE1, REZIE1 and the rest
    // of that column set.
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
    // Written as text into CISLO, just as freeTime goes into ZBYTEK and lent into PUJCENO.
    QString number;
    QList<TestFilm> films;
    QString freeTime = QString();
    QString lent = QString();
};

// The data module and the main window over a program folder with the empty
// template of the auxiliary table and catalogues the test writes.
class SearchFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The template lives in Data/Zaloha, while AuxRows reads VideoI.dbf from Data.
        QDir(folder.path()).mkpath(QStringLiteral("Data/Zaloha"));
        dbase::Table::create(folder.filePath(QStringLiteral("Data/Zaloha/VideoI.dbf")),
                             layout::auxiliary());
        // Every catalogue exists but is empty; a test rewrites only the ones it needs.
        for (const CatalogueInfo &catalogue : Catalogues)
            WriteCatalogue(catalogue.number, {});
        module = std::make_unique<TDataModule1>();
        main = std::make_unique<THlavniDialog>();
        najit = std::make_unique<TNajitDialog>();
        pomocna = std::make_unique<TPomocnaDialog>();
        vysledek = std::make_unique<TVysledekDialog>();
        for (QWidget *form :
             {static_cast<QWidget *>(najit.get()), static_cast<QWidget *>(pomocna.get()),
              static_cast<QWidget *>(vysledek.get())})
            RegisterForm(form);
        main->resize(1000, 800);
        main->show();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // Objects still queued for deletion by the test are destroyed before the forms and the
        // module.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The objects are reset in reverse order of creation.
        vysledek.reset();
        pomocna.reset();
        najit.reset();
        main.reset();
        module.reset();
        ShellFixture::TearDown();
    }

    // The table file is recreated on each call, replacing the empty catalogue from SetUp. The
    // number must be a known catalogue, because FindCatalogue's result is dereferenced unchecked.
    void WriteCatalogue(int number, const QList<TestCassette> &cassettes)
    {
        dbase::Table table;
        CreateDataTable(table, FindCatalogue(number)->baseName.toString() + QStringLiteral(".dbf"),
                        layout::cassette());
        for (const TestCassette &cassette : cassettes) {
            table.append();
            // Every value, including CISLO and DELKA, is written through setAsString.
            const auto set = [&](const QString &name, const QString &value) {
                table.fieldByName(name).setAsString(value);
            };
            set(QStringLiteral("CISLO"), cassette.number);
            set(QStringLiteral("ZBYTEK"), cassette.freeTime);
            set(QStringLiteral("PUJCENO"), cassette.lent);
            // For {1, "Kolja"}, FILM1 gets "Kolja" and ROLE1, REZIE1 and the other column-1 fields
            // get empty texts; slots no film names are never written.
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
        // Opens a fresh table from the Data folder on each call, so the rows are read as the file
        // stands now.
        dbase::Table table;
        OpenDataTable(table, QStringLiteral("VideoI.dbf"));
        return ReadAuxRows(table);
    }

    // A build as the film list drives it: nothing is brought back.
    bool Build(const QString &catalogue, const RowMaker &rows, bool extraStep = false)
    {
        auto *window = new TInfoNajitDialog;
        // Kontrola3 is set only when the text names a catalogue, so a text that names none leaves
        // it empty.
        if (CatalogueNumberOfText(catalogue))
            window->Kontrola3->setText(catalogue);
        window->Kontrola4->setText(QStringLiteral("Tisk"));
        // Positions from every Build in a test accumulate in bar, which is never cleared.
        QObject::connect(window->Indikator, &widgets::TGradProgress::positionChanged,
                         [this](int position) { bar.append(position); });
        window->installEventFilter(&hideWatch);
        hideWatch.bar = window->Indikator;
        // Run reports whether the build finished; anything caught goes to failures through the
        // sink.
        const bool done =
            errorboundary::Run([&] { BuildAuxiliaryTable(window, catalogue, rows, extraStep); });
        // Objects the build queued with deleteLater are destroyed before Build returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return done;
    }

    // The result window for a key over the catalogue's rows, as the
    // preparation dialog's start command opens it.
    void ShowResult(const QString &key, const QString &catalogue,
                    const RowMaker &rows = RowMaker(SearchRows, 1))
    {
        // An ASSERT here returns only from ShowResult; the calling test keeps running after the
        // failure.
        ASSERT_TRUE(Build(catalogue, rows));
        // The window is hidden first, so ShowCentred shows it anew with the key and catalogue
        // already set.
        vysledek->hide();
        vysledek->Kontrola->setText(key);
        vysledek->K1->setText(catalogue);
        ShowCentred(vysledek.get());
        QCoreApplication::processEvents();
    }

    // The tree as lines of texts, children indented by two blanks.
    QStringList Tree() const
    {
        // Walks the tree depth first in column 0; a root "40" with a child "1" gives {"40", "
        // 1"}.
        const QAbstractItemModel &nodes = *vysledek->TreeView1->model();
        QStringList lines;
        // A std::function, so the lambda can call itself for each child.
        const std::function<void(const QModelIndex &, int)> add = [&](const QModelIndex &parent,
                                                                      int depth) {
            for (int row = 0; row < nodes.rowCount(parent); ++row) {
                const QModelIndex node = nodes.index(row, 0, parent);
                lines.append(QString(2 * depth, u' ') + node.data().toString());
                add(node, depth + 1);
            }
        };
        add(QModelIndex(), 0);
        return lines;
    }

    // The node at that path of texts, or an invalid index.
    QModelIndex Node(const QStringList &path) const
    {
        // Follows the path one level at a time, taking the first child whose text matches, so
        // later duplicates are never reached. An empty path returns the invalid root index.
        const QAbstractItemModel &nodes = *vysledek->TreeView1->model();
        QModelIndex found;
        for (const QString &text : path) {
            QModelIndex next;
            for (int row = 0; row < nodes.rowCount(found) && !next.isValid(); ++row)
                if (nodes.index(row, 0, found).data().toString() == text)
                    next = nodes.index(row, 0, found);
            // A step with no matching child ends the search with an invalid index.
            if (!next.isValid())
                return {};
            found = next;
        }
        return found;
    }

    void Select(const QStringList &path)
    {
        const QModelIndex node = Node(path);
        // On failure the message shows the path joined by slashes.
        ASSERT_TRUE(node.isValid()) << path.join(u'/').toStdString();
        vysledek->TreeView1->setCurrentIndex(node);
    }

    std::unique_ptr<TDataModule1> module;
    std::unique_ptr<THlavniDialog> main;
    std::unique_ptr<TNajitDialog> najit;
    std::unique_ptr<TPomocnaDialog> pomocna;
    std::unique_ptr<TVysledekDialog> vysledek;
    QList<int> bar; // every position the bar took

    // The bar's maximum when the window closed.
    struct HideWatch : QObject
    {
        widgets::TGradProgress *bar = nullptr;
        // Stays -1 until the watched window has hidden once.
        int lastMaximum = -1;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The bar is checked for null because hideWatch may run with no build window attached.
            if (event->type() == QEvent::Hide && bar)
                lastMaximum = bar->maxValue();
            // Returns false so the Hide event still reaches the window.
            return false;
        }
    } hideWatch;
};
