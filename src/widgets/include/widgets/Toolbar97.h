#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QHBoxLayout;

namespace widgets {

class TDock97;
class FloatingToolWindow;

// A toolbar button, 23 x 22 with a small picture (or a caption when it has
// none). Its hint (widgets::setHint) is also its tooltip. clicked() is its
// click event.
class TToolbarButton97 : public QToolButton
{
    Q_OBJECT
public:
    explicit TToolbarButton97(QWidget *parent = nullptr);

    void setGlyph(const QPixmap &glyph);
    void setCaption(const QString &caption);

protected:
    bool event(QEvent *event) override;
};

// The 6-pixel gap with an etched line between groups of toolbar buttons.
class TToolbarSep97 : public QWidget
{
    Q_OBJECT
public:
    explicit TToolbarSep97(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A dockable toolbar. Docked, it stands on its dock at DockPos pixels from
// the dock's left edge (pushed right when it would overlap the toolbar
// before it) and is dragged by the grip at its left end; dragged off a dock
// it floats in a small window of its own with its caption and a close
// button. Dropped on a dock it docks there. Visibility is the toolbar's own
// (isHidden()), docked or floating.
//
// dockChanged() follows every change of dock (docked, undocked, moved to
// another dock), by the user or by setDockedTo(); a handler may put the
// toolbar on another dock from it. closed() follows the floating window's
// close button, after the toolbar has hidden itself.
class TToolbar97 : public QWidget
{
    Q_OBJECT
public:
    TToolbar97(const QString &caption, TDock97 *dock);
    ~TToolbar97() override;

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    // The dock it stands on; nullptr while floating.
    TDock97 *dockedTo() const { return m_dock; }
    bool isFloating() const { return m_dock == nullptr; }
    // Docks it on `dock`, or floats it where it is shown when null.
    void setDockedTo(TDock97 *dock);
    // The floating window's top left (screen coordinates) while floating.
    void setFloatingPosition(const QPoint &topLeft);
    QPoint floatingPosition() const;

    // The position along the dock; kept while hidden or floating.
    void setDockPos(int pos);
    int dockPos() const { return m_dockPos; }

    // Without a grip the toolbar cannot be dragged; a full-size toolbar
    // fills its dock's width.
    void setDragHandle(bool on);
    bool dragHandle() const { return m_dragHandle; }
    void setFullSize(bool on);
    bool fullSize() const { return m_fullSize; }

    TToolbarButton97 *addButton(const QPixmap &glyph = QPixmap());
    TToolbarSep97 *addSeparator();
    void addSpacer(int width);
    void addWidget(QWidget *widget);

    void setVisible(bool visible) override;
    QSize sizeHint() const override;

    static constexpr int GripWidth = 10;

signals:
    void dockChanged();
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class TDock97;
    friend class FloatingToolWindow;
    void updateMargins();
    // Dragging, from the grip or the floating window's caption.
    void beginDrag(const QPoint &globalPos);
    void moveDrag(const QPoint &globalPos);
    void endDrag(const QPoint &globalPos);
    TDock97 *dockAt(const QPoint &globalPos) const;

    QString m_caption;
    // The window whose docks it may stand on: the window of the dock it
    // stands on, or stood on last.
    QWidget *home() const;
    mutable QPointer<QWidget> m_home;
    TDock97 *m_dock = nullptr;
    QPointer<FloatingToolWindow> m_float;
    QHBoxLayout *m_layout;
    int m_dockPos = 0;
    bool m_dragHandle = true;
    bool m_fullSize = false;

    struct Drag;
    Drag *m_drag = nullptr;
};

// One row of docked toolbars at the top of a window. Its height is the row's
// (26) while it holds a shown toolbar and 0 while it holds none.
class TDock97 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 26;

    explicit TDock97(QWidget *parent = nullptr);
    ~TDock97() override;

    QList<TToolbar97 *> toolbars() const;
    void relayout();

    static QList<TDock97 *> allDocks();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class TToolbar97;
    void attach(TToolbar97 *toolbar);
    void detach(TToolbar97 *toolbar);
    QList<QPointer<TToolbar97>> m_toolbars;
    bool m_inLayout = false;
};

} // namespace widgets
