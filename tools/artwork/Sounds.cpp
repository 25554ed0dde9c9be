/*
 * Synthesises short sound effects as mono 16-bit 44.1 kHz WAV data. A Track holds a fixed-length
 * buffer of double samples. note() adds decaying sine partials into it, and marimba, chime and
 * tick are preset mixes built on note(). wav() then softens, normalises and fades the buffer and
 * encodes it. all() builds each sound in a Track of its own and calls wav() last, because wav()
 * rewrites the samples in place.
 */
#include "Sounds.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace sounds {

namespace {

// Samples per second, used by the WAV header and by every time-to-index conversion, so 0.08 s is
// 3528 samples.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

class Track
{
public:
    // The buffer is sized once from seconds × kRate, truncated: Track(0.7) holds 30870 samples.
    // Nothing grows it, so sound running past the end is cut off, and the tail fade in wav() hides
    // the cut.
    explicit Track(double seconds) : samples_(size_t(seconds * kRate), 0.0) {}

    // A struck note: a few partials, each fading on its own, with a short
    // raised-cosine attack so that no note starts with a click.
    struct Partial
    {
        // Multiple of the note's frequency; the non-integer 3.93 and 4.16 give overtones off the
        // harmonic series.
        double ratio;
        // Level relative to the other partials; only proportions survive, since wav() normalises
        // the whole track.
        double amplitude;
        double decay; // seconds to fall to 1/e
    };

    // Adds into the buffer rather than overwriting it, so overlapping notes sum. Each note runs
    // from its start sample to the end of the buffer however faint it gets, and a start at or past
    // the end adds nothing. The 4 ms attack covers 176 samples, over which rise climbs from 0 to 1
    // along half a cosine.
    void note(double start, double frequency, double gain, std::initializer_list<Partial> partials)
    {
        const size_t first = size_t(start * kRate);
        const double attack = 0.004;
        for (size_t i = first; i < samples_.size(); ++i) {
            const double t = double(i - first) / kRate;
            const double rise = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
            double v = 0;
            for (const Partial &p : partials)
                v += p.amplitude * std::exp(-t / p.decay) *
                     std::sin(2 * kPi * frequency * p.ratio * t);
            samples_[i] += gain * rise * v;
        }
    }

    void marimba(double start, double frequency, double gain = 1.0)
    {
        // A strong fundamental lasting 0.22 s, a bright overtone near four times the pitch that is
        // gone within about 35 ms, and a faint octave.
        note(start, frequency, gain, {{1.0, 1.0, 0.22}, {3.93, 0.22, 0.035}, {2.0, 0.08, 0.09}});
    }

    void chime(double start, double frequency, double gain = 1.0)
    {
        // Decays longer than marimba (0.40 s on the fundamental), with weaker harmonics fading
        // faster the higher they are.
        note(start, frequency, gain,
             {{1.0, 1.0, 0.40}, {2.0, 0.30, 0.20}, {3.0, 0.10, 0.10}, {4.16, 0.05, 0.05}});
    }

    // A soft wooden tick with a breath of noise, like a page turned over.
    void tick(double start)
    {
        // The tonal part of the tick is 1250 Hz and falls to 1/e within 18 ms.
        note(start, 1250, 0.8, {{1.0, 1.0, 0.018}, {1.58, 0.5, 0.012}});
        // The fixed seed makes the noise, and so the encoded bytes, identical on every run; the
        // writer can then skip the unchanged file.
        std::mt19937 random(2000);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        const size_t first = size_t(start * kRate);
        double low = 0;
        for (size_t i = first; i < samples_.size(); ++i) {
            const double t = double(i - first) / kRate;
            // Half a sine over the first 0.06 s and zero afterwards; it peaks at 1 when t = 0.03.
            const double envelope = std::sin(kPi * std::min(1.0, t / 0.06)) * (t < 0.06 ? 1 : 0);
            // A one-pole low-pass over white noise: low moves 12% of the way toward each new
            // random value, which dulls the hiss.
            low += 0.12 * (noise(random) - low);
            samples_[i] += 0.5 * envelope * low;
        }
    }

