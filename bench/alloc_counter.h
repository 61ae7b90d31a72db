#pragma once
// Counts heap allocations for the benchmark program that includes this header (include it in exactly
// one source file of the program: it replaces the global allocation functions). Budgets say a steady
// frame allocates nothing; `AllocationsPerIteration` reports it as a benchmark counter.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long> allocations{0};

inline long AllocationCount() { return allocations.load(std::memory_order_relaxed); }

// Reports the allocations since `start`, averaged over the iterations, as "allocs_per_iteration".
inline void ReportAllocations(benchmark::State& state, long start) {
    state.counters["allocs_per_iteration"] = benchmark::Counter(
        double(AllocationCount() - start) / double(state.iterations() ? state.iterations() : 1));
}

// Reports the allocations made while it lives, averaged over the iterations, as "allocs/iter".
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : state_(state), start_(AllocationCount()) {}
    ~AllocationCounter() {
        state_.counters["allocs/iter"] =
            benchmark::Counter(double(AllocationCount() - start_), benchmark::Counter::kAvgIterations);
    }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

private:
    benchmark::State& state_;
    long start_;
};
}  // namespace bench_support

// Not inlined, so that GCC does not pair an inlined free with the replaced new and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    bench_support::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    bench_support::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
