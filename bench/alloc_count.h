// alloc_count.h -- the heap allocations of a benchmark program, counted:
// the global operator new replaced by one that counts each call, so that a
// benchmark can report how many allocations its timed loop made
// (bench_allocs() after, less before). Include it from the benchmark's one
// source only: it defines the program's operator new and delete.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_bench_allocs{0};

// The allocations made so far by the whole program.
inline long bench_allocs() { return g_bench_allocs.load(); }

void* operator new(std::size_t n) {
  g_bench_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
