/*
 * Finds the folder an old installation's tables are read from, on drive C: or on a removable
 * medium. SourceFolder runs SourceRoot, which takes an ini key from section Prevod when set and
 * otherwise searches, and then CatalogueFolder, which descends into the optional database's
 * subfolder. The drive C: search looks under the Wine prefix's drive_c and then under each Windows
 * file system in the mount table; the diskette search looks at mounts under the media roots. Every
 * lookup goes through PathNoCase, and the mount table and folders come from an Environment that a
 * test pointer can replace.
 */
#include "core/OldData.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace olddata {

namespace {

// Not owned: the caller keeps the pointed-to Environment alive until it passes nullptr again.
const Environment *g_testEnvironment = nullptr;

Environment CurrentEnvironment()
{
    return g_testEnvironment ? *g_testEnvironment : SystemEnvironment();
}

// The Windows file systems a drive C: can be mounted as. Network shares
// are never searched: a hung server would hang the menu.
bool IsWindowsFileSystem(const QString &type)
{
    static const QStringList kTypes = {QStringLiteral("ntfs"),    QStringLiteral("ntfs3"),
                                       QStringLiteral("fuseblk"), QStringLiteral("vfat"),
                                       QStringLiteral("msdos"),   QStringLiteral("exfat")};
    return kTypes.contains(type);
}

// The mount table writes a blank, a tab, a line break and a backslash in a
// mount point as an octal escape ("My\040Disk"). The bytes are the file
// name's, read in the system's file-name encoding once they are whole.
QString UnescapedPoint(const QByteArray &field)
{
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // The bound check makes sure three digits follow the backslash, and a first digit of at
        // most 3 keeps the value within a byte (\377 is 255). "My\040Disk" gives 0*64 + 4*8 + 0 =
        // 32, a blank. Any other backslash is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] <= '3' &&
            octal(field[i + 1]) && octal(field[i + 2]) && octal(field[i + 3])) {
            out +=
                char((field[i + 1] - '0') << 6 | (field[i + 2] - '0') << 3 | (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    // Decoding after all escapes are undone keeps a multibyte character whose bytes were escaped
    // one by one intact.
    return QFile::decodeName(out);
}

QList<Mount> Mounts(const Environment &environment)
{
    QFile file(environment.mountsFile);
    // An unreadable mount table gives no mounts, so drive C: is searched only in the Wine prefix
    // and no medium is found.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseMounts(file.readAll());
}

QString PrevodKey(const QString &key)
{
    // Backslashes in the value become "/"; an unset key reads as empty, which sends the callers on
    // to their search.
    return QDir::fromNativeSeparators(IniFile::product().readString(QStringLiteral("Prevod"), key));
}

QString InstallationData(int version)
{
    // Version 4 gives "Lomar Studio/Kazetovna_4_0/Data".
    return QStringLiteral("Lomar Studio/Kazetovna_%1_0/Data").arg(version);
}

// The subfolder of an optional database under the Data folder.
QString OptionalSubfolder(int version, int catalogue)
{
    // Catalogue 2 gives Databaze1 for version 3 and Data1 otherwise.
    return version == 3 ? QStringLiteral("Databaze%1").arg(catalogue - 1)
                        : QStringLiteral("Data%1").arg(catalogue - 1);
}

bool HasFile(const QString &folder, const QString &name)
{
    const QString path = PathNoCase(folder, name);
    // PathNoCase may resolve to a folder of that name, which isFile rejects.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

Environment SystemEnvironment()
{
    // The values follow the field order of Environment: home, winePrefix, mountsFile, media.
    return {QDir::homePath(),
            qEnvironmentVariable("WINEPREFIX"),
            QStringLiteral("/proc/self/mounts"),
            {QStringLiteral("/media"), QStringLiteral("/run/media")}};
}

void SetEnvironmentForTesting(const Environment *environment)
{
    g_testEnvironment = environment;
}

QList<Mount> ParseMounts(const QByteArray &table)
{
    // Read as bytes, not as text: only a line feed ends an entry, and a
    // mount point keeps every byte the kernel does not escape, a carriage
    // return included.
    QList<Mount> mounts;
    for (const QByteArray &line : table.split('\n')) {
        // Runs of blanks leave empty fields, which are removed; a line with fewer than three
        // fields, such as the empty one after the last line feed, is skipped.
        QList<QByteArray> fields = line.split(' ');
        fields.removeAll(QByteArray());
        if (fields.size() >= 3)
            mounts.append({UnescapedPoint(fields.at(1)), QString::fromUtf8(fields.at(2))});
    }
    return mounts;
}

QString SourceTableName(int version, int catalogue)
{
    if (version == 3)
        return QStringLiteral("VIDEO.DBF");
    // Version 3 names the same table for every catalogue, and only the subfolder tells them apart.
    // Catalogue 3 of version 4 gives Data2.dbf.
    return catalogue == 1 ? QStringLiteral("Standard.dbf")
                          : QStringLiteral("Data%1.dbf").arg(catalogue - 1);
}

QString PathNoCase(const QString &folder, const QString &relative)
{
    QString path = folder;
    // Empty components are skipped, so "a//b" and a leading "/" do no harm, and an empty relative
    // path returns the folder itself.
    for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QDir dir(path);
        // The exact name is tried first, so when two entries differ only in case, the exact one
        // wins. Otherwise the first case-insensitive match in the listing is taken. Hidden and
        // system entries are listed too.
        if (QFileInfo::exists(dir.filePath(part))) {
            path = dir.filePath(part);
            continue;
        }
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString &e) {
            return e.compare(part, Qt::CaseInsensitive) == 0;
        });
        if (match == entries.end())
            return QString();
        path = dir.filePath(*match);
    }
    return path;
}

QString DriveCDataFolder(int version)
{
    // A set key is returned without checking that the folder exists.
    const QString key = PrevodKey(QStringLiteral("Verze%1").arg(version));
    if (!key.isEmpty())
        return key;

    const Environment environment = CurrentEnvironment();
    QStringList roots;
    // With WINEPREFIX unset, the prefix is ~/.wine.
    const QString prefix = environment.winePrefix.isEmpty()
                               ? QDir(environment.home).filePath(QStringLiteral(".wine"))
                               : environment.winePrefix;
    roots.append(QDir(prefix).filePath(QStringLiteral("drive_c")));
    for (const Mount &mount : Mounts(environment))
        if (IsWindowsFileSystem(mount.type))
            roots.append(mount.point);

    const QString standard = SourceTableName(version, 1);
    for (const QString &root : roots) {
        // Both program folders of one root are tried before the next root.
        for (const char *programs : {"Program Files", "Program Files (x86)"}) {
            const QString data = PathNoCase(root, QLatin1String(programs) + QLatin1Char('/') +
                                                      InstallationData(version));
            // A Data folder without the standard table, catalogue 1's, is passed over.
            if (!data.isEmpty() && HasFile(data, standard))
                return data;
        }
    }
    return QString();
}

QString SourceRoot(int version, QChar drive, const QList<int> &needed)
{
    // For drive C: the needed catalogues play no part.
    if (drive == QLatin1Char('C'))
        return DriveCDataFolder(version);

    // Builds "DisketaA" or "DisketaB" from the drive letter.
    const QString key = PrevodKey(QStringLiteral("Disketa") + drive);
    if (!key.isEmpty())
        return key;
    const Environment environment = CurrentEnvironment();
    QStringList media;
    for (const Mount &mount : Mounts(environment))
        for (const QString &root : environment.media)
            if (mount.point.startsWith(QDir::cleanPath(root) + QLatin1Char('/')))
                media.append(mount.point);
    // Sorting by path makes the choice independent of the mount table's order.
    std::sort(media.begin(), media.end());
    for (const QString &medium : media) {
        // With an empty needed list, all_of is true and the first medium is taken.
        const bool holdsAll = std::all_of(needed.begin(), needed.end(), [&](int n) {
            return HasFile(medium, SourceTableName(version, n));
        });
        if (holdsAll)
            return medium;
    }
    return QString();
}

QString CatalogueFolder(int version, QChar drive, const QString &root, int catalogue)
{
    // Only drive C: has subfolders. A medium holds its tables directly, catalogue 1 lives in Data
    // itself, and an empty root stays empty.
    if (drive != QLatin1Char('C') || root.isEmpty() || catalogue == 1)
        return root;
    const QString sub = OptionalSubfolder(version, catalogue);
    const QString found = PathNoCase(root, sub);
    // When no subfolder matches, its expected path is returned anyway, so the table lookups in it
    // simply find nothing.
    return found.isEmpty() ? QDir(root).filePath(sub) : found;
}

QString SourceFolder(int version, QChar drive, int catalogue, const QList<int> &needed)
{
    return CatalogueFolder(version, drive, SourceRoot(version, drive, needed), catalogue);
}

} // namespace olddata
