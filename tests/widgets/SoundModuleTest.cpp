// Qt Multimedia is loaded with the sound module at the first sound, not at
// start. This program links no Qt Multimedia itself, so the libraries mapped
// into it tell whether the module has been loaded.
#include "widgets/SoundPlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using widgets::SoundPlayer;

namespace {

bool Mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

QString Touch(const QTemporaryDir &dir, const char *name)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("RIFF");
    return path;
}

class SoundModule : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SoundPlayer::setOutput(nullptr);
        SoundPlayer::setModuleFile(QString());
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SoundModule, AMissingModuleIsSilence)
{
    SoundPlayer::setModuleFile(dir.filePath(QStringLiteral("kazetovna_sound.so")));
    SoundPlayer::play(Touch(dir, "Dialog.wav"));
    EXPECT_FALSE(SoundPlayer::output().available());
    SoundPlayer::stop();
}

TEST_F(SoundModule, TheFirstSoundLoadsQtMultimedia)
{
    ASSERT_FALSE(Mapped("libQt6Multimedia")) << "loaded before any sound";
    SoundPlayer::setModuleFile(QStringLiteral(KAZETOVNA_SOUND_MODULE));
    // Neither stopping nor a sound whose file is missing needs the module.
    SoundPlayer::stop();
    SoundPlayer::play(dir.filePath(QStringLiteral("Chyba.wav")));
    EXPECT_FALSE(Mapped("kazetovna_sound"));
    EXPECT_FALSE(Mapped("libQt6Multimedia"));

    SoundPlayer::play(Touch(dir, "Info.wav"));
    EXPECT_TRUE(Mapped("kazetovna_sound"));
    EXPECT_TRUE(Mapped("libQt6Multimedia"));
    SoundPlayer::stop();
}
