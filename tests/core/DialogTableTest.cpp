#include "core/DialogTable.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>

using namespace dialogrule;

// The rows are found by name, so a misspelt name or opener would silently
// leave a dialog without its rule.
TEST(DialogTable, NamesAreUniqueAndOpenersHaveRows)
{
    QSet<QString> names;
    for (const Row &row : Rows()) {
        const QString name = QString::fromLatin1(row.name);
        EXPECT_TRUE(name.endsWith("Dialog")) << row.name;
        EXPECT_FALSE(names.contains(name)) << row.name;
        names.insert(name);
        if (row.opener) {
            EXPECT_NE(Find(QString::fromLatin1(row.opener)), nullptr) << row.opener;
        }
        if ((row.disablesOnShow | row.enablesOnClose) & Opener) {
            EXPECT_NE(row.opener, nullptr) << row.name;
        }
        EXPECT_TRUE(row.indicator >= 0 && row.indicator <= 10 && row.indicator != 5) << row.name;
    }
    EXPECT_EQ(Find(u"NoSuchDialog"), nullptr);
}
