// The record window's own timer keeps the tape bars, the speed boxes, the
// lent mark and the loan card's "Zpět" in step with the current cassette.
#include "RecordsFixture.h"

#include "records/TapeDisplay.h"
#include "widgets/Toolbar97.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// One film slot. An unset sp leaves RYCHLOST unwritten, true writes SP and false writes LP; start,
// end and length go to Z, K and DELKA of the slot.
struct FilmRow
{
    std::optional<bool> sp;
    double start = 0, end = 0, length = 0;
};

// lent goes to PUJCENO. Films fill slots from 1 upward, and the slots after them stay unwritten.
struct CassetteRow
{
    int number;
    QString length;
    QList<FilmRow> films;
    QString lent;
};

class RecordTapeTest : public RecordsFixture
{
protected:
    // Catalogue 1 holds exactly these cassettes (numbered in order).
    void WriteCassettes(const QList<CassetteRow> &rows)
    {
        // Creates VideoS.dbf with the cassette layout and then appends one row per entry, in the
        // given order.
        dbase::Table table;
        CreateDataTable(table, QStringLiteral("VideoS.dbf"), layout::cassette());
        for (const CassetteRow &row : rows) {
            table.append();
            table.fieldByName(QStringLiteral("CISLO")).setAsInteger(row.number);
            table.fieldByName(QStringLiteral("DELKA")).setAsString(row.length);
            table.fieldByName(QStringLiteral("PUJCENO")).setAsString(row.lent);
            for (int n = 1; n <= row.films.size(); ++n) {
                const FilmRow &film = row.films[n - 1];
                const QString slot = QString::number(n);
                // The speed is written only when it is set.
                if (film.sp)
                    table.fieldByName(QStringLiteral("RYCHLOST") + slot).setAsBoolean(*film.sp);
                table.fieldByName(QStringLiteral("Z") + slot).setAsFloat(film.start);
                table.fieldByName(QStringLiteral("K") + slot).setAsFloat(film.end);
                table.fieldByName(QStringLiteral("DELKA") + slot).setAsFloat(film.length);
            }
            // Each row is posted before the next append, and the table is closed before any test
            // opens the window on the file.
            table.post();
        }
        table.close();
    }

    // One tick of the window's own timer, whatever the timer itself did.
    static void Tick(TDatabaze1Dialog *window) { window->Timer1Timer(); }
};

