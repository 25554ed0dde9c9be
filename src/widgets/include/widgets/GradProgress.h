#pragma once

#include <QColor>
#include <QWidget>

namespace widgets {

// A horizontal progress bar whose filled part always shows the whole
// gradient from StartColor to EndColor, compressed into the filled width;
// the rest shows BackColor. Every accepted change is painted at once, so the
// bar moves inside a long handler that never returns to the event loop (and
// animations in the same window get their turn, see TAnimate). A change that
// leaves the filled width as it is paints nothing.
//
// Rules the progress windows rely on:
// - a negative position, or the position the bar already has, is ignored;
// - a position above MaxValue is taken as MaxValue (a full bar);
// - lowering MaxValue below the position brings the position down to it;
// - a MaxValue of 0 shows an empty bar; a negative one is ignored.
class TGradProgress : public QWidget
{
    Q_OBJECT
public:
    enum class Bevel { None, Lowered, Raised };

    explicit TGradProgress(QWidget *parent = nullptr);

    void setPosition(int position);
    int position() const { return m_position; }
    void setMaxValue(int maxValue);
    int maxValue() const { return m_maxValue; }

    void setStartColor(const QColor &color);
    QColor startColor() const { return m_startColor; }
    void setEndColor(const QColor &color);
    QColor endColor() const { return m_endColor; }
    void setBackColor(const QColor &color);
    QColor backColor() const { return m_backColor; }
    void setBevel(Bevel bevel, int width = 1);
    Bevel bevel() const { return m_bevel; }
    int bevelWidth() const { return m_bevelWidth; }

    // The area inside the bevel and the part of it that is filled.
    QRect barRect() const;
    int filledWidth() const;

    QSize sizeHint() const override { return QSize(272, 16); }

signals:
    // The position changed, also when a lower maximum brought it down.
    void positionChanged(int position);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showChange();

    int m_position = 0;
    int m_maxValue = 100;
    QColor m_startColor = Qt::white;
    QColor m_endColor = Qt::red;
    QColor m_backColor = Qt::white;
    Bevel m_bevel = Bevel::Lowered;
    int m_bevelWidth = 1;
    int m_paintedWidth = -1; // the filled width painted last
};

} // namespace widgets
