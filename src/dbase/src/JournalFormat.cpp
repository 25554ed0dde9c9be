// The rollback journal's bytes. A header (magic, a random salt, their sum)
// and records, each of a kind, a length, a payload and a sum over the salt:
// a record a power cut tore, or one left from an earlier file in the same
// blocks, ends the journal there. No table write ever follows a record
// that is not on the disk, so what the torn tail would have guarded was
// never changed.
//
// A file record names a table file of the journal's folder and its old
// length, and tells the file by its device, inode and time of change (the
// file records of earlier versions do not, and are still read); a bounds
// record gives the shortest and the longest the change may leave a file
// named before it; a bytes record holds old bytes of such a file, which lie
// within that old length. A folder record, first of all where it is,
// tells the folder the journal was written in.

#include "JournalInternals.h"

#include "LittleEndian.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace dbase::detail {

namespace journal {

namespace {

QByteArray encodeRecord(const QByteArray &salt, char kind, const QByteArray &payload)
{
    QByteArray record(5, Qt::Uninitialized);
    record[0] = kind;
    writeLe32(record.data() + 1, std::uint32_t(payload.size()));
    record += payload;
    return record + checksum(salt, record.constData(), std::size_t(record.size()));
}

// What both kinds of record begin with: the file's number in the journal
// and a 64-bit number (its old length, or the offset of the bytes).
QByteArray numbered(std::uint32_t index, std::uint64_t number)
{
    QByteArray head(12, Qt::Uninitialized);
    writeLe32(head.data(), index);
    writeLe32(head.data() + 4, std::uint32_t(number));
    writeLe32(head.data() + 8, std::uint32_t(number >> 32));
    return head;
}

std::uint64_t readLe64(const char *bytes)
{
    return std::uint64_t(readLe32(bytes)) | (std::uint64_t(readLe32(bytes + 4)) << 32);
}

QByteArray le64(std::uint64_t number)
{
    QByteArray bytes(8, Qt::Uninitialized);
    writeLe32(bytes.data(), std::uint32_t(number));
    writeLe32(bytes.data() + 4, std::uint32_t(number >> 32));
    return bytes;
}

// The identity between the numbered head and the name: device, inode,
// time of change and whether the file was on its folder's device.
constexpr std::uint32_t kIdentitySize = 8 + 8 + 8 + 1;

} // namespace

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QByteArray checksum(const QByteArray &salt, const char *bytes, std::size_t size)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(salt);
    hash.addData(QByteArrayView(bytes, qsizetype(size)));
    return hash.result().left(kSumSize);
}

bool isTableFileName(const QString &name)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[^./\\\\][^/\\\\]*\\.(dbf|dbt)")),
        QRegularExpression::CaseInsensitiveOption);
    return !name.contains(QChar(0)) && pattern.match(name).hasMatch();
}

QByteArray newHeader(QByteArray *salt)
{
    *salt = QByteArray(kSaltSize, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt->begin(), salt->end());
    QByteArray header = kMagic + *salt;
    return header + checksum({}, header.constData(), std::size_t(header.size()));
}

QByteArray fileRecord(const QByteArray &salt, std::uint32_t index, std::uint64_t oldLength,
                      const QString &name)
{
    return encodeRecord(salt, kFileRecord, numbered(index, oldLength) + name.toUtf8());
}

QByteArray identifiedFileRecord(const QByteArray &salt, std::uint32_t index,
                                std::uint64_t oldLength, const FileIdentity &identity,
                                const QString &name)
{
    return encodeRecord(salt, kIdentifiedFileRecord,
                        numbered(index, oldLength) + le64(identity.device) + le64(identity.inode) +
                            le64(std::uint64_t(identity.modified)) +
                            QByteArray(1, identity.onFolderDevice ? '\1' : '\0') + name.toUtf8());
}

