/*
 * Implements dockable toolbars that either sit in a single row inside a TDock97 strip or float in
 * a small captioned window of their own. A module-wide list of docks lets a drag find a visible
 * dock of the same top-level window under the pointer. A drag starts from the docked grip or the
 * floating caption (beginDrag), shows a rubber-band outline of where the toolbar would land
 * (moveDrag), and on release re-positions, docks or floats the toolbar (endDrag). Each dock places
 * its shown toolbars left to right by dockPos, pushes overlapping ones to the right, and collapses
 * to zero height when none are shown.
 */
#include "widgets/Toolbar97.h"

#include "Bevel.h"
#include "widgets/Hint.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QVBoxLayout>
#include <algorithm>

namespace widgets {

namespace {

// Each dock adds itself here in its constructor and removes itself in its destructor; dockAt
// searches this list for drop targets.
QList<TDock97 *> &docks()
{
    static QList<TDock97 *> list;
    return list;
}

void drawRaisedFrame(QPainter &painter, const QRect &r)
{
    detail::drawBevel(painter, r, Qt::white, QColor(128, 128, 128));
}

// These set the floating window's layout margins, caption strip and close box, and the outline
// size of a drag that would float the toolbar.
constexpr int CaptionHeight = 15;
constexpr int FrameWidth = 2;

} // namespace

// --- TToolbarButton97 -------------------------------------------------------

TToolbarButton97::TToolbarButton97(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(23, 22);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TToolbarButton97::setGlyph(const QPixmap &glyph)
{
    setIcon(QIcon(glyph));
    // With no glyph, the button falls back to showing its caption text.
    setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
}

void TToolbarButton97::setCaption(const QString &caption)
{
    setText(caption);
    // A caption on a button without an icon switches it to text so it is not blank; a button with
    // an icon stays icon-only.
    if (icon().isNull())
        setToolButtonStyle(Qt::ToolButtonTextOnly);
}

bool TToolbarButton97::event(QEvent *event)
{
    // Toolbar buttons are the controls whose hint is also a tooltip.
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "hint")
        setToolTip(hint(this));
    return QToolButton::event(event);
}

// --- TToolbarSep97 ----------------------------------------------------------

TToolbarSep97::TToolbarSep97(QWidget *parent) : QWidget(parent)
{
    setFixedSize(6, 22);
}

void TToolbarSep97::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The groove is a grey line and a white line just left of centre; on the 6-pixel separator
    // they fall at x 2 and 3.
    const int x = width() / 2 - 1;
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(x, 1, x, height() - 2);
    painter.setPen(Qt::white);
    painter.drawLine(x + 1, 1, x + 1, height() - 2);
}

// --- the floating window ----------------------------------------------------

