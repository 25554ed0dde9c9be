#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The program's sounds, synthesised: short, soft chimes and a page tick.
namespace sounds {

struct Sound
{
    QString fileName; // as the program plays it from Zvuky
    QString what;
    QByteArray wav; // RIFF/WAVE, PCM 16-bit mono
};

QList<Sound> all();

} // namespace sounds
