#pragma once

#include <QElapsedTimer>

#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace widgets {

// The progress windows' animation: plays the frames StartFrame..StopFrame
// (numbered from 1) over and over while Active, centred in its rectangle.
//
// A progress window illustrates a run that keeps the GUI thread busy, so the
// animation cannot rely on its timer alone: the frame to show is taken from
// the time elapsed since it started, and it is brought up to date on every
// repaint the run asks for (a repaint of the window, or any change of a
// TGradProgress, which calls advanceAnimations()). When the event loop runs,
// a timer moves it as well.
class TAnimate : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DefaultFrameInterval = 66; // ms, about 15 frames a second

    explicit TAnimate(QWidget *parent = nullptr);
    ~TAnimate() override;

    // The frames come from the artwork; without frames nothing is drawn.
    void setFrames(const QList<QPixmap> &frames);
    int frameCount() const { return int(m_frames.size()); }
    void setStartFrame(int frame);
    int startFrame() const { return m_startFrame; }
    // 0 (the default) means the last frame.
    void setStopFrame(int frame);
    int stopFrame() const;
    void setFrameInterval(int milliseconds);
    int frameInterval() const { return m_interval; }

    void setActive(bool active);
    bool isActive() const { return m_active; }
    void play() { setActive(true); }
    void stop() { setActive(false); }

    // The frame painted last (1-based, 0 when nothing was painted yet), and
    // the one that is due now.
    int currentFrame() const { return m_shownFrame; }
    int dueFrame() const;

    // Repaints the frame now if a new one is due.
    void advance();

    QSize sizeHint() const override;

    // Tests: the milliseconds every animation reads instead of its own
    // clock, so that the frames follow time the test sets; null restores
    // the clocks.
    static void setClockForTesting(std::function<qint64()> clock);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPixmap> m_frames;
    int m_startFrame = 1;
    int m_stopFrame = 0;
    int m_interval = DefaultFrameInterval;
    bool m_active = false;
    int m_stoppedFrame = 0;
    int m_shownFrame = 0;
    QElapsedTimer m_clock;
    qint64 m_startedAt = 0; // the test clock's reading at the start
    QTimer m_timer;

    qint64 elapsed() const;
};

// Brings every active animation in the window (every window when null) up
// to its due frame, painting at once. For code that keeps the event loop
// waiting.
void advanceAnimations(QWidget *window = nullptr);

} // namespace widgets
