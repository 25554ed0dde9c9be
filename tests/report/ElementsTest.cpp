// Element kinds: pictures from files, fonts, defaults the layouts rely on.
#include "report/Fonts.h"
#include "report/Report.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

// Three bad files follow a good load: one missing, a PNG under a .bmp name, and one that starts
// with the BM signature but holds nothing more.
TEST(Image, LoadsBitmapsAndKeepsItsPictureWhenALoadFails)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("Drama.bmp");
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(good, "BMP"));
    const QString png = dir.filePath("Fake.bmp");
    // The loader must judge the content, not the .bmp extension.
    ASSERT_TRUE(picture.save(png, "PNG")); // a bitmap by name only
    const QString damaged = dir.filePath("Damaged.bmp");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BM not really");
    }

    Report report;
    Image *image = report.addBand(BandKind::Detail, 100, "D")->addImage("O1", {43, 38, 47, 36});
    EXPECT_FALSE(image->hasPicture());
    image->loadFromFile(good);
    EXPECT_EQ(image->picture().size(), QSize(7, 5));
    EXPECT_EQ(image->fileName(), good);

    const QString missing = dir.filePath("Neurceno.bmp");
    struct Case
    {
        QString path;
        QString message;
    };
    // Each failure throws Error with the given text and leaves the file name and picture of the
    // last good load untouched.
    for (const Case &c :
         {Case{missing, "Cannot open file " + QDir::toNativeSeparators(missing)},
          Case{png, "Bitmap image is not valid"}, Case{damaged, "Bitmap image is not valid"}}) {
        try {
            image->loadFromFile(c.path);
            ADD_FAILURE() << "loaded " << c.path.toStdString();
        } catch (const Error &error) {
            EXPECT_EQ(error.message(), c.message);
        }
        EXPECT_EQ(image->fileName(), good);
        EXPECT_EQ(image->picture().size(), QSize(7, 5));
    }
}

TEST(Image, AStoredPictureSourceIsDecodedOnceWhenFirstAskedFor)
{
    Report report;
    Image *image = report.addBand(BandKind::Detail, 100, "D")->addImage("O1", {0, 0, 47, 36});
    int decoded = 0;
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The source counts its calls. It captures locals by reference, so they must outlive every
    // call to picture().
    image->setPictureSource([&] {
        ++decoded;
        return picture;
    });
    // Setting a source decodes nothing yet.
    EXPECT_EQ(decoded, 0);
    EXPECT_TRUE(image->hasPicture());
    EXPECT_EQ(image->picture(), picture);
    // The second call reuses the decoded picture, so the count stays 1.
    EXPECT_EQ(image->picture(), picture);
    EXPECT_EQ(decoded, 1);

    // A picture set or loaded later replaces a source not yet decoded.
    QTemporaryDir dir;
    const QString file = dir.filePath("Drama.bmp");
    QImage red(7, 5, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(file, "BMP"));
    image->setPictureSource([&] {
        ++decoded;
        return picture;
    });
    // Loading replaces the pending source, which is never called.
    image->loadFromFile(file);
    EXPECT_EQ(image->picture().size(), QSize(7, 5));
    image->setPictureSource([&] {
        ++decoded;
        return picture;
    });
    image->setPicture(red);
    EXPECT_EQ(image->picture().size(), QSize(7, 5));
    // Still 1: neither replaced source ran.
    EXPECT_EQ(decoded, 1);
}

TEST(Fonts, WindowsFontsAreDrawnInTheirMetricTwins)
{
    EXPECT_EQ(fontFamily("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(fontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(fontFamily("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(fontFamily("Liberation Mono"), "Liberation Mono");
    const QFont font = times(19, true);
    // QFontInfo gives the family actually matched, so this fails where the Liberation fonts are
    // not installed.
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Serif"); // installed and found
    // times() sets a pixel size, 19 here, and bold.
    EXPECT_EQ(font.pixelSize(), 19);
    EXPECT_TRUE(font.bold());

    // An element given a Windows font draws its twin.
    Report report;
    Label *label = report.addBand(BandKind::Detail, 100, "D")
                       ->addLabel("L", {0, 0, 10, 10}, "x", QFont("Times New Roman"));
    // The mapping is applied when the element takes the font, so font() already returns the twin.
    EXPECT_EQ(label->font().family(), "Liberation Serif");
}

TEST(Elements, DefaultsOfEachKind)
{
    Report report;
    Band *band = report.addBand(BandKind::Detail, 100, "D");
    Label *label = band->addLabel("L", {0, 0, 10, 10}, "x", times(11));
    DBText *text = band->addDBText("T", {0, 0, 10, 10}, "FILM1", times(11));
    SysData *date = band->addSysData("S", {0, 0, 10, 10}, SysDataKind::Date, times(11));
    Shape *shape = band->addShape("R", {0, 0, 10, 10}, ShapeKind::RoundRect);
    EXPECT_TRUE(label->autoSize());
    EXPECT_FALSE(label->isTransparent());
    EXPECT_FALSE(text->autoSize());
    EXPECT_TRUE(text->wordWrap());
    EXPECT_EQ(text->dataSet(), nullptr);
    EXPECT_TRUE(date->autoSize());
    EXPECT_EQ(shape->pen().color(), QColor(Qt::black));
    EXPECT_EQ(shape->pen().widthF(), 1.0);
    EXPECT_EQ(shape->brush().color(), QColor(Qt::white));
    EXPECT_EQ(shape->curve(), 20);
    // Elements are listed in the order they were added.
    EXPECT_EQ(band->elements(), (QList<Element *>{label, text, date, shape}));
}

TEST(Elements, AnElementDeletedLeavesItsBand)
{
    Report report;
    Band *band = report.addBand(BandKind::Detail, 100, "D");
    Label *kept = band->addLabel("Kept", {0, 0, 10, 10}, "a", times(11));
    // Deleting the returned pointer removes the element from its band and from what generate()
    // lays out.
    delete band->addLabel("Gone", {0, 20, 10, 10}, "b", times(11));
    EXPECT_EQ(band->elements(), (QList<Element *>{kept}));
    const PagePlan plan = report.generate();
    ASSERT_EQ(plan.elements(0).size(), 1);
    EXPECT_EQ(plan.elements(0).at(0).name, "Kept");
}
