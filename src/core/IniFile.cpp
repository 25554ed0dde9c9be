#include "core/IniFile.h"

#include "core/AppPath.h"
#include "core/FileLock.h"
#include "core/FileMoves.h"
#include "core/FindFile.h"
#include "dbase/Error.h"
#include "dbase/FileCalls.h"
#include "dbase/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Lines
{
    QStringList lines;
    QString lineEnd = QStringLiteral("\n");
};

// One line's text: UTF-8 when its bytes are valid UTF-8, otherwise code
// page 1250 (a line written by a Windows program of the family). Deciding
// line by line keeps every line's text when the two meet in one file.
QString decodeLine(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1250("windows-1250");
    if (cp1250.isValid())
        return cp1250.decode(bytes);
    return QString::fromLatin1(bytes);
}

QString decode(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        text += decodeLine(QByteArrayView(bytes).sliced(start, end - start));
        start = end;
    }
    return text;
}

// The file as it is spelled on disk: ini files copied from Windows may come
// in any letter case.
QString existingPath(const QString &filePath)
{
    const QFileInfo info(filePath);
    return FilePathNoCase(info.absolutePath(), info.fileName());
}

Lines load(const QString &filePath)
{
    Lines result;
    QFile file(existingPath(filePath));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QString text = decode(file.readAll());
    if (text.isEmpty())
        return result;
    const qsizetype firstEnd = text.indexOf(QLatin1Char('\n'));
    if (firstEnd > 0 && text.at(firstEnd - 1) == QLatin1Char('\r'))
        result.lineEnd = QStringLiteral("\r\n");
    result.lines = text.split(QLatin1Char('\n'));
    if (result.lines.last().isEmpty())
        result.lines.removeLast(); // the file's last line end
    // Every carriage return at a line's end goes, however many: one left
    // over would be written before the line feed of a file with LF line
    // ends and make it look like a CRLF file on the next read.
    for (QString &line : result.lines) {
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return result;
}

std::optional<QString> sectionOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

std::optional<QString> keyOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    return line.left(equals).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key stands: the line of the key, or, when the key is absent, the
// line after the last entry of the first section of that name (-1 when the
// section is absent too).
struct Place
{
    qsizetype keyLine = -1;
    qsizetype insertLine = -1;
};

Place find(const QStringList &lines, const QString &section, const QString &key)
{
    Place place;
    bool inSection = false;
    bool seenSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionOf(lines.at(i))) {
            if (inSection)
                seenSection = true; // the first section of the name has ended
            inSection = sameName(*name, section);
            if (inSection && !seenSection && place.insertLine < 0)
                place.insertLine = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto name = keyOf(lines.at(i))) {
            if (sameName(*name, key)) {
                place.keyLine = i;
                return place;
            }
        }
        if (!seenSection && !lines.at(i).trimmed().isEmpty())
            place.insertLine = i + 1;
    }
    return place;
}

// The mode bits of an existing file, or nullopt when there is none.
std::optional<mode_t> modeOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st.st_mode & 07777;
}

