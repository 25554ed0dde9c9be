/*
 * Checks how a DataSource passes a Table's notifications on to its listeners: scrolling, state and
 * field changes, its enabled and autoEdit switches, and notifications held while controls are
 * disabled. Signals are counted with QSignalSpy or with lambdas connected through Qt's connect.
 */
#include "TestTables.h"

#include "dbase/DataSource.h"

#include <QSignalSpy>

namespace dbase::test {
namespace {

class DataSourceTest : public TableTest
{
protected:
    // Every test starts on the first of three rows with source bound to the table; source is
    // declared after table, so it is destroyed first and never outlives the table it watches.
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

// A table that nobody listens to emits nothing; listeners that come later,
// connect by function or by name, or stay when others leave, still hear
// every notification.
TEST_F(DataSourceTest, TableSignalsReachEveryListenerWhoeverComesAndGoes)
{
    auto quiet = make(QStringLiteral("quiet.dbf"), {FieldDef::text(QStringLiteral("NAME"), 10)});
    const auto addRow = [&] {
        quiet->insert();
        quiet->field(0).setAsString(QStringLiteral("x"));
        quiet->post();
    };
    addRow(); // nobody listens yet
    QStringList heard;
    auto receiver = std::make_unique<QObject>();
    QObject::connect(quiet.get(), &Table::stateChanged, receiver.get(),
                     [&] { heard << QStringLiteral("state"); });
    QObject::connect(quiet.get(), &Table::recordChanged,
                     [&] { heard << QStringLiteral("record"); });
    QObject::connect(quiet.get(), &Table::fieldChanged, receiver.get(),
                     [&](Field *field) { heard << field->fieldName(); });
    QSignalSpy update(quiet.get(), &Table::updateRecord);
    // Connected through the string-based SIGNAL macro, to cover connections made by name as well
    // as by member pointer.
    QSignalSpy state(quiet.get(), SIGNAL(stateChanged()));
    addRow();
    // One addRow gives, in order: insert() a state and a record change, setAsString() the field's
    // name, post() a state and a record change again.
    EXPECT_EQ(heard, QStringList({QStringLiteral("state"), QStringLiteral("record"),
                                  QStringLiteral("NAME"), QStringLiteral("state"),
                                  QStringLiteral("record")}));
    EXPECT_EQ(update.count(), 1);
    EXPECT_EQ(state.count(), 2);

    // The record listener has no context object, so it outlives receiver and hears both record
    // changes; the spies count one more update and two more state changes.
    receiver.reset(); // its two connections go; the others stay
    heard.clear();
    addRow();
    EXPECT_EQ(heard, QStringList({QStringLiteral("record"), QStringLiteral("record")}));
    EXPECT_EQ(update.count(), 2);
    EXPECT_EQ(state.count(), 4);

    QObject::disconnect(quiet.get(), &Table::recordChanged, nullptr, nullptr);
    // This disconnects both spies too, which is why state still counts 4 at the end.
    quiet->disconnect(); // everyone left
    // the table closes (and says so) after 'heard' is gone: these listeners
    // go before it
    QObject late;
    QObject::connect(quiet.get(), &Table::fieldChanged, &late,
                     [&](Field *) { heard << QStringLiteral("again"); });
    QObject::connect(quiet.get(), &Table::recordChanged, &late,
                     [&] { heard << QStringLiteral("record"); });
    heard.clear();
    addRow();
    // Only the late listeners hear: a record change from insert(), the field change, and another
    // record change from post().
    EXPECT_EQ(heard, QStringList({QStringLiteral("record"), QStringLiteral("again"),
                                  QStringLiteral("record")}));
    EXPECT_EQ(state.count(), 4);
}

TEST_F(DataSourceTest, DisabledSourceShowsNothingAndPassesNothingOn)
{
    QSignalSpy data(&source, &DataSource::dataChanged);
    // Disabling emits one dataChanged; while disabled, moves emit nothing and edit() refuses.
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
    // With autoEdit on, edit() turns browse into edit state; with it off, edit() returns false and
    // the table stays browsing, yet it returns true in insert state.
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
    // disableControls() nests: two calls need two enableControls(), and only the last emits the
    // single dataChanged, however many moves the loop made.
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
