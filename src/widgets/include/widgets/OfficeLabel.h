#pragma once

#include <QLabel>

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

    void setHotColor(const QColor &color);
    QColor hotColor() const { return m_hotColor; }
    bool isHot() const { return m_hot; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHot(bool hot);
    QColor m_hotColor = QColor(0, 0, 255);
    bool m_hot = false;
    bool m_pressed = false;
};

} // namespace widgets
