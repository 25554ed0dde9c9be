#include "ReadCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace dbase::detail {
namespace {

// The cache over a file in memory that counts what is read of it: pieces
// of 5000 bytes after a header of 7, so that neither pieces nor runs lie
// on pages, and a file that ends inside piece 20.
class ReadCacheTest : public ::testing::Test
{
protected:
    static constexpr std::size_t kBase = 7;
    static constexpr std::size_t kPiece = 5000;
    static constexpr std::size_t kLastPiece = 20;

    void SetUp() override
    {
        m_file.resize(kBase + kLastPiece * kPiece + 1234);
        fill(0);
        configure();
    }
    void fill(int seed)
    {
        for (std::size_t i = 0; i < m_file.size(); ++i)
            m_file[i] = char(i * 131 + i / 251 + std::size_t(seed));
    }
    void configure(std::size_t bound = 0)
    {
        m_cache.configure(
            kBase, kPiece, bound, [this](std::size_t offset, const iovec *parts, int count) {
                std::size_t done = 0;
                for (int i = 0; i < count; ++i) {
                    const std::size_t at = offset + done;
                    const std::size_t n =
                        at < m_file.size() ? std::min(parts[i].iov_len, m_file.size() - at) : 0;
                    std::memcpy(parts[i].iov_base, m_file.data() + at, n);
                    done += n;
                    m_asked += parts[i].iov_len;
                }
                ++m_reads;
                return done;
            });
    }
    // The bytes at..at+need of the piece as the cache gives them, after
    // checking that its whole run holds the file's bytes.
    std::string get(std::size_t index, std::size_t at, std::size_t need, std::size_t want = 0)
    {
        const ReadCache::Run run = m_cache.get(index, at, need, std::max(need, want));
        EXPECT_LE(run.from, at);
        EXPECT_TRUE(run.bytes || run.size == 0);
        if (!run.bytes)
            return std::string();
        EXPECT_EQ(std::string(run.bytes, run.size), file(index, run.from, run.size));
        const std::size_t end = run.from + run.size;
        return end > at ? std::string(run.bytes + (at - run.from), std::min(need, end - at))
                        : std::string();
    }
    // A write that went to the file, and to the cache.
    void write(std::size_t index, std::size_t at, const std::string &bytes)
    {
        m_file.replace(kBase + index * kPiece + at, bytes.size(), bytes);
        m_cache.patch(index, at, bytes.data(), bytes.size());
    }
    // What the file holds there, up to its end.
    std::string file(std::size_t index, std::size_t at, std::size_t count) const
    {
        const std::size_t offset = kBase + index * kPiece + at;
        return offset < m_file.size() ? m_file.substr(offset, count) : std::string();
    }