// Three cassettes: two SP halves of a 240 tape, three SP films that overrun a 180 tape, and an
// LP-only cassette.
TEST_F(RecordTapeTest, BarsFollowTheCurrentCassette)
{
    WriteCassettes({
        {1, "240", {{true, 0, 120, 120}, {true, 120, 240, 120}}, {}},
        {2, "180", {{true, 0, 90, 90}, {true, 90, 150, 60}, {true, 150, 190, 40}}, {}},
        {3, "240", {{false, 120, 240, 240}, {false, 0, 0, 240}}, {}},
    });
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    TTapeDisplay *tape = window->TapeDisplay();
    ASSERT_TRUE(tape);
    Tick(window);

    // 240 × 0.3542 ≈ 85, so the second bar starts at 8 + 85 = 93.
    EXPECT_EQ(window->PositionBar(1)->geometry(), QRect(8, 71, 85, 16));
    EXPECT_EQ(window->PositionBar(2)->geometry(), QRect(93, 71, 85, 16));
    // The segments span 480 px from x = 9, so 120 of 240 takes 240 px.
    EXPECT_EQ(window->Segment(1)->geometry(), QRect(9, 45, 240, 15));
    EXPECT_EQ(window->Segment(2)->geometry(), QRect(249, 45, 240, 15));

    window->Table()->next();
    Tick(window);
    // Films of 90 and 60 on a 180 tape take 240 and 160 px. Film 3 ends at 190, past 180, so it is
    // cut at 9 + 480 = 489, leaving 80 px. Empty slots sit at 516 with width 0.
    const qint64 lefts[] = {9, 249, 409, 516, 516, 516, 516};
    const qint64 widths[] = {240, 160, 80, 0, 0, 0, 0};
    for (int n = 1; n <= 7; ++n) {
        // These read the TTapeDisplay values, not the widgets.
        EXPECT_EQ(tape->Segment(n).Left(), lefts[n - 1]) << n;
        EXPECT_EQ(tape->Segment(n).Width(), widths[n - 1]) << n;
    }
    // film 3 runs past the tape's end: cut where the frame's mask begins
    EXPECT_EQ(window->PositionBar(3)->geometry(), QRect(150, 71, 29, 16));

    window->Table()->next();
    Tick(window);
    // LP only: 2.4 per per cent; the position bar uses c = 0.3542
    EXPECT_EQ(window->PositionBar(1)->geometry(), QRect(51, 71, 43, 16));
    EXPECT_EQ(window->Segment(1)->geometry(), QRect(9, 45, 240, 15));
    EXPECT_EQ(window->Segment(2)->geometry(), QRect(249, 45, 240, 15));
    // All seven slots show LP, including slots 3 to 7, whose speed was never written.
    for (int n = 1; n <= 7; ++n) {
        EXPECT_FALSE(window->SpBox(n)->isChecked()) << n;
        EXPECT_TRUE(window->LpBox(n)->isChecked()) << n;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(RecordTapeTest, EditModeEmptiesTheBarsWhileBoxesAndMarkFollowTheRow)
{
    // A 200 tape with film 1 from 10 to 20 puts bar 1 at left 16 with width 8.
    WriteCassettes({{1, "200", {{true, 10, 20, 10}}, {}}});
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    Tick(window);
    EXPECT_EQ(window->PositionBar(1)->geometry(), QRect(16, 71, 8, 16));
    EXPECT_TRUE(window->SpBox(1)->isChecked());

    // Both the table state and the window's mode are switched, and each is undone later with
    // cancel and LeaveEditMode.
    window->Table()->edit();
    window->EnterEditMode();
    window->Table()->fieldByName(QStringLiteral("RYCHLOST1")).setAsBoolean(false);
    window->Table()->fieldByName(QStringLiteral("PUJCENO")).setAsString(QStringLiteral("Půjčeno"));
    Tick(window);
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(window->PositionBar(n)->width(), 0) << n;
        EXPECT_EQ(window->Segment(n)->width(), 0) << n;
    }
    // The bar widgets are empty, but the display still computes left 16.
    EXPECT_EQ(window->TapeDisplay()->PositionBar(1).Left(), 16);
    EXPECT_TRUE(window->LpBox(1)->isChecked());
    // The lent mark is red here and grey after the cancel.
    EXPECT_EQ(window->RXLabel1->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    window->Table()->cancel();
    window->LeaveEditMode();
    Tick(window);
    EXPECT_EQ(window->PositionBar(1)->geometry(), QRect(16, 71, 8, 16));
    EXPECT_TRUE(window->SpBox(1)->isChecked());
    EXPECT_EQ(window->RXLabel1->palette().color(QPalette::WindowText), QColor(128, 128, 128));
}

TEST_F(RecordTapeTest, OddCassetteLengthsShowEmptyBarsWithoutComplaint)
{
    // empty, 0, negative and fractional lengths, each followed by a cassette
    // whose bars show again
    WriteCassettes({
        {1, "", {{true, 0, 100, 100}}, {}},
        {2, "0", {{true, 0, 100, 100}}, {}},
        {3, "-120", {{true, 0, 100, 100}}, {}},
        {4, "240.5", {{true, 0, 100, 100}}, {}},
        {5, "100", {{true, 0, 100, 100}}, {}},
    });
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    for (int number = 1; number <= 5; ++number) {
        SCOPED_TRACE(number);
        Tick(window);
        // Only cassette 5 (100 long, film 0 to 100) shows bars: 480 × 0.3542 ≈ 170, with a 480 px
        // segment. Cassettes 1 to 4 show widths of 0 and record no failures.
        const int expected = number == 5 ? 170 : 0;
        EXPECT_EQ(window->PositionBar(1)->width(), expected);
        EXPECT_EQ(window->Segment(1)->width(), number == 5 ? 480 : 0);
        // Moves to the next row after each tick, so each length is checked on its own row.
        window->Table()->next();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(RecordTapeTest, LentMarkAndBackFollowTheCardAndTheRow)
{
    WriteCassettes({{1, "240", {}, "Půjčeno"}, {2, "240", {}, "půjčeno"}});
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    Tick(window);
    EXPECT_EQ(window->RXLabel1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(window->TD7->isEnabled());

    // With the card edited and row 2 current, the mark turns grey and TD7 is disabled; reverting
    // the card enables TD7 again.
    EditCard(window);
    window->Table()->next();
    Tick(window);
    EXPECT_EQ(window->RXLabel1->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_FALSE(window->TD7->isEnabled());
    RevertCard(window);
    Tick(window);
    EXPECT_TRUE(window->TD7->isEnabled());
}

// The inactive first window, ticked directly on its second cassette, shows 60 of 240 as 120 px and
// a bar of 120 × 0.3542 ≈ 42.
TEST_F(RecordTapeTest, AnInactiveWindowKeepsItsBarsCurrent)
{
    WriteCassettes({{1, "240", {{true, 0, 120, 120}}, {}}, {2, "240", {{true, 0, 60, 60}}, {}}});
    TDatabaze1Dialog *first = Open(1);
    TDatabaze1Dialog *second = Open(2);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(main->ActiveChild(), second);
    first->Table()->next();
    Tick(first);
    EXPECT_EQ(first->Segment(1)->width(), 120);
    EXPECT_EQ(first->PositionBar(1)->width(), 42);
}

} // namespace