// A small borderless tool window of our own: a caption strip that drags the
// toolbar (a window manager's move would not let it dock again) and a close
// box.
class FloatingToolWindow : public QWidget
{
public:
    FloatingToolWindow(TToolbar97 *toolbar, QWidget *owner)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), m_toolbar(toolbar)
    {
        auto *layout = new QVBoxLayout(this);
        // The top margin leaves room for the caption strip, which is painted rather than being a
        // widget. SetFixedSize makes the window follow the toolbar's size hint.
        layout->setContentsMargins(FrameWidth, FrameWidth + CaptionHeight, FrameWidth, FrameWidth);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        m_body = layout;
    }

    // The toolbar must not reach this window through its pointer while the
    // window's base class is deleting it as a child.
    ~FloatingToolWindow() override
    {
        // The pointer is guarded, so it reads null once the toolbar is gone, and the check on
        // m_float leaves alone a toolbar that uses another window.
        if (m_toolbar && m_toolbar->m_float == this)
            m_toolbar->m_float = nullptr;
    }

    void take(TToolbar97 *toolbar) { m_body->addWidget(toolbar); }

    QRect closeBox() const
    {
        // A square of CaptionHeight - 2 = 13 pixels at the caption's right end, one pixel inside
        // the strip.
        return QRect(width() - FrameWidth - CaptionHeight + 1, FrameWidth + 1, CaptionHeight - 2,
                     CaptionHeight - 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        drawRaisedFrame(painter, rect().adjusted(0, 0, -1, -1));
        const QRect caption(FrameWidth, FrameWidth, width() - 2 * FrameWidth, CaptionHeight - 1);
        painter.fillRect(caption, QColor(0, 0, 128));
        QFont small = font();
        small.setPixelSize(11);
        small.setBold(true);
        painter.setFont(small);
        painter.setPen(Qt::white);
        // The title stops CaptionHeight short of the right edge so that it does not run under the
        // close box.
        painter.drawText(caption.adjusted(3, 0, -CaptionHeight, 0),
                         Qt::AlignVCenter | Qt::AlignLeft, m_toolbar->caption());
        const QRect box = closeBox();
        painter.fillRect(box, palette().color(QPalette::Button));
        drawRaisedFrame(painter, box.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF cross = QRectF(box).adjusted(3.5, 3.5, -4.5, -4.5);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const QPoint at = event->position().toPoint();
        // A press on the close box is only remembered, and the release decides. Presses below the
        // caption reach the toolbar itself, not this window.
        m_closing = closeBox().contains(at);
        if (!m_closing && at.y() < FrameWidth + CaptionHeight)
            m_toolbar->beginDrag(event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // moveDrag does nothing unless a drag was begun, so a move after a press outside the
        // caption is ignored.
        if (!m_closing)
            m_toolbar->moveDrag(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        if (m_closing) {
            m_closing = false;
            if (closeBox().contains(event->position().toPoint())) {
                // Closing hides the toolbar; its setVisible also hides this window. The toolbar
                // stays floating.
                m_toolbar->setVisible(false);
                emit m_toolbar->closed();
            }
            return;
        }
        m_toolbar->endDrag(event->globalPosition().toPoint());
    }

private:
    QPointer<TToolbar97> m_toolbar;
    QVBoxLayout *m_body;
    bool m_closing = false;
};

// --- TToolbar97 -------------------------------------------------------------

struct TToolbar97::Drag
{
    QPoint pressed;
    // Measured from the toolbar when docked, or from the floating window when floating.
    QPoint grab; // the press point within the dragged frame
    bool moving = false;
    // Owned by Drag; it is made only once the pointer passes the drag distance.
    QRubberBand *outline = nullptr;
    TDock97 *target = nullptr;
    QRect rect;
    ~Drag() { delete outline; }
};

TToolbar97::TToolbar97(const QString &caption, TDock97 *dock)
    : QWidget(dock), m_caption(caption), m_dock(dock), m_layout(new QHBoxLayout(this))
{
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetMinimumSize);
    updateMargins();
    // Registers with the dock, which lays its row out again.
    dock->attach(this);
}

TToolbar97::~TToolbar97()
{
    // Drag's destructor also removes an outline that is still shown.
    delete m_drag;
    if (m_dock)
        m_dock->detach(this);
    // The window's own deletion of the toolbar has already cleared m_float.
    // Deleted directly while floating, the toolbar leaves its window first,
    // so that the window goes now rather than standing empty on the screen
    // with a caption that would ask the deleted toolbar.
    if (m_float) {
        // A toolbar still inside the window would otherwise be deleted a second time as the
        // window's child.
        if (parentWidget() == m_float)
            setParent(nullptr);
        delete m_float;
    }
}

// m_home keeps the last dock's window, so a floating toolbar keeps the same owner and the same
// drop targets after it leaves its dock.
QWidget *TToolbar97::home() const
{
    // A dock may be put into its window after the toolbar was made.
    if (m_dock)
        m_home = m_dock->window();
    return m_home;
}

void TToolbar97::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    if (m_float)
        m_float->update();
}

void TToolbar97::updateMargins()
{
    // The grip margin applies only while docked; a floating toolbar gets the plain 2-pixel margin.
    const int left = m_dock && m_dragHandle ? GripWidth + 1 : 2;
    m_layout->setContentsMargins(left, 2, 2, 2);
}

void TToolbar97::setDockedTo(TDock97 *dock)
{
    // Re-docking to the current dock, or floating when already floating, does nothing. A toolbar
    // with neither a dock nor a window, such as one whose dock was deleted, goes on to get a
    // window.
    if (dock == m_dock && (dock || m_float))
        return;
    const bool shown = !isHidden();
    TDock97 *old = m_dock;
    // The position is read before reparenting. A visible toolbar floats where it stands on screen;
    // a hidden one floats at the last floating position, or at (100, 100) if there is none.
    const QPoint at = isVisible() ? mapToGlobal(QPoint()) : floatingPosition();
    // The owner is read while m_dock still names the old dock, so the cached window is current.
    QWidget *owner = home();
    if (old)
        old->detach(this);
    m_dock = dock;
    if (dock) {
        setParent(dock);
        dock->attach(this);
        // The floating window is hidden and kept for reuse rather than deleted.
        if (m_float)
            m_float->hide();
    } else {
        if (!m_float)
            m_float = new FloatingToolWindow(this, owner);
        m_float->take(this);
        // Offsetting by the frame and the caption keeps the toolbar's contents at the same screen
        // spot.
        m_float->move(at - QPoint(FrameWidth, FrameWidth + CaptionHeight));
    }
    updateMargins();
    // setParent hides the widget, so the earlier state is restored. The base call skips this
    // class's override, which would relayout too early.
    QWidget::setVisible(shown);
    if (m_float && !dock)
        m_float->setVisible(shown);
    // Laid out after visibility is restored, so the toolbar is counted as shown.
    if (dock)
        dock->relayout();
    emit dockChanged();
}

void TToolbar97::setFloatingPosition(const QPoint &topLeft)
{
    // Making the window early remembers the position. setDockedTo uses it only for a toolbar that
    // is hidden when it floats.
    if (!m_float)
        m_float = new FloatingToolWindow(this, home());
    m_float->move(topLeft);
}

QPoint TToolbar97::floatingPosition() const
{
    return m_float ? m_float->pos() : QPoint(100, 100);
}

void TToolbar97::setDockPos(int pos)
{
    if (pos == m_dockPos)
        return;
    m_dockPos = pos;
    if (m_dock)
        m_dock->relayout();
}

void TToolbar97::setDragHandle(bool on)
{
    if (on == m_dragHandle)
        return;
    m_dragHandle = on;
    updateMargins();
    update();
}

void TToolbar97::setFullSize(bool on)
{
    if (on == m_fullSize)
        return;
    m_fullSize = on;
    if (m_dock)
        m_dock->relayout();
}

TToolbarButton97 *TToolbar97::addButton(const QPixmap &glyph)
{
    auto *button = new TToolbarButton97(this);
    if (!glyph.isNull())
        button->setGlyph(glyph);
    m_layout->addWidget(button);
    return button;
}

TToolbarSep97 *TToolbar97::addSeparator()
{
    auto *separator = new TToolbarSep97(this);
    m_layout->addWidget(separator);
    return separator;
}

void TToolbar97::addSpacer(int width)
{
    m_layout->addSpacing(width);
}

void TToolbar97::addWidget(QWidget *widget)
{
    m_layout->addWidget(widget);
}

void TToolbar97::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // While floating, the window shows and hides with the toolbar.
    if (m_float && !m_dock)
        m_float->setVisible(visible);
    if (m_dock)
        m_dock->relayout();
}

