#pragma once

#include "report/PagePlan.h"

#include <QDialog>

class QAction;
class QLabel;
class QScrollArea;

namespace report {

class Report;
class PageView;

// The report's standard preview window: the pages of a generated report with
// zoom, page navigation, print and close.
class PreviewDialog : public QDialog
{
    Q_OBJECT
public:
    PreviewDialog(Report &report, const PagePlan &plan, QWidget *parent = nullptr);

    int currentPage() const { return m_page; }
    int pageCount() const { return m_plan.pageCount(); }
    void showPage(int page);

    enum class Zoom { WholePage, PageWidth, Actual };
    void setZoom(Zoom zoom);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void printReport();
    void updateView();

    Report &m_report;
    PagePlan m_plan;
    int m_page = 0;
    Zoom m_zoom = Zoom::WholePage;
    QScrollArea *m_scroll;
    PageView *m_view;
    QLabel *m_pageLabel;
    QAction *m_first;
    QAction *m_prior;
    QAction *m_next;
    QAction *m_last;
};

} // namespace report
