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

namespace detail {
// Per thread: a game's values are written on its own thread, and games playing on several
// threads share no counter or generator. All are constant-initialised, so reaching them
// costs no guard.
inline thread_local std::uint64_t keySource = 0;
inline thread_local bool storedSinceWatched = true;  ///< for GuardedStoreWatch

// A secret of this run, odd, that the masked word is multiplied by in its check, so the
// same words check differently in every run. Drawn once, before the first value is made
// (firstKey), which keeps it valid for class-wide values constructed before main.
inline std::uint32_t runSecret = 1;
void drawSecrets();

// The masked word times the run's odd secret, XORed with the key: a one-to-one function of
// either word while the other stays, so an edit of one word alone (or of the check) always
// shows, and each store changes all three words. Two instructions, as it runs at every
// read and every write.
inline std::uint32_t checkOf(std::uint32_t masked, std::uint32_t mask) { return masked * runSecret ^ mask; }

/// A new value's first key: splitmix64 over a per-thread state seeded once from the
/// system. Odd, so never 0, and a masked word never holds the plain bits.
inline std::uint32_t firstKey() {
    if (keySource == 0) [[unlikely]]
        drawSecrets();
    std::uint64_t z = (keySource += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32) | 1u;
}

/// The key after `key`: a Weyl step, one addition of an even number, so an odd key stays
/// odd. A key needs no unpredictability, as it sits in memory beside its masked word; what
/// an editor cannot forge is the check, which takes the run's secret.
inline std::uint32_t nextKey(std::uint32_t key) { return key + 0x9e3779b8u; }

// One 32-bit word, masked with a key of its own that moves on at every store, and sealed
// by a check word over the masked word and its key, so neither can be edited alone. The
// mask is added rather than XORed, which lets an addition to the value flow straight into
// the masked word. Everything is inline: guarded values are read and written many times
// a frame.
class GuardedWord {
public:
    GuardedWord() : mask_(firstKey()) {}
    GuardedWord(const GuardedWord&) = delete;
    GuardedWord& operator=(const GuardedWord&) = delete;

    void store(std::uint32_t bits) const { seal(bits + nextKey(mask_)); }
    /// Stores the loaded bits plus `amount` (wrapping) without unmasking them: one addition
    /// from the masked word to the next, which is all a run of additions waits on.
    void storeAdded(std::uint32_t amount) const { seal(masked_ + (nextKey(mask_) - mask_) + amount); }
    /// The stored bits; a tampered word is counted once, then reset to 0.
    std::uint32_t load() const {
        if (checkOf(masked_, mask_) != check_) [[unlikely]]
            return resetTampered();
        return masked_ - mask_;
    }
    void corruptForTest(std::uint32_t flips) { masked_ ^= flips; }

private:
    void seal(std::uint32_t masked) const {
        const std::uint32_t mask = nextKey(mask_);
        storedSinceWatched = true;
        check_ = checkOf(masked, mask);
        masked_ = masked;
        mask_ = mask;
    }
    std::uint32_t resetTampered() const;

    // The check sits between the masked word and its key, which keeps the compiler from
    // moving the two into one vector register (a detour on every store).
    mutable std::uint32_t masked_ = 0;
    mutable std::uint32_t check_ = 0;
    mutable std::uint32_t mask_;
};
}  // namespace detail

/// Tells whether any guarded value was stored on this thread (the reset of a tampered one
/// too) since this watch last looked: a reader that watches many of them every frame, on
/// the thread that plays them, can skip reading them all when none was written. A store
/// costs one plain write for this, never a counter's read-and-write, which is why a thread
/// has one watch at most (the game's simulated player). Its first look reports a store.
class GuardedStoreWatch {
public:
    bool storedSinceLastLook() {
        const bool stored = detail::storedSinceWatched || !looked_;
        detail::storedSinceWatched = false;
        looked_ = true;
        return stored;
    }

private:
    bool looked_ = false;
};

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
    void set(std::int32_t value) { word_.store(static_cast<std::uint32_t>(value)); }
    operator std::int32_t() const { return get(); }  // NOLINT

    // Saturates at the 32-bit limits (Saturating.h): every balance and counter the game
    // keeps is a GuardedInt, so each of their additions follows the one rule.
    GuardedInt& operator+=(std::int32_t v) {
        std::int32_t sum = 0;
        if (__builtin_add_overflow(get(), v, &sum)) [[unlikely]]
            return addSaturating(v);
        word_.storeAdded(static_cast<std::uint32_t>(v));
        return *this;
    }
    GuardedInt& operator-=(std::int32_t v) {
        std::int32_t difference = 0;
        if (__builtin_sub_overflow(get(), v, &difference)) [[unlikely]]
            return subtractSaturating(v);
        word_.storeAdded(std::uint32_t{0} - static_cast<std::uint32_t>(v));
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
    // Out of line, so the common addition keeps nothing in its registers for a branch never
    // taken in play.
    [[gnu::noinline]] GuardedInt& addSaturating(std::int32_t v) {
        set(saturatingAdd(get(), v));
        return *this;
    }
    [[gnu::noinline]] GuardedInt& subtractSaturating(std::int32_t v) {
        set(saturatingSub(get(), v));
        return *this;
    }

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
    void set(float value) { word_.store(std::bit_cast<std::uint32_t>(value)); }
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
    void set(bool value) { word_.store(value ? 1u : 0u); }
    operator bool() const { return get(); }  // NOLINT

    void corruptForTest() { word_.corruptForTest(0x1u); }

private:
    detail::GuardedWord word_;
};

}  // namespace dw::store