QSize TToolbar97::sizeHint() const
{
    // The height is always the dock's row height, whatever the contents need.
    return QSize(m_layout->sizeHint().width(), TDock97::RowHeight);
}

void TToolbar97::paintEvent(QPaintEvent *)
{
    // A floating toolbar paints nothing; its frame and caption come from the floating window.
    if (!m_dock)
        return;
    QPainter painter(this);
    drawRaisedFrame(painter, rect().adjusted(0, 0, -1, -1));
    if (m_dragHandle) {
        // Two raised bars, 2 pixels wide at x 3 and 6, form the grip.
        for (int x : {3, 6}) {
            const QRect bar(x, 3, 2, height() - 7);
            drawRaisedFrame(painter, bar);
        }
    }
}

void TToolbar97::mousePressEvent(QMouseEvent *event)
{
    // Only a left press inside the grip of a docked toolbar starts a drag; floating drags start
    // from the window's caption.
    if (event->button() == Qt::LeftButton && m_dock && m_dragHandle &&
        event->position().x() < GripWidth)
        beginDrag(event->globalPosition().toPoint());
    else
        QWidget::mousePressEvent(event);
}

void TToolbar97::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag)
        moveDrag(event->globalPosition().toPoint());
}

void TToolbar97::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag && event->button() == Qt::LeftButton)
        endDrag(event->globalPosition().toPoint());
}

