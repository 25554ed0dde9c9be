/*
 * A side bar of pages: TLookOut stacks page headings and pages in one vertical layout and shows
 * only the active page, and each TLookOutPage is a scroll area holding a centred column of
 * TLookOutButtons. A page joins the bar from its constructor through attach and leaves through
 * detach when destroyed, deleting its heading too. A trailing stretch in the bar takes the spare
 * height only while no page is active. Buttons take no focus and use HotTracking to draw a raised
 * bevel under the mouse, sunk while pressed.
 */
#include "widgets/LookOut.h"

#include "Bevel.h"
#include "HotTracking.h"

#include "widgets/Hint.h"

#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace widgets {

namespace {
constexpr int PictureSize = 16;
constexpr int Padding = 4;

int captionFlags()
{
    return Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
}
} // namespace

// --- TLookOutButton ---------------------------------------------------------

TLookOutButton::TLookOutButton(QWidget *parent)
    : QAbstractButton(parent), m_hot(new detail::HotTracking(this))
{
    // Clicking a button leaves the focus in the control that had it.
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(ButtonWidth);
}

TLookOutButton::TLookOutButton(const QString &caption, const QPixmap &picture, QWidget *parent)
    : TLookOutButton(parent)
{
    setText(caption);
    m_picture = picture;
}

void TLookOutButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

QSize TLookOutButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The caption wraps to the button width less both paddings; the 1000-pixel height only gives
    // the wrap room.
    const QRect caption =
        metrics.boundingRect(QRect(0, 0, ButtonWidth - 2 * Padding, 1000), captionFlags(), text());
    // Padding, 16-pixel picture, 2-pixel gap, wrapped caption, padding: a one-line caption 13
    // pixels high gives 4+16+2+13+4 = 39.
    return QSize(ButtonWidth, Padding + PictureSize + 2 + caption.height() + Padding);
}

bool TLookOutButton::isHot() const
{
    return m_hot->isHot();
}

void TLookOutButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    // Sunk only while pressed with the mouse still over the button; dragged off, it draws flat.
    const bool sunk = isDown() && isHot();
    if (isHot()) {
        painter.fillRect(r.adjusted(1, 1, -1, -1), palette().color(QPalette::Button));
        const QColor light = Qt::white;
        const QColor dark(64, 64, 64);
        detail::drawBevel(painter, r, sunk ? dark : light, sunk ? light : dark);
    }
    const QPoint shift = sunk ? QPoint(1, 1) : QPoint();
    if (!m_picture.isNull()) {
        // A disabled button shows its picture in the icon's disabled mode, at its
        // device-independent size.
        const QPixmap shown =
            isEnabled() ? m_picture
                        : QIcon(m_picture).pixmap(m_picture.deviceIndependentSize().toSize(),
                                                  QIcon::Disabled);
        painter.drawPixmap(
            QRect((width() - PictureSize) / 2, Padding, PictureSize, PictureSize).translated(shift),
            shown);
    }
    const QRect caption = QRect(Padding, Padding + PictureSize + 2, width() - 2 * Padding, height())
                              .translated(shift);
    painter.setFont(font());
    if (!isEnabled()) {
        // A disabled caption is drawn twice, dark one pixel down and right, then light on top, for
        // an engraved look.
        painter.setPen(QColor(64, 64, 64));
        painter.drawText(caption.translated(1, 1), captionFlags(), text());
        painter.setPen(QColor(192, 192, 192));
    } else {
        painter.setPen(isHot() ? QColor(0, 0, 255) : palette().color(QPalette::WindowText));
    }
    painter.drawText(caption, captionFlags(), text());
}

// --- TLookOutPage -----------------------------------------------------------

TLookOutPage::TLookOutPage(const QString &caption, TLookOut *lookOut)
    : QScrollArea(lookOut), m_heading(new QPushButton(caption, lookOut))
{
    m_heading->setFocusPolicy(Qt::NoFocus);
    m_heading->setFixedHeight(20);
    m_heading->setAutoFillBackground(true);
    QPalette headingPalette = m_heading->palette();
    // The bar's white text is for its buttons; headings keep dark captions
    // (grey when disabled).
    headingPalette.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    headingPalette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    m_heading->setPalette(headingPalette);

    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundRole(QPalette::Window);
    // The viewport and column paint nothing, so the bar's background shows behind the buttons.
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);

    auto *column = new QWidget;
    column->setAutoFillBackground(false);
    m_buttons = new QVBoxLayout(column);
    m_buttons->setContentsMargins(0, 6, 0, 6);
    m_buttons->setSpacing(4);
    // The stretch stays last; addButton inserts above it, keeping buttons packed at the top.
    m_buttons->addStretch(1);
    setWidget(column);

    // The heading is a child of the bar, not of the page, so it stays visible while its page is
    // hidden.
    lookOut->attach(this);
}

