/*
 * Tests errorboundary::Run and ForwardDialogKeys with a sink that collects every message they
 * report. Run calls a handler, reports what it throws through the sink and returns false, or
 * returns true when nothing is thrown. A dbase::Error or std::exception reports its own text, and
 * any other thrown value reports one fixed message. ForwardDialogKeys hands Escape, Return and
 * Enter to the form's callback, lets other keys reach the control, and reports a throwing callback
 * through the same sink.
 */
#include "shell/ErrorBoundary.h"
#include "shell/FormEvents.h"

#include "dbase/Error.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

TEST(ErrorBoundary, FailureShowsItsMessageAndEndsOnlyThatHandler)
{
    QStringList shown;
    errorboundary::SetSink([&](const QString &message) { shown << message; });
    int after = 0;
    struct Case
    {
        std::function<void()> handler;
        const char *message;
    } cases[] = {
        {[] { throw dbase::Error(QStringLiteral("'x' is not a valid integer value")); },
         "'x' is not a valid integer value"},
        {[] { throw std::runtime_error("Cannot open file Obrazky/Drama.bmp"); },
         "Cannot open file Obrazky/Drama.bmp"},
        {[] { throw 42; }, "Neznámá chyba"},
    };
    for (const Case &c : cases) {
        shown.clear();
        const bool ok = errorboundary::Run([&] {
            c.handler();
            // Never reached when the handler throws, so after stays 0 through the three cases and
            // becomes 1 only on the final run that does not throw.
            ++after;
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(errorboundary::Run([&] { ++after; }));
    EXPECT_EQ(after, 1);
    // Clearing the sink keeps the lambda, which refers to the local shown, from being called after
    // this test ends.
    errorboundary::SetSink({});
}

TEST(DialogKeys, EscAndEnterGoToTheFormOtherKeysToTheControl)
{
    QStringList shown;
    errorboundary::SetSink([&](const QString &message) { shown << message; });
    QLineEdit edit;
    QList<int> formKeys;
    ForwardDialogKeys(&edit, [&](int key) {
        formKeys << key;
        if (key == Qt::Key_Enter)
            throw std::runtime_error("Soubor nelze zapsat");
    });
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_B})
        QTest::keyClick(&edit, key);
    EXPECT_EQ(formKeys, (QList<int>{Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}));
    // Escape, Return and Enter never reach the edit, so only A and B type, giving "ab"; B still
    // arrives after Enter's handler threw.
    EXPECT_EQ(edit.text(), "ab");
    // A failing key handler is reported and ends only that key.
    EXPECT_EQ(shown, QStringList{"Soubor nelze zapsat"});
    errorboundary::SetSink({});
}
