#pragma once

#include <QList>
#include <QStatusBar>
#include <QStringList>

namespace widgets {

// A status bar of sunken panels of given widths, each with a line of plain
// text, that also holds child controls placed by the form at fixed
// coordinates (the indicator pictures). Panel i ends at the sum of the
// widths up to it; its width includes a 2-pixel gap before it, so with the
// widths 500, 22, 150 the panels span 0-499, 502-521 and 524 to the right
// edge (the last panel always reaches the edge). Texts are kept
// while the bar is hidden and appear when it is shown.
class TNStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int BarHeight = 22;

    explicit TNStatusBar(QWidget *parent = nullptr);

    void setPanelWidths(const QList<int> &widths);
    int panelCount() const { return int(m_widths.size()); }
    QRect panelRect(int index) const;

    // An unchanged text repaints nothing.
    void setPanelText(int index, const QString &text);
    QString panelText(int index) const;

    QSize sizeHint() const override;
    // Narrower than its panels, the bar cuts the last ones off: it never
    // holds its window wider.
    QSize minimumSizeHint() const override { return QSize(0, BarHeight); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> m_widths;
    QStringList m_texts;
};

} // namespace widgets
