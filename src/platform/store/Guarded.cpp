#include "platform/store/Guarded.h"

#include <atomic>
#include <bit>
#include <random>

namespace dw::store {
namespace {
std::atomic<int> detections{0};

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

// A secret of this run mixed into every check word, so an editor that knows the layout
// still cannot forge a matching check. Initialised on first use, which keeps it valid for
// class-wide values constructed before main.
std::uint32_t runSecret() {
    static const std::uint32_t secret = static_cast<std::uint32_t>(seedFromDevice());
    return secret;
}

std::uint32_t checkOf(std::uint32_t masked, std::uint32_t mask) {
    const std::uint32_t h = (masked ^ runSecret()) * 0x9e3779b1u ^ std::rotl(mask, 13) ^ 0x85ebca6bu;
    return h ^ (h >> 16);
}
}  // namespace

int tamperDetections() { return detections.load(std::memory_order_relaxed); }
void reportTamper() { detections.fetch_add(1, std::memory_order_relaxed); }

namespace detail {
std::uint32_t freshMask() { return static_cast<std::uint32_t>(nextRandom() >> 32) | 1u; }

void GuardedWord::store(std::uint32_t bits) { seal(bits); }

void GuardedWord::seal(std::uint32_t bits) const {
    mask_ = freshMask();
    masked_ = bits ^ mask_;
    check_ = checkOf(masked_, mask_);
}

std::uint32_t GuardedWord::load() const {
    if (checkOf(masked_, mask_) != check_) {
        reportTamper();
        // Reset so the damage is counted once and every later read agrees on 0.
        seal(0);
        return 0;
    }
    return masked_ ^ mask_;
}
}  // namespace detail

std::int32_t GuardedInt::get() const { return static_cast<std::int32_t>(word_.load()); }
void GuardedInt::set(std::int32_t value) { word_.store(static_cast<std::uint32_t>(value)); }

float GuardedFloat::get() const { return std::bit_cast<float>(word_.load()); }
void GuardedFloat::set(float value) { word_.store(std::bit_cast<std::uint32_t>(value)); }

bool GuardedBool::get() const { return word_.load() != 0; }
void GuardedBool::set(bool value) { word_.store(value ? 1u : 0u); }

}  // namespace dw::store
