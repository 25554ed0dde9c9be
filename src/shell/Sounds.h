#pragma once

#include <QString>

// Plays a wave file of the program's Zvuky folder (for instance
// "Dialog.wav") asynchronously if it exists; a new sound replaces the one
// playing. Silence when the file or an audio device is missing.
void PlaySoundIfPresent(const QString &name);
