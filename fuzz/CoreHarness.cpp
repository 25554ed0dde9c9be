/*
 * Fuzz targets for the ini reader and writer and for the mount table parser. Each checks what its
 * reader promises through expect, which stops the process on the first broken promise. iniInput
 * writes the input to a file in a folder that lasts for the whole process. It reads a grid of
 * keys, writes one key chosen from the input's size, and compares the whole grid again.
 * mountsInput parses the input as it stands, then builds a table of its own from the input's
 * pieces and checks that it parses back exactly.
 */
#include "CoreHarness.h"

#include "core/IniFile.h"
#include "core/OldData.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace fuzz {

namespace {

// A broken promise prints its text to stderr and aborts, so the fuzzer records the input as a
// crash.
void expect(bool kept, const char *promise)
{
    if (kept)
        return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

// The QByteArray constructor copies the fuzzer's bytes, so the result outlives the buffer it came
// from.
QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// An unreadable file gives an empty array, so a comparison then sees no content rather than
// failing.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sections and keys looked at: names the program uses, which the seeds
// hold in several spellings.
const char *const Sections[] = {"Prevod", "Zobrazit", "Volitelne", "Nastaveni"};
const char *const Keys[] = {"Verze3", "Tipy", "Data1", "Pomocnik"};
// Values written: plain, empty, padded, with line breaks of every kind, and
// text that looks like a section, a key or a comment.
const char *const Values[] = {"1",   "",  "  Žluťoučký kůň  ",       "a\r\nb\nc\rd", "[Prevod]",
                              "x=y", ";", "C:\\Program Files\\Lomar"};

// What a written value reads back as: one line, without surrounding blanks.
QString readBack(const QString &value)
{
    // "\r\n" is replaced before lone '\r' and '\n', so a two-byte break becomes one blank:
    // "a\r\nb\nc\rd" gives "a b c d", and trimming turns "  Žluťoučký kůň  " into "Žluťoučký kůň".
    QString line = value;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.trimmed();
}

// The kernel's escapes in a mount point of the mount table.
QByteArray escaped(const QByteArray &point)
{
    // Blank, tab, newline and backslash each become a backslash and three octal digits: a blank
    // (32) is "\040", a tab "\011", a backslash "\134".
    QByteArray out;
    for (const char c : point) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            out +=
                '\\' + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
        else
            out += c;
    }
    return out;
}

} // namespace

void iniInput(const std::uint8_t *data, std::size_t size)
{
    // One folder for the process; each input truncates and rewrites the same file.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Kazetovna2000.ini"));
    {
        QFile file(path);
        // An input whose file cannot be written is skipped without any check.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(bytes(data, size));
    }
    IniFile ini(path);
    // Values are read in section-major order, the same order as the check loop, so before.at(at)
    // belongs to the same pair.
    QStringList before;
    for (const char *section : Sections)
        for (const char *key : Keys)
            before << ini.readString(QLatin1String(section), QLatin1String(key));

    // With 4 sections and 4 keys there are 16 pairs: size 37 gives pair 5, that is Sections[1]
    // with Keys[1], and value index 37 / 16 % 8 = 2.
    const std::size_t pair = size % (std::size(Sections) * std::size(Keys));
    const QString section = QLatin1String(Sections[pair / std::size(Keys)]);
    const QString key = QLatin1String(Keys[pair % std::size(Keys)]);
    const QString value = QString::fromUtf8(Values[size / 16 % std::size(Values)]);
    // The bytes are taken just before the write, so a failed write can be checked against them.
    const QByteArray original = fileBytes(path);
    if (!ini.writeString(section, key, value)) {
        expect(fileBytes(path) == original, "a failed write leaves the file as it was");
        return;
    }
    qsizetype at = 0;
    for (const char *otherSection : Sections) {
        for (const char *otherKey : Keys) {
            const QString read =
                ini.readString(QLatin1String(otherSection), QLatin1String(otherKey));
            if (pair == std::size_t(at))
                expect(read == readBack(value), "a written value reads back as written");
            else
                expect(read == before.at(at), "a write leaves every other key as it was");
            ++at;
        }
    }
    // Writing the same value a second time must succeed and leave the file byte for byte as it
    // was.
    const QByteArray written = fileBytes(path);
    expect(ini.writeString(section, key, value) && fileBytes(path) == written,
           "writing the value a key holds changes nothing");
}

void mountsInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = bytes(data, size);
    for (const olddata::Mount &mount : olddata::ParseMounts(input))
        expect(!mount.point.isEmpty() && !mount.type.isEmpty() &&
                   !mount.type.contains(QLatin1Char(' ')),
               "an entry has a mount point and a type without blanks");

    static const char *const Types[] = {"ntfs3", "vfat", "fuseblk", "ext4"};
    // The input is split at NUL bytes, and each remaining piece becomes one mount point.
    QList<QByteArray> points = input.split('\0');
    points.removeAll(QByteArray()); // the kernel writes no empty mount point
    QByteArray table;
    // Each piece becomes one kernel-style line. For example, "a b" as piece 0 gives "/dev/sdb0
    // a\040b ntfs3 rw,relatime 0 0", and the type cycles through the four Types.
    for (qsizetype i = 0; i < points.size(); ++i)
        table += "/dev/sdb" + QByteArray::number(i) + ' ' + escaped(points.at(i)) + ' ' +
                 Types[i % std::size(Types)] + " rw,relatime 0 0\n";
    const QList<olddata::Mount> parsed = olddata::ParseMounts(table);
    expect(parsed.size() == points.size(), "every line of the kernel's table is an entry");
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        // decodeName turns the raw bytes into a path the way Qt decodes file names, which is what
        // the parser must match.
        expect(parsed.at(i).point == QFile::decodeName(points.at(i)),
               "a mount point reads back as the kernel wrote it");
        expect(parsed.at(i).type == QLatin1String(Types[i % std::size(Types)]),
               "the type follows the mount point");
    }
}

} // namespace fuzz
