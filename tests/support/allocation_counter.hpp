#pragma once

#include <cstdint>

namespace furrow::test {

// Heap allocations of the whole process so far: malloc and its kin are counted for every
// library of the program, so operator new and Bullet's own arrays show up as well. Link
// allocation_counter.cpp into the program; it cannot be combined with the sanitizers, which
// replace the allocator themselves.
[[nodiscard]] std::uint64_t allocationCount();

}  // namespace furrow::test
