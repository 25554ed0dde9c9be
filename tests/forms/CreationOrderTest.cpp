#include "ShellFixture.h"

#include "program/CreationOrder.h"
#include "shell/Forms.h"

#include <QWidget>

class CreationOrderTest : public ShellFixture
{
};

TEST_F(CreationOrderTest, BarStepsThroughEveryRowAndFormsAreFoundByName)
{
    QList<int> bars;
    QStringList madeBefore; // which forms exist when the bar is set
    CreateForms([&](int bar) {
        bars << bar;
        madeBefore << QString::number(bool(FindForm(u"HlavniDialog")));
    });

    const QList<int> expected = {2,  5,  7,  10, 12, 15, 17, 20, 22, 25, 27, 30, 32,
                                 35, 37, 40, 42, 45, 47, 50, 52, 55, 57, 60, 62, 65,
                                 67, 70, 75, 77, 80, 82, 85, 87, 90, 93, 98, 100};
    EXPECT_EQ(bars, expected);
    // The main window is made after the bar reaches 22.
    EXPECT_EQ(madeBefore.indexOf("1"), expected.indexOf(25));

    for (const char *name : {"DataModule1", "TiskSymboluDialog", "TiskFotoDialog", "TiskNavDialog",
                             "HlavniDialog", "PomocnikDialog"}) {
        QObject *form = FindForm(QString::fromLatin1(name));
        ASSERT_NE(form, nullptr) << name;
        if (form->isWidgetType()) {
            EXPECT_TRUE(static_cast<QWidget *>(form)->isHidden()) << name;
        }
    }
    // Nothing before the main window is a window, so it is the first.
    EXPECT_FALSE(FindForm(u"DataModule1")->isWidgetType());
    EXPECT_FALSE(FindForm(u"TiskSymboluDialog")->isWidgetType());

    DestroyForms();
    EXPECT_EQ(FindForm(u"HlavniDialog"), nullptr);
    EXPECT_EQ(FindForm(u"PomocnikDialog"), nullptr);
    EXPECT_EQ(FindForm(u"DataModule1"), nullptr);
}
