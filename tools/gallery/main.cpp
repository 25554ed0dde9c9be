// Renders every widget of kazetovna_widgets, in each of its states, into PNG
// files, and a contact sheet of them all. With a real display (Xvfb) it also
// puts a main window, the assistant and two balloons on the screen and saves
// a screenshot, so the shaped windows are seen as the window system shows
// them.

#include "Gallery.h"
#include "Placeholders.h"

#include "widgets/Animate.h"
#include "widgets/Colors.h"
#include "widgets/CoolForm.h"
#include "widgets/FormShape.h"
#include "widgets/GradProgress.h"
#include "widgets/GradText.h"
#include "widgets/Hint.h"
#include "widgets/LookOut.h"
#include "widgets/MDIImage.h"
#include "widgets/NStatusBar.h"
#include "widgets/OfficeButton.h"
#include "widgets/OfficeLabel.h"
#include "widgets/Toolbar97.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

using namespace widgets;

namespace gallery {

// Sized in pixels rather than points, so the shots come out the same size whatever the screen's
// DPI.
QFont times(int pixels, bool bold)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont sans(int pixels)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    return font;
}

// Delivers an enter event at local (2, 2) straight to the widget, synchronously and without moving
// the pointer; the shots use it to show hot states.
void hover(QWidget *widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(widget, &event);
}

// Plain text, so a caption is never read as rich text. Word wrap is on, and callers turn it off
// where one line is wanted.
QLabel *label(QWidget *parent, const QString &text, const QRect &geometry, const QFont &font,
              Qt::Alignment alignment)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setGeometry(geometry);
    l->setAlignment(alignment);
    l->setWordWrap(true);
    return l;
}

void line(QWidget *parent, const QRect &geometry, const QColor &colour)
{
    auto *frame = new QFrame(parent);
    frame->setGeometry(geometry);
    // Without auto-fill, the palette's Window colour would not be painted and the rule would not
    // show.
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, colour);
    frame->setPalette(palette);
}

// An etched separator two pixels tall: grey above, white below.
void bevel(QWidget *parent, int x, int y, int width)
{
    line(parent, QRect(x, y, width, 1), QColor(128, 128, 128));
    line(parent, QRect(x, y + 1, width, 1), Qt::white);
}

QImage Gallery::shaped(QWidget *form)
{
    // What the screen shows: the form's own pixels inside its shape, the
    // desktop around it.
    form->ensurePolished();
    // Rendered through the widget's own painting into ARGB32, giving the clipped draw below a
    // known format.
    const QImage content = form->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // With no mask, the whole rectangle counts as the shape.
    const QRegion shape = form->mask().isEmpty() ? QRegion(form->rect()) : form->mask();
    // Adds an 8-pixel border of desktop colour on every side. The clip is shifted by the same 8
    // pixels so that the shape lies over the drawn content.
    QImage shot(form->size() + QSize(16, 16), QImage::Format_ARGB32);
    shot.fill(QColor(0, 128, 128));
    QPainter painter(&shot);
    painter.setClipRegion(shape.translated(8, 8));
    painter.drawImage(8, 8, content);
    return shot;
}

// Files are numbered in call order with at least two digits, so the third shot named x becomes
// 03_x.png. The image is also kept in memory for saveSheet, and the path is printed.
void Gallery::save(const QString &name, const QImage &image)
{
    const QString file = m_out.filePath(
        QStringLiteral("%1_%2.png").arg(m_shots.size() + 1, 2, 10, QLatin1Char('0')).arg(name));
    image.save(file);
    m_shots.append({name, image});
    QTextStream(stdout) << file << '\n';
}