// Writes the lines over the file in one step: 0, or the errno value of the
// failure.
int save(const QString &filePath, const Lines &content)
{
    QString path = existingPath(filePath);
    // A link is followed: the file it names is replaced, and the link stays.
    const QFileInfo info(path);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        path = info.canonicalFilePath();
    // A file nobody may write is read-only for everyone, root included,
    // who would otherwise replace it with a writable one.
    const std::optional<mode_t> mode = modeOf(path);
    if (mode && !(*mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        return EACCES;
    QString text;
    for (const QString &line : content.lines)
        text += line + content.lineEnd;
    // The replacement keeps the mode the user gave the file.
    return filemoves::Replace(path, text.toUtf8(), mode);
}

// A file removed or replaced time after time is not waited out for ever.
constexpr int LockAttempts = 20;

// The bytes of the lock file: the change's own, and the next turn at it.
// A copy that waits for the change's byte holds the next turn meanwhile,
// and a copy comes to the change's byte only through the turn: one that
// lets go of the change and at once wants it again finds the turn taken
// and waits itself, so the waiting copy's next try gets the change. Without
// the turn, a copy that writes keys in a loop takes the lock back before a
// waiting copy's next look and keeps it from it for as long as the loop
// runs.
constexpr off_t ChangeByte = 0;
constexpr off_t TurnByte = 1;

// Held while a change of the file is read, made and written: copies of the
// program that share the folder and change keys at once would otherwise
// each write back their own reading of the file, and one change would be
// lost. Every change replaces the file, so the lock is on a hidden file
// beside it that stays, ".<name>.lock". Another copy's change is waited for
// as a table's is, a little and under the busy cursor: a copy stopped while
// holding the lock must not freeze every other one.
class ChangeLock
{
public:
    // Throws dbase::Error when another copy kept the lock all that time.
    explicit ChangeLock(const QString &filePath);
    ~ChangeLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ChangeLock(const ChangeLock &) = delete;
    ChangeLock &operator=(const ChangeLock &) = delete;

private:
    int m_fd = -1;
};

ChangeLock::ChangeLock(const QString &filePath)
{
    const QFileInfo file(filePath);
    const QString path =
        file.dir().filePath(QLatin1Char('.') + file.fileName() + QStringLiteral(".lock"));
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        // Making the lock file is a change of the folder like any other.
        if (!QFileInfo::exists(path) && dbase::filecalls::before() != 0)
            return;
        bool writable = false;
        const int fd = filelock::OpenLockFile(path, &writable);
        // Where no lock can be had (a folder this user may not write, a file
        // system without such locks) the change goes ahead as a lone copy's.
        if (fd < 0)
            return;
        filelock::Outcome got = filelock::Outcome::Unsupported;
        bool turn = false;
        const bool answered = !writable || dbase::Transaction::waitAsAChange([&] {
            if (!turn) {
                const filelock::Outcome next =
                    filelock::TakeByte(fd, path, TurnByte, filelock::Kind::Exclusive);
                if (next == filelock::Outcome::Refused)
                    return false;
                turn = next == filelock::Outcome::Locked;
            }
            got = filelock::TakeByte(fd, path, ChangeByte, filelock::Kind::Exclusive);
            if (got == filelock::Outcome::Refused)
                return false;
            if (turn)
                filelock::ReleaseByte(fd, TurnByte);
            turn = false;
            return true;
        });
        if (!answered) {
            ::close(fd);
            throw dbase::Error(IniFile(filePath).busyMessage(
                QStringLiteral("Změna nebyla uložena; zkuste ji prosím za chvíli znovu.")));
        }
        if (got != filelock::Outcome::Locked) {
            ::close(fd);
            return;
        }
        // A lock on a file removed meanwhile keeps out no copy that opens
        // the one at the path now.
        if (filelock::IsAtPath(fd, path)) {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
}

} // namespace

IniFile::IniFile(const QString &filePath) : m_filePath(filePath)
{
}

QString IniFile::busyMessage(const QString &outcome) const
{
    return QStringLiteral("Nastavení v souboru %1 právě mění jiná spuštěná kopie programu. %2")
        .arg(QDir::toNativeSeparators(existingPath(m_filePath)), outcome);
}

IniFile IniFile::product()
{
    return IniFile(GetPath() + QStringLiteral("Kazetovna2000.ini"));
}

IniFile IniFile::family()
{
    return IniFile(GetPath() + QStringLiteral("QP4000.ini"));
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const Lines content = load(m_filePath);
    const Place place = find(content.lines, section, key);
    if (place.keyLine < 0)
        return defaultValue;
    const QString &line = content.lines.at(place.keyLine);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    const int value = readString(section, key).toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QString oneLine = value;
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '));
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));

    const ChangeLock lock(m_filePath);
    Lines content = load(m_filePath);
    const Place place = find(content.lines, section, key);
    if (place.keyLine >= 0) {
        // Keep the key as the file spells it.
        const QString keyName = *keyOf(content.lines.at(place.keyLine));
        content.lines[place.keyLine] = keyName + QLatin1Char('=') + oneLine;
    } else if (place.insertLine >= 0) {
        content.lines.insert(place.insertLine, key + QLatin1Char('=') + oneLine);
    } else {
        if (!content.lines.isEmpty() && !content.lines.last().trimmed().isEmpty())
            content.lines.append(QString());
        content.lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        content.lines.append(key + QLatin1Char('=') + oneLine);
    }
    const int error = save(m_filePath, content);
    m_failure = error ? QStringLiteral("Soubor %1 nelze zapsat: %2.")
                            .arg(QDir::toNativeSeparators(existingPath(m_filePath)),
                                 dbase::filecalls::reason(error))
                      : QString();
    return error == 0;
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}
