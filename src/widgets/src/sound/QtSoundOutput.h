#pragma once

#include "widgets/SoundPlayer.h"

#include <functional>
#include <memory>

class QAudioDevice;

namespace widgets {

// The output through Qt Multimedia, built into the sound module. The device
// is asked for on every sound, so that a machine without one stays silent:
// Qt's sound effect would report "playing" forever there, and nothing here
// ever waits for a sound to end.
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

} // namespace widgets
