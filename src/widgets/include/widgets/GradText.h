#pragma once

#include <QColor>
#include <QWidget>

namespace widgets {

// A line of text painted in a gradient running horizontally from
// StartColor at the text's left end to EndColor at its right end, on a
// transparent background (the start-up window's and the about box's
// product name).
class TGradText : public QWidget
{
    Q_OBJECT
public:
    explicit TGradText(QWidget *parent = nullptr);
    TGradText(const QString &caption, QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    void setStartColor(const QColor &color);
    QColor startColor() const { return m_startColor; }
    void setEndColor(const QColor &color);
    QColor endColor() const { return m_endColor; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    QColor m_startColor = Qt::red;
    QColor m_endColor = Qt::blue;
};

} // namespace widgets
