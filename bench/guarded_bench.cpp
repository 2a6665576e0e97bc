// What a guarded value costs next to the plain value it stands for. GuardedIntAddAgainstInt
// times both in one run, block by block, checks that both sums came out right, and reports
// the ratio (the goal: a guarded `+=` at most 4 times a plain one).
#include "platform/store/Guarded.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int32_t kAddsPerBlock = 1 << 16;
constexpr std::int32_t kStep = 3;

// Out of line, each loop compiled on its own as in the benches below.
[[gnu::noinline]] double plainBlock(std::int32_t& result) {
    const auto start = Clock::now();
    std::int32_t sum = 0;
    for (std::int32_t i = 0; i < kAddsPerBlock; ++i) {
        sum += kStep;
        benchmark::DoNotOptimize(sum);
    }
    result = sum;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

[[gnu::noinline]] double guardedBlock(dw::store::GuardedInt& result) {
    const auto start = Clock::now();
    dw::store::GuardedInt sum = 0;
    for (std::int32_t i = 0; i < kAddsPerBlock; ++i) {
        sum += kStep;
        benchmark::DoNotOptimize(sum);
    }
    result = sum;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void GuardedIntAddAgainstInt(benchmark::State& state) {
    double plainSeconds = 0, guardedSeconds = 0;
    std::int32_t plain = 0;
    dw::store::GuardedInt guarded = 0;
    const int tampersBefore = dw::store::tamperDetections();
    for (auto _ : state) {
        plainSeconds += plainBlock(plain);
        guardedSeconds += guardedBlock(guarded);
        if (plain != kAddsPerBlock * kStep || guarded.get() != kAddsPerBlock * kStep) {
            state.SkipWithError("a sum came out wrong: the loops did not add what they timed");
            return;
        }
    }
    if (dw::store::tamperDetections() != tampersBefore) {
        state.SkipWithError("a guarded value was reported tampered: the loop timed a reset");
        return;
    }
    const double adds = static_cast<double>(state.iterations()) * kAddsPerBlock;
    state.counters["int_ns"] = plainSeconds / adds * 1e9;
    state.counters["guarded_ns"] = guardedSeconds / adds * 1e9;
    state.counters["ratio"] = guardedSeconds / plainSeconds;
}
BENCHMARK(GuardedIntAddAgainstInt);

void BM_PlainIntAdd(benchmark::State& state) {
    std::uint32_t gold = 0;  // unsigned, so a long run wraps without undefined behaviour
    for (auto _ : state) {
        gold += 3;
        benchmark::DoNotOptimize(gold);
    }
}
BENCHMARK(BM_PlainIntAdd);

void BM_GuardedIntAdd(benchmark::State& state) {
    dw::store::GuardedInt gold = 0;
    for (auto _ : state) {
        gold += 3;
        benchmark::DoNotOptimize(gold);
    }
}
BENCHMARK(BM_GuardedIntAdd);

void BM_PlainIntCompare(benchmark::State& state) {
    std::int32_t gold = 500;
    std::int32_t price = 10;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gold);
        benchmark::DoNotOptimize(price);
        benchmark::DoNotOptimize(gold >= price);
    }
}
BENCHMARK(BM_PlainIntCompare);

void BM_GuardedIntCompare(benchmark::State& state) {
    const dw::store::GuardedInt gold = 500;
    const dw::store::GuardedInt price = 10;
    for (auto _ : state) benchmark::DoNotOptimize(gold >= price);
}
BENCHMARK(BM_GuardedIntCompare);

}  // namespace
