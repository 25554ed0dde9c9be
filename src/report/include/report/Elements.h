#pragma once

#include "report/DataSet.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPen>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

namespace dbase {
class Table;
}

namespace report {

class Band;
class DataSet;

enum class ElementKind { Label, DBText, AngledLabel, AngledDBText, Image, Shape, SysData };

// One thing drawn on a band. Geometry is in pixels of the 96-dpi design,
// relative to the band's top left corner. An element that lies wholly outside
// its band (a left or top of -1000 is the layouts' way of hiding one) leaves
// no mark at all. Elements are drawn in the order they were added to the band.
class Element : public QObject
{
    Q_OBJECT
public:
    ElementKind kind() const { return m_kind; }
    Band *band() const;

    int left() const { return m_geometry.left(); }
    int top() const { return m_geometry.top(); }
    int width() const { return m_geometry.width(); }
    int height() const { return m_geometry.height(); }
    QRect geometry() const { return m_geometry; }
    void setLeft(int left) { m_geometry.moveLeft(left); }
    void setTop(int top) { m_geometry.moveTop(top); }
    void setPosition(int left, int top) { m_geometry.moveTo(left, top); }
    void setSize(int width, int height) { m_geometry.setSize(QSize(width, height)); }
    void setGeometry(const QRect &geometry) { m_geometry = geometry; }

protected:
    Element(ElementKind kind, Band *band, const QString &name, const QRect &geometry);

private:
    ElementKind m_kind;
    QRect m_geometry;
};

// What every text kind shares. Text starts at the box's top; an opaque text
// paints its whole box white first; lines that do not fit are cut at the box.
class TextElement : public Element
{
    Q_OBJECT
public:
    QFont font() const { return m_font; }
    // The family is mapped to the font actually used (see Fonts.h).
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment)
    {
        m_alignment = alignment & Qt::AlignHorizontal_Mask;
    }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    // The width follows the text on one line; the left edge stays for a left
    // alignment, the right edge for a right one, the centre for a centred one.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool on) { m_transparent = on; }
    // A rotated text longer than its box is drawn at the largest whole pixel
    // size up to its font's that fits, instead of being cut off.
    bool shrinkToFit() const { return m_shrinkToFit; }
    void setShrinkToFit(bool on) { m_shrinkToFit = on; }

protected:
    TextElement(ElementKind kind, Band *band, const QString &name, const QRect &geometry);

private:
    QFont m_font;
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_wordWrap = true;
    bool m_autoSize = false;
    bool m_transparent = false;
    bool m_shrinkToFit = false;
};

// A fixed caption. Sized to its caption unless told otherwise.
class Label : public TextElement
{
    Q_OBJECT
public:
    Label(Band *band, const QString &name, const QRect &geometry);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

protected:
    Label(ElementKind kind, Band *band, const QString &name, const QRect &geometry);

private:
    QString m_caption;
};

// One field of the current row of its data set, as the data reads it as text.
// Without a data set, or with a closed one, an empty box. Fixed size unless
// told otherwise.
class DBText : public TextElement
{
    Q_OBJECT
public:
    DBText(Band *band, const QString &name, const QRect &geometry);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &fieldName) { m_fieldName = fieldName; }
    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *dataSet) { m_dataSet = dataSet; }
    void setDataSet(dbase::Table *table);

protected:
    DBText(ElementKind kind, Band *band, const QString &name, const QRect &geometry);

private:
    QString m_fieldName;
    QPointer<DataSet> m_dataSet;
};

// Where a text turned a quarter turn (reading bottom to top) lies in its box.
enum class Anchor {
    // The text begins at the box's lower edge and lies against its right edge.
    TextLeft,
    // The text ends at the box's upper edge and lies against its left edge.
    TextRight,
};

// A caption turned 90 degrees counter-clockwise, one line, cut at its box.
class AngledLabel : public Label
{
    Q_OBJECT
public:
    AngledLabel(Band *band, const QString &name, const QRect &geometry);
    Anchor anchor() const { return m_anchor; }
    void setAnchor(Anchor anchor) { m_anchor = anchor; }

private:
    Anchor m_anchor = Anchor::TextLeft;
};

class AngledDBText : public DBText
{
    Q_OBJECT
public:
    AngledDBText(Band *band, const QString &name, const QRect &geometry);
    Anchor anchor() const { return m_anchor; }
    void setAnchor(Anchor anchor) { m_anchor = anchor; }

private:
    Anchor m_anchor = Anchor::TextLeft;
};

// A bitmap stretched to fill its box; nothing is drawn while it holds none.
class Image : public Element
{
    Q_OBJECT
public:
    Image(Band *band, const QString &name, const QRect &geometry);
    // Loads a Windows bitmap. A file that cannot be opened throws "Cannot open
    // file <path>", one that is no valid bitmap "Bitmap image is not valid";
    // either way the element keeps the picture it had.
    void loadFromFile(const QString &path);
    // A picture stored with the layout.
    void setPicture(const QImage &picture);
    // A stored picture decoded when an output or a caller first asks for it:
    // layouts are made at start, and most are never printed.
    void setPictureSource(std::function<QImage()> source);
    QImage picture() const;
    bool hasPicture() const { return !picture().isNull(); }
    // Which file the picture came from; empty for a stored picture.
    QString fileName() const { return m_fileName; }

private:
    mutable QImage m_picture;
    mutable std::function<QImage()> m_source;
    QString m_fileName;
};

enum class ShapeKind {
    Rectangle,
    // A line across the box's width through the middle of its height.
    HorizontalLine,
    // A rectangle with rounded corners (corner ellipse 20 unless set).
    RoundRect,
};

// A black one-pixel outline and a white fill unless set otherwise; a white
// pen and fill make a mask that covers whatever was drawn before it.
class Shape : public Element
{
    Q_OBJECT
public:
    Shape(Band *band, const QString &name, const QRect &geometry, ShapeKind shape);
    ShapeKind shape() const { return m_shape; }
    void setShape(ShapeKind shape) { m_shape = shape; }
    QPen pen() const { return m_pen; }
    void setPen(const QPen &pen) { m_pen = pen; }
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush &brush) { m_brush = brush; }
    // Width and height of the corner ellipse of a rounded rectangle.
    int curve() const { return m_curve; }
    void setCurve(int curve) { m_curve = curve; }

private:
    ShapeKind m_shape;
    QPen m_pen;
    QBrush m_brush;
    int m_curve = 20;
};

enum class SysDataKind {
    // Today's date in the program's short date form.
    Date,
    // The number of the page, from 1.
    PageNumber,
};

// A value the report supplies itself. Sized to its text unless told otherwise.
class SysData : public TextElement
{
    Q_OBJECT
public:
    SysData(Band *band, const QString &name, const QRect &geometry, SysDataKind data);
    SysDataKind data() const { return m_data; }
    void setData(SysDataKind data) { m_data = data; }

private:
    SysDataKind m_data;
};

} // namespace report
