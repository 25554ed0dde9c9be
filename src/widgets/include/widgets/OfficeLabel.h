#pragma once

#include <QLabel>

namespace widgets::detail {
class HotTracking;
}

namespace widgets {

// A clickable label that lights up under the mouse (blue and underlined)
// and is drawn grey and embossed when disabled; a disabled label cannot be
// clicked. The caption is plain text, word-wrapped when wordWrap() is set.
// clicked() is its click event.
class TOfficeLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TOfficeLabel(QWidget *parent = nullptr);
    TOfficeLabel(const QString &caption, QWidget *parent = nullptr);

    // Unchanged captions repaint nothing (QLabel::setText compares).
    void setCaption(const QString &caption) { setText(caption); }
    QString caption() const { return text(); }

    // How many lines of the caption are drawn. A word-wrapped caption too
    // tall for the label shows its first lines, as many as fit whole.
    int shownLineCount() const;

    void setHotColor(const QColor &color);
    QColor hotColor() const { return m_hotColor; }
    bool isHot() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Shown
    {
        QString text;
        int lines;
    };
    Shown shown() const;
    QRect textArea() const;

    QColor m_hotColor = QColor(0, 0, 255);
    detail::HotTracking *m_hot;
    bool m_pressed = false;
};

} // namespace widgets
