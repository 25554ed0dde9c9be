#include "QtSoundOutput.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace widgets {

struct QtSoundOutput::Private
{
    DeviceProvider device;
    QPointer<QSoundEffect> effect;
};

QtSoundOutput::QtSoundOutput(DeviceProvider device) : d(std::make_unique<Private>())
{
    d->device = device ? std::move(device) : [] { return QMediaDevices::defaultAudioOutput(); };
}

QtSoundOutput::~QtSoundOutput()
{
    // Deleted with the application (see SoundPlayer::output), when no event
    // loop is left to run a deferred delete.
    if (d->effect) {
        d->effect->stop();
        delete d->effect.data();
    }
}

bool QtSoundOutput::available()
{
    return !d->device().isNull();
}

void QtSoundOutput::play(const QString &filePath)
{
    stop();
    const QAudioDevice device = d->device();
    if (device.isNull())
        return;
    // A new effect for every sound: stopping and dropping the old one is
    // the replacement, and no state of an unfinished sound carries over.
    auto *effect = new QSoundEffect(device);
    effect->setSource(QUrl::fromLocalFile(filePath));
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    effect->play();
    d->effect = effect;
}

void QtSoundOutput::stop()
{
    if (d->effect) {
        d->effect->stop();
        d->effect->deleteLater();
    }
    d->effect = nullptr;
}

bool QtSoundOutput::isPlaying() const
{
    return d->effect != nullptr;
}

} // namespace widgets
