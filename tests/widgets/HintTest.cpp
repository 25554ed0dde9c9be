/*
 * Tests hints: texts attached with setHint that are separate from tooltips. A widget without its
 * own hint falls back to its nearest ancestor's through effectiveHint. HintTracker reports the
 * effective hint of the widget the mouse enters, but only when the text changes. For an action,
 * the hint is stored as its status tip.
 */
#include "widgets/Hint.h"
#include "widgets/OfficeLabel.h"

#include "TestHelpers.h"

#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace widgets;
using testing_helpers::enter;

TEST(Hint, ControlWithoutHintShowsItsNearestParentsHint)
{
    QWidget window;
    setHint(&window, QStringLiteral("Stiskněte klávesu F1 pro nápovědu"));
    auto *panel = new QWidget(&window);
    auto *own = new TOfficeLabel(QStringLiteral("Storno"), panel);
    auto *bare = new QLabel(panel);
    setHint(own, QStringLiteral("Uzavře dialogové okno"));

    const struct
    {
        QWidget *widget;
        QString expected;
    } cases[] = {
        {own, QStringLiteral("Uzavře dialogové okno")},
        {bare, QStringLiteral("Stiskněte klávesu F1 pro nápovědu")},
        {panel, QStringLiteral("Stiskněte klávesu F1 pro nápovědu")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(effectiveHint(c.widget), c.expected);
    // The hint is not the tooltip.
    EXPECT_TRUE(own->toolTip().isEmpty());
    // hint returns only the widget's own text, with no fallback to parents.
    EXPECT_EQ(hint(bare), QString());
    QWidget orphan;
    // No own hint and no parent gives an empty string.
    EXPECT_EQ(effectiveHint(&orphan), QString());
}

TEST(Hint, TrackerReportsTheHintUnderTheMouseOnChange)
{
    QWidget window;
    setHint(&window, QStringLiteral("Stiskněte klávesu F1 pro nápovědu"));
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLabel(QStringLiteral("a"));
    auto *second = new QLabel(QStringLiteral("b"));
    auto *third = new QLabel(QStringLiteral("c"));
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(third);
    setHint(first, QStringLiteral("Evidenční číslo videokazety"));
    setHint(second, QStringLiteral("Evidenční číslo videokazety"));

    HintTracker tracker;
    QSignalSpy changes(&tracker, &HintTracker::hintChanged);
    enter(&window);
    enter(first);
    enter(second); // same hint: no new report
    enter(third);  // falls back to the window's
    // Three reports: the window's, first's, then the window's again for third; second's enter is
    // suppressed because its text equals first's.
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("Stiskněte klávesu F1 pro nápovědu"));
    EXPECT_EQ(changes.at(1).at(0).toString(), QStringLiteral("Evidenční číslo videokazety"));
    EXPECT_EQ(changes.at(2).at(0).toString(), QStringLiteral("Stiskněte klávesu F1 pro nápovědu"));
    EXPECT_EQ(tracker.hint(), QStringLiteral("Stiskněte klávesu F1 pro nápovědu"));
}

TEST(Hint, MenuItemHintIsItsStatusTip)
{
    QAction action(QStringLiteral("&Otevřít databázi..."));
    setHint(&action, QStringLiteral("Zobrazí dialog pro otevření databáze"));
    EXPECT_EQ(hint(&action), QStringLiteral("Zobrazí dialog pro otevření databáze"));
    EXPECT_EQ(action.statusTip(), QStringLiteral("Zobrazí dialog pro otevření databáze"));
}
