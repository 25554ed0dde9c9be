/*
 * Shows a generated PagePlan one page at a time in a modal dialog, with toolbar actions for zoom,
 * page moves, printing and closing. Each change of page or zoom, and each resize of the scroll
 * area's viewport under a fitted zoom, goes through updateView. updateView computes the scale,
 * gives the plan, page and scale to PageView and refreshes the page label and navigation actions.
 * PageView keeps a pointer to the dialog's own copy of the plan and paints it on each paint event.
 */
#include "PreviewDialog.h"
#include "report/Report.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

// One page drawn at the chosen scale on a grey desk.
class PageView : public QWidget
{
public:
    explicit PageView(QWidget *parent) : QWidget(parent) {}

    // The widget is the scaled design sheet plus desk pixels on each side, so the scroll area's
    // range follows the zoom.
    void setPage(const PagePlan *plan, int page, double scale)
    {
        m_plan = plan;
        m_page = page;
        m_scale = scale;
        const QSize sheet(qRound(pxFromMm(PageWidthMm) * scale),
                          qRound(pxFromMm(PageHeightMm) * scale));
        resize(sheet + QSize(2 * desk, 2 * desk));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Desk colour first, then a grey shadow 3 pixels down and right, then the white sheet the
        // page is drawn on.
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const QRectF sheet(desk, desk, width() - 2 * desk, height() - 2 * desk);
        painter.fillRect(sheet.translated(3, 3), QColor(64, 64, 64));
        painter.fillRect(sheet, Qt::white);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        // paintScaled fits the design page to the sheet rectangle, so the page follows whatever
        // size setPage gave the widget.
        if (m_plan)
            m_plan->paintScaled(painter, m_page, sheet);
    }

private:
    static constexpr int desk = 12;
    const PagePlan *m_plan = nullptr;
    int m_page = 0;
    double m_scale = 1.0;
};

PreviewDialog::PreviewDialog(Report &report, const PagePlan &plan, QWidget *parent)
    : QDialog(parent), m_report(report), m_plan(plan)
{
    setWindowTitle(tr("Náhled sestavy"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setModal(true);

    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *zooms = new QActionGroup(this);
    // The actions share one exclusive group, so only one zoom shows as chosen; the one matching
    // m_zoom starts checked.
    auto addZoom = [&](const QString &text, Zoom zoom, const QString &tip) {
        QAction *action = tools->addAction(text, this, [this, zoom] { setZoom(zoom); });
        action->setCheckable(true);
        action->setChecked(zoom == m_zoom);
        action->setToolTip(tip);
        zooms->addAction(action);
    };
    addZoom(tr("Celá strana"), Zoom::WholePage, tr("Zobrazí celou stranu"));
    addZoom(tr("Šířka strany"), Zoom::PageWidth, tr("Zobrazí stranu na šířku okna"));
    addZoom(tr("100 %"), Zoom::Actual, tr("Zobrazí stranu ve skutečné velikosti"));
    tools->addSeparator();
    // Every page move goes through showPage, which clamps, so these lambdas need no range checks.
    m_first = tools->addAction(tr("První"), this, [this] { showPage(0); });
    m_first->setShortcut(Qt::Key_Home);
    m_first->setToolTip(tr("První strana (Home)"));
    m_prior = tools->addAction(tr("Předchozí"), this, [this] { showPage(m_page - 1); });
    m_prior->setShortcut(Qt::Key_PageUp);
    m_prior->setToolTip(tr("Předchozí strana (PgUp)"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    tools->addWidget(m_pageLabel);
    m_next = tools->addAction(tr("Další"), this, [this] { showPage(m_page + 1); });
    m_next->setShortcut(Qt::Key_PageDown);
    m_next->setToolTip(tr("Další strana (PgDn)"));
    m_last = tools->addAction(tr("Poslední"), this, [this] { showPage(pageCount() - 1); });
    m_last->setShortcut(Qt::Key_End);
    m_last->setToolTip(tr("Poslední strana (End)"));
    tools->addSeparator();
    QAction *print = tools->addAction(tr("Tisk"), this, &PreviewDialog::printReport);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    print->setToolTip(tr("Vytiskne sestavu na nastavené tiskárně (Ctrl+P)"));
    // Esc is handled by QDialog itself, which rejects rather than accepts.
    QAction *close = tools->addAction(tr("Zavřít"), this, &QDialog::accept);
    close->setToolTip(tr("Zavře náhled (Esc)"));

    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);
    // The viewport is watched rather than the dialog because its size is the room the page really
    // gets.
    m_scroll->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_scroll, 1);

    // The first size is a share of the primary screen's free area; without a screen the default
    // size stays.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        resize(available.width() * 4 / 5, available.height() * 9 / 10);
    }
    updateView();
}

void PreviewDialog::showPage(int page)
{
    // max keeps the upper bound at 0 for an empty report, so clamp never gets a high end below its
    // low end.
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    // Nothing changes when the page is already shown, e.g. Next on the last page.
    if (page == m_page)
        return;
    m_page = page;
    updateView();
    // A new page starts at its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

void PreviewDialog::setZoom(Zoom zoom)
{
    m_zoom = zoom;
    updateView();
}

bool PreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The page follows the room the window gives it.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize &&
        m_zoom != Zoom::Actual)
        updateView();
    return QDialog::eventFilter(watched, event);
}

void PreviewDialog::updateView()
{
    const double screenScale = logicalDpiX() / DesignDpi;
    // 24 leaves room for the 12-pixel desk on each side of the sheet.
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    const double pageWidth = pxFromMm(PageWidthMm);
    const double pageHeight = pxFromMm(PageHeightMm);
    double scale = screenScale;
    if (m_zoom == Zoom::PageWidth)
        scale = std::max(0.1, room.width() / pageWidth);
    else if (m_zoom == Zoom::WholePage)
        scale = std::max(0.1, std::min(room.width() / pageWidth, room.height() / pageHeight));
    m_view->setPage(&m_plan, m_page, scale);
    // The total reads at least 1, so an empty report shows page 1 of 1.
    m_pageLabel->setText(tr("Strana %1 z %2").arg(m_page + 1).arg(std::max(1, pageCount())));
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pageCount());
    m_last->setEnabled(m_page + 1 < pageCount());
}

void PreviewDialog::printReport()
{
    // A print from the preview generates the report again, as any print does.
    try {
        // A print stopped before its pages were made keeps these pages.
        if (std::optional<PagePlan> plan = m_report.printGenerated()) {
            // Assigning into m_plan keeps PageView's pointer valid, as it points at this member.
            m_plan = *plan;
            // The new run may have fewer pages, so the current page is clamped into it.
            m_page = std::min(m_page, std::max(0, pageCount() - 1));
            updateView();
        }
    } catch (const std::exception &error) {
        QMessageBox box(QMessageBox::Critical, tr("Tisk sestavy"), QString::fromUtf8(error.what()),
                        QMessageBox::Ok, this);
        // Plain text stops characters in the error message from being read as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

} // namespace report
