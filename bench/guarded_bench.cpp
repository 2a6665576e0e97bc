// What a guarded value costs next to the plain value it stands for.
#include "platform/store/Guarded.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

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
