#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <malloc.h>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAZETOVNA_REPLAY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KAZETOVNA_REPLAY_ASAN)
#define KAZETOVNA_REPLAY_ASAN 1
#endif
#ifdef KAZETOVNA_REPLAY_ASAN
// The sanitizer runtime's own count; its header does not come with every
// compiler's packages (GCC's), the function does.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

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

// The bytes allocated and not yet freed: the sanitizer's count in a
// sanitizer build (blocks it keeps out of use after they are freed are not
// counted), the C library's otherwise. The C library counts the blocks a
// thread keeps for its next allocations as in use until the thread ends.
inline std::size_t heapInUse()
{
#ifdef KAZETOVNA_REPLAY_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Runs the largest input of a corpus folder through a fuzz target's entry
// point 'runs' times in one process, as a fuzzer runs inputs for hours, and
// checks that the runs leave nothing behind: once a few runs have made what
// is made once, the memory in use stays where it was but for less than a
// byte a run. The runs go in a thread of their own, which gives back the
// blocks it kept for itself when it ends, so that the count is exact.
inline void repeat(const QString &folder, void (*entry)(const std::uint8_t *, std::size_t),
                   int runs)
{
    const QDir dir(QStringLiteral(KAZETOVNA_CORPUS_DIR "/") + folder);
    const QStringList inputs = dir.entryList(QDir::Files, QDir::Size);
    ASSERT_FALSE(inputs.isEmpty()) << "no corpus in " << dir.path().toStdString();
    QFile file(dir.filePath(inputs.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto run = [&](int times) {
        std::thread([&] {
            for (int i = 0; i < times; ++i)
                entry(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                      std::size_t(bytes.size()));
        }).join();
    };
    run(10);
    const std::size_t before = heapInUse();
    run(runs);
    const std::size_t after = heapInUse();
    EXPECT_LT(after, before + std::size_t(runs))
        << inputs.first().toStdString() << ": " << after - before << " bytes more after " << runs
        << " runs";
}

} // namespace fuzz
