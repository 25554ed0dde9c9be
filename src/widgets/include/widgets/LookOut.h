#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPixmap>
#include <QScrollArea>

class QPushButton;
class QVBoxLayout;

namespace widgets::detail {
class HotTracking;
}

namespace widgets {

class TLookOut;

// A large flat command button of the Outlook-style bar: a small picture
// above its caption; under the mouse it stands out with a blue caption.
// clicked() is its click event.
class TLookOutButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int ButtonWidth = 110;

    explicit TLookOutButton(QWidget *parent = nullptr);
    TLookOutButton(const QString &caption, const QPixmap &picture, QWidget *parent = nullptr);

    void setCaption(const QString &caption) { setText(caption); }
    QString caption() const { return text(); }
    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }

    bool isHot() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    detail::HotTracking *m_hot;
};

// One page of the bar: a heading and, while the page is open, its column of
// buttons (scrolling when they do not fit). Disabling the page greys its
// heading and its buttons without closing it. The page's hint (setHint)
// is also its heading's. clicked() is the heading's click event; the bar
// opens the page by itself. A page deleted leaves the bar with its heading.
class TLookOutPage : public QScrollArea
{
    Q_OBJECT
public:
    TLookOutPage(const QString &caption, TLookOut *lookOut);
    ~TLookOutPage() override;

    void setCaption(const QString &caption);
    QString caption() const;

    TLookOutButton *addButton(const QString &caption, const QPixmap &picture = QPixmap());
    void addButton(TLookOutButton *button);
    QList<TLookOutButton *> buttons() const;

    // The heading, for placing and testing. It stands in the bar, outside
    // the page, and goes with the page.
    QPushButton *heading() const { return m_heading; }

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class TLookOut;
    QPushButton *m_heading;
    QVBoxLayout *m_buttons;
};

// The Outlook-style bar: page headings stacked, the open page's buttons
// below its heading, the headings of later pages at the bottom. The first
// page added is open.
class TLookOut : public QWidget
{
    Q_OBJECT
public:
    explicit TLookOut(QWidget *parent = nullptr);

    TLookOutPage *addPage(const QString &caption);
    QList<TLookOutPage *> pages() const { return m_pages; }

    void setActivePage(TLookOutPage *page);
    TLookOutPage *activePage() const { return m_active; }

    // The bar's background.
    void setColor(const QColor &color);
    QColor color() const;

signals:
    void activePageChanged(widgets::TLookOutPage *page);

private:
    friend class TLookOutPage;
    void attach(TLookOutPage *page);
    void detach(TLookOutPage *page);
    QVBoxLayout *m_layout;
    QList<TLookOutPage *> m_pages;
    TLookOutPage *m_active = nullptr;
};

} // namespace widgets
