#pragma once

#include <QAbstractButton>

namespace widgets::detail {
class HotTracking;
}

namespace widgets {

// A flat button with rounded corners (corner size 20): just its caption and
// a thin grey outline at rest, lit while the mouse is over it ("hot"), sunk
// while pressed, grey and embossed when disabled. It takes no keyboard
// focus, so Esc and Enter go to the form it stands on. clicked() is its
// click event.
class TOfficeButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TOfficeButton(QWidget *parent = nullptr);
    TOfficeButton(const QString &caption, QWidget *parent = nullptr);

    void setCaption(const QString &caption) { setText(caption); }
    QString caption() const { return text(); }
    void setRoundSize(int size);
    int roundSize() const { return m_roundSize; }

    // Under the mouse and enabled.
    bool isHot() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_roundSize = 20;
    detail::HotTracking *m_hot;
};

} // namespace widgets
