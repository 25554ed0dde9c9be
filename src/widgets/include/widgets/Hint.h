#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;

namespace widgets {

// Every control carries a hint of its own, kept apart from its tooltip: the
// main window shows the hint under the mouse in its status bar. A control
// without a hint shows the hint of its nearest parent that has one.
// (Toolbar buttons also show their hint as a tooltip; see TToolbarButton97.)
void setHint(QWidget *widget, const QString &hint);
QString hint(const QWidget *widget);
QString effectiveHint(const QWidget *widget);

// A menu item's hint: shown while the item is highlighted.
void setHint(QAction *action, const QString &hint);
QString hint(const QAction *action);

// Follows the mouse over every window of the application and reports the
// hint under it (or of the highlighted menu item) whenever that changes.
// The main window creates one and shows the hint in its status bar:
//     auto *hints = new widgets::HintTracker(this);
//     connect(hints, &widgets::HintTracker::hintChanged, this, &THlavniDialog::DisplayHint);
class HintTracker : public QObject
{
    Q_OBJECT
public:
    explicit HintTracker(QObject *parent = nullptr);
    ~HintTracker() override;

    // The application's current hint.
    QString hint() const { return m_hint; }
    // Takes the hint of the widget under the mouse again, e.g. after a
    // window under a still mouse was shown or hidden.
    void refresh();

signals:
    void hintChanged(const QString &hint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCurrent(const QString &hint);
    QString m_hint;
    bool m_hasHint = false;
};

} // namespace widgets
