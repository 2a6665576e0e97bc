// Guarded values: the run's tamper count and what is drawn from the system once.
#include "platform/store/Guarded.h"

#include <atomic>
#include <mutex>
#include <random>

namespace dw::store {
namespace {
std::atomic<int> detections{0};
}  // namespace

int tamperDetections() { return detections.load(std::memory_order_relaxed); }
void reportTamper() { detections.fetch_add(1, std::memory_order_relaxed); }

namespace detail {
namespace {
std::uint64_t seedFromDevice() {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}
}  // namespace

void drawSecrets() {
    keySource = seedFromDevice() | 1u;
    // The first thread to make a value draws the run's secret; the others wait for it.
    static std::once_flag secretDrawn;
    std::call_once(secretDrawn, [] { runSecret = static_cast<std::uint32_t>(seedFromDevice()) | 1u; });
}

std::uint32_t GuardedWord::resetTampered() const {
    reportTamper();
    // Reset so the damage is counted once and every later read agrees on 0.
    store(0);
    return 0;
}
}  // namespace detail

}  // namespace dw::store
