/*
 * Builds the fixed page of genre symbols: one detail band with a frame and thirty picture and
 * caption pairs. The entries table gives only element names; each element's place comes from its
 * index, with the first fifteen in the left column. Captions and symbol file names come from
 * GenreSymbolsInListOrder in the same order. Each picture gets a source function that reads its
 * symbol's bitmap data through report::readBitmap.
 */
#include "reports/TiskSymbolu.h"
#include "core/GenreSymbols.h"

#include "art/Art.h"
#include "report/Bitmap.h"

TTiskSymboluDialog *TiskSymboluDialog = nullptr;

namespace {

// Element names of the entries in the order of the alphabetical genre list:
// the first fifteen fill the left column, the rest the right one.
struct Entry
{
    const char *picture;
    const char *caption;
};
// Element names only; entry i pairs with genres[i], so the genre list must have at least thirty
// items.
constexpr Entry entries[30] = {
    {"QRImage1", "QRLabel1"},   {"QRImage2", "QRLabel2"},   {"QRImage30", "QRLabel31"},
    {"QRImage3", "QRLabel3"},   {"QRImage4", "QRLabel4"},   {"QRImage5", "QRLabel5"},
    {"QRImage28", "QRLabel29"}, {"QRImage6", "QRLabel6"},   {"QRImage7", "QRLabel7"},
    {"QRImage8", "QRLabel9"},   {"QRImage9", "QRLabel10"},  {"QRImage10", "QRLabel11"},
    {"QRImage29", "QRLabel30"}, {"QRImage11", "QRLabel12"}, {"QRImage12", "QRLabel13"},
    {"QRImage13", "QRLabel14"}, {"QRImage14", "QRLabel15"}, {"QRImage15", "QRLabel8"},
    {"QRImage16", "QRLabel16"}, {"QRImage17", "QRLabel17"}, {"QRImage18", "QRLabel18"},
    {"QRImage19", "QRLabel19"}, {"QRImage20", "QRLabel20"}, {"QRImage21", "QRLabel21"},
    {"QRImage22", "QRLabel22"}, {"QRImage23", "QRLabel23"}, {"QRImage24", "QRLabel24"},
    {"QRImage25", "QRLabel25"}, {"QRImage26", "QRLabel26"}, {"QRImage27", "QRLabel27"},
};

// For i = 17: column 1, row 2, picture top 48 + 2 × 40 = 128 at left 232, and caption top 140 at
// left 288.
constexpr int rowsPerColumn = 15;
constexpr int rowPitch = 40;
constexpr int pictureLeft[2] = {48, 232};
constexpr int captionLeft[2] = {104, 288};
constexpr int firstPictureTop = 48;
constexpr int captionBelowPicture = 12;

} // namespace

TTiskSymboluDialog::TTiskSymboluDialog(QObject *parent) : report::Report(parent)
{
    setObjectName(QStringLiteral("TiskSymboluDialog"));
    DetailBand1 = addBand(report::BandKind::Detail, 660, QStringLiteral("DetailBand1"));
    // The frame spans 40 to 655 down; the last row's picture, at top 48 + 14 × 40 = 608 and 37
    // high, ends at 645 inside it.
    QRShape1 = DetailBand1->addShape(QStringLiteral("QRShape1"), {40, 40, 380, 615});

    const auto genres = GenreSymbolsInListOrder();
    for (int i = 0; i < 30; ++i) {
        const int column = i / rowsPerColumn;
        const int top = firstPictureTop + rowPitch * (i % rowsPerColumn);
        report::Image *picture = DetailBand1->addImage(QString::fromLatin1(entries[i].picture),
                                                       {pictureLeft[column], top, 47, 37});
        // Stored bitmaps go through the reader every loaded one does.
        picture->setPictureSource([file = genres[i].fileName.toString()] {
            return report::readBitmap(art::genreSymbolData(file));
        });
    }
    for (int i = 0; i < 30; ++i) {
        const int column = i / rowsPerColumn;
        // Captions sit 12 below their picture's top; row 0's caption top is 60.
        const int top = firstPictureTop + rowPitch * (i % rowsPerColumn) + captionBelowPicture;
        DetailBand1->addLabel(QString::fromLatin1(entries[i].caption),
                              {captionLeft[column], top, 0, 16}, genres[i].caption.toString(),
                              report::times(13, true));
    }
    TiskSymboluDialog = this;
}

TTiskSymboluDialog::~TTiskSymboluDialog()
{
    if (TiskSymboluDialog == this)
        TiskSymboluDialog = nullptr;
}
