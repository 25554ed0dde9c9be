/*
 * Paints simple shapes and builds plain panels and labels on forms. TShape repaints only when a
 * colour actually changes, and the free functions create child widgets or write their text.
 */
#include "shell/Shapes.h"

#include <QLabel>
#include <QPainter>

TShape::TShape(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    // Clicks pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::setBrushColor(const QColor &color)
{
    if (m_brush != color) {
        m_brush = color;
        update();
    }
}

void TShape::setPenColor(const QColor &color)
{
    if (m_pen != color) {
        m_pen = color;
        update();
    }
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Pulled in one pixel from the right and bottom, because drawRect with a one-pixel pen covers
    // width plus one pixels.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    switch (m_kind) {
    case Circle:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_pen);
        p.setBrush(m_brush);
        // The half-pixel inset keeps the antialiased outline inside the widget.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case Rectangle:
        p.setPen(m_pen);
        p.setBrush(m_brush);
        p.drawRect(r);
        break;
    case HorizontalBevel:
        // A lowered line: dark above, light below.
        p.setPen(palette().color(QPalette::Dark));
        // Uses only the top two rows, so the widget needs a height of at least two.
        p.drawLine(0, 0, width() - 1, 0);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, 1, width() - 1, 1);
        break;
    }
}

QWidget *MakePanel(QWidget *parent, const QColor &color, const QRect &geometry)
{
    auto *panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, color);
    panel->setPalette(pal);
    panel->setGeometry(geometry);
    return panel;
}

void SetLabelText(QWidget *form, const char *name, const QString &text)
{
    if (!form)
        return;
    // findChild searches all descendants, so the label may sit inside a nested child.
    if (auto *label = form->findChild<QLabel *>(QLatin1String(name)))
        label->setText(text);
}

QLabel *MakeParameterLabel(QWidget *form, const char *name, const QString &caption)
{
    auto *label = new QLabel(caption, form);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}
