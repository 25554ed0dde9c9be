#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Runs every input of a corpus folder (fuzz/corpus/<folder>) through a
// fuzz target's entry point, in the ordinary (and the sanitizer) build.
inline void replay(const QString &folder, void (*entry)(const std::uint8_t *, std::size_t))
{
    const QDir dir(QStringLiteral(KAZETOVNA_CORPUS_DIR "/") + folder);
    const QStringList inputs = dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(inputs.isEmpty()) << "no corpus in " << dir.path().toStdString();
    for (const QString &name : inputs) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        entry(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    }
}

} // namespace fuzz
