#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/uio.h>

namespace dbase::detail {

// A growable byte array that, unlike std::vector, does not clear what it is
// about to overwrite (whole files are read straight into it).
class ByteBuffer
{
public:
    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer &) = delete;
    ByteBuffer &operator=(const ByteBuffer &) = delete;
    ~ByteBuffer() { std::free(m_data); }

    char *data() { return m_data; }
    const char *data() const { return m_data; }
    std::size_t size() const { return m_size; }

    void resize(std::size_t size)
    {
        if (size > m_capacity)
            grow(size);
        m_size = size;
    }
    // Room for size bytes in one allocation, so that appends up to it copy
    // nothing that is already there.
    void reserve(std::size_t size)
    {
        if (size <= m_capacity)
            return;
        char *data = static_cast<char *>(std::realloc(m_data, size));
        if (!data)
            throw std::bad_alloc();
        m_data = data;
        m_capacity = size;
        prepare(m_size, size);
    }
    void append(const char *bytes, std::size_t count)
    {
        const std::size_t at = m_size;
        resize(m_size + count);
        std::memcpy(m_data + at, bytes, count);
    }
    void clear()
    {
        std::free(m_data);
        m_data = nullptr;
        m_size = m_capacity = 0;
    }

private:
    void grow(std::size_t size)
    {
        std::size_t capacity = m_capacity ? m_capacity : 4096;
        while (capacity < size)
            capacity += capacity / 2 + 4096;
        char *data = static_cast<char *>(std::realloc(m_data, capacity));
        if (!data)
            throw std::bad_alloc();
        m_data = data;
        m_capacity = capacity;
        prepare(m_size, size);
    }

    // A buffer of many megabytes filled page by page takes a page fault for
    // every 4 KiB, which costs more than the copying itself; its room is
    // asked for in huge pages and the part about to be filled is mapped in
    // one call. Only advice: where the system declines, pages come as
    // usual.
    void prepare(std::size_t from, std::size_t to) const
    {
        constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
        if (m_capacity < 2 * huge)
            return;
        const auto base = reinterpret_cast<std::uintptr_t>(m_data);
        const std::uintptr_t begin = (base + huge - 1) & ~(huge - 1);
        const std::uintptr_t end = (base + m_capacity) & ~(huge - 1);
        if (end > begin)
            ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
        [[maybe_unused]] const std::uintptr_t first = (base + from + 4095) & ~std::uintptr_t(4095);
        [[maybe_unused]] const std::uintptr_t last = (base + to) & ~std::uintptr_t(4095);
#ifdef MADV_POPULATE_WRITE
        if (last > first)
            ::madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
#endif
    }

    char *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// A file held whole in memory (the fuzz targets' tables): reads into the
// parts one after the other, fewer bytes at its end, as the system would.
inline std::size_t readImage(const ByteBuffer &image, std::size_t offset, const iovec *parts,
                             int count)
{
    std::size_t done = 0;
    for (int i = 0; i < count && offset + done < image.size(); ++i) {
        const std::size_t got = std::min(parts[i].iov_len, image.size() - offset - done);
        std::memcpy(parts[i].iov_base, image.data() + offset + done, got);
        done += got;
    }
    return done;
}

// Reads each of several parts (ReadPart) at its own place.
template <class Part> inline void readImage(const ByteBuffer &image, Part *parts, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const iovec part = {parts[i].bytes, parts[i].size};
        parts[i].got = readImage(image, parts[i].offset, &part, 1);
    }
}

// Writes into such a file, growing it with zeros up to 'offset' first.
inline void writeImage(ByteBuffer &image, std::size_t offset, const char *bytes, std::size_t size)
{
    if (offset + size > image.size()) {
        const std::size_t old = image.size();
        image.resize(offset + size);
        std::memset(image.data() + old, 0, offset + size - old);
    }
    std::memcpy(image.data() + offset, bytes, size);
}

} // namespace dbase::detail
