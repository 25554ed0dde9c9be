#pragma once

#include <QString>

// A settings file in the plain Windows ini format: "[section]" lines and
// "key=value" lines. Every call opens the file, acts and closes it again, so
// two objects on the same file never hold stale copies. Section and key
// names are matched without regard to letter case; values are read with
// their surrounding blanks removed and written as given (a line break in a
// value becomes a blank), with no quoting or escaping. Writing keeps every
// other section, key, comment and line where it was and replaces the file
// in one step, so that a crash never leaves half a file behind (at most a
// temporary file beside it, ".<name>.zapis-XXXXXX"). A write reads, changes
// and replaces the file under an exclusive lock on the hidden file
// ".<name>.lock" beside it, so that copies of the program writing keys at
// once keep every key.
//
// Each line is read as UTF-8, or as code page 1250 when it is not valid
// UTF-8 (lines written by the Windows programs of the family), and the file
// is always written whole in UTF-8; CRLF line ends are read and kept. A
// replaced file keeps its mode, and a file without any write permission is
// never written, whoever runs the program.
class IniFile
{
public:
    explicit IniFile(const QString &filePath);

    // The program's own settings and the settings shared by the QP4000
    // family, both in the program folder.
    static IniFile product(); // Kazetovna2000.ini
    static IniFile family();  // QP4000.ini

    const QString &fileName() const { return m_filePath; }

    // An absent file, section or key reads as the default.
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    // A value that is not a whole number reads as the default, too.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;

    // False when the file could not be written; it is then left as it was.
    // Another copy's change of the file is waited for as a table's change
    // is (a few seconds, under the busy cursor); when it lasts longer the
    // file is left as it was and dbase::Error says that another copy is
    // changing the settings, for the caller to report, so that the user
    // can try again. A caller whose request came to more than one change
    // tells what became of it instead, in busyMessage().
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    // What the user is told when another copy's change of this file
    // outlasts the wait: that the settings are being changed, then
    // `outcome`, what became of what the user asked.
    QString busyMessage(const QString &outcome) const;
    // Why the last write of this object failed, naming the file; empty when
    // it succeeded.
    const QString &failure() const { return m_failure; }

private:
    QString m_filePath;
    QString m_failure;
};
