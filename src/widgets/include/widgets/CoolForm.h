#pragma once

#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

namespace widgets {

// The picture of a shaped window (the assistant): placed on a form, it fills
// the form, shows the picture and cuts the form to the picture's outline,
// which also decides where clicks land. Holding the left button on it moves
// the form with the mouse; the move is done here rather than by the window
// manager, which would swallow the double-click. doubleClicked() is its
// double-click event.
class TCoolForm : public QWidget
{
    Q_OBJECT
public:
    explicit TCoolForm(QWidget *form);

    // The outline is the picture's opaque part, or the set pixels of the
    // stored mask when one is given.
    void setPicture(const QPixmap &picture, const QBitmap &mask = QBitmap());
    QPixmap picture() const { return m_picture; }
    // The pixels of the form that belong to the picture.
    QRegion region() const;

    bool isDragging() const { return m_dragging; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reshape();
    QPixmap m_picture;
    QImage m_image; // the picture with the outline as its alpha
    bool m_dragging = false;
    QPoint m_grab;
};

} // namespace widgets
