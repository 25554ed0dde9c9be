#pragma once

#include "core/AppPath.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh program folder for each test, with GetPath pointing at it.
class ProgramFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TAppPath::SetPathForTesting(m_dir.path());
    }
    void TearDown() override { TAppPath::SetPathForTesting(QString()); }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    void writeFile(const QString &relative, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readFile(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every file and folder under a folder, each file with its bytes (a
    // folder as "dir"), leaving out paths that contain 'skip': what a failed
    // operation must leave as it was.
    static QMap<QString, QByteArray> tree(const QString &top, const QString &skip = QString())
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(top, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!skip.isEmpty() && file.contains(skip))
                continue;
            QFile f(file);
            files.insert(file, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("dir"));
        }
        return files;
    }

    // The names in a folder of the program folder, sorted.
    QStringList entries(const QString &relative) const
    {
        return QDir(path(relative)).entryList(QDir::Files, QDir::Name);
    }

private:
    QTemporaryDir m_dir;
};