QByteArray folderRecord(const QByteArray &salt, std::uint64_t device, std::uint64_t inode)
{
    return encodeRecord(salt, kFolderRecord, le64(device) + le64(inode));
}

QByteArray boundsRecord(const QByteArray &salt, std::uint32_t index, std::uint64_t least,
                        std::uint64_t most)
{
    return encodeRecord(salt, kBoundsRecord, numbered(index, least) + le64(most));
}

QByteArray bytesRecord(const QByteArray &salt, std::uint32_t index, std::uint64_t offset,
                       const QByteArray &bytes)
{
    return encodeRecord(salt, kBytesRecord, numbered(index, offset) + bytes);
}

} // namespace journal

using namespace journal;

JournalImage readJournal(const QByteArray &bytes)
{
    JournalImage image;
    if (bytes.size() < kHeaderSize || !bytes.startsWith(kMagic))
        return image;
    const QByteArray salt = bytes.mid(kMagic.size(), kSaltSize);
    if (checksum({}, bytes.constData(), std::size_t(kMagic.size() + kSaltSize)) !=
        bytes.mid(kMagic.size() + kSaltSize, kSumSize))
        return image;
    image.state = JournalImage::State::Valid;
    qsizetype at = kHeaderSize;
    while (bytes.size() - at >= 5 + kSumSize) {
        const char kind = bytes.at(at);
        const std::uint32_t size = readLe32(bytes.constData() + at + 1);
        if (std::uint64_t(bytes.size() - at - 5 - kSumSize) < size)
            break; // torn
        const char *payload = bytes.constData() + at + 5;
        if (checksum(salt, bytes.constData() + at, 5 + std::size_t(size)) !=
            QByteArrayView(payload + size, kSumSize))
            break; // torn, or bytes of something else
        at += 5 + qsizetype(size) + kSumSize;
        ++image.records;
        if (kind == kFolderRecord && size == 16 && image.records == 1) {
            image.folderKnown = true;
            image.folderDevice = readLe64(payload);
            image.folderInode = readLe64(payload + 8);
            continue;
        }
        const bool identified = kind == kIdentifiedFileRecord;
        const bool known = ((kind == kFileRecord || kind == kBytesRecord) && size >= 12) ||
                           (identified && size >= 12 + kIdentitySize) ||
                           (kind == kBoundsRecord && size == 20);
        const std::uint32_t index = known ? readLe32(payload) : 0;
        const std::uint64_t number = known ? readLe64(payload + 4) : 0;
        if (known && (kind == kFileRecord || identified) && index == image.files.size()) {
            const std::uint32_t skip = identified ? 12 + kIdentitySize : 12;
            JournalImage::File file;
            file.name = QString::fromUtf8(payload + skip, qsizetype(size - skip));
            file.oldLength = file.least = file.most = number;
            if (identified) {
                file.identified = true;
                file.device = readLe64(payload + 12);
                file.inode = readLe64(payload + 20);
                file.modified = std::int64_t(readLe64(payload + 28));
                file.onFolderDevice = payload[36] == 1;
            }
            if (isTableFileName(file.name) && (!identified || std::uint8_t(payload[36]) <= 1)) {
                image.files.push_back(file);
                continue;
            }
        } else if (known && kind == kBoundsRecord && index < image.files.size()) {
            JournalImage::File &file = image.files[index];
            const std::uint64_t most = readLe64(payload + 12);
            if (number <= file.oldLength && most >= file.oldLength) {
                file.least = std::min(file.least, number);
                file.most = std::max(file.most, most);
                file.bounded = true;
                continue;
            }
        } else if (known && kind == kBytesRecord && index < image.files.size() &&
                   number <= image.files[index].oldLength &&
                   size - 12 <= image.files[index].oldLength - number) {
            image.regions.push_back(
                {index, number, QByteArray(payload + 12, qsizetype(size) - 12)});
            continue;
        }
        image.state = JournalImage::State::Damaged;
        break;
    }
    return image;
}

} // namespace dbase::detail
