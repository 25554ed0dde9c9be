#pragma once

#include <algorithm>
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
