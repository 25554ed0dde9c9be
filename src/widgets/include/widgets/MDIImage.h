#pragma once

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPoint>

class QMdiArea;

namespace widgets {

// A picture drawn once (not tiled, not centred) on the background of an MDI
// client area, at a fixed offset from its top left corner, over the area's
// background colour; transparent parts of the picture show that colour.
class TMDIImage : public QObject
{
    Q_OBJECT
public:
    explicit TMDIImage(QMdiArea *area);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }
    void setOffset(const QPoint &offset);
    QPoint offset() const { return m_offset; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    QMdiArea *m_area;
    QWidget *m_viewport;
    QPixmap m_picture;
    QPoint m_offset{3, 3};
    QColor m_color{128, 128, 128};
};

} // namespace widgets