TLookOutPage::~TLookOutPage()
{
    // The heading belongs to the bar, so the page must delete it or it would stay there with
    // nothing to open.
    delete m_heading;
    // Not while the bar itself is being deleted: then it is no TLookOut any
    // more, and its list of pages is gone.
    if (auto *lookOut = qobject_cast<TLookOut *>(parent()))
        lookOut->detach(this);
}

void TLookOutPage::setCaption(const QString &caption)
{
    m_heading->setText(caption);
}

QString TLookOutPage::caption() const
{
    return m_heading->text();
}

TLookOutButton *TLookOutPage::addButton(const QString &caption, const QPixmap &picture)
{
    auto *button = new TLookOutButton(caption, picture);
    addButton(button);
    return button;
}

void TLookOutPage::addButton(TLookOutButton *button)
{
    // count() - 1 is the stretch's index, so each new button goes below the ones added before.
    m_buttons->insertWidget(m_buttons->count() - 1, button, 0, Qt::AlignHCenter);
}

QList<TLookOutButton *> TLookOutPage::buttons() const
{
    // The layout reparents inserted buttons to the column, so its direct children are the buttons.
    return widget()->findChildren<TLookOutButton *>(QString(), Qt::FindDirectChildrenOnly);
}

bool TLookOutPage::event(QEvent *event)
{
    // setHint stores a dynamic property named hint, so a hint set on the page is copied to its
    // heading.
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "hint")
        setHint(m_heading, hint(this));
    return QScrollArea::event(event);
}

void TLookOutPage::changeEvent(QEvent *event)
{
    // The heading is no child of the page, so it does not follow the page's enabled state by
    // itself.
    if (event->type() == QEvent::EnabledChange)
        m_heading->setEnabled(isEnabled());
    QScrollArea::changeEvent(event);
}

// --- TLookOut ---------------------------------------------------------------

TLookOut::TLookOut(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    setAutoFillBackground(true);
    QPalette bar = palette();
    bar.setColor(QPalette::Window, QColor(128, 128, 128));
    bar.setColor(QPalette::WindowText, Qt::white);
    setPalette(bar);
}

TLookOutPage *TLookOut::addPage(const QString &caption)
{
    return new TLookOutPage(caption, this);
}

void TLookOut::attach(TLookOutPage *page)
{
    // Heading and page go in before the stretch that fills the bar while
    // no page is open.
    const int at = m_layout->count() - 1;
    m_layout->insertWidget(at, page->heading());
    m_layout->insertWidget(at + 1, page, 1);
    m_pages.append(page);
    // Only the first page attached starts active and visible; later ones start hidden.
    page->setVisible(m_active == nullptr);
    // Emits the page's clicked even when the page was already open.
    connect(page->heading(), &QPushButton::clicked, this, [this, page] {
        setActivePage(page);
        emit page->clicked();
    });
    if (!m_active) {
        m_active = page;
        // The open page now takes the spare height with its stretch factor of 1, so the trailing
        // stretch drops to 0.
        m_layout->setStretch(m_layout->count() - 1, 0);
    }
}

void TLookOut::detach(TLookOutPage *page)
{
    // Losing the active page opens the first remaining one or, with none left, gives the spare
    // height back to the trailing stretch.
    m_pages.removeAll(page);
    if (page != m_active)
        return;
    m_active = nullptr;
    if (!m_pages.isEmpty())
        setActivePage(m_pages.first());
    else
        m_layout->setStretch(m_layout->count() - 1, 1);
}

void TLookOut::setActivePage(TLookOutPage *page)
{
    if (page == m_active || !m_pages.contains(page))
        return;
    if (m_active)
        m_active->hide();
    m_active = page;
    page->show();
    emit activePageChanged(page);
}

void TLookOut::setColor(const QColor &color)
{
    // Only the Window colour changes; the white WindowText from the constructor stays.
    if (color == this->color())
        return;
    QPalette bar = palette();
    bar.setColor(QPalette::Window, color);
    setPalette(bar);
}

QColor TLookOut::color() const
{
    return palette().color(QPalette::Window);
}

} // namespace widgets
