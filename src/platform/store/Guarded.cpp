#include "platform/store/Guarded.h"

#include <atomic>
#include <bit>
#include <random>

namespace dw::store {
namespace {
std::atomic<int> detections{0};
// Per thread: a game's values are written on its own thread, and games playing on several
// threads do not contend for one counter.
thread_local std::uint64_t stores = 0;

std::uint64_t seedFromDevice() {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}

// splitmix64: fast, and each thread starts from its own random seed. The state is
// constant-initialised (no per-access guard) and seeded on first use.
thread_local std::uint64_t randomState = 0;

std::uint64_t nextRandom() {
    if (randomState == 0) [[unlikely]]
        randomState = seedFromDevice() | 1u;
    std::uint64_t z = (randomState += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
}  // namespace

int tamperDetections() { return detections.load(std::memory_order_relaxed); }
void reportTamper() { detections.fetch_add(1, std::memory_order_relaxed); }
std::uint64_t guardedStores() { return stores; }

namespace detail {
std::uint32_t secretFromDevice() { return static_cast<std::uint32_t>(seedFromDevice()); }
std::uint32_t freshMask() { return static_cast<std::uint32_t>(nextRandom() >> 32) | 1u; }

void GuardedWord::store(std::uint32_t bits) { seal(bits); }

void GuardedWord::seal(std::uint32_t bits) const {
    ++stores;
    mask_ = freshMask();
    masked_ = bits ^ mask_;
    check_ = checkOf(masked_, mask_);
}

std::uint32_t GuardedWord::resetTampered() const {
    reportTamper();
    // Reset so the damage is counted once and every later read agrees on 0.
    seal(0);
    return 0;
}
}  // namespace detail

void GuardedInt::set(std::int32_t value) { word_.store(static_cast<std::uint32_t>(value)); }

void GuardedFloat::set(float value) { word_.store(std::bit_cast<std::uint32_t>(value)); }

void GuardedBool::set(bool value) { word_.store(value ? 1u : 0u); }

}  // namespace dw::store
