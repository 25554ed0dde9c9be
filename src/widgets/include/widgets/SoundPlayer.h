#pragma once

#include <QString>
#include <memory>

namespace widgets {

// What makes the sound. Both calls return at once.
class SoundOutput
{
public:
    // Inline, so that the sound module's output needs nothing from the
    // program that loads it.
    virtual ~SoundOutput() = default;
    // Whether a device to play on exists now.
    virtual bool available() = 0;
    // Starts playing the wave file, replacing whatever plays.
    virtual void play(const QString &filePath) = 0;
    virtual void stop() = 0;
};

// Plays wave files asynchronously, one at a time: a new sound replaces the
// one playing. A missing file or a missing device is silence; nothing is
// reported and nothing waits.
//
// The output through Qt Multimedia lives in the sound module beside the
// program (kazetovna_sound.so), loaded at the first sound: Qt Multimedia and
// the twenty libraries it brings cost the start more than anything else the
// program loads. Without the module every sound is silence.
class SoundPlayer
{
public:
    static void play(const QString &filePath);
    static void stop();
    // Tests put an output of their own here; nullptr restores the module's,
    // loaded again at the next sound.
    static void setOutput(std::unique_ptr<SoundOutput> output);
    static SoundOutput &output();
    // Where the module is looked for: the program's folder unless set.
    static void setModuleFile(const QString &path);
    static QString moduleFile();
};

} // namespace widgets
