#pragma once

#include <QObject>

class QWidget;

namespace widgets::detail {

// The "hot" state of the flat controls: lit while the mouse is over an
// enabled control. Repaints the control when the state changes.
class HotTracking : public QObject
{
public:
    explicit HotTracking(QWidget *control);
    bool isHot() const { return m_hot; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHot(bool hot);
    QWidget *m_control;
    bool m_hot = false;
};

} // namespace widgets::detail
