// ObjectArena: size classes of 16 bytes up to 2 KiB, each a free list and a slab being carved.
#include "engine/core/ObjectArena.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define DRAPA_ARENA_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRAPA_ARENA_PLAIN_HEAP 1
#endif
#endif

namespace engine::detail {

#ifdef DRAPA_ARENA_PLAIN_HEAP

void* ArenaAllocate(std::size_t size) {
    return ::operator new(size);
}
void ArenaFree(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

#else

namespace {

constexpr std::size_t kGrain = 16;  // the default new alignment, kept by every block
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

SizeClass gClasses[kLargest / kGrain + 1];

// Even an empty object gets a block of its own (and room for the free list's link).
std::size_t ClassOf(std::size_t size) {
    return ((size == 0 ? 1 : size) + kGrain - 1) / kGrain;
}

}  // namespace

void* ArenaAllocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    SizeClass& c = gClasses[index];
    if (FreeBlock* block = c.free) {
        c.free = block->next;
        return block;
    }
    const std::size_t bytes = index * kGrain;
    if (c.cursor == nullptr || static_cast<std::size_t>(c.end - c.cursor) < bytes) {
        // The tail of the old slab is left unused: at most one block's worth per slab.
        c.cursor = static_cast<char*>(::operator new(kSlabBytes));
        c.end = c.cursor + kSlabBytes;
    }
    void* block = c.cursor;
    c.cursor += bytes;
    return block;
}

void ArenaFree(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = gClasses[ClassOf(size)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = c.free;
    c.free = freed;
}

#endif

}  // namespace engine::detail
