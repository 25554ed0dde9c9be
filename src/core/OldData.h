#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Where the tables of an old installation (versions 3.0 and 4.0) are found
// on Linux. The old programs kept them on drive C: under "Program
// Files\Lomar Studio" or on a diskette in A: or B:; here drive C: is a Wine
// prefix or a mounted Windows file system, and a diskette any medium
// mounted under /media or /run/media. Section Prevod of the product ini may
// name the places instead (keys Verze3, Verze4, DisketaA, DisketaB). Path
// components are matched without regard to letter case throughout.
namespace olddata {

// What the search looks at; tests give their own.
struct Environment
{
    QString home;       // the user's home, for ~/.wine
    QString winePrefix; // $WINEPREFIX; empty when unset
    QString mountsFile; // the mount table, /proc/self/mounts
    QStringList media;  // the roots of removable media, /media and /run/media
};
// The process's own environment.
Environment SystemEnvironment();
// Replaces the environment until called with nullptr.
void SetEnvironmentForTesting(const Environment *environment);

// One entry of the mount table: where a file system is mounted, and its
// type ("ntfs3", "vfat"...).
struct Mount
{
    QString point;
    QString type;
};
// The entries of a mount table in the kernel's format (/proc/self/mounts):
// one a line, its fields (device, mount point, type, options...) separated
// by blanks, with the kernel's octal escapes in the mount point undone.
QList<Mount> ParseMounts(const QByteArray &table);

// The table of catalogue n (1 standard, 2 to 4 optional databases 1 to 3)
// in an old installation of the version (3 or 4): VIDEO.DBF for 3.0,
// Standard.dbf, Data1.dbf to Data3.dbf for 4.0.
QString SourceTableName(int version, int catalogue);

// The old installation's Data folder on drive C: of the version: the key
// Verze3 or Verze4 when set (and then nothing else), else the first
// "Program Files[ (x86)]/Lomar Studio/Kazetovna_3_0/Data" (or _4_0) holding
// the version's standard table under the Wine prefix's drive_c and then
// under each mounted Windows file system in mount order. Empty when there
// is none.
QString DriveCDataFolder(int version);

// The folder the run reads catalogue n from: on drive C: the Data folder
// above or its subfolder of the optional database (Databaze1 to Databaze3
// for 3.0, Data1 to Data3 for 4.0); on A: or B: the key DisketaA or
// DisketaB when set, else the first medium, in name order, holding every
// table of the catalogues the run needs. Empty when there is none.
QString SourceFolder(int version, QChar drive, int catalogue, const QList<int> &needed);
// The same in two steps, for a run over several catalogues: the place on
// the drive (drive C's Data folder, or the medium) found once, then each
// catalogue's folder in it.
QString SourceRoot(int version, QChar drive, const QList<int> &needed);
QString CatalogueFolder(int version, QChar drive, const QString &root, int catalogue);

// The entry of the folder that equals the relative path (components
// separated by "/") without regard to letter case, an exact match first;
// empty when there is none. A file when the last component names one.
QString PathNoCase(const QString &folder, const QString &relative);

} // namespace olddata
