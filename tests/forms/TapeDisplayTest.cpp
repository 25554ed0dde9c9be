// The tape refresh on widgets laid out as in the record window, reading a
// real catalogue table: bars where the arithmetic puts them and cut off
// at the masks, boxes, mark and "Zpět" following the row and the window's
// state, and nothing touched while nothing changes.
#include "records/TapeDisplay.h"

#include "core/Layouts.h"
#include "dbase/Table.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVector>
#include <gtest/gtest.h>

#include <memory>

using namespace tapebars;

namespace {

// One colour per film, in the same order as the film controls; the bar and the segment of film n
// both take kFilmColors[n], so a grabbed pixel tells which film's widget covers it.
const QColor kFilmColors[FilmCount] = {Qt::yellow,        Qt::red,   Qt::blue, Qt::green,
                                       QColor(128, 0, 0), Qt::white, Qt::black};

// Makes a child at a fixed rect that paints its whole area in one colour. It is used both for the
// bars and for the window-coloured fillers that hide their overflow. A filler created after a bar
// is stacked above it.
QWidget *Filled(QWidget *parent, const QRect &rect, const QColor &color)
{
    auto *widget = new QWidget(parent);
    widget->setGeometry(rect);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // A plain QWidget paints its Window role only with auto-fill on; without it the colour would
    // never reach a grab.
    widget->setAutoFillBackground(true);
    return widget;
}

// A film's values for a row: speed (empty when unset), start, end, length.
struct Film
{
    // Empty means the RYCHLOST field is cleared rather than set; such a film then shows LP
    // checked, as SpeedBoxesLentMarkAndBack expects for film 3.
    std::optional<bool> sp;
    // Start and end in minutes drive the position bar and length drives the distribution segment;
    // on a 180-minute tape, 0..90 gives a position width of 85.
    double start = 0, end = 0, length = 0;
};

class TapeDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixes number parsing and formatting for the length edit and the float fields, whatever
        // the machine's locale.
        QLocale::setDefault(QLocale::c());
        const QVector<dbase::FieldDef> defs = layout::cassette();
        const QString file = m_dir.filePath(QStringLiteral("VideoS.dbf"));
        // The table file lives in the temporary directory, so it goes away with the fixture.
        dbase::Table::create(file, defs);
        m_table.setDatabaseName(m_dir.path());
        m_table.setTableName(QStringLiteral("VideoS.dbf"));
        m_table.setFieldDefs(defs);
        m_table.open();

