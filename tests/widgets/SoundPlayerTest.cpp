/*
 * Tests SoundPlayer with a fake output, and tests QtSoundOutput alone with a device factory that
 * yields no device. The Sounds fixture installs FakeOutput through the static setOutput and writes
 * two real wave files. TearDown removes the fake again, so no test leaves its output in the static
 * player. The tests expect a path to reach the output only when the file exists and the output
 * reports a device.
 */
#include "widgets/SoundPlayer.h"
#include "QtSoundOutput.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

struct FakeOutput : SoundOutput
{
    // What available() reports; a test sets it false to stand for a machine without an audio
    // device.
    bool device = true;
    QStringList played;
    int stops = 0;
    bool available() override { return device; }
    void play(const QString &filePath) override { played.append(filePath); }
    void stop() override { ++stops; }
};

// A short, valid wave file of silence.
QString writeWave(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    const quint32 samples = 800;
    auto u32 = [&](quint32 v) { file.write(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&](quint16 v) { file.write(reinterpret_cast<const char *>(&v), 2); };
    file.write("RIFF");
    // The RIFF size counts everything after this field: the 36 header bytes that follow plus 800
    // samples of two bytes, 1636 in all.
    u32(36 + samples * 2);
    file.write("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    file.write("data");
    u32(samples * 2);
    file.write(QByteArray(samples * 2, '\0'));
    return path;
}

class Sounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto fake = std::make_unique<FakeOutput>();
        // The raw pointer is kept before the move so the test can read what the player forwarded;
        // it stays valid until TearDown replaces the output.
        output = fake.get();
        SoundPlayer::setOutput(std::move(fake));
        ASSERT_TRUE(dir.isValid());
        dialog = writeWave(dir.filePath(QStringLiteral("Dialog.wav")));
        info = writeWave(dir.filePath(QStringLiteral("Info.wav")));
    }
    void TearDown() override { SoundPlayer::setOutput(nullptr); }
    QTemporaryDir dir;
    QString dialog, info;
    FakeOutput *output = nullptr;
};

} // namespace

TEST_F(Sounds, MissingFileIsSilence)
{
    SoundPlayer::play(dir.filePath(QStringLiteral("Chyba.wav")));
    SoundPlayer::play(QString());
    SoundPlayer::play(dir.path()); // a folder is no sound either
    EXPECT_TRUE(output->played.isEmpty());
}

TEST_F(Sounds, NoDeviceIsSilence)
{
    output->device = false;
    SoundPlayer::play(dialog);
    EXPECT_TRUE(output->played.isEmpty());
}

TEST_F(Sounds, EachSoundGoesToTheOutputWhichReplacesTheOneBefore)
{
    SoundPlayer::play(dialog);
    SoundPlayer::play(info);
    EXPECT_EQ(output->played, (QStringList{dialog, info}));
}

TEST(QtSoundOutput, WithoutADeviceStartsNothingAndReturnsAtOnce)
{
    QTemporaryDir dir;
    const QString wave = writeWave(dir.filePath(QStringLiteral("Lista.wav")));
    // The factory returns a default-constructed QAudioDevice, and the next line expects the output
    // to report itself unavailable with it.
    QtSoundOutput output([] { return QAudioDevice(); });
    EXPECT_FALSE(output.available());
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 5; ++i)
        output.play(wave);
    EXPECT_FALSE(output.isPlaying());
    output.stop();
    // Five plays and a stop must finish within half a second, showing that none of them waited on
    // a device.
    EXPECT_LT(clock.elapsed(), 500);

    // Through the player as well.
    SoundPlayer::setOutput(std::make_unique<QtSoundOutput>([] { return QAudioDevice(); }));
    SoundPlayer::play(wave);
    EXPECT_FALSE(static_cast<QtSoundOutput &>(SoundPlayer::output()).isPlaying());
    SoundPlayer::setOutput(nullptr);
}
