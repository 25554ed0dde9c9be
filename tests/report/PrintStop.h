#pragma once

// Stops a report's run from its progress window, as the user does: with
// "Zrušit", with Esc or by closing the window. The window is caught when it
// is made and followed step by step, so the stop falls at an exact row of
// the preparation or page of the print, whatever the machine's speed.
#include "Progress.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class PrintStop : public QObject
{
public:
    enum class How { Button, Escape, Close };

    explicit PrintStop(How how = How::Button) : m_how(how) { qApp->installEventFilter(this); }
    ~PrintStop() override { qApp->removeEventFilter(this); }

    // Where to stop: when the preparation reaches that row, or when the print
    // starts that page (from 1); 0 never.
    int atRow = 0;
    int atPage = 0;

    // What the run showed: the rows prepared and the pages started, the
    // window's title and its button, and whether the window took the stop.
    int rows = 0;
    QList<int> pages;
    QString title;
    QString button;
    bool stopTaken = false;

protected:
    bool eventFilter(QObject *watched, QEvent *) override
    {
        auto *window = qobject_cast<report::ProgressWindow *>(watched);
        if (window && !m_windows.contains(window)) {
            m_windows.append(window);
            connect(window, &report::ProgressWindow::stepped, this,
                    [this, window](int value) { step(window, value); });
        }
        return false;
    }

private:
    void step(report::ProgressWindow *window, int value)
    {
        title = window->windowTitle();
        if (auto *cancel = window->findChild<QPushButton *>())
            button = cancel->text();
        const bool printing = window->labelText().startsWith(QStringLiteral("Tisknu"));
        if (printing)
            pages.append(value);
        else
            rows = value;
        if ((printing && value == atPage) || (!printing && value == atRow))
            stop(window);
    }

    void stop(report::ProgressWindow *window)
    {
        switch (m_how) {
        case How::Button:
            if (auto *cancel = window->findChild<QPushButton *>()) {
                cancel->click();
                stopTaken = true;
            }
            break;
        case How::Escape:
            QTest::keyClick(window, Qt::Key_Escape);
            stopTaken = window->wasCanceled();
            break;
        case How::Close:
            stopTaken = window->close();
            break;
        }
    }

    How m_how;
    QList<QPointer<report::ProgressWindow>> m_windows;
};