        BuildForm();
        // Built after BuildForm, so every pointer in m_controls is already set when the display
        // receives it.
        m_display = std::make_unique<TTapeDisplay>(m_controls);
    }

    // The parts of the record window the refresh touches, at their places.
    void BuildForm()
    {
        m_form.resize(517, 431);
        m_controls.table = &m_table;
        m_controls.length = new QLineEdit(&m_form);
        m_controls.number = new QLineEdit(&m_form);
        // The refresh reads this edit's enabled state as edit mode; disabled means browsing, and
        // enabling it empties every bar.
        m_controls.number->setEnabled(false);
        // Reads the member at each call, so a test switches card editing by assigning
        // m_cardEditing, without rebuilding anything.
        m_controls.cardEditing = [this] { return m_cardEditing; };
        m_controls.lentMark = new QLabel(QStringLiteral("Půjčeno"), &m_form);
        m_controls.back = new QPushButton(QStringLiteral("Zpět"), &m_form);
        // One page per film, each with its own box, frame, bar, mask and speed boxes. Only page 0
        // is visible, as in a tabbed window.
        for (int n = 0; n < FilmCount; ++n) {
            auto *page = new QWidget(&m_form);
            page->setGeometry(0, 0, 517, 431);
            auto *box = new QGroupBox(page);
            box->setGeometry(8, 100, 185, 107);
            auto *frame = new QFrame(box);
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            // The frame runs from x 7 to 179. The bar starts at x 8, just inside its border, and
            // is 16 tall inside the frame's 18.
            frame->setGeometry(7, 70, 172, 18);
            m_controls.positionBars[n] = Filled(box, {8, 71, 1, 16}, kFilmColors[n]);
            // Window-coloured filler over x 179..182. Position bars reaching past 179 are cut
            // there, both in geometry and in painting.
            Filled(box, {179, 69, 4, 20}, m_form.palette().color(QPalette::Window));
            auto *speeds = new QGroupBox(page);
            m_controls.sp[n] = new QCheckBox(QStringLiteral("SP - Standard play"), speeds);
            m_controls.lp[n] = new QCheckBox(QStringLiteral("LP - Long play"), speeds);
            m_boxes[n] = box;
            page->setVisible(n == 0);
        }
        m_panel9 = new QFrame(&m_form);
        m_panel9->setGeometry(6, 331, 505, 94);
        // Starting lefts of the segment placeholders, with the first five zero wide and the last
        // two 1 wide; the refresh overwrites them all.
        const int lefts[FilmCount] = {7, 105, 201, 297, 393, 433, 457};
        for (int n = 0; n < FilmCount; ++n)
            m_controls.segments[n] =
                Filled(m_panel9, {lefts[n], 45, n < 5 ? 0 : 1, 15}, kFilmColors[n]);
        // Filler from x 490 hiding the right end of the distribution bar; the segments are clipped
        // at this edge.
        Filled(m_panel9, {490, 24, 14, 41}, m_form.palette().color(QPalette::Window));
    }

    // Makes the table's only row hold these values and shows the length in
    // its edit, as the bound edit would.
    void SetRow(const QString &length, const QVector<Film> &films, const QString &lent = {})
    {
        // Appends on the first call and edits afterwards, so the table never holds more than one
        // row.
        if (m_table.isEmpty())
            m_table.append();
        else
            m_table.edit();
        m_table.fieldByName(QStringLiteral("DELKA")).setAsString(length);
        m_table.fieldByName(QStringLiteral("PUJCENO")).setAsString(lent);
        for (int n = 0; n < FilmCount; ++n) {
            // Films not listed get Film{}, with speed cleared and zero times and length, so values
            // from an earlier call never linger.
            const Film film = n < films.size() ? films[n] : Film{};
            const QString number = QString::number(n + 1);
            dbase::Field &speed = m_table.fieldByName(QStringLiteral("RYCHLOST") + number);
            if (film.sp)
                speed.setAsBoolean(*film.sp);
            else
                speed.clear();
            m_table.fieldByName(QStringLiteral("Z") + number).setAsFloat(film.start);
            m_table.fieldByName(QStringLiteral("K") + number).setAsFloat(film.end);
            m_table.fieldByName(QStringLiteral("DELKA") + number).setAsFloat(film.length);
        }
        m_table.post();
        // The refresh takes the tape length from this edit's text. With DELKA still 240, the odd
        // texts in EditModeAndOddLengths empty every bar.
        m_controls.length->setText(length);
    }

    // The geometry the widget actually got, after clipping, unlike the unclipped Span that
    // PositionBar and Segment return.
    QRect Shown(QWidget *bar) const { return bar->geometry(); }

    QTemporaryDir m_dir;
    dbase::Table m_table;
    // Parent of every control; deleting it frees them all, so m_controls holds only raw pointers.
    QWidget m_form;
    QFrame *m_panel9 = nullptr;
    std::array<QGroupBox *, FilmCount> m_boxes{};
    TapeControls m_controls;
    bool m_cardEditing = false;
    // Declared last, so it is destroyed first, before the form and table whose widgets and fields
    // it reads.
    std::unique_ptr<TTapeDisplay> m_display;
};

