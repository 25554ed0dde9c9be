#pragma once

#include "core/AppPath.h"
#include "core/Catalogues.h"
#include "core/IniFile.h"
#include "core/SingleInstance.h"
#include "dbase/Table.h"
#include "dbase/TableLocks.h"
#include "shell/ErrorBoundary.h"
#include "widgets/SoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

// Records the sounds the program starts instead of playing them.
class RecordingSound : public widgets::SoundOutput
{
public:
    explicit RecordingSound(QStringList *played) : m_played(played) {}
    bool available() override { return true; }
    void play(const QString &filePath) override
    {
        m_played->append(QFileInfo(filePath).fileName());
    }
    void stop() override {}

private:
    QStringList *m_played;
};

// A program folder of the test's own with the two ini files, its sounds,
// a lock file of its own and failures caught instead of shown in a box.
class ShellFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        TAppPath::SetPathForTesting(folder.path());
        TSingleInstance::SetLockPath(folder.filePath(QStringLiteral("instance.lock")));
        QDir(folder.path()).mkpath(QStringLiteral("Zvuky"));
        QDir(folder.path()).mkpath(QStringLiteral("Data"));
        for (const char *name : {"Dialog.wav", "Dotaz.wav", "Info.wav", "Lista.wav",
                                 "PomocnikStart.wav", "PomocnikKonec.wav"})
            Touch(QStringLiteral("Zvuky/") + QLatin1String(name));
        widgets::SoundPlayer::setOutput(std::make_unique<RecordingSound>(&played));
        errorboundary::SetSink([this](const QString &message) { failures.append(message); });
    }

    void TearDown() override
    {
        KillOtherCopies();
        errorboundary::SetSink({});
        widgets::SoundPlayer::setOutput(nullptr);
        TSingleInstance::SetLockPath(QString());
        TAppPath::SetPathForTesting(QString());
    }

    void Touch(const QString &relative)
    {
        QFile file(folder.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
    }

    IniFile Product() const
    {
        return IniFile(folder.filePath(QStringLiteral("Kazetovna2000.ini")));
    }
    IniFile Family() const { return IniFile(folder.filePath(QStringLiteral("QP4000.ini"))); }

    // The product ini's mark of the auxiliary film table.
    QString Pomocna() const
    {
        return Product().readString(QStringLiteral("Kontrola"), QStringLiteral("Pomocna"));
    }

    // Catalogue n open in another copy, as far as this copy can see it: its
    // mark, and a shared lock on the in-use byte of the table's file, held
    // by an open file description of its own until KillOtherCopies, which
    // leaves the marks as a kill does.
    void OpenInOtherCopy(int number)
    {
        const CatalogueInfo &catalogue = *FindCatalogue(number);
        Product().writeInteger(QStringLiteral("Otevreni"), catalogue.iniKey.toString(), 1);
        const int fd = ::open(QFile::encodeName(DataPath(CatalogueFileName(catalogue))).constData(),
                              O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        otherCopies.push_back(fd);
        struct flock lock = {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = dbase::tablelocks::kInUse;
        lock.l_len = 1;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    }
    void KillOtherCopies()
    {
        for (const int fd : otherCopies)
            ::close(fd);
        otherCopies.clear();
    }

    QString DataPath(const QString &file) const
    {
        return folder.filePath(QStringLiteral("Data/") + file);
    }

    // Opens a table of the Data folder; CreateDataTable makes it afresh first.
    void OpenDataTable(dbase::Table &table, const QString &file) const
    {
        table.setDatabaseName(folder.filePath(QStringLiteral("Data")));
        table.setTableName(file);
        table.open();
    }
    void CreateDataTable(dbase::Table &table, const QString &file,
                         const QVector<dbase::FieldDef> &layout) const
    {
        dbase::Table::create(DataPath(file), layout);
        OpenDataTable(table, file);
    }

    QTemporaryDir folder;
    std::vector<int> otherCopies; // their open tables, see OpenInOtherCopy
    QStringList played;
    QStringList failures;
};
