#pragma once

#include "ShellFixture.h"

#include "app/Hlavni.h"
#include "core/Catalogues.h"
#include "core/Data.h"
#include "core/Layouts.h"
#include "data/Otevreni.h"
#include "dbase/Table.h"
#include "records/Databaze1.h"
#include "shell/Forms.h"
#include "widgets/OfficeButton.h"
#include "widgets/OfficeLabel.h"

#include <QApplication>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <memory>

// The main window, the data module and the open-database dialog over a
// program folder whose four catalogues hold a few cassettes each; the
// optional databases are named in section Volitelne.
class RecordsFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Cassettes written out of number order: the window opens on the
        // lowest number, the first row of the CISLO index.
        for (const CatalogueInfo &catalogue : Catalogues)
            WriteCatalogue(catalogue.baseName.toString(),
                           {30 + catalogue.number, 10 + catalogue.number, 20 + catalogue.number});
        dbase::Table::create(DataPath(QStringLiteral("Pujcovna.dbf")), layout::loan());
        IniFile ini = Ini();
        ini.writeString(QStringLiteral("Volitelne"), QStringLiteral("Data1"),
                        QStringLiteral("Filmy & seriály"));
        ini.writeString(QStringLiteral("Volitelne"), QStringLiteral("Data2"),
                        QStringLiteral("Koncerty"));
        ini.writeString(QStringLiteral("Volitelne"), QStringLiteral("Data3"),
                        QStringLiteral("Pohádky"));

        RegisterRecordWindows();
        module = std::make_unique<TDataModule1>();
        main = std::make_unique<THlavniDialog>();
        otevreni = std::make_unique<TOtevreniDialog>();
        RegisterForm(otevreni.get());
        main->resize(1000, 800);
        main->show();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        otevreni.reset();
        main.reset();
        module.reset();
        ShellFixture::TearDown();
    }

public:
    // The product ini of the test's program folder.
    IniFile Ini() const { return Product(); }
    using ShellFixture::KillOtherCopies;
    using ShellFixture::OpenInOtherCopy;

    // A catalogue table with one cassette (and a title) per number.
    void WriteCatalogue(const QString &baseName, const QList<int> &numbers)
    {
        dbase::Table table;
        CreateDataTable(table, baseName + QStringLiteral(".dbf"), layout::cassette());
        for (int number : numbers) {
            table.append();
            table.fieldByName(QStringLiteral("CISLO")).setAsInteger(number);
            table.fieldByName(QStringLiteral("FILM1"))
                .setAsString(QStringLiteral("Film kazety %1").arg(number));
            table.fieldByName(QStringLiteral("DELKA")).setAsInteger(240);
            table.post();
        }
        table.close();
    }

    // The main window's open command, then a click on the entry.
    void ShowOpenDialog() { main->MS2Click(); }
    TDatabaze1Dialog *Open(int number)
    {
        TDatabaze1Dialog *window = OpenBeforeFirstTick(number);
        QCoreApplication::processEvents();
        return window;
    }
    // The same without running the event loop: a window the click created
    // has not seen its timer tick yet.
    TDatabaze1Dialog *OpenBeforeFirstTick(int number)
    {
        ShowOpenDialog();
        QTest::mouseClick(otevreni->Entry(number), Qt::LeftButton);
        return RecordWindow(number);
    }

    // Closing as the frame's close button does; the window is destroyed
    // once the event loop runs.
    bool CloseWindow(TDatabaze1Dialog *window)
    {
        const bool closed = window->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return closed;
    }

    // The loan card of the window's cassette opened and put in edit, and
    // its edit given up again, as the card's buttons do.
    static void EditCard(TDatabaze1Dialog *window)
    {
        window->RxLabel1Click();
        window->TD3Click();
    }
    static void RevertCard(TDatabaze1Dialog *window)
    {
        if (window->LoanCardEditing())
            window->TD5Click();
    }

    int IniKey(int number) const
    {
        return Product().readInteger(QStringLiteral("Otevreni"),
                                     QStringLiteral("Databaze%1").arg(number), -1);
    }

    QAction *Item(const char *name) const { return main->Item(QString::fromLatin1(name)); }

    // How an entry of the open or optional-database dialog stands: whole (no
    // red line shown), crossed out (one red line through the middle of each
    // text line it shows, and no other) or anything else.
    enum class Strike { Whole, CrossedOut, Wrong };
    static Strike StrikeOf(const widgets::TOfficeLabel *entry, const QList<QFrame *> &lines)
    {
        QList<const QFrame *> shown;
        for (const QFrame *line : lines)
            if (line->isVisibleTo(entry->window()))
                shown.append(line);
        if (shown.isEmpty())
            return Strike::Whole;
        const int count = entry->shownLineCount();
        if (shown.size() != count)
            return Strike::Wrong;
        // The text lines stand centred in the entry, one below the other.
        const QFontMetricsF metrics(entry->font());
        const qreal pitch = metrics.height() + metrics.leading();
        const qreal top = entry->y() + (entry->height() - count * pitch + metrics.leading()) / 2;
        for (int i = 0; i < count; ++i) {
            const qreal middle = top + i * pitch + metrics.height() / 2;
            const qreal centre = shown[i]->geometry().center().y() + 0.5;
            if (std::abs(centre - middle) > metrics.height() / 4)
                return Strike::Wrong;
        }
        return Strike::CrossedOut;
    }

    std::unique_ptr<TDataModule1> module;
    std::unique_ptr<THlavniDialog> main;
    std::unique_ptr<TOtevreniDialog> otevreni;
};
