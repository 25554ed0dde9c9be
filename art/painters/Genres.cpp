#include "Artwork.h"
#include "Paint.h"

#include <functional>
#include <stdexcept>

using namespace paint;

namespace artwork {

namespace {

// Every symbol is drawn in a box of 152 x 120 units, the proportions of the
// boxes the labels and the symbol page print it in; the stored bitmap has its
// own size and the print stretches it back, so the print shows it undistorted.
constexpr qreal kW = 152;
constexpr qreal kH = 120;

using Draw = std::function<void(QPainter &)>;

void placeholder(QPainter &p)
{
    flat(p, rect(10, 10, kW - 20, kH - 20, 8), QColor(0xeeeeee), ink(), 3);
}

struct Symbol
{
    Genre genre;
    Draw draw;
};

const QList<Symbol> &symbols()
{
    static const QList<Symbol> list{
        {{"Akcni.bmp", {152, 127}, 24, "soldier aiming a rifle"}, placeholder},
        {{"Animovany.bmp", {182, 127}, 24, "cartoon ghost"}, placeholder},
        {{"Detsky.bmp", {151, 126}, 24, "children reading with an adult"}, placeholder},
        {{"Dobrodruzny.bmp", {152, 126}, 24, "compass rose"}, placeholder},
        {{"Dokumentarni.bmp", {100, 127}, 24, "film strip on a triangle"}, placeholder},
        {{"Drama.bmp", {124, 127}, 24, "skull"}, placeholder},
        {{"Eroticky.bmp", {152, 127}, 8, "silhouette of a woman"}, placeholder},
        {{"Historicky.bmp", {152, 127}, 8, "Viking warrior"}, placeholder},
        {{"Horor.bmp", {152, 126}, 24, "carved pumpkin"}, placeholder},
        {{"Hudebni.bmp", {149, 126}, 24, "musical note"}, placeholder},
        {{"Komedie.bmp", {150, 125}, 24, "comedy and tragedy masks"}, placeholder},
        {{"Koncert.bmp", {238, 127}, 24, "electric guitar"}, placeholder},
        {{"Pohadka.bmp", {171, 127}, 24, "crowned lion"}, placeholder},
        {{"Prirodopisny.bmp", {100, 127}, 4, "blue flowers"}, placeholder},
        {{"Psychologicky.bmp", {152, 127}, 8, "brain in a jar"}, placeholder},
        {{"Publicistika.bmp", {134, 127}, 24, "globe"}, placeholder},
        {{"Rodinny.bmp", {159, 127}, 24, "two facing profiles"}, placeholder},
        {{"Romanticky.bmp", {150, 124}, 24, "yellow flowers"}, placeholder},
        {{"Scifi.bmp", {171, 127}, 24, "astronaut"}, placeholder},
        {{"Serial.bmp", {123, 127}, 24, "broken heart"}, placeholder},
        {{"Sitkom.bmp", {185, 127}, 24, "man shouting with a hand at his mouth"}, placeholder},
        {{"Sport.bmp", {126, 127}, 24, "football"}, placeholder},
        {{"Telenovela.bmp", {125, 127}, 24, "pink bow"}, placeholder},
        {{"Thriller.bmp", {149, 126}, 24, "man writing at a desk"}, placeholder},
        {{"Valecny.bmp", {197, 127}, 24, "tank"}, placeholder},
        {{"Western.bmp", {203, 127}, 8, "cacti"}, placeholder},
        {{"Zabavny.bmp", {107, 127}, 24, "entertainer on a stage before an audience"},
         placeholder},
        {{"Bojovy.bmp", {152, 127}, 8, "silhouette of a fighter with a sword"}, placeholder},
        {{"Katastroficky.bmp", {109, 127}, 24, "dynamite detonator"}, placeholder},
        {{"Home.bmp", {32, 33}, 24, "clapperboard with the digits 3 2 1"}, placeholder},
        {{"Neurceno.bmp", {152, 120}, 24, "no genre: an empty film frame"}, placeholder},
    };
    return list;
}

} // namespace

const QList<Genre> &genres()
{
    static const QList<Genre> list = [] {
        QList<Genre> g;
        for (const Symbol &s : symbols())
            g.append(s.genre);
        return g;
    }();
    return list;
}

QImage genreSymbol(const QString &fileName)
{
    for (const Symbol &s : symbols()) {
        if (s.genre.fileName != fileName)
            continue;
        QImage image(s.genre.size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        begin(p);
        p.scale(s.genre.size.width() / kW, s.genre.size.height() / kH);
        s.draw(p);
        return image;
    }
    throw std::runtime_error("unknown genre symbol " + fileName.toStdString());
}

} // namespace artwork
