/*
 * Shows plain, word-wrapped text as a link-like label that is underlined and drawn in the hot
 * colour while the pointer is over it, and emits clicked when a left press is released inside it.
 * shown() lays the text out the way drawText wraps it and drops the lines that fall below the text
 * area; it supplies both the text that paintEvent draws and the line count. Enabling or disabling
 * the label cancels a pending press and switches the cursor.
 */
#include "widgets/OfficeLabel.h"

#include "HotTracking.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

namespace widgets {

TOfficeLabel::TOfficeLabel(QWidget *parent) : QLabel(parent), m_hot(new detail::HotTracking(this))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setCursor(Qt::PointingHandCursor);
}

TOfficeLabel::TOfficeLabel(const QString &caption, QWidget *parent) : TOfficeLabel(parent)
{
    setText(caption);
}

void TOfficeLabel::setHotColor(const QColor &color)
{
    if (color == m_hotColor)
        return;
    m_hotColor = color;
    if (isHot())
        update();
}

bool TOfficeLabel::isHot() const
{
    return m_hot->isHot();
}

void TOfficeLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Clearing the press here means a press that began before the enabled state changed cannot
        // complete as a click.
        m_pressed = false;
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QLabel::changeEvent(event);
}

void TOfficeLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

void TOfficeLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && isEnabled() &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

QRect TOfficeLabel::textArea() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

TOfficeLabel::Shown TOfficeLabel::shown() const
{
    if (!wordWrap())
        return {text(), int(text().count(QLatin1Char('\n'))) + 1};
    // The lines break where drawText breaks them, and stand as far apart.
    const QRect area = textArea();
    const qreal leading = QFontMetricsF(font()).leading();
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    int end = 0;
    // Starting at minus the leading counts the leading only between lines: n lines take their
    // heights plus n - 1 leadings.
    qreal height = -leading;
    bool cut = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        height += leading + line.height();
        // The first line is always kept, even when it is taller than the area. For example, with a
        // 30-pixel area, 16-pixel lines and no leading, the second line brings the height to 32 >
        // 30, so only one line shows.
        if (lines > 0 && height > area.height()) {
            cut = true;
            break;
        }
        ++lines;
        // end marks the last character of the last line that fits, and the text is cut there.
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // The line count is never less than 1, even when the layout produced no lines.
    return {cut ? text().left(end) : text(), qMax(lines, 1)};
}

int TOfficeLabel::shownLineCount() const
{
    return shown().lines;
}

void TOfficeLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = textArea();
    // A line cut through would be read as another text.
    const QString caption = shown().text;
    int flags = int(alignment());
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    QFont face = font();
    if (isHot())
        face.setUnderline(true);
    painter.setFont(face);
    if (!isEnabled()) {
        painter.setPen(Qt::white);
        painter.drawText(area.translated(1, 1), flags, caption);
        painter.setPen(QColor(128, 128, 128));
    } else {
        painter.setPen(isHot() ? m_hotColor : palette().color(QPalette::WindowText));
    }
    painter.drawText(area, flags, caption);
}

} // namespace widgets
