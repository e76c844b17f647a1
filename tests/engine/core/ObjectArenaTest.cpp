// The object heap hands out aligned blocks that never overlap a live one, whatever the mix of sizes
// and the order of frees; a freed block serves the next object of its size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/ObjectArena.h"

namespace {

using engine::detail::ArenaAllocate;
using engine::detail::ArenaFree;

struct Live {
    unsigned char* block;
    std::size_t size;
    unsigned char mark;
};

TEST(ObjectArenaTest, BlocksStayAlignedAndApartThroughAnyMixOfSizesAndFrees) {
    std::mt19937 rng(11);
    std::vector<Live> live;
    std::uniform_int_distribution<std::size_t> small(1, 700), any(0, 5000);
    for (int round = 0; round < 20000; ++round) {
        const bool allocate = live.empty() || rng() % 3 != 0;
        if (allocate) {
            const std::size_t size = rng() % 8 == 0 ? any(rng) : small(rng);
            auto* block = static_cast<unsigned char*>(ArenaAllocate(size));
            ASSERT_NE(block, nullptr);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << "size " << size;
            const auto mark = static_cast<unsigned char>(round);
            std::memset(block, mark, size);
            live.push_back({block, size, mark});
        } else {
            const std::size_t pick = rng() % live.size();
            const Live gone = live[pick];
            // Every byte as it was written: no other block was carved out of this one.
            for (std::size_t i = 0; i < gone.size; ++i)
                ASSERT_EQ(gone.block[i], gone.mark) << "round " << round << ", byte " << i << " of " << gone.size;
            ArenaFree(gone.block, gone.size);
            live[pick] = live.back();
            live.pop_back();
        }
    }
    for (const Live& l : live) {
        for (std::size_t i = 0; i < l.size; ++i)
            ASSERT_EQ(l.block[i], l.mark);
        ArenaFree(l.block, l.size);
    }
}

TEST(ObjectArenaTest, EmptyObjectsGetBlocksOfTheirOwn) {
    void* a = ArenaAllocate(0);
    void* b = ArenaAllocate(0);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
    ArenaFree(a, 0);
    ArenaFree(b, 0);
}

TEST(ObjectArenaTest, AFreedBlockServesTheNextObjectOfItsSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the plain heap under AddressSanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the plain heap under AddressSanitizer";
#endif
#endif
    void* first = ArenaAllocate(200);
    ArenaFree(first, 200);
    void* again = ArenaAllocate(200);
    EXPECT_EQ(again, first);
    ArenaFree(again, 200);
}

}  // namespace