    std::string m_file;
    ReadCache m_cache;
    std::size_t m_reads = 0;
    std::size_t m_asked = 0;
};

TEST_F(ReadCacheTest, ARunLookedUpInNoOrderReadsWhatWasAskedForOnce)
{
    struct Case
    {
        const char *what;
        std::size_t index, at, need, want;
    };
    const Case cases[] = {
        {"inside a piece", 3, 100, 700, 0},
        {"a whole piece", 3, 0, kPiece, 0},
        {"the last bytes of a piece", 4, kPiece - 10, 10, 0},
        {"asked for past the piece", 4, kPiece - 10, 10, 3000},
        {"up to the file's end", kLastPiece, 1000, 234, 0},
        {"over the file's end", kLastPiece, 1200, 500, 0},
        {"asked for past the file's end", kLastPiece - 1, 4000, 1000, 4000},
        {"wholly past the file's end", kLastPiece + 1, 0, 10, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        configure();
        m_reads = m_asked = 0;
        EXPECT_EQ(get(c.index, c.at, c.need, c.want), file(c.index, c.at, c.need));
        EXPECT_EQ(m_reads, 1u);
        EXPECT_LE(m_asked, std::max(c.need, c.want));
        // held now, up to where the file ends
        EXPECT_EQ(get(c.index, c.at, c.need), file(c.index, c.at, c.need));
        if (c.want > c.need && c.at + c.want > kPiece) {
            const std::size_t next = c.at + c.want - kPiece;
            EXPECT_EQ(get(c.index + 1, 0, next), file(c.index + 1, 0, next));
        }
        EXPECT_EQ(m_reads, 1u);
    }
}

TEST_F(ReadCacheTest, AWalkAfterRunsInNoOrderReadsWholePiecesInFewCalls)
{
    const std::size_t runs[][3] = {{2, 300, 100}, {6, 4900, 100}, {7, 0, 50}, {11, 2000, 10}};
    for (const auto &run : runs)
        get(run[0], run[1], run[2]);
    m_reads = m_asked = 0;
    for (std::size_t index = 0; index <= kLastPiece; ++index) {
        for (std::size_t at = 0; at < kPiece; at += 500)
            ASSERT_EQ(get(index, at, 500), file(index, at, 500)) << index << " " << at;
    }
    // ever more pieces at once: 1, 2, 4, then 8 at a time, and the bytes
    // before the walk was known read twice at most
    EXPECT_LE(m_reads, 6u);
    EXPECT_LE(m_asked, m_file.size() + 8 * kPiece);

    // the walk back reads each piece once
    m_reads = 0;
    configure();
    for (std::size_t index = kLastPiece + 1; index-- > 0;) {
        for (std::size_t at = kPiece; at >= 500; at -= 500)
            ASSERT_EQ(get(index, at - 500, 500), file(index, at - 500, 500)) << index << " " << at;
    }
    EXPECT_LE(m_reads, kLastPiece + 2);
}

TEST_F(ReadCacheTest, ManySmallRunsStayWithinTheBoundAndAPointerOutlivesTheNextLookup)
{
    configure(std::size_t(64) << 10);
    std::mt19937 random(2000);
    const char *held = nullptr;
    std::string heldBytes;
    std::size_t mostHeld = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::size_t index = random() % (kLastPiece + 1);
        const std::size_t need = 1 + random() % 300;
        const std::size_t at = random() % (kPiece - need);
        const ReadCache::Run run = m_cache.get(index, at, need, need);
        // the pointer of the lookup before, of this piece or another
        if (held) {
            ASSERT_EQ(std::string(held, heldBytes.size()), heldBytes) << i;
        }
        ASSERT_LE(m_cache.heldBytes(), m_cache.bound()) << i;
        mostHeld = std::max(mostHeld, m_cache.heldBytes());
        if (run.from + run.size <= at) {
            held = nullptr; // past the file's end
            continue;
        }
        held = run.bytes + (at - run.from);
        heldBytes.assign(held, std::min(need, run.from + run.size - at));
        ASSERT_EQ(heldBytes, file(index, at, need)) << i;
    }
    EXPECT_GT(mostHeld, m_cache.bound() / 2);
}

TEST_F(ReadCacheTest, PatchDropAndLocateKnowWhereARunStandsInItsPiece)
{
    const ReadCache::Run run = m_cache.get(3, 1000, 200, 200);
    ASSERT_EQ(run.from, 1000u);
    std::size_t index = 0;
    std::size_t offset = 0;
    ASSERT_TRUE(m_cache.locate(run.bytes + 50, index, offset));
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(offset, 1050u);
    EXPECT_FALSE(m_cache.locate(m_file.data(), index, offset));

    // a write over the run's start changes only what the run holds
    write(3, 900, std::string(400, 'x'));
    write(3, 4000, std::string(400, 'x'));
    EXPECT_EQ(std::string(run.bytes, 200), std::string(200, 'x'));
    EXPECT_EQ(get(3, 1000, 200), std::string(200, 'x'));

    // another run of the piece: read as one with the first, whose
    // pointer stays valid and is written to as well
    const std::size_t reads = m_reads;
    EXPECT_EQ(get(3, 3000, 100), file(3, 3000, 100));
    EXPECT_EQ(m_reads, reads + 1);
    EXPECT_EQ(std::string(run.bytes, 200), std::string(200, 'x'));
    write(3, 1100, "yy");
    EXPECT_EQ(std::string(run.bytes + 100, 2), "yy");
    EXPECT_EQ(get(3, 1100, 2), "yy");
    ASSERT_TRUE(m_cache.locate(run.bytes + 100, index, offset));
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(offset, 1100u);

    // dropped pieces are read anew, others are kept as they were read
    const std::string before = get(4, 0, 10);
    fill(1);
    m_cache.drop(3, 3);
    EXPECT_EQ(get(3, 1000, 200), file(3, 1000, 200));
    EXPECT_EQ(m_reads, reads + 3);
    const ReadCache::Run kept = m_cache.get(4, 0, 10, 10);
    EXPECT_EQ(std::string(kept.bytes, 10), before);
    EXPECT_EQ(m_reads, reads + 3);
}

// The map from pieces to slots, full to its limit, with pieces taken out
// in no order: those left are found wherever their probes began.
TEST(SlotMapTest, PiecesLeftAreFoundAfterOthersAreTakenOut)
{
    constexpr std::size_t kPieces = 500;
    for (const std::size_t stride : {std::size_t(1), std::size_t(1024), std::size_t(7919)}) {
        SCOPED_TRACE(stride);
        SlotMap map;
        map.reset(kPieces);
        std::vector<std::size_t> pieces;
        for (std::size_t i = 0; i < kPieces; ++i) {
            pieces.push_back(i * stride);
            map.insert(pieces.back(), std::uint32_t(i));
        }
        std::vector<bool> in(kPieces, true);
        std::mt19937 random{std::uint32_t(stride)};
        for (int round = 0; round < 3; ++round) {
            for (std::size_t n = 0; n < kPieces / 2; ++n) {
                const std::size_t i = random() % kPieces;
                if (in[i])
                    map.erase(pieces[i]);
                else
                    map.insert(pieces[i], std::uint32_t(i));
                in[i] = !in[i];
            }
            for (std::size_t i = 0; i < kPieces; ++i)
                ASSERT_EQ(map.find(pieces[i]), in[i] ? std::uint32_t(i) : SlotMap::kNoSlot) << i;
        }
    }
}

} // namespace
} // namespace dbase::detail
