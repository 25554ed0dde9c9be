/*
 * Checks that PlaySoundIfPresent finds a sound only in the Zvuky folder of the program folder, and
 * that it matches INFO.WAV for Info.wav. It must play nothing when the file is missing or lies
 * beside the program instead. The program folder comes from the KAZETOVNA_PROGRAM_DIR environment
 * variable, and a Recorder output catches every path SoundPlayer is asked to play.
 */
#include "shell/Sounds.h"
#include "core/AppPath.h"
#include "widgets/SoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Recorder : widgets::SoundOutput
{
    QStringList played;
    bool available() override { return true; }
    void play(const QString &filePath) override { played.append(filePath); }
    void stop() override {}
};

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
}

} // namespace

TEST(PlaySoundIfPresent, PlaysOnlyWhatTheZvukyFolderHolds)
{
    // The program folder of this test, fixed before anything asks for it.
    static QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    qputenv("KAZETOVNA_PROGRAM_DIR", program.path().toLocal8Bit());
    // GetPath is expected to end in a slash, so the comparison appends one to the absolute folder
    // path.
    ASSERT_EQ(GetPath(), QDir(program.path()).absolutePath() + QLatin1Char('/'));
    QDir(program.path()).mkdir(QStringLiteral("Zvuky"));
    touch(program.filePath(QStringLiteral("Zvuky/Dialog.wav")));
    touch(program.filePath(QStringLiteral("Zvuky/INFO.WAV")));
    touch(program.filePath(QStringLiteral("Lista.wav"))); // beside the program, not in Zvuky

    auto recorder = std::make_unique<Recorder>();
    Recorder *played = recorder.get();
    widgets::SoundPlayer::setOutput(std::move(recorder));

    const struct
    {
        const char *name;
        QString expected; // empty: silence
    } cases[] = {
        {"Dialog.wav", program.filePath(QStringLiteral("Zvuky/Dialog.wav"))},
        {"Info.wav", program.filePath(QStringLiteral("Zvuky/INFO.WAV"))}, // letter case
        {"Dotaz.wav", QString()},                                         // missing
        {"Lista.wav", QString()}, // found beside the program only
    };
    for (const auto &c : cases) {
        // The recorder is cleared for each case, so a case that plays nothing compares an empty
        // list.
        played->played.clear();
        PlaySoundIfPresent(QString::fromLatin1(c.name));
        const QStringList expected =
            c.expected.isEmpty() ? QStringList() : QStringList{QDir::cleanPath(c.expected)};
        QStringList got;
        for (const QString &path : played->played)
            got.append(QDir::cleanPath(path));
        EXPECT_EQ(got, expected) << c.name;
    }
    widgets::SoundPlayer::setOutput(nullptr);
}