    // Softens, brings the peak to `peak` and fades the tail out to silence.
    QByteArray wav(double peak = 0.5)
    {
        // The same kind of one-pole low-pass over the whole track, with a step of 0.55, rounds off
        // the highest frequencies before the peak is measured.
        double previous = 0;
        for (double &s : samples_) {
            previous += 0.55 * (s - previous);
            s = previous;
        }
        double max = 0;
        for (double s : samples_)
            max = std::max(max, std::abs(s));
        // The last 0.08 s (3528 samples) ramp linearly to exactly zero at the final sample; for
        // the 0.14 s tick that is more than half its length.
        const size_t fade = size_t(0.08 * kRate);
        for (size_t i = 0; i < samples_.size(); ++i) {
            // A silent track (max 0) stays silent instead of dividing by zero.
            double v = samples_[i] * (max > 0 ? peak / max : 0);
            const size_t left = samples_.size() - 1 - i;
            if (left < fade)
                v *= double(left) / fade;
            samples_[i] = v;
        }
        // samples_ has been rewritten in place, so a second call to wav() would smooth and fade it
        // again.
        return encode();
    }

private:
    QByteArray encode() const
    {
        // Two bytes per 16-bit mono sample, after a 44-byte header.
        const quint32 dataBytes = quint32(samples_.size() * 2);
        QByteArray out(44 + int(dataBytes), '\0');
        char *d = out.data();
        auto put16 = [d](int at, quint16 v) { qToLittleEndian(v, d + at); };
        auto put32 = [d](int at, quint32 v) { qToLittleEndian(v, d + at); };
        memcpy(d, "RIFF", 4);
        // The RIFF size counts everything after these first 8 bytes: the 36 remaining header bytes
        // plus the data.
        put32(4, 36 + dataBytes);
        memcpy(d + 8, "WAVEfmt ", 8);
        put32(16, 16);
        put16(20, 1); // PCM
        put16(22, 1); // mono
        put32(24, kRate);
        // Byte rate is the sample rate × 2 bytes per frame; the block align that follows is the
        // same 2 bytes.
        put32(28, kRate * 2);
        put16(32, 2);
        put16(34, 16);
        memcpy(d + 36, "data", 4);
        put32(40, dataBytes);
        for (size_t i = 0; i < samples_.size(); ++i) {
            const double s = std::clamp(samples_[i], -1.0, 1.0);
            // Clamped to ±1 and scaled to ±32767; the signed value is passed as quint16 only to
            // carry its two's-complement bits into put16.
            put16(44 + int(i) * 2, quint16(qint16(std::lround(s * 32767))));
        }
        return out;
    }

    std::vector<double> samples_;
};

// Equal-tempered pitches used below.
constexpr double C5 = 523.25, E5 = 659.26, G5 = 783.99, A5 = 880.00, C6 = 1046.50, A4 = 440.00;

} // namespace

// Gains inside one track only balance its notes against each other, because wav() brings the whole
// track to its peak (0.5 unless another value is given).
QList<Sound> all()
{
    QList<Sound> out;
    {
        Track t(0.7);
        t.marimba(0.0, E5, 0.8);
        t.marimba(0.075, A5);
        out.append({"Dialog.wav", "a dialog opens: two marimba notes", t.wav()});
    }
    {
        Track t(1.0);
        t.chime(0.0, A4, 0.8);
        t.chime(0.14, E5);
        out.append({"Dotaz.wav", "a question: a rising fifth", t.wav()});
    }
    {
        Track t(0.9);
        t.chime(0.0, C6);
        out.append({"Info.wav", "a notice: one soft chime", t.wav(0.45)});
    }
    {
        Track t(0.14);
        t.tick(0.0);
        out.append({"Lista.wav", "a page of the side bar: a soft tick", t.wav(0.4)});
    }
    {
        Track t(0.9);
        const double notes[] = {C5, E5, G5, C6};
        for (int i = 0; i < 4; ++i)
            t.marimba(0.07 * i, notes[i], 0.7 + 0.1 * i);
        out.append({"PomocnikStart.wav", "the assistant comes: a rising arpeggio", t.wav()});
    }
    {
        Track t(0.95);
        const double notes[] = {C6, G5, E5, C5};
        for (int i = 0; i < 4; ++i)
            t.marimba(0.08 * i, notes[i], 1.0 - 0.08 * i);
        out.append({"PomocnikKonec.wav", "the assistant leaves: a falling arpeggio", t.wav()});
    }
    return out;
}

} // namespace sounds
