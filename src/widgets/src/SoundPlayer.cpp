#include "widgets/SoundPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace widgets {

namespace {

// What plays when the sound module cannot be loaded.
class SilentOutput : public SoundOutput
{
public:
    bool available() override { return false; }
    void play(const QString &) override {}
    void stop() override {}
};

std::unique_ptr<SoundOutput> &currentOutput()
{
    static std::unique_ptr<SoundOutput> output;
    return output;
}

QString &moduleFileSetting()
{
    static QString path;
    return path;
}

std::unique_ptr<SoundOutput> loadModuleOutput()
{
    // The module stays loaded for the rest of the run (a QLibrary going out
    // of scope does not unload it): its output is deleted only at the end.
    QLibrary module(SoundPlayer::moduleFile());
    using Make = SoundOutput *(*)();
    const auto make = reinterpret_cast<Make>(module.resolve("kazetovna_make_sound_output"));
    if (!make) {
        qWarning("Sounds are silent: %s", qPrintable(module.errorString()));
        return std::make_unique<SilentOutput>();
    }
    return std::unique_ptr<SoundOutput>(make());
}

} // namespace

SoundOutput &SoundPlayer::output()
{
    auto &output = currentOutput();
    if (!output) {
        output = loadModuleOutput();
        // A sound still playing when the program ends must be stopped while
        // the application and its audio back end still exist, not by the
        // static destructors after them.
        qAddPostRoutine([] { currentOutput().reset(); });
    }
    return *output;
}

void SoundPlayer::setOutput(std::unique_ptr<SoundOutput> output)
{
    currentOutput() = std::move(output);
}

void SoundPlayer::setModuleFile(const QString &path)
{
    moduleFileSetting() = path;
}

QString SoundPlayer::moduleFile()
{
    const QString &path = moduleFileSetting();
    return path.isEmpty()
               ? QCoreApplication::applicationDirPath() + QStringLiteral("/kazetovna_sound.so")
               : path;
}

void SoundPlayer::play(const QString &filePath)
{
    if (!QFileInfo(filePath).isFile())
        return;
    SoundOutput &out = output();
    if (!out.available())
        return;
    out.play(filePath);
}

void SoundPlayer::stop()
{
    // Nothing plays before the first sound: no module to load for it.
    if (const auto &output = currentOutput())
        output->stop();
}

} // namespace widgets
