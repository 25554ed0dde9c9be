#pragma once

#include "CommandsFixture.h"

#include "data/InfoPropojit.h"
#include "records/DotazVypujcka.h"
#include "widgets/DBText.h"
#include "widgets/GradProgress.h"

#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The record windows with their loan cards, the loan notice and address
// books written byte by byte, as the family's other program leaves them.
class LoanCardFixture : public CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        notice = std::make_unique<TDotazVypujckaDialog>();
    }
    void TearDown() override
    {
        notice.reset();
        CommandsFixture::TearDown();
    }

public:
    // One row of an address book; the flags X1 to X4 as their bytes.
    struct Person
    {
        QString surname, firstName, street;
        QByteArray flags = "    ";
    };
    static constexpr int kHeader = 32 + 8 * 32 + 1;
    static constexpr int kRecord = 1 + 30 + 20 + 30 + 20 + 4;

    // An address book as another writer makes it: dBase IV in code page 852
    // or dBase III in 1250, with a column this program never reads
    // (OBEC) and an index claim with its index file when asked.
    void WriteBook(const QString &name, const QList<Person> &rows, bool dBase4)
    {
        struct Column
        {
            const char *name;
            char type;
            int width;
        };
        const Column columns[] = {{"PRIJMENI", 'C', 30}, {"JMENO", 'C', 20}, {"ULICE1", 'C', 30},
                                  {"OBEC", 'C', 20},     {"X1", 'L', 1},     {"X2", 'L', 1},
                                  {"X3", 'L', 1},        {"X4", 'L', 1}};
        QByteArray out(32, '\0');
        out[0] = char(0x03);
        out[1] = char(99);
        out[2] = char(7);
        out[3] = char(14);
        const int count = int(rows.size());
        for (int i = 0; i < 4; ++i)
            out[4 + i] = char((count >> (8 * i)) & 0xFF);
        out[8] = char(kHeader & 0xFF);
        out[9] = char(kHeader >> 8);
        out[10] = char(kRecord);
        out[28] = char(dBase4 ? 1 : 0);
        out[29] = char(dBase4 ? 0x64 : 0xC8);
        for (const Column &c : columns) {
            QByteArray d(32, '\0');
            d.replace(0, int(qstrlen(c.name)), c.name);
            d[11] = c.type;
            d[16] = char(c.width);
            out += d;
        }
        out += char(0x0D);
        for (const Person &p : rows)
            out += ' ' + Encode(p.surname, 30, dBase4) + Encode(p.firstName, 20, dBase4) +
                   Encode(p.street, 30, dBase4) + Encode(QStringLiteral("Praha"), 20, dBase4) +
                   p.flags;
        out += char(0x1A);
        WriteFile(name, out);
        if (dBase4)
            WriteFile(QString(name).replace(QLatin1String(".DBF"), QLatin1String(".MDX")),
                      QByteArray("index pages of the other program").repeated(40));
    }
    // Czech letters in either code page, as the other writer stores them.
    static QByteArray Encode(const QString &text, int width, bool cp852)
    {
        static const QHash<QChar, std::pair<char, char>> letters{
            {u'á', {char(0xA0), char(0xE1)}}, {u'ř', {char(0xFD), char(0xF8)}},
            {u'Č', {char(0xAC), char(0xC8)}}, {u'ý', {char(0xEC), char(0xFD)}},
            {u'í', {char(0xA1), char(0xED)}}, {u'é', {char(0x82), char(0xE9)}}};
        QByteArray bytes;
        for (QChar c : text) {
            const auto it = letters.find(c);
            bytes += it == letters.end() ? char(c.toLatin1()) : (cp852 ? it->first : it->second);
        }
        return bytes.leftJustified(width, ' ', true);
    }
    void WriteFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(DataPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray ReadFile(const QString &name) const
    {
        QFile file(DataPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The flag bytes Xn of every row of a book as stored.
    QByteArray Flags(const QString &name, int n) const
    {
        const QByteArray bytes = ReadFile(name);
        QByteArray flags;
        for (int at = kHeader; at + kRecord <= bytes.size(); at += kRecord)
            flags += bytes[at + 1 + 100 + n - 1];
        return flags;
    }

    // The loan table's rows as another reader sees them.
    // A card stored by another program: its own table object on the file.
    void AddCard(const QString &id, const QString &program, const QString &surname) const
    {
        dbase::Table other;
        OpenDataTable(other, QStringLiteral("Pujcovna.dbf"));
        other.append();
        other.fieldByName(QStringLiteral("ID")).setAsString(id);
        other.fieldByName(QStringLiteral("PROGRAM")).setAsString(program);
        other.fieldByName(QStringLiteral("PRIJMENI")).setAsString(surname);
        other.post();
    }
    QList<QMap<QString, QString>> Cards() const
    {
        dbase::Table table;
        OpenDataTable(table, QStringLiteral("Pujcovna.dbf"));
        QList<QMap<QString, QString>> rows;
        for (table.first(); !table.eof(); table.next()) {
            QMap<QString, QString> row;
            for (int i = 0; i < table.fieldCount(); ++i)
                row.insert(table.field(i).fieldName(), table.field(i).asString());
            row.insert(QStringLiteral("DATE"),
                       table.fieldByName(QStringLiteral("DATUM")).asDate().toString(Qt::ISODate));
            rows.append(row);
        }
        return rows;
    }

    // A card typed and saved through the window's own buttons.
    void SaveCard(TDatabaze1Dialog *window, const QString &surname, const QString &firstName,
                  const QString &street)
    {
        if (window->LoanCardState() == TDatabaze1Dialog::CardState::Closed ||
            !window->LoanCardShown())
            window->RxLabel1Click();
        window->TD3Click();
        Type(window, "DBEdit2", surname);
        Type(window, "DBEdit1", firstName);
        Type(window, "DBEdit3", street);
        Run([&] { window->TD4Click(); });
    }

    QWidget *CardEdit(TDatabaze1Dialog *window, int n) const
    {
        return window->Component(QStringLiteral("DBEdit%1").arg(n));
    }

    // Whether the main window's six items that a shown card disables are on.
    QList<bool> SixItems() const
    {
        return {main->Toolbar(u"StandardniL")->isEnabled(),
                main->Toolbar(u"DatabazeL")->isEnabled(),
                main->LookOutPage(u"LookOutPage1")->isEnabled(),
                main->LookOutPage(u"LookOutPage2")->isEnabled(),
                Item("Soubor")->isEnabled(),
                Item("Upravy")->isEnabled()};
    }

    std::unique_ptr<TDotazVypujckaDialog> notice;
};

// Makes a file of the Data folder read-only; false when its rights do not
// stop this process from writing it.
inline bool MakeReadOnly(const QString &path)
{
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile probe(path);
    return !probe.open(QIODevice::ReadWrite);
}

// Runs the part of a test that needs a user whose writes file rights stop:
// this user, unless it is the superuser, whom no rights stop. The superuser
// gives the program folder to another user (nobody's uid) and takes that
// user's identity for the part, in this process (a forked copy of a process
// with the GUI's threads would stall on a lock one of them held), and its
// own again after it, however the part ends.
inline void AsAUserRightsStop(const QString &programFolder, const std::function<void()> &part)
{
    if (::geteuid() != 0) {
        part();
        return;
    }
    const uid_t nobody = 65534;
    ASSERT_EQ(::chmod(QFile::encodeName(programFolder).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(programFolder).constData(), nobody, nobody), 0);
    QDirIterator it(programFolder,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), nobody, nobody), 0);
    std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
    ASSERT_EQ(::getgroups(int(groups.size()), groups.data()), int(groups.size()));
    struct Back
    {
        std::vector<gid_t> groups;
        ~Back()
        {
            if (::seteuid(0) != 0 || ::setegid(0) != 0 ||
                ::setgroups(groups.size(), groups.data()) != 0)
                std::abort(); // the rest of the run must not go on as another user
        }
    } back{groups};
    ASSERT_EQ(::setgroups(0, nullptr), 0);
    ASSERT_EQ(::setegid(nobody), 0);
    ASSERT_EQ(::seteuid(nobody), 0);
    part();
}