TEST_F(TapeDisplayTest, BarsStandWhereTheArithmeticPutsThemAndEndAtTheMasks)
{
    // 180 minutes, three SP films of 90, 60 and 40: the third runs past the
    // end of the tape.
    SetRow(QStringLiteral("180"), {{true, 0, 90, 90}, {true, 90, 150, 60}, {true, 150, 190, 40}});
    m_display->Refresh();

    // Expected spans follow left = 8 + start × 170 / length and width = (end − start) × 170 /
    // length, rounded. Film 2 gives 8 + 90 × 170/180 = 93 and 56.7 → 57; film 4, all zeros, stays
    // at 8 with width 0.
    const Span position[] = {{8, 85}, {93, 57}, {150, 38}, {8, 0}};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(m_display->PositionBar(n).Left(), position[n - 1].left) << n;
        EXPECT_EQ(m_display->PositionBar(n).Width(), position[n - 1].width) << n;
    }
    // 8 + 85 = 93 stays left of the mask, so this bar is shown whole.
    EXPECT_EQ(Shown(m_controls.positionBars[0]), QRect(8, 71, 85, 16));
    // 150 + 38 reaches past x 179, where the mask panel begins
    EXPECT_EQ(Shown(m_controls.positionBars[2]), QRect(150, 71, 29, 16));

    // Segments scale 180 minutes to 480 px from x 9: 90 → 240 at 9 and 60 → 160 at 249. Film 3's
    // 80 px is 30 minutes, the 180 − 150 left on the tape, not its own 40. Unused films sit at 516
    // with width 0.
    const Span segments[] = {{9, 240}, {249, 160}, {409, 80}, {516, 0},
                             {516, 0}, {516, 0},   {516, 0}};
    for (int n = 1; n <= FilmCount; ++n) {
        EXPECT_EQ(m_display->Segment(n).Left(), segments[n - 1].left) << n;
        EXPECT_EQ(m_display->Segment(n).Width(), segments[n - 1].width) << n;
    }
    EXPECT_EQ(Shown(m_controls.segments[2]), QRect(409, 45, 80, 15));
    EXPECT_EQ(Shown(m_controls.segments[3]).width(), 0);
    // A zero-width segment must still not reach past the mask's left edge.
    EXPECT_LE(Shown(m_controls.segments[3]).right(), DistributionMaskLeft);
}