// Lays every saved shot out in rows of three 360-pixel cells, each with its name above it.
void Gallery::saveSheet()
{
    const int columns = 3;
    const int cell = 360;
    QList<int> rowHeights;
    for (int i = 0; i < m_shots.size(); ++i) {
        // A row is as tall as its tallest shot, capped at 460, plus 24 for the caption: shots 100
        // and 500 tall in one row make it 484.
        const int h = qMin(m_shots[i].second.height(), 460) + 24;
        if (i % columns == 0)
            rowHeights.append(h);
        else
            rowHeights.last() = qMax(rowHeights.last(), h);
    }
    int total = 0;
    for (int h : rowHeights)
        total += h;
    QImage sheet(columns * cell, total, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter painter(&sheet);
    painter.setFont(sans(12));
    int y = 0;
    for (int i = 0; i < m_shots.size(); ++i) {
        // y moves down by the previous row's height each time a new row begins.
        if (i > 0 && i % columns == 0)
            y += rowHeights[i / columns - 1];
        const int x = (i % columns) * cell;
        painter.setPen(Qt::black);
        painter.drawText(QRect(x + 6, y + 2, cell - 12, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         m_shots[i].first);
        QImage image = m_shots[i].second;
        // Only shots wider than 348 or taller than 460 are scaled down, keeping proportions;
        // smaller ones are drawn at their own size.
        if (image.width() > cell - 12 || image.height() > 460)
            image = image.scaled(cell - 12, 460, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(x + 6, y + 22, image);
    }
    sheet.save(m_out.filePath(QStringLiteral("sheet.png")));
}

// --- balloons ----------------------------------------------------------------

QWidget *workBalloon()
{
    // Returns an unparented form, which the caller owns.
    auto *form = new QWidget;
    form->setFont(sans(11));
    form->resize(203, 221);
    auto *shape = new tformshape(form);
    shape->setBalloonPosition(bpBottomRight);
    label(form, QStringLiteral("Vyberte databázi, kterou si přejete otevřít"),
          QRect(18, 5, 165, 33), times(13, true), Qt::AlignCenter);
    const QString optional =
        QStringLiteral("Uživatelsky definovatelná databáze programu Kazetovna");
    // Entries marked open are drawn disabled and struck through with two red rules.
    const struct
    {
        QRect rect;
        QString caption;
        bool open;
    } entries[] = {
        {{5, 40, 188, 33}, QStringLiteral("Standardní databáze programu Kazetovna"), true},
        {{4, 72, 189, 33}, QStringLiteral("Filmy z dovolené"), false},
        {{5, 104, 188, 33}, QStringLiteral("Pohádky pro děti"), false},
        {{4, 136, 189, 33}, optional, true},
    };
    for (const auto &entry : entries) {
        auto *item = new TOfficeLabel(entry.caption, form);
        item->setFont(times(13, false));
        item->setGeometry(entry.rect);
        item->setAlignment(Qt::AlignCenter);
        item->setEnabled(!entry.open);
        if (entry.open) {
            line(form, QRect(entry.rect.x(), entry.rect.y() + 7, entry.rect.width(), 2), Qt::red);
            line(form, QRect(entry.rect.x(), entry.rect.y() + 23, entry.rect.width(), 2), Qt::red);
        }
        // The entry at y 104, the third one, is the one shown hot.
        if (entry.rect.y() == 104)
            hover(item);
    }
    bevel(form, 10, 176, 181);
    auto *storno = new TOfficeButton(QStringLiteral("Storno"), form);
    storno->setGeometry(70, 181, 64, 20);
    return form;
}

// hotYes decides whether Ano is shown hot; the screen shot uses the plain state.
QWidget *question(bool hotYes)
{
    auto *form = new QWidget;
    form->setFont(sans(11));
    form->resize(272, 98);
    auto *shape = new tformshape(form);
    shape->setBalloonPosition(bpRightTop);
    auto *picture = new QLabel(form);
    picture->setPixmap(warningTriangle());
    picture->setGeometry(5, 5, 35, 35);
    label(form, QStringLiteral("Kazetovna 2000"), QRect(45, 25, 200, 16), times(13, true),
          Qt::AlignLeft);
    label(form, QStringLiteral("Opravdu chcete tento záznam trvale odstranit ?"),
          QRect(5, 43, 250, 16), times(13, false), Qt::AlignLeft);
    bevel(form, 5, 66, 244);
    auto *yes = new TOfficeButton(QStringLiteral("Ano"), form);
    yes->setGeometry(60, 72, 64, 20);
    auto *no = new TOfficeButton(QStringLiteral("Ne"), form);
    no->setGeometry(132, 72, 64, 20);
    if (hotYes)
        hover(yes);
    return form;
}

// The colour number reaches the shape through tcolor, so each value gives one variant of the
// balloon.
QWidget *warning(int colour)
{
    auto *form = new QWidget;
    form->setFont(sans(11));
    form->resize(320, 97);
    auto *shape = new tformshape(form);
    shape->setBalloonPosition(bpRightTop);
    shape->setColor(tcolor(colour));
    auto *picture = new QLabel(form);
    picture->setPixmap(warningTriangle());
    picture->setGeometry(5, 5, 35, 35);
    label(form, QStringLiteral("Kazetovna 2000"), QRect(45, 25, 200, 16), times(13, true),
          Qt::AlignLeft);
    label(form, QStringLiteral("Pozor ! Již máte spuštěnu jednu kopii tohoto programu."),
          QRect(5, 42, 300, 16), times(13, false), Qt::AlignLeft);
    bevel(form, 5, 65, 292);
    auto *ok = new TOfficeButton(QStringLiteral("Ok"), form);
    ok->setGeometry(119, 70, 64, 20);
    return form;
}

QWidget *choice()
{
    auto *form = new QWidget;
    form->setFont(sans(11));
    form->resize(221, 90);
    auto *shape = new tformshape(form);
    // A balloon with no tail, whose second label is shown hot.
    shape->setBalloonPosition(bpNone);
    auto *side = new TOfficeLabel(QStringLiteral("Popisné štítky na bok videokazety"), form);
    side->setFont(times(13, false));
    side->setGeometry(4, 18, 213, 17);
    auto *body = new TOfficeLabel(QStringLiteral("Popisné štítky na tělo videokazety"), form);
    body->setFont(times(13, false));
    body->setGeometry(4, 34, 213, 17);
    hover(body);
    bevel(form, 8, 56, 205);
    auto *storno = new TOfficeButton(QStringLiteral("Storno"), form);
    storno->setGeometry(77, 62, 64, 20);
    return form;
}

void balloons(Gallery &g)
{
    // Each form is held in a unique_ptr and deleted at the end of its scope, after its shot is
    // saved.
    std::unique_ptr<QWidget> work(workBalloon());
    g.save(QStringLiteral("balloon_work_dialog"), Gallery::shaped(work.get()));
    std::unique_ptr<QWidget> ask(question(true));
    g.save(QStringLiteral("balloon_question"), Gallery::shaped(ask.get()));
    // Two colour variants of the same warning, each saved under a name that carries its number.
    for (int colour : {10184434, 13547001}) {
        std::unique_ptr<QWidget> copy(warning(colour));
        g.save(QStringLiteral("balloon_second_copy_%1").arg(colour), Gallery::shaped(copy.get()));
    }
    std::unique_ptr<QWidget> pick(choice());
    g.save(QStringLiteral("balloon_follow_up_choice"), Gallery::shaped(pick.get()));

    // The bare shapes, enlarged, to check the outline and the tails.
    for (auto [position, size, name] : {std::tuple{bpBottomRight, QSize(120, 80), "bpBottomRight"},
                                        std::tuple{bpRightTop, QSize(120, 80), "bpRightTop"},
                                        std::tuple{bpNone, QSize(120, 80), "bpNone"}}) {
        QWidget form;
        form.resize(size);
        auto *shape = new tformshape(&form);
        shape->setBalloonPosition(position);
        // The bare shape over the desktop is enlarged 4× with FastTransformation, so each pixel
        // becomes a 4 × 4 block. A 120 × 80 form plus the 16-pixel border gives 136 × 96, saved as
        // 544 × 384.
        const QImage plain = Gallery::shaped(&form);
        g.save(QStringLiteral("shape_%1_x4").arg(QLatin1String(name)),
               plain.scaled(plain.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        // What a compositor shows: the antialiased balloon over the desktop.
        QImage smooth(size + QSize(16, 16), QImage::Format_ARGB32);
        smooth.fill(QColor(0, 128, 128));
        QPainter painter(&smooth);
        // The image from renderBalloon is drawn at the same 8-pixel offset on the same desktop
        // colour, so the two enlargements line up pixel for pixel.
        painter.drawImage(8, 8, tformshape::renderBalloon(size, position, balloonColor(), true));
        // Painting has to end before the image is read for scaling.
        painter.end();
        g.save(QStringLiteral("shape_%1_composited_x4").arg(QLatin1String(name)),
               smooth.scaled(smooth.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
}

// --- buttons and labels --------------------------------------------------------

void buttons(Gallery &g)
{
    QWidget strip;
    strip.setFont(sans(11));
    // Leaves room for four buttons 76 px apart in the first row and three label cells 100 px apart
    // below them.
    strip.resize(4 * 76 + 8, 3 * 40 + 16);
    setBackgroundColor(&strip, balloonColor());
    const char *states[] = {"normal", "hot", "pressed", "disabled"};
    for (int i = 0; i < 4; ++i) {
        auto *button = new TOfficeButton(QStringLiteral("Storno"), &strip);
        button->setGeometry(8 + i * 76, 8, 64, 20);
        label(&strip, QString::fromLatin1(states[i]), QRect(8 + i * 76, 30, 64, 12), sans(10),
              Qt::AlignCenter);
        // Hot is the hover alone, pressed is the hover plus setDown, and disabled gets no hover.
        if (i == 1 || i == 2)
            hover(button);
        if (i == 2)
            button->setDown(true);
        if (i == 3)
            button->setEnabled(false);
    }
    const char *labelStates[] = {"normal", "hot", "disabled"};
    for (int i = 0; i < 3; ++i) {
        auto *item =
            new TOfficeLabel(QStringLiteral("Vyhledávání podle čísla videokazety"), &strip);
        item->setFont(times(13, false));
        item->setGeometry(8 + i * 100, 56, 96, 40);
        item->setAlignment(Qt::AlignCenter);
        label(&strip, QString::fromLatin1(labelStates[i]), QRect(8 + i * 100, 98, 96, 12), sans(10),
              Qt::AlignCenter);
        if (i == 1)
            hover(item);
        if (i == 2)
            item->setEnabled(false);
    }
    g.save(QStringLiteral("office_button_and_label_states"), strip.grab().toImage());
}

// --- gradient bar, text and the progress windows ---------------------------------

void gradients(Gallery &g)
{
    QWidget bars;
    bars.setFont(sans(10));
    bars.resize(300, 7 * 24 + 8);
    setBackgroundColor(&bars, balloonColor());
    // Ordinary fractions sit beside two edge cases, a position above the maximum and a maximum of
    // zero, each captioned with the result the sheet is meant to show.
    const struct
    {
        int position;
        int maxValue;
        const char *text;
    } cases[] = {
        {0, 100, "0 of 100"},        {25, 100, "25 of 100"},          {50, 100, "50 of 100"},
        {100, 100, "100 of 100"},    {150, 100, "150 of 100 (full)"}, {3, 7, "3 of 7"},
        {30, 0, "maximum 0 (empty)"}};
    // Rows are 24 px apart starting at 6, so the seven rows fill the 7 × 24 + 8 height.
    int y = 6;
    for (const auto &c : cases) {
        auto *bar = new TGradProgress(&bars);
        bar->setBackColor(balloonColor());
        bar->setGeometry(6, y, 160, 16);
        bar->setPosition(c.position);
        bar->setMaxValue(c.maxValue);
        label(&bars, QString::fromLatin1(c.text), QRect(172, y, 124, 16), sans(11),
              Qt::AlignVCenter | Qt::AlignLeft);
        y += 24;
    }
    g.save(QStringLiteral("gradient_bar_rules"), bars.grab().toImage());

    // The start-up window.
    QWidget startup;
    startup.resize(339, 288);
    // The black startup widget shows only as a 2-pixel frame around the inner panel, which is set
    // 2 px in.
    setBackgroundColor(&startup, Qt::black);
    auto *inner = new QWidget(&startup);
    inner->setGeometry(2, 2, 335, 284);
    setBackgroundColor(inner, balloonColor());
    auto *name = new TGradText(QStringLiteral("Kazetovna 2000"), inner);
    QFont big = times(37, true);
    big.setItalic(true);
    name->setFont(big);
    name->setGeometry(49, 30, 237, 43);
    auto *version = new TGradText(QStringLiteral("verze 5.0"), inner);
    QFont small = times(19, true);
    small.setItalic(true);
    version->setFont(small);
    version->setGeometry(53, 70, 69, 22);
    label(inner, QStringLiteral("Malé strpení, spouštím program"), QRect(8, 259, 71, 25),
          times(9, false), Qt::AlignLeft | Qt::AlignTop);
    auto *strip = new QWidget(inner);
    strip->setGeometry(95, 260, 241, 25);
    setBackgroundColor(strip, Qt::black);
    // A black strip, a white frame and a black hole inset by one pixel make a white outline around
    // the bar, which is laid over the hole.
    auto *frame = new QWidget(strip);
    frame->setGeometry(0, 3, 233, 19);
    setBackgroundColor(frame, Qt::white);
    auto *hole = new QWidget(frame);
    hole->setGeometry(1, 1, 231, 17);
    setBackgroundColor(hole, Qt::black);
    auto *metr = new TGradProgress(strip);
    metr->setGeometry(1, 4, 231, 18);
    metr->setBackColor(Qt::black);
    metr->setPosition(42);
    // The ellipse is painted onto the captured image, not onto a widget. The 2 + terms add inner's
    // offset inside startup, placing the ellipse just left of the strip at x 95.
    QImage shot = startup.grab().toImage();
    {
        QPainter painter(&shot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRect(2 + 80, 2 + 260, 33, 25));
    }
    g.save(QStringLiteral("startup_window_bar_at_42"), shot);

    // The progress window of opening a catalogue, and of the search.
    for (int kind = 0; kind < 2; ++kind) {
        // kind 0 is the catalogue-opening window and kind 1 the search window; every size,
        // position and value below is chosen by it.
        const bool search = kind == 1;
        QWidget window;
        window.resize(search ? QSize(347, 60) : QSize(291, 107));
        setBackgroundColor(&window, QColor(212, 208, 200));
        auto *panel = new QWidget(&window);
        panel->setGeometry(2, 2, window.width() - 4, window.height() - 4);
        setBackgroundColor(panel, balloonColor());
        auto *animation = new TAnimate(panel);
        animation->setGeometry(search ? QRect(8, 2, 48, 50) : QRect(8, 1, 272, 60));
        animation->setFrames(search ? searchFrames(23) : copyFrames(26, QSize(272, 60)));
        auto *message = label(panel,
                              search ? QStringLiteral("Vytvářím pomocnou databázi")
                                     : QStringLiteral("Standardní databáze programu Kazetovna"),
                              search ? QRect(63, 14, 272, 15) : QRect(7, 62, 272, 15),
                              times(13, true), Qt::AlignLeft);
        // Kept to one line, undoing the wrap that label() turns on.
        message->setWordWrap(false);
        auto *bar = new TGradProgress(panel);
        bar->setBackColor(balloonColor());
        bar->setGeometry(search ? QRect(64, 32, 272, 16) : QRect(7, 78, 272, 16));
        bar->setPosition(search ? 70 : 42);
        animation->setFrameInterval(10);
        animation->play();
        // The sleep blocks this thread; no event is processed between play() and the grab.
        QThread::msleep(search ? 80 : 130); // a few frames into the run
        g.save(search ? QStringLiteral("progress_search") : QStringLiteral("progress_open"),
               window.grab().toImage());
    }
    // Frames of the two animations.
    QImage frames(6 * 52, 2 * 64, QImage::Format_ARGB32);
    frames.fill(balloonColor());
    QPainter painter(&frames);
    const auto copy = copyFrames(26, QSize(272, 60));
    const auto find = searchFrames(23);
    for (int i = 0; i < 6; ++i) {
        painter.drawPixmap(QRect(i * 52, 0, 48, 60), copy[i * 5].copy(100, 0, 80, 60));
        painter.drawPixmap(i * 52, 64, find[i * 4]);
    }
    painter.end();
    g.save(QStringLiteral("animation_frames"), frames);
}

// --- bars of the main window ---------------------------------------------------

TLookOut *lookOut(QWidget *parent)
{
    // Builds three pages of buttons; the number in each entry goes to glyph, so a button's picture
    // shows that number.
    auto *bar = new TLookOut(parent);
    bar->setFont(times(13, false));
    TLookOutPage *soubor = bar->addPage(QStringLiteral("Soubor"));
    TLookOutPage *upravy = bar->addPage(QStringLiteral("Úpravy"));
    TLookOutPage *okna = bar->addPage(QStringLiteral("Okna"));
    const struct
    {
        TLookOutPage *page;
        const char *caption;
        int picture;
        bool enabled;
    } buttons[] = {
        {soubor, "Volitelná databáze ...", 0, true},
        {soubor, "Otevřít databázi ...", 1, true},
        {soubor, "Náhled ...", 2, false},
        {soubor, "Tisk ...", 4, false},
        {soubor, "Konec programu", 26, true},
        {upravy, "První záznam", 12, false},
        {upravy, "Předchozí záznam", 13, false},
        {upravy, "Další záznam", 14, true},
        {upravy, "Nový záznam", 16, true},
        {okna, "Dlaždice vodorovně", 19, false},
        {okna, "Kaskáda", 21, false},
    };
    for (const auto &b : buttons) {
        // The captions contain Czech letters, so they are decoded from UTF-8.
        TLookOutButton *button = b.page->addButton(QString::fromUtf8(b.caption), glyph(b.picture));
        button->setEnabled(b.enabled);
    }
    // Owned by parent; when parent is nullptr, the caller has to give it one, as screen does
    // through a layout.
    return bar;
}

void mainBars(Gallery &g)
{
    // State 0 shows the second button of the active page hot; state 1 opens the second page and
    // disables the first.
    for (int state = 0; state < 2; ++state) {
        QWidget holder;
        holder.resize(126, 400);
        auto *bar = lookOut(&holder);
        bar->setGeometry(holder.rect());
        holder.show();
        if (state == 0) {
            hover(bar->activePage()->buttons().at(1));
        } else {
            bar->setActivePage(bar->pages().at(1));
            bar->pages().at(0)->setEnabled(false);
        }
        // Lets pending layout and paint events run, so the grab shows the bar after it has
        // settled.
        QCoreApplication::processEvents();
        g.save(state == 0 ? QStringLiteral("lookout_page1_hot_button")
                          : QStringLiteral("lookout_page2_open_page1_disabled"),
               holder.grab().toImage());
    }

    // Docks: three command toolbars lined up on the upper dock, the tips
    // toolbar on the lower one.
    QWidget frame;
    frame.resize(720, 60);
    frame.setFont(sans(11));
    auto *layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *listy = new TDock97;
    auto *tipy = new TDock97;
    layout->addWidget(listy);
    layout->addWidget(tipy);
    layout->addStretch(1);
    auto *standardni = new TToolbar97(QStringLiteral("Srandardní"), listy);
    auto *databaze = new TToolbar97(QStringLiteral("Databáze"), listy);
    auto *okna = new TToolbar97(QStringLiteral("Okna"), listy);
    auto *tipyDne = new TToolbar97(QStringLiteral("Tipy"), tipy);
    // A negative number stands for a separator. Every other number becomes a button with its glyph
    // and a hint, disabled when that number is in the second list. On the standard bar this leaves
    // only 0, 1 and 3 enabled.
    const auto addButtons = [](TToolbar97 *toolbar, std::initializer_list<int> pictures,
                               std::initializer_list<int> disabled) {
        for (int picture : pictures) {
            if (picture < 0) {
                toolbar->addSeparator();
                continue;
            }
            TToolbarButton97 *button = toolbar->addButton(glyph(picture));
            setHint(button, QStringLiteral("Obrázek %1").arg(picture));
            button->setEnabled(std::find(disabled.begin(), disabled.end(), picture) ==
                               disabled.end());
        }
    };
    addButtons(standardni, {0, 1, -1, 2, 3, 4, -1, 5, 6, 7}, {2, 4, 5, 6, 7});
    addButtons(databaze, {12, 13, 14, 15, 16, 8, 9, 10, 25, -1, 11}, {12, 13, 10, 25});
    addButtons(okna, {19, 20, 21, -1, 22, -1, 23}, {});
    auto *tip = new QLabel(QStringLiteral(" Víte že ...  "));
    tip->setFont(times(13, false));
    tip->setFixedWidth(56);
    tipyDne->addWidget(tip);
    tipyDne->addSeparator();
    auto *text = new QLineEdit(QStringLiteral("Záznam uložíte klávesou Enter."));
    text->setReadOnly(true);
    text->setFixedSize(720 - 156, 21);
    setBackgroundColor(text, balloonColor());
    tipyDne->addWidget(text);
    tipyDne->addSeparator();
    addButtons(tipyDne, {13, 14, -1, 24}, {});
    // The command-state line-up.
    standardni->setDockPos(0);
    // Each toolbar's dock position is the sum of the widths before it, so the three sit edge to
    // edge from the left.
    databaze->setDockPos(standardni->width());
    okna->setDockPos(standardni->width() + databaze->width());
    frame.show();
    QCoreApplication::processEvents();
    g.save(QStringLiteral("docks_lined_up"), frame.grab().toImage());

    // Standard toolbar hidden: the others close up to the left edge.
    standardni->hide();
    // With the standard bar hidden, positions are recomputed from zero; the bar is shown again
    // before the floating shot.
    databaze->setDockPos(0);
    okna->setDockPos(databaze->width());
    QCoreApplication::processEvents();
    g.save(QStringLiteral("docks_standard_hidden"), frame.grab().toImage());
    standardni->show();

    okna->setDockedTo(nullptr);
    QCoreApplication::processEvents();
    // Grabs whichever top-level window holds okna after it is undocked.
    g.save(QStringLiteral("toolbar_floating"), okna->window()->grab().toImage());

    // Status bar with its pictures.
    QMainWindow window;
    window.setFont(times(13, false));
    auto *status = new TNStatusBar;
    window.setStatusBar(status);
    window.setCentralWidget(new QWidget);
    window.resize(720, 60);
    // Three panels: the message, a 22-pixel panel and the database name. The picture labels below
    // are placed by absolute geometry on the status bar.
    status->setPanelWidths({500, 22, 150});
    status->setPanelText(0, QStringLiteral("      Zobrazí dialog pro otevření databáze"));
    status->setPanelText(2, QStringLiteral("      Standardní databáze"));
    const auto picture = [&](const QPixmap &pixmap, const QRect &rect) {
        auto *image = new QLabel(status);
        image->setPixmap(pixmap);
        image->setGeometry(rect);
    };
    picture(indicator(0), QRect(1, 2, 18, 18));
    picture(indicator(3), QRect(504, 4, 15, 15));
    picture(indicator(7), QRect(527, 4, 15, 15));
    window.show();
    QCoreApplication::processEvents();
    // Only the status bar is grabbed, not the whole window.
    g.save(QStringLiteral("status_bar"), status->grab().toImage());

    // The MDI client area with its logo and a child.
    QMdiArea area;
    area.resize(420, 260);
    // The logo widget is a child of the MDI area, beneath the subwindow added next.
    auto *image = new TMDIImage(&area);
    image->setPicture(logo());
    auto *child = area.addSubWindow(new QLabel(QStringLiteral("  Standardní databáze")));
    child->setWindowTitle(QStringLiteral("Standardní databáze"));
    child->setGeometry(120, 80, 260, 140);
    area.show();
    QCoreApplication::processEvents();
    g.save(QStringLiteral("mdi_background_logo"), area.grab().toImage());
}

void assistantWindow(Gallery &g)
{
    // A grey form with the cool form as its child, captured through shaped like the balloons.
    QWidget form;
    form.resize(104, 104);
    setBackgroundColor(&form, QColor(192, 192, 192));
    auto *cool = new TCoolForm(&form);
    cool->setPicture(assistant());
    g.save(QStringLiteral("assistant_shaped"), Gallery::shaped(&form));
}

// --- on the screen ---------------------------------------------------------------

void screen(Gallery &g)
{
    // Needs a real window system: on the offscreen platform, or with no screen, nothing is shown
    // or saved.
    QScreen *display = QGuiApplication::primaryScreen();
    if (!display || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    const QRect desk = display->geometry();

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Kazetovna 2000"));
    main.setFont(sans(11));
    auto *centre = new QWidget;
    auto *column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *listy = new TDock97;
    column->addWidget(listy);
    auto *standardni = new TToolbar97(QStringLiteral("Srandardní"), listy);
    for (int picture : {0, 1, 2, 3, 4})
        standardni->addButton(glyph(picture));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(3);
    // Made without a parent; adding it to the row puts it under centre once the layout is
    // installed.
    auto *bar = lookOut(nullptr);
    bar->setFixedWidth(126);
    row->addWidget(bar);
    auto *area = new QMdiArea;
    (new TMDIImage(area))->setPicture(logo());
    row->addWidget(area, 1);
    column->addLayout(row, 1);
    main.setCentralWidget(centre);
    auto *status = new TNStatusBar;
    status->setPanelWidths({500, 22, 150});
    status->setPanelText(0, QStringLiteral("      Stiskněte klávesu F1 pro nápovědu"));
    main.setStatusBar(status);
    // Fills the screen except for 40 px at the bottom.
    main.setGeometry(desk.adjusted(0, 0, 0, -40));
    main.show();

    QWidget helper(nullptr, Qt::WindowStaysOnTopHint);
    helper.resize(104, 104);
    setBackgroundColor(&helper, QColor(192, 192, 192));
    (new TCoolForm(&helper))->setPicture(assistant());
    // Places the helper in the bottom-right corner, 12 px from the right edge and 30 px from the
    // bottom.
    helper.move(desk.width() - 104 - 12, desk.height() - 104 - 30);
    helper.show();

    std::unique_ptr<QWidget> work(workBalloon());
    // The work balloon sits above the helper, its right edge 38 px in from the helper's and
    // overlapping the helper's top by 30 px.
    work->move(helper.x() + helper.width() - work->width() - 38, helper.y() - work->height() + 30);
    work->show();
    std::unique_ptr<QWidget> ask(question(false));
    // The question balloon stands 700 px to the left, its bottom aligned with the helper's.
    ask->move(helper.x() - 700, helper.y() + helper.height() - ask->height());
    ask->show();

    // About 600 ms of event processing, so the windows are mapped and painted before the grab.
    for (int i = 0; i < 30; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    // Window id 0 grabs the whole screen, so every window and the desktop between them are in the
    // shot.
    const QPixmap shot = display->grabWindow(0);
    g.save(QStringLiteral("screen"), shot.toImage());
    // The bottom-right 420 × 320 region, where the helper and its balloon sit.
    const QRect corner(desk.width() - 420, desk.height() - 320, 420, 320);
    g.save(QStringLiteral("screen_assistant_corner"), shot.copy(corner).toImage());
}

// A run that keeps the GUI thread busy: the bar and the animation must
// still move on the screen. Each shot is taken from the X server between
// steps, with no event processed since the window was first shown.
void busyRun(Gallery &g)
{
    QScreen *display = QGuiApplication::primaryScreen();
    if (!display || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    // Frameless, so the window's pixels start exactly at the position it is moved to.
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.resize(291, 107);
    setBackgroundColor(&window, QColor(212, 208, 200));
    auto *panel = new QWidget(&window);
    panel->setGeometry(2, 2, 287, 103);
    setBackgroundColor(panel, balloonColor());
    auto *animation = new TAnimate(panel);
    animation->setGeometry(8, 1, 272, 60);
    animation->setFrames(copyFrames(26, QSize(272, 60)));
    animation->setFrameInterval(40);
    label(panel, QStringLiteral("Probíhá převod dat"), QRect(7, 62, 272, 15), times(13, true),
          Qt::AlignLeft);
    auto *bar = new TGradProgress(panel);
    bar->setBackColor(balloonColor());
    bar->setGeometry(7, 80, 272, 16);
    window.move(40, 40);
    window.show();
    // About 200 ms of event processing so the window is mapped and painted; after this loop, no
    // event is processed again.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    animation->play();
    // Paints at once, without waiting for the event loop.
    window.repaint();
    // Four cells 295 px wide, each holding the 291 × 107 shot with a 2-pixel white margin; 111 is
    // 107 + 4.
    QImage strip(4 * 295, 111, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (int step = 0; step < 4; ++step) {
        // Blocks the GUI thread for 150 ms with no event processing.
        QThread::msleep(150); // the work of one step
        // The bar goes to 25, 50, 75 and 100 over the four steps.
        bar->setPosition(25 * (step + 1));
        // Reads the screen region at (40, 40), the window's own size, from the window system
        // rather than rendering the widget.
        const QPixmap shot = display->grabWindow(0, 40, 40, 291, 107);
        painter.drawPixmap(step * 295 + 2, 2, shot);
    }
    painter.end();
    g.save(QStringLiteral("busy_run_on_screen_25_50_75_100"), strip);
}

} // namespace gallery

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The output folder is the first argument, or gallery in the current directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir().mkpath(out);
    gallery::Gallery g(out);
    gallery::balloons(g);
    gallery::buttons(g);
    gallery::gradients(g);
    gallery::mainBars(g);
    gallery::assistantWindow(g);
    gallery::dataControls(g);
    gallery::busyRun(g);
    gallery::screen(g);
    // Call order sets the file numbers; the sheet comes last because it lays out every shot saved
    // before it.
    g.saveSheet();
    return 0;
}
