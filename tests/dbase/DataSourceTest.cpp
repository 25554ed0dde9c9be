#include "TestTables.h"

#include "dbase/DataSource.h"

#include <QSignalSpy>

namespace dbase::test {
namespace {

class DataSourceTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        table = make(QStringLiteral("t.dbf"), {FieldDef::text(QStringLiteral("NAME"), 10)});
        addRows(*table, {{"a"}, {"b"}, {"c"}});
        table->first();
        source.setDataSet(table.get());
    }
    std::unique_ptr<Table> table;
    DataSource source;
};

TEST_F(DataSourceTest, RelaysScrollingStateAndFieldChanges)
{
    QSignalSpy data(&source, &DataSource::dataChanged);
    QSignalSpy state(&source, &DataSource::stateChanged);
    QVector<Field *> changed;
    QObject::connect(&source, &DataSource::fieldChanged, [&](Field *f) { changed << f; });
    QSignalSpy update(&source, &DataSource::updateData);
    table->next();
    EXPECT_EQ(data.count(), 1);
    table->edit();
    EXPECT_EQ(state.count(), 1);
    table->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("x"));
    EXPECT_EQ(changed, QVector<Field *>({&table->fieldByName(QStringLiteral("NAME"))}));
    table->post();
    EXPECT_EQ(update.count(), 1);
    EXPECT_EQ(state.count(), 2);
    EXPECT_TRUE(source.isLive());
    table->close();
    EXPECT_FALSE(source.isLive());
}

TEST_F(DataSourceTest, DisabledSourceShowsNothingAndPassesNothingOn)
{
    QSignalSpy data(&source, &DataSource::dataChanged);
    source.setEnabled(false);
    EXPECT_EQ(data.count(), 1); // controls clear themselves
    EXPECT_FALSE(source.isLive());
    table->next();
    table->last();
    EXPECT_EQ(data.count(), 1);
    EXPECT_FALSE(source.edit());
    source.setEnabled(true);
    EXPECT_EQ(data.count(), 2);
    EXPECT_TRUE(source.isLive());
}

TEST_F(DataSourceTest, AutoEditStartsEditingOnlyWhenAllowed)
{
    EXPECT_TRUE(source.edit());
    EXPECT_EQ(table->state(), TableState::Edit);
    table->cancel();
    source.setAutoEdit(false);
    EXPECT_FALSE(source.edit());
    EXPECT_EQ(table->state(), TableState::Browse);
    table->insert();
    EXPECT_TRUE(source.edit()); // already editing
}

TEST_F(DataSourceTest, HeldNotificationsRefreshOnceAtTheEnd)
{
    QSignalSpy data(&source, &DataSource::dataChanged);
    table->disableControls();
    table->disableControls();
    for (table->first(); !table->eof(); table->next())
        table->fieldByName(QStringLiteral("NAME")).asString();
    table->enableControls();
    EXPECT_EQ(data.count(), 0);
    EXPECT_TRUE(table->controlsDisabled());
    table->enableControls();
    EXPECT_EQ(data.count(), 1);
    EXPECT_FALSE(table->controlsDisabled());
}

} // namespace
} // namespace dbase::test
