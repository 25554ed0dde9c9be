#pragma once

#include "core/AppPath.h"
#include "core/IniFile.h"
#include "core/SingleInstance.h"
#include "dbase/Table.h"
#include "shell/ErrorBoundary.h"
#include "widgets/SoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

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
    QStringList played;
    QStringList failures;
};
