/*
 * Builds the report's printable elements, each owned by the band it is created in. Text elements
 * keep a font whose family is mapped through fontFamily. Image elements hold either a picture or a
 * function that makes one on first use. Angled variants pass their own ElementKind through the
 * protected Label and DBText constructors, so one class serves both the plain and the angled kind.
 */
#include "report/Elements.h"
#include "report/Bitmap.h"
#include "report/DataSet.h"
#include "report/Error.h"
#include "report/Fonts.h"
#include "report/Report.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace report {

Element::Element(ElementKind kind, Band *band, const QString &name, const QRect &geometry)
    : QObject(band), m_kind(kind), m_geometry(geometry)
{
    setObjectName(name);
}

Band *Element::band() const
{
    // The constructor makes the band the parent, so this cast holds only as long as no element is
    // given another parent.
    return static_cast<Band *>(parent());
}

TextElement::TextElement(ElementKind kind, Band *band, const QString &name, const QRect &geometry)
    : Element(kind, band, name, geometry), m_font(times(13))
{
}

void TextElement::setFont(const QFont &font)
{
    m_font = font;
    // The stored family is the mapped one, so a font set as Arial reads back as Liberation Sans.
    m_font.setFamily(fontFamily(font.family()));
    m_font.setHintingPreference(QFont::PreferNoHinting);
}

Label::Label(Band *band, const QString &name, const QRect &geometry)
    : Label(ElementKind::Label, band, name, geometry)
{
}

Label::Label(ElementKind kind, Band *band, const QString &name, const QRect &geometry)
    : TextElement(kind, band, name, geometry)
{
    // Only a plain Label sizes itself; an AngledLabel comes through here with its own kind and
    // keeps its geometry.
    setAutoSize(kind == ElementKind::Label);
}

DBText::DBText(Band *band, const QString &name, const QRect &geometry)
    : DBText(ElementKind::DBText, band, name, geometry)
{
}

DBText::DBText(ElementKind kind, Band *band, const QString &name, const QRect &geometry)
    : TextElement(kind, band, name, geometry)
{
}

void DBText::setDataSet(dbase::Table *table)
{
    setDataSet(tableDataSet(table));
}

AngledLabel::AngledLabel(Band *band, const QString &name, const QRect &geometry)
    : Label(ElementKind::AngledLabel, band, name, geometry)
{
}

AngledDBText::AngledDBText(Band *band, const QString &name, const QRect &geometry)
    : DBText(ElementKind::AngledDBText, band, name, geometry)
{
}

Image::Image(Band *band, const QString &name, const QRect &geometry)
    : Element(ElementKind::Image, band, name, geometry)
{
}

void Image::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_source = nullptr;
}

void Image::setPictureSource(std::function<QImage()> source)
{
    m_picture = QImage();
    m_source = std::move(source);
}

QImage Image::picture() const
{
    // The source runs at most once, because it is cleared as its picture is cached. A later
    // setPicture or setPictureSource replaces both the picture and the source.
    if (m_source)
        m_picture = std::exchange(m_source, nullptr)();
    return m_picture;
}

void Image::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(path)));
    const QImage picture = readBitmap(file.readAll());
    if (picture.isNull())
        throw Error(QStringLiteral("Bitmap image is not valid"));
    // The file name is kept only after the bitmap has been read, so a failed load throws and
    // leaves the element as it was.
    setPicture(picture);
    m_fileName = path;
}

Shape::Shape(Band *band, const QString &name, const QRect &geometry, ShapeKind shape)
    : Element(ElementKind::Shape, band, name, geometry), m_shape(shape),
      m_pen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin), m_brush(Qt::white)
{
}

SysData::SysData(Band *band, const QString &name, const QRect &geometry, SysDataKind data)
    : TextElement(ElementKind::SysData, band, name, geometry), m_data(data)
{
    setAutoSize(true);
}

} // namespace report