TEST_F(TapeDisplayTest, NothingShowsOfNegativeWidthsOrOfBarsOutsideTheFrame)
{
    // film 1 ends before it starts, film 2 starts before the tape, film 3
    // lies far past it; the distribution bar's last segment comes out
    // negative (110 and 10 minutes of a 100-minute tape).
    SetRow(QStringLiteral("100"), {{true, 20, 10, 110}, {true, -50, 10, 10}, {true, 1e9, 2e9, 0}});
    m_display->Refresh();

    // (10 − 20) × 170/100 = −17; the computed span keeps the negative width while the widget gets
    // 0.
    EXPECT_EQ(m_display->PositionBar(1).Width(), -17);
    EXPECT_EQ(Shown(m_controls.positionBars[0]).width(), 0);
    // Film 2 starts at 8 − 50 × 1.7 = −77 and is 60 × 1.7 = 102 wide, so only x 0 to −77 + 102 =
    // 25 is shown.
    EXPECT_EQ(Shown(m_controls.positionBars[1]), QRect(0, 71, 25, 16));
    // 8 + 1e9 × 1.7 lies far past the frame, so nothing of this bar is shown.
    EXPECT_EQ(m_display->PositionBar(3).Left(), 1'700'000'008);
    EXPECT_EQ(Shown(m_controls.positionBars[2]).width(), 0);
    // −10 minutes at 4.8 px per minute on a 100-minute tape.
    EXPECT_EQ(m_display->Segment(2).Width(), -48);
    EXPECT_EQ(Shown(m_controls.segments[1]).width(), 0);
    // the first segment (528) is cut where the mask begins
    EXPECT_EQ(Shown(m_controls.segments[0]), QRect(9, 45, 481, 15));
}

TEST_F(TapeDisplayTest, PaintedBarStopsAtTheMask)
{
    // 200 minutes on a 100-minute tape gives a width of 340 from x 8, far beyond the mask at 179.
    SetRow(QStringLiteral("100"), {{true, 0, 200, 0}});
    m_display->Refresh();
    m_form.show();
    // The grab renders the box with its children, so the pixels reflect the clipped geometry and
    // the filler on top. Row 79 lies within the bar's rows 71..86.
    const QImage box = m_boxes[0]->grab().toImage();
    EXPECT_EQ(box.pixelColor(100, 79), QColor(Qt::yellow));
    EXPECT_EQ(box.pixelColor(178, 79), QColor(Qt::yellow));
    // Every column from the mask to the box's right edge must show no yellow.
    for (int x = 179; x < box.width(); ++x)
        EXPECT_NE(box.pixelColor(x, 79), QColor(Qt::yellow)) << x;
}

TEST_F(TapeDisplayTest, EditModeAndOddLengthsEmptyEveryBarButKeepTheirLefts)
{
    SetRow(QStringLiteral("240"), {{true, 120, 240, 120}, {true, 0, 120, 120}});
    m_display->Refresh();
    // 8 + 120 × 170/240 = 93 and 9 + 120 × 480/240 = 249; these lefts must survive every empty
    // state below.
    ASSERT_EQ(m_display->PositionBar(1).Left(), 93);
    ASSERT_EQ(m_display->Segment(2).Left(), 249);

    auto expectEmpty = [&](const char *what) {
        for (int n = 1; n <= FilmCount; ++n) {
            EXPECT_EQ(m_display->PositionBar(n).Width(), 0) << what << " U" << n;
            EXPECT_EQ(m_display->Segment(n).Width(), 0) << what << " PO" << n;
            EXPECT_EQ(Shown(m_controls.positionBars[n - 1]).width(), 0) << what;
            EXPECT_EQ(Shown(m_controls.segments[n - 1]).width(), 0) << what;
        }
        EXPECT_EQ(m_display->PositionBar(1).Left(), 93) << what;
        EXPECT_EQ(m_display->Segment(2).Left(), 249) << what;
    };

    // Enabling the number edit puts the window in edit mode for the refresh.
    m_controls.number->setEnabled(true);
    m_display->Refresh();
    expectEmpty("edit mode");
    // the boxes and the mark still follow the row being edited
    m_table.edit();
    m_table.fieldByName(QStringLiteral("RYCHLOST1")).setAsBoolean(false);
    m_table.fieldByName(QStringLiteral("PUJCENO")).setAsString(QStringLiteral("Půjčeno"));
    m_display->Refresh();
    EXPECT_FALSE(m_controls.sp[0]->isChecked());
    EXPECT_TRUE(m_controls.lp[0]->isChecked());
    EXPECT_EQ(m_controls.lentMark->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Cancelling drops the unposted change, so the length cases below run on the row that SetRow
    // posted.
    m_table.cancel();
    m_controls.number->setEnabled(false);

    // Empty, zero, negative, fractional with either separator, and not a number: each text empties
    // every bar.
    for (const char *length : {"", "0", "-240", "240,5", "240.5", "x"}) {
        m_controls.length->setText(QString::fromUtf8(length));
        m_display->Refresh();
        expectEmpty(length);
    }
    m_controls.length->setText(QStringLiteral("240"));
    m_display->Refresh();
    // Restoring 240 brings back 120 × 170/240 = 85, so the emptying came from the edit text alone.
    EXPECT_EQ(m_display->PositionBar(1).Width(), 85);
}

TEST_F(TapeDisplayTest, SpeedBoxesLentMarkAndBack)
{
    // Only speeds are given, with all times zero. Film 3's speed is cleared and films 4–7 get
    // Film{}, so all of them show LP.
    SetRow(QStringLiteral("240"), {{true}, {false}, {std::nullopt}}, QStringLiteral("Půjčeno"));
    m_display->Refresh();
    const bool sp[FilmCount] = {true, false, false, false, false, false, false};
    for (int n = 0; n < FilmCount; ++n) {
        EXPECT_EQ(m_controls.sp[n]->isChecked(), sp[n]) << n + 1;
        EXPECT_EQ(m_controls.lp[n]->isChecked(), !sp[n]) << n + 1;
    }
    EXPECT_EQ(m_controls.lentMark->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Card editing is off here, so "Zpět" stays enabled.
    EXPECT_TRUE(m_controls.back->isEnabled());

    SetRow(QStringLiteral("240"), {{false}, {true}}, QStringLiteral("půjčeno"));
    m_cardEditing = true;
    m_display->Refresh();
    EXPECT_FALSE(m_controls.sp[0]->isChecked());
    EXPECT_TRUE(m_controls.lp[0]->isChecked());
    EXPECT_TRUE(m_controls.sp[1]->isChecked());
    EXPECT_FALSE(m_controls.lp[1]->isChecked());
    EXPECT_EQ(m_controls.lentMark->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_FALSE(m_controls.back->isEnabled());

    // a closed table reads empty: every box LP, the mark grey
    m_table.close();
    // Card editing is off again, so "Zpět" must be re-enabled even with the table closed.
    m_cardEditing = false;
    m_display->Refresh();
    for (int n = 0; n < FilmCount; ++n)
        EXPECT_TRUE(m_controls.lp[n]->isChecked()) << n + 1;
    EXPECT_TRUE(m_controls.back->isEnabled());
}

TEST_F(TapeDisplayTest, ADamagedNumberInTheFileCountsAsEmpty)
{
    SetRow(QStringLiteral("200"), {{true, 10, 20, 10}});
    m_table.close();
    // overwrite the stored start of film 1 with letters
    QFile file(m_dir.filePath(QStringLiteral("VideoS.dbf")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray header = file.read(32);
    // Bytes 8–9 of the dBASE header hold its length, little-endian. Records start right after it,
    // and each begins with a one-byte deletion flag, hence the + 1.
    const int headerLength = quint8(header[8]) | quint8(header[9]) << 8;
    int offset = headerLength + 1;
    // Adds up the widths of the fields listed before Z1 in the layout to find Z1's offset within
    // the record.
    for (const dbase::FieldDef &def : layout::cassette()) {
        if (def.name == QLatin1String("Z1"))
            break;
        offset += def.width;
    }
    file.seek(offset);
    // Fills the whole field with letters, so no digit of the stored number is left.
    file.write(QByteArray(dbase::NumberWidth, 'x'));
    file.close();
    m_table.open();
    ASSERT_TRUE(m_table.fieldByName(QStringLiteral("Z1")).isNull());

    EXPECT_NO_THROW(m_display->Refresh());
    // the film counts as starting at 0: left 8, width 20 x 0.85
    EXPECT_EQ(m_display->PositionBar(1).Left(), 8);
    EXPECT_EQ(m_display->PositionBar(1).Width(), 17);
}

// Counts what a refresh could cost the window: moves, resizes, repaints,
// palette and state changes of the controls it writes.
class EventCounter : public QObject
{
public:
    int count = 0;
    // Counts only the listed event types and returns false, so every event still reaches its
    // widget.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
        case QEvent::StyleChange:
            ++count;
            break;
        default:
            break;
        }
        return false;
    }
};

TEST_F(TapeDisplayTest, AnUnchangedRowCostsNoRepaint)
{
    SetRow(QStringLiteral("180"), {{true, 0, 90, 90}, {false, 90, 150, 60}},
           QStringLiteral("Půjčeno"));
    m_form.show();
    m_display->Refresh();
    // The first showing and the activation paint everything; the forced
    // repaint leaves no region dirty for a later update to paint.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    QCoreApplication::processEvents();
    m_form.repaint();
    QCoreApplication::processEvents();

    // The filters are installed only after the flush, so nothing from the first showing is
    // counted.
    EventCounter counter;
    QList<QWidget *> watched = {m_controls.lentMark, m_controls.back};
    for (int n = 0; n < FilmCount; ++n)
        watched << m_controls.positionBars[n] << m_controls.segments[n] << m_controls.sp[n]
                << m_controls.lp[n];
    for (QWidget *widget : watched)
        widget->installEventFilter(&counter);

    // Ten refreshes of an unchanged row: the display must write nothing the controls already show,
    // or moves, paints or palette changes would be counted.
    for (int tick = 0; tick < 10; ++tick) {
        m_display->Refresh();
        QCoreApplication::processEvents(); // delivers any update the refresh asked for
    }
    EXPECT_EQ(counter.count, 0);

    // A change still shows at once.
    m_table.edit();
    m_table.fieldByName(QStringLiteral("DELKA2")).setAsFloat(30);
    m_table.post();
    m_display->Refresh();
    QCoreApplication::processEvents();
    // 30 × 480/180 = 80.
    EXPECT_EQ(m_display->Segment(2).Width(), 80);
    EXPECT_GT(counter.count, 0);
}

} // namespace