TDock97 *TToolbar97::dockAt(const QPoint &globalPos) const
{
    for (TDock97 *dock : TDock97::allDocks()) {
        // Only docks in the same top-level window as the toolbar's home can take it.
        if (dock->window() != home() || !dock->isVisible())
            continue;
        // An empty dock has no height; a row's worth around it still takes
        // a dropped toolbar.
        const QRect area =
            QRect(dock->mapToGlobal(QPoint()), QSize(dock->width(), TDock97::RowHeight))
                .adjusted(0, -4, 0, 4);
        if (area.contains(globalPos))
            return dock;
    }
    return nullptr;
}

void TToolbar97::beginDrag(const QPoint &globalPos)
{
    delete m_drag;
    m_drag = new Drag;
    m_drag->pressed = globalPos;
    const QWidget *frame = m_dock ? static_cast<const QWidget *>(this) : m_float;
    m_drag->grab = globalPos - frame->mapToGlobal(QPoint());
}

void TToolbar97::moveDrag(const QPoint &globalPos)
{
    if (!m_drag)
        return;
    if (!m_drag->moving) {
        // The outline appears only after the pointer moves the platform's start-drag distance. A
        // plain click leaves moving false, and endDrag then does nothing.
        if ((globalPos - m_drag->pressed).manhattanLength() < QApplication::startDragDistance())
            return;
        m_drag->moving = true;
        m_drag->outline = new QRubberBand(QRubberBand::Rectangle);
    }
    m_drag->target = dockAt(globalPos);
    const QSize inner = m_layout->sizeHint();
    if (TDock97 *dock = m_drag->target) {
        const QPoint origin = dock->mapToGlobal(QPoint());
        const int width = inner.width() + (m_dragHandle ? GripWidth - 1 : 0);
        // The pointer keeps its offset within the outline, held inside the outline's width. The
        // outline is then held inside the dock's span, or at the dock's left edge if it is wider
        // than the dock.
        int x = globalPos.x() - qMin(m_drag->grab.x(), width - 1);
        x = qBound(origin.x(), x, qMax(origin.x(), origin.x() + dock->width() - width));
        m_drag->rect = QRect(x, origin.y(), width, TDock97::RowHeight);
    } else {
        // The outline is as wide as the toolbar with the plain margin plus the window frame on
        // both sides. For example, 100 pixels of contents give 100 + 4 + 4 = 108, whether the drag
        // starts docked with a grip or floating.
        const QSize size(inner.width() - (m_dock && m_dragHandle ? GripWidth - 1 : 0) +
                             2 * FrameWidth,
                         TDock97::RowHeight + CaptionHeight + 2 * FrameWidth - 4);
        // The grab point is clamped so the pointer stays inside an outline smaller than the frame
        // it was taken from.
        const QPoint grab(qMin(m_drag->grab.x(), size.width() - 1),
                          qMin(m_drag->grab.y(), size.height() - 1));
        m_drag->rect = QRect(globalPos - grab, size);
    }
    m_drag->outline->setGeometry(m_drag->rect);
    m_drag->outline->show();
}

