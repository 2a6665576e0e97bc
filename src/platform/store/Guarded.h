#pragma once
// Tamper-resistant values held in memory. Each value is kept XOR-masked with a key of
// its own plus a check word; a value changed behind the program's back (a memory editor)
// no longer matches its check, is counted once in tamperDetections() and from then on
// reads as 0 (false), never a crash. Arithmetic and comparisons work as on the plain value,
// except that integer arithmetic saturates instead of wrapping.
#include <bit>
#include <cstdint>

#include "platform/store/Saturating.h"

namespace dw::store {

/// How many tampered in-memory values were detected since the application started.
int tamperDetections();
void reportTamper();
/// Counts every store into a guarded value (the reset of a tampered one too) made on this
/// thread: a reader that watches many of them every frame, on the thread that plays them,
/// can tell that none was written since it last looked.
std::uint64_t guardedStores();

namespace detail {
std::uint32_t freshMask();
std::uint32_t secretFromDevice();

// A secret of this run mixed into every check word, so an editor that knows the layout
// still cannot forge a matching check. Initialised on first use, which keeps it valid for
// class-wide values constructed before main.
inline std::uint32_t runSecret() {
    static const std::uint32_t secret = secretFromDevice();
    return secret;
}

inline std::uint32_t checkOf(std::uint32_t masked, std::uint32_t mask) {
    const std::uint32_t h = (masked ^ runSecret()) * 0x9e3779b1u ^ std::rotl(mask, 13) ^ 0x85ebca6bu;
    return h ^ (h >> 16);
}

// One 32-bit word, masked with a fresh key on every store and sealed by a check word
// over the masked word and its mask, so neither can be edited alone.
class GuardedWord {
public:
    void store(std::uint32_t bits);
    /// The stored bits; a tampered word is counted once, then reset to 0. Read in the
    /// header: guarded values are read many times a frame.
    std::uint32_t load() const {
        if (checkOf(masked_, mask_) != check_) [[unlikely]]
            return resetTampered();
        return masked_ ^ mask_;
    }
    void corruptForTest(std::uint32_t flips) { masked_ ^= flips; }

private:
    void seal(std::uint32_t bits) const;
    std::uint32_t resetTampered() const;

    mutable std::uint32_t masked_ = 0;
    mutable std::uint32_t mask_ = 0;
    mutable std::uint32_t check_ = 0;
};
}  // namespace detail

class GuardedInt {
public:
    GuardedInt(std::int32_t value = 0) { set(value); }  // NOLINT: converts like a plain int
    GuardedInt(const GuardedInt& other) { set(other.get()); }
    GuardedInt& operator=(const GuardedInt& other) {
        set(other.get());
        return *this;
    }
    GuardedInt& operator=(std::int32_t value) {
        set(value);
        return *this;
    }

    std::int32_t get() const { return static_cast<std::int32_t>(word_.load()); }
    void set(std::int32_t value);
    operator std::int32_t() const { return get(); }  // NOLINT

    // Saturates at the 32-bit limits (Saturating.h): every balance and counter the game
    // keeps is a GuardedInt, so each of their additions follows the one rule.
    GuardedInt& operator+=(std::int32_t v) {
        set(saturatingAdd(get(), v));
        return *this;
    }
    GuardedInt& operator-=(std::int32_t v) {
        set(saturatingSub(get(), v));
        return *this;
    }
    GuardedInt& operator*=(std::int32_t v) {
        set(saturatingMul(get(), v));
        return *this;
    }
    GuardedInt& operator++() { return *this += 1; }
    GuardedInt& operator--() { return *this -= 1; }
    std::int32_t operator++(int) {
        std::int32_t old = get();
        *this += 1;
        return old;
    }
    std::int32_t operator--(int) {
        std::int32_t old = get();
        *this -= 1;
        return old;
    }

    /// Test hook: flips bits of the masked word as a memory editor would.
    void corruptForTest() { word_.corruptForTest(0x5a5a5a5au); }

private:
    detail::GuardedWord word_;
};

class GuardedFloat {
public:
    GuardedFloat(float value = 0.0f) { set(value); }  // NOLINT
    GuardedFloat(const GuardedFloat& other) { set(other.get()); }
    GuardedFloat& operator=(const GuardedFloat& other) {
        set(other.get());
        return *this;
    }
    GuardedFloat& operator=(float value) {
        set(value);
        return *this;
    }

    float get() const { return std::bit_cast<float>(word_.load()); }
    void set(float value);
    operator float() const { return get(); }  // NOLINT

    GuardedFloat& operator+=(float v) {
        set(get() + v);
        return *this;
    }
    GuardedFloat& operator-=(float v) {
        set(get() - v);
        return *this;
    }
    GuardedFloat& operator*=(float v) {
        set(get() * v);
        return *this;
    }

    void corruptForTest() { word_.corruptForTest(0x00ff00ffu); }

private:
    detail::GuardedWord word_;
};

class GuardedBool {
public:
    GuardedBool(bool value = false) { set(value); }  // NOLINT
    GuardedBool(const GuardedBool& other) { set(other.get()); }
    GuardedBool& operator=(const GuardedBool& other) {
        set(other.get());
        return *this;
    }
    GuardedBool& operator=(bool value) {
        set(value);
        return *this;
    }

    bool get() const { return word_.load() != 0; }
    void set(bool value);
    operator bool() const { return get(); }  // NOLINT

    void corruptForTest() { word_.corruptForTest(0x1u); }

private:
    detail::GuardedWord word_;
};

}  // namespace dw::store
