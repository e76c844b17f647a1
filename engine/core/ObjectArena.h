// ObjectArena: the heap of game objects and components. Blocks come from slabs by size class, so
// objects of one kind sit side by side: the passes over every ball each step (its object, its
// transform, its collider and behaviour) touch far fewer cache lines than with blocks scattered
// among strings and vectors. Freed blocks are kept for the next object of their class and never go
// back to the system. Main thread only, like the rest of the engine. Under AddressSanitizer it is
// the plain heap, so a use after free is still caught. Depends on nothing.
#pragma once

#include <cstddef>
#include <new>

namespace engine::detail {

void* ArenaAllocate(std::size_t size);
// `size` must be the one the block was allocated with (sized delete gives it).
void ArenaFree(void* block, std::size_t size) noexcept;

}  // namespace engine::detail

// The class-scope allocation functions of a type whose objects live in the arena. Over-aligned
// types keep the aligned global heap.
#define DRAPA_ARENA_ALLOCATED                                                                          \
    static void* operator new(std::size_t size) { return ::engine::detail::ArenaAllocate(size); }     \
    static void operator delete(void* block, std::size_t size) noexcept {                             \
        ::engine::detail::ArenaFree(block, size);                                                     \
    }                                                                                                 \
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); } \
    static void operator delete(void* block, std::size_t, std::align_val_t a) noexcept {              \
        ::operator delete(block, a);                                                                  \
    }
