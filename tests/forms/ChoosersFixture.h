#pragma once

#include "CommandsFixture.h"
#include "PdfText.h"

#include "app/Pomocnik.h"
#include "cards/Karty.h"
#include "core/GenreSymbols.h"
#include "reports/FilmRows.h"
#include "reports/Nahled.h"
#include "reports/Stitky.h"
#include "reports/TiskBoku.h"
#include "reports/TiskSymbolu.h"
#include "reports/TiskTelo.h"

#include <QComboBox>
#include <QImage>
#include <QMessageBox>
#include <QTimer>

// The record windows' world with the report-kind chooser, its label and
// index-card choosers, the report layouts and the assistant. The genre
// pictures are one solid colour each, and every preview or print becomes a
// PDF file in a folder of the test's own.
class ChoosersFixture : public CommandsFixture
{
protected:
    static constexpr QRgb DramaColour = qRgb(200, 0, 0);
    static constexpr QRgb KomedieColour = qRgb(0, 0, 200);
    static constexpr QRgb FallbackColour = qRgb(0, 160, 0);

    void SetUp() override
    {
        CommandsFixture::SetUp();
        ASSERT_TRUE(pdfFolder.isValid());
        qputenv("KAZETOVNA_REPORT_PDF_DIR", pdfFolder.path().toLocal8Bit());
        QDir(folder.path()).mkpath(QStringLiteral("Obrazky"));
        PutPicture("Drama.bmp", DramaColour);
        // Letter case of a Windows installation.
        PutPicture("KOMEDIE.BMP", KomedieColour);
        PutPicture("Neurceno.bmp", FallbackColour);

        symbolu = std::make_unique<TTiskSymboluDialog>();
        boku = std::make_unique<TTiskBokuDialog>();
        telo = std::make_unique<TTiskTeloDialog>();
        assistant = std::make_unique<TPomocnikDialog>();
        nahled = std::make_unique<TNahledDialog>();
        stitky = std::make_unique<TStitkyDialog>();
        karty = std::make_unique<TKartyDialog>();
        for (QObject *form :
             std::initializer_list<QObject *>{nahled.get(), stitky.get(), karty.get()})
            RegisterForm(form);
        main->Indicator(10)->show();
    }

    void TearDown() override
    {
        karty.reset();
        stitky.reset();
        nahled.reset();
        assistant.reset();
        telo.reset();
        boku.reset();
        symbolu.reset();
        qunsetenv("KAZETOVNA_REPORT_PDF_DIR");
        CommandsFixture::TearDown();
    }

public:
    void PutPicture(const char *name, QRgb colour)
    {
        QImage picture(47, 36, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(
            picture.save(folder.filePath(QStringLiteral("Obrazky/") + QLatin1String(name)), "BMP"));
    }
    void RemovePicture(const char *name)
    {
        ASSERT_TRUE(
            QFile::remove(folder.filePath(QStringLiteral("Obrazky/") + QLatin1String(name))));
    }

    // Writes films 1 to 5 of the window's current cassette (titles, genres,
    // lengths) as stored values, which the window then shows.
    static void SetFilms(TDatabaze1Dialog *window, const QStringList &titles,
                         const QStringList &genres = {}, const QStringList &lengths = {})
    {
        dbase::Table *table = window->Table();
        table->edit();
        for (int k = 1; k <= 5; ++k) {
            const auto value = [k](const QStringList &list) {
                return k <= list.size() ? list[k - 1] : QString();
            };
            table->fieldByName(QStringLiteral("FILM%1").arg(k)).setAsString(value(titles));
            table->fieldByName(QStringLiteral("DRUH%1").arg(k)).setAsString(value(genres));
            table->fieldByName(QStringLiteral("DELKA%1").arg(k)).setAsString(value(lengths));
        }
        table->post();
        QCoreApplication::processEvents();
    }

    // The report-kind chooser as the main window's print (or preview)
    // command shows it, moved to a known place.
    void ShowNahled(bool print, QPoint at = {300, 300})
    {
        print ? main->MS5Click() : main->MS4Click();
        ASSERT_TRUE(nahled->isVisible());
        nahled->move(at);
    }
    void Click(QWidget *item)
    {
        QTest::mouseClick(item, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The label of the window's current cassette, through both choosers;
    // returns the PDF it became (empty when there is none).
    QString MakeLabel(bool spine, bool print = true)
    {
        ShowNahled(print);
        Click(nahled->OfficeLabel2);
        Click(spine ? stitky->OfficeLabel1 : stitky->OfficeLabel2);
        return LastPdf();
    }

    // The PDF the last output wrote; empty when nothing new came since the
    // last call.
    QString LastPdf()
    {
        QString newest;
        for (const QString &file :
             QDir(pdfFolder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files))
            if (!seenPdfs.contains(file)) {
                seenPdfs.insert(file);
                newest = file;
            }
        return newest.isEmpty() ? QString() : pdfFolder.filePath(newest);
    }

    // The colour of the first page at a point given in millimetres, as
    // pdftoppm draws it at 96 dpi.
    QRgb ColourAt(const QString &pdf, QPointF mm)
    {
        const QColor colour = pdfColourAt(pdf, 0, mm.x(), mm.y());
        return colour.isValid() ? colour.rgb() : 0;
    }

    QTemporaryDir pdfFolder;
    QSet<QString> seenPdfs;
    std::unique_ptr<TTiskSymboluDialog> symbolu;
    std::unique_ptr<TTiskBokuDialog> boku;
    std::unique_ptr<TTiskTeloDialog> telo;
    std::unique_ptr<TPomocnikDialog> assistant;
    std::unique_ptr<TNahledDialog> nahled;
    std::unique_ptr<TStitkyDialog> stitky;
    std::unique_ptr<TKartyDialog> karty;
};
