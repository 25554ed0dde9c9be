/*
 * Draws a fixed-height status bar as a row of bevelled panels, each showing one line of text. The
 * widths set by setPanelWidths drive both the panel geometry that panelRect computes and the size
 * hint, and paintEvent walks every panel through panelRect. Texts are kept per panel, and changing
 * one repaints only that panel's rectangle.
 */
#include "widgets/NStatusBar.h"

#include "Bevel.h"

#include <QPainter>

namespace widgets {

TNStatusBar::TNStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    setFixedHeight(BarHeight);
}

void TNStatusBar::setPanelWidths(const QList<int> &widths)
{
    m_widths = widths;
    // Texts are padded up to the number of widths and never trimmed, so a shorter widths list
    // keeps the texts of panels past its end.
    while (m_texts.size() < m_widths.size())
        m_texts.append(QString());
    update();
}

QRect TNStatusBar::panelRect(int index) const
{
    if (index < 0 || index >= panelCount())
        return QRect();
    // Each width runs from the end of the previous panel and includes the
    // 2-pixel gap before the panel.
    int end = 0;
    for (int i = 0; i < index; ++i)
        end += m_widths.at(i);
    const int gap = index > 0 ? 2 : 0;
    const int left = end + gap;
    // The last panel ignores its own width entry and stretches to the bar's right edge. For
    // example, with two panels of widths {100, 50} on a 300-pixel bar, panel 1 starts at 100 + 2 =
    // 102 and is 300 - 102 = 198 wide.
    const int width = index == panelCount() - 1 ? qMax(0, this->width() - left)
                                                : qMax(0, m_widths.at(index) - gap);
    return QRect(left, 2, width, height() - 2);
}

void TNStatusBar::setPanelText(int index, const QString &text)
{
    if (index < 0 || index >= panelCount() || m_texts.at(index) == text)
        return;
    m_texts[index] = text;
    update(panelRect(index));
}

QString TNStatusBar::panelText(int index) const
{
    return index >= 0 && index < m_texts.size() ? m_texts.at(index) : QString();
}

QSize TNStatusBar::sizeHint() const
{
    int width = 0;
    for (int w : m_widths)
        width += w;
    return QSize(width, BarHeight);
}

void TNStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    for (int i = 0; i < panelCount(); ++i) {
        const QRect r = panelRect(i);
        // A bar narrower than the panels before the last one leaves that panel with no width, and
        // it is skipped.
        if (r.width() <= 0)
            continue;
        detail::drawBevel(painter, r.adjusted(0, 0, -1, -1), QColor(128, 128, 128), Qt::white);
        const QRect inside = r.adjusted(2, 1, -2, -1);
        painter.save();
        painter.setClipRect(inside);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(inside, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         m_texts.at(i));
        painter.restore();
    }
}

} // namespace widgets