void TToolbar97::endDrag(const QPoint &globalPos)
{
    if (!m_drag)
        return;
    // A last move at the release point brings the target and the rectangle up to date.
    moveDrag(globalPos);
    const bool moving = m_drag->moving;
    TDock97 *target = m_drag->target;
    const QRect rect = m_drag->rect;
    // The drag state and its outline go before the toolbar is reparented.
    delete m_drag;
    m_drag = nullptr;
    if (!moving)
        return;
    if (target) {
        // dockPos becomes the outline's offset from the dock's left edge; relayout may still push
        // the toolbar right of the toolbars before it.
        m_dockPos = rect.left() - target->mapToGlobal(QPoint()).x();
        if (target == m_dock)
            target->relayout();
        else
            setDockedTo(target);
    } else if (m_dock) {
        setDockedTo(nullptr);
        // setDockedTo first floats the toolbar at its current spot; it is then moved to the
        // outline.
        m_float->move(rect.topLeft());
    } else {
        m_float->move(rect.topLeft());
    }
}

// --- TDock97 ----------------------------------------------------------------

TDock97::TDock97(QWidget *parent) : QWidget(parent)
{
    // A new dock has no height until a shown toolbar is attached to it.
    docks().append(this);
    setFixedHeight(0);
}

TDock97::~TDock97()
{
    docks().removeAll(this);
    // The toolbars are deleted with the dock's children, after this.
    for (TToolbar97 *toolbar : toolbars())
        toolbar->m_dock = nullptr;
    m_toolbars.clear();
}

QList<TDock97 *> TDock97::allDocks()
{
    return docks();
}

QList<TToolbar97 *> TDock97::toolbars() const
{
    QList<TToolbar97 *> result;
    // Entries that have become null are skipped.
    for (const auto &toolbar : m_toolbars)
        if (toolbar)
            result.append(toolbar);
    return result;
}

void TDock97::attach(TToolbar97 *toolbar)
{
    // Attaching twice keeps a single entry.
    if (!m_toolbars.contains(toolbar))
        m_toolbars.append(toolbar);
    relayout();
}

void TDock97::detach(TToolbar97 *toolbar)
{
    m_toolbars.removeAll(toolbar);
    relayout();
}

void TDock97::relayout()
{
    // Setting geometries here can lead back to relayout through resize and layout events; the flag
    // stops the nested call.
    if (m_inLayout)
        return;
    m_inLayout = true;
    QList<TToolbar97 *> row = toolbars();
    // A stable sort keeps toolbars with equal dockPos in the order they were attached.
    std::stable_sort(row.begin(), row.end(), [](const TToolbar97 *a, const TToolbar97 *b) {
        return a->dockPos() < b->dockPos();
    });
    int x = 0;
    bool any = false;
    for (TToolbar97 *toolbar : row) {
        const int width = toolbar->fullSize() ? this->width() : toolbar->sizeHint().width();
        // Hidden toolbars are sized but take no room in the row.
        if (toolbar->isHidden()) {
            toolbar->resize(width, RowHeight);
            continue;
        }
        any = true;
        // For example, toolbars at dockPos 0 (width 100) and 50 (width 80) are placed at 0 and
        // 100, the second ending at 180. A full-size toolbar starts at 0 and spans the dock.
        const int left = toolbar->fullSize() ? 0 : qMax(toolbar->dockPos(), x);
        toolbar->setGeometry(left, 0, width, RowHeight);
        x = left + width;
    }
    setFixedHeight(any ? RowHeight : 0);
    m_inLayout = false;
}

void TDock97::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool TDock97::event(QEvent *event)
{
    // A toolbar whose contents changed size asks its parent for a layout.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

} // namespace widgets
