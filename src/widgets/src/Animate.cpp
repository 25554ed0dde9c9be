/*
 * Animates a list of pictures by time rather than by counting timer ticks. While active, the frame
 * due is worked out from the time elapsed since setActive(true), and each timer tick or
 * advanceAnimations() call repaints only when that frame differs from the one last painted. Frame
 * numbers are 1-based and run from the start frame to the stop frame, then wrap. A test clock,
 * when set, replaces the real one for every animation.
 */
#include "widgets/Animate.h"

#include <QPainter>
#include <QPointer>

namespace widgets {

namespace {

// Empty unless a test sets it; while empty, each animation uses its own QElapsedTimer.
std::function<qint64()> &testClock()
{
    static std::function<qint64()> clock;
    return clock;
}

// Every animation currently active, so that advanceAnimations() can repaint them on demand.
QList<QPointer<TAnimate>> &runningAnimations()
{
    static QList<QPointer<TAnimate>> list;
    return list;
}
} // namespace

TAnimate::TAnimate(QWidget *parent) : QWidget(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &TAnimate::advance);
}

TAnimate::~TAnimate()
{
    runningAnimations().removeAll(this);
}

void TAnimate::setFrames(const QList<QPixmap> &frames)
{
    m_frames = frames;
    // Frame 0 means "none remembered", so a stopped animation shows its first frame.
    m_stoppedFrame = 0;
    updateGeometry();
    update();
}

void TAnimate::setStartFrame(int frame)
{
    frame = qMax(1, frame);
    if (frame == m_startFrame)
        return;
    m_startFrame = frame;
    update();
}

void TAnimate::setStopFrame(int frame)
{
    frame = qMax(0, frame);
    if (frame == m_stopFrame)
        return;
    m_stopFrame = frame;
    update();
}

int TAnimate::stopFrame() const
{
    const int last = frameCount();
    // A stop frame of 0 means the last frame, and larger values are capped: with 6 frames, a stop
    // frame of 10 gives 6.
    return m_stopFrame > 0 ? qMin(m_stopFrame, last) : last;
}

void TAnimate::setFrameInterval(int milliseconds)
{
    // At least 1 ms, so dueFrame() never divides by zero.
    m_interval = qMax(1, milliseconds);
    if (m_timer.isActive())
        m_timer.start(m_interval);
}

void TAnimate::setActive(bool active)
{
    if (active == m_active)
        return;
    // Taken before m_active changes, because dueFrame() only reads the clock while active; the
    // stopped animation then keeps showing this frame.
    if (!active)
        m_stoppedFrame = dueFrame();
    m_active = active;
    if (active) {
        m_clock.start();
        // The test clock's reading at start, which elapsed() subtracts.
        m_startedAt = testClock() ? testClock()() : 0;
        m_timer.start(m_interval);
        runningAnimations().append(this);
    } else {
        m_timer.stop();
        runningAnimations().removeAll(this);
    }
    advance();
}

void TAnimate::setClockForTesting(std::function<qint64()> clock)
{
    testClock() = std::move(clock);
}

qint64 TAnimate::elapsed() const
{
    return testClock() ? testClock()() - m_startedAt : m_clock.elapsed();
}

int TAnimate::dueFrame() const
{
    // Example: start 2, stop 5, interval 100 ms, 750 ms elapsed gives 7 steps; 7 % 4 = 3, so frame
    // 5. With no frames, or a stop frame before the start frame, this returns 0.
    const int first = qMin(m_startFrame, frameCount());
    const int last = stopFrame();
    if (frameCount() == 0 || last < first)
        return 0;
    if (!m_active)
        return m_stoppedFrame >= first && m_stoppedFrame <= last ? m_stoppedFrame : first;
    const qint64 steps = elapsed() / m_interval;
    return first + int(steps % (last - first + 1));
}

void TAnimate::advance()
{
    if (dueFrame() == m_shownFrame)
        return;
    // repaint() paints at once, and paintEvent records the frame it shows; a hidden animation is
    // skipped and paints its due frame when shown.
    if (isVisible())
        repaint();
}

QSize TAnimate::sizeHint() const
{
    return m_frames.isEmpty() ? QSize(48, 50) : m_frames.first().size();
}

void TAnimate::paintEvent(QPaintEvent *)
{
    const int frame = dueFrame();
    m_shownFrame = frame;
    if (frame < 1)
        return;
    QPainter painter(this);
    const QPixmap &pixmap = m_frames.at(frame - 1);
    // Centred by logical size, so a high-DPI pixmap is not placed by its device pixels.
    const QSize size = pixmap.deviceIndependentSize().toSize();
    painter.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2, pixmap);
}

void advanceAnimations(QWidget *window)
{
    // Walks a copy, because a repaint may stop or destroy animations and change the list. A null
    // window advances all of them.
    const auto animations = runningAnimations();
    for (const QPointer<TAnimate> &animation : animations) {
        if (animation && (!window || animation->window() == window))
            animation->advance();
    }
}

} // namespace widgets
