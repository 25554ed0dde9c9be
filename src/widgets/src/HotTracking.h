#pragma once

#include <QObject>

class QWidget;

namespace widgets::detail {

// The "hot" state of the flat controls: lit while the mouse is over an
// enabled control of a window that takes input. Repaints the control when
// the state changes.
class HotTracking : public QObject
{
    Q_OBJECT
public:
    explicit HotTracking(QWidget *control);
    bool isHot() const { return m_hot; }
    // Takes the state afresh from where the mouse is.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHot(bool hot);
    QWidget *m_control;
    bool m_hot = false;
};

} // namespace widgets::detail
