#pragma once

#include <QString>
#include <functional>
#include <memory>

class QAudioDevice;

namespace widgets {

// What makes the sound. Both calls return at once.
class SoundOutput
{
public:
    virtual ~SoundOutput();
    // Whether a device to play on exists now.
    virtual bool available() = 0;
    // Starts playing the wave file, replacing whatever plays.
    virtual void play(const QString &filePath) = 0;
    virtual void stop() = 0;
};

// The output through Qt Multimedia. The device is asked for on every sound,
// so that a machine without one stays silent: Qt's sound effect would report
// "playing" forever there, and nothing here ever waits for a sound to end.
class QtSoundOutput : public SoundOutput
{
public:
    using DeviceProvider = std::function<QAudioDevice()>;
    // The default provider is the system's default audio output.
    explicit QtSoundOutput(DeviceProvider device = {});
    ~QtSoundOutput() override;

    bool available() override;
    void play(const QString &filePath) override;
    void stop() override;
    // A sound has been started and not stopped or replaced.
    bool isPlaying() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Plays wave files asynchronously, one at a time: a new sound replaces the
// one playing. A missing file or a missing device is silence; nothing is
// reported and nothing waits.
class SoundPlayer
{
public:
    static void play(const QString &filePath);
    static void stop();
    // Tests put an output of their own here; nullptr restores Qt's.
    static void setOutput(std::unique_ptr<SoundOutput> output);
    static SoundOutput &output();
};

} // namespace widgets
