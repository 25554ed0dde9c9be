#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QRegion>

class QWidget;

namespace widgets {

// Where a balloon's tail points.
enum BalloonPosition {
    bpNone,        // no tail: the whole window is the balloon
    bpBottomRight, // tail under the body, its vertical side 20 px left of the right edge
    bpRightTop,    // tail right of the body, its horizontal side 20 px below the top
};

// The balloon shape of a form: placed on a form, it removes the form's
// border, keeps it on top and cuts it to a rounded rectangle (corner ellipse
// BalloonEllips) with a black outline and a tail BalloonIndent pixels deep.
// The form shows the balloon colour inside the outline and takes clicks only
// inside it. Closing the form (QWidget::close) hides it and runs its
// closeEvent, its close handler; nothing here runs a modal loop.
//
// Esc and Enter reach the form's keyPressEvent (and keyDown below) also when
// no control has the focus, because the shown form is made the active
// window. Buttons meant for balloons (TOfficeButton) take no focus.
class tformshape : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultEllips = 20;
    static constexpr int DefaultIndent = 15;
    // The distance of the tail from the corner it stands at.
    static constexpr int TailOffset = 20;

    explicit tformshape(QWidget *form);

    QWidget *form() const { return m_form; }

    void setReshape(bool on);
    bool reshape() const { return m_reshape; }
    void setBalloonEllips(int ellips);
    int balloonEllips() const { return m_ellips; }
    void setBalloonIndent(int indent);
    int balloonIndent() const { return m_indent; }
    void setBalloonPosition(BalloonPosition position);
    BalloonPosition balloonPosition() const { return m_position; }

    // The balloon colour, 14745599 unless set; a new colour is painted at
    // once, an unchanged one paints nothing.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    // The outline of a balloon of the given window size, in window
    // coordinates; `inset` moves it inwards (0.5 traces pixel centres).
    static QPainterPath balloonPath(const QSizeF &size, BalloonPosition position,
                                    int ellips = DefaultEllips, int indent = DefaultIndent,
                                    qreal inset = 0);
    // A balloon as the form shows it: antialiased where a compositor blends
    // the window's edge, aliased where a 1-bit mask cuts it.
    static QImage renderBalloon(const QSize &size, BalloonPosition position, const QColor &color,
                                bool antialiased, int ellips = DefaultEllips,
                                int indent = DefaultIndent);
    // The pixels of the form that belong to the balloon.
    QRegion region() const;
    // What the form shows behind its controls.
    QImage image() const;

signals:
    // Every key press that reaches the form itself.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Draws the balloon and cuts the form to it.
    void rebuild();
    // Rebuilds a shown form now, a hidden one when it is next shown, painted
    // or asked for its region or image.
    void invalidate();
    // A hidden form gets its resize event only when shown.
    void ensureCurrent() const;

    QWidget *m_form;
    bool m_reshape = true;
    int m_ellips = DefaultEllips;
    int m_indent = DefaultIndent;
    BalloonPosition m_position = bpNone;
    QColor m_color;
    QImage m_image;
    bool m_stale = true;
};

} // namespace widgets
