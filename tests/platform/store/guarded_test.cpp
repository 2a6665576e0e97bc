/*
 * Checks that guarded numbers and flags act like the plain types they replace, that a watch
 * notices every store, and that a value changed behind its back is caught at the next read. Tests
 * tamper either through corruptForTest() or by copying an object's bytes out, altering them and
 * copying them back. The read that catches a change also stores zero in its place, so later reads
 * find a sound value. The detection count outlives any one test, so each test compares it with a
 * reading taken just before.
 */
#include "platform/store/Guarded.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace dw::store {
namespace {

// One row of the arithmetic table: `change` is applied to a new value holding `start`, which must
// then hold `expected`.
struct IntCase {
    const char* name;
    std::int32_t start;
    std::function<void(GuardedInt&)> change;
    std::int32_t expected;
};

// Within the 32-bit range a guarded int adds like a plain one; past it, it saturates.
TEST(GuardedInt, ArithmeticBehavesLikeAPlainIntAndStopsAtTheLimits) {
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    // The product rows start from max / 2 = 1073741823. Times 3 gives 3221225469, above max
    // (2147483647), and times -3 gives -3221225469, below min (-2147483648), so each must end at
    // the nearer limit instead of wrapping round. The two post-operator rows also check that the
    // expression itself yields the old value, 3.
    const std::vector<IntCase> cases = {
        {"add", 500, [](GuardedInt& v) { v += 250; }, 750},
        {"subtract below zero", 20, [](GuardedInt& v) { v -= 25; }, -5},
        {"multiply", -7, [](GuardedInt& v) { v *= 6; }, -42},
        {"pre-increment", 9, [](GuardedInt& v) { ++v; }, 10},
        {"pre-decrement", 0, [](GuardedInt& v) { --v; }, -1},
        {"post-increment", 3, [](GuardedInt& v) { EXPECT_EQ(v++, 3); }, 4},
        {"post-decrement", 3, [](GuardedInt& v) { EXPECT_EQ(v--, 3); }, 2},
        {"plain expression written back", 10, [](GuardedInt& v) { v = v * 3 + 1; }, 31},
        {"guarded operand", 100, [](GuardedInt& v) { v += GuardedInt(23); }, 123},
        {"stops at the top", max, [](GuardedInt& v) { v += 1; }, max},
        {"stops at the top from below", max - 10, [](GuardedInt& v) { v += 2200; }, max},
        {"stops at the bottom", min, [](GuardedInt& v) { v -= 1; }, min},
        {"stops at the top when subtracting a negative", max, [](GuardedInt& v) { v -= -5; }, max},
        {"an increment at the top stops there", max, [](GuardedInt& v) { ++v; }, max},
        {"a product past the top stops there", max / 2, [](GuardedInt& v) { v *= 3; }, max},
        {"a product past the bottom stops there", max / 2, [](GuardedInt& v) { v *= -3; }, min},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedInt value = c.start;
        c.change(value);
        EXPECT_EQ(value.get(), c.expected);
    }
}

TEST(GuardedInt, ComparesAndConvertsLikeAPlainInt) {
    const GuardedInt gold = 500;
    const GuardedInt price = 10;
    EXPECT_TRUE(gold > price);
    EXPECT_TRUE(price < 11);
    EXPECT_TRUE(gold >= 500 && gold <= 500);
    EXPECT_TRUE(gold == GuardedInt(500));
    EXPECT_TRUE(gold != price);
    const std::int32_t plain = gold;
    EXPECT_EQ(plain, 500);

    GuardedInt copy = gold;
    copy += 1;
    EXPECT_EQ(gold.get(), 500) << "a copy is independent of its source";
    EXPECT_EQ(copy.get(), 501);
    // Assigning over a live value is tested apart from the copy construction above; it must
    // replace the 501.
    copy = price;
    EXPECT_EQ(copy.get(), 10);
}

TEST(GuardedStoreWatch, SeesEveryWriteOfAnyGuardedValueAndNoRead) {
    GuardedInt gold = 5;
    GuardedFloat speed = 1.5f;
    GuardedBool seen = false;
    GuardedStoreWatch watch;
    // The first look answers true whatever happened before. It also clears the watch, so the steps
    // below start from a clean state.
    EXPECT_TRUE(watch.storedSinceLastLook()) << "a new watch has seen nothing yet";
    struct Step {
        const char* what;
        std::function<void()> act;
        bool stored;
    };
    // The steps share their values, so their order matters. The read gives 5 + 1 + 0 = 6, as 1.5
    // is cut to 1; gold then goes 5, 8, 7, and stops at the top. A store counts even when the
    // number stays the same, as with the bool.
    const std::vector<Step> steps = {
        {"reads", [&] { EXPECT_EQ(gold + static_cast<int>(speed) + static_cast<int>(seen), 6); }, false},
        {"an int added to", [&] { gold += 3; }, true},
        {"an int subtracted from", [&] { gold -= 1; }, true},
        {"an int stopped at the top", [&] { gold += std::numeric_limits<std::int32_t>::max(); }, true},
        {"a float set", [&] { speed = 2.0f; }, true},
        {"a bool set to what it holds", [&] { seen = false; }, true},
        {"a tampered value, reset as it is read", [&] {
             // Here a read counts as a store, because it writes zero over the damaged value. The
             // next step reads that zero and must store nothing.
             gold.corruptForTest();
             EXPECT_EQ(gold.get(), 0);
         },
         true},
        {"the reset value read again", [&] { EXPECT_EQ(gold.get(), 0); }, false},
        {"nothing at all", [] {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Each look also resets the watch, so the answer covers this step alone.
        EXPECT_EQ(watch.storedSinceLastLook(), step.stored);
    }
}

TEST(GuardedFloat, KeepsEveryBitOfTheValue) {
    // Compared by bits because == would mislead here: -0.0f equals 0.0f, and a NaN does not equal
    // even itself.
    const std::vector<float> values = {0.0f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       -1.5e-39f,  // subnormal
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(),
                                       std::bit_cast<float>(0x7fc01234u)};  // NaN with a payload
    for (float value : values) {
        SCOPED_TRACE(std::bit_cast<std::uint32_t>(value));
        const GuardedFloat guarded = value;
        const GuardedFloat copied = guarded;  // NOLINT(performance-unnecessary-copy-initialization): the copy is under test
        EXPECT_EQ(std::bit_cast<std::uint32_t>(guarded.get()), std::bit_cast<std::uint32_t>(value));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(copied.get()), std::bit_cast<std::uint32_t>(value));
    }
}

TEST(GuardedFloat, ArithmeticMatchesPlainFloats) {
    GuardedFloat speed = 1.25f;
    speed *= 0.9f;
    speed += 0.1f;
    speed -= 0.05f;
    // Every step rounds, so the plain float must go through the same operations in the same order
    // for the bits to agree.
    float plain = 1.25f;
    plain *= 0.9f;
    plain += 0.1f;
    plain -= 0.05f;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(speed.get()), std::bit_cast<std::uint32_t>(plain));
    EXPECT_TRUE(speed > 1.0f);
}

TEST(GuardedBool, HoldsFlags) {
    GuardedBool flag;
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_TRUE(flag);
    // Taken while the flag is true, so clearing the flag afterwards shows that the copy stands
    // alone.
    const GuardedBool copy = flag;
    flag = false;
    EXPECT_TRUE(copy.get());
    EXPECT_FALSE(flag.get());
}

TEST(GuardedInt, MemoryNeverHoldsThePlainValue) {
    constexpr std::int32_t gold = 123456789;
    // The stored words differ from object to object, so one sample would prove little; a hundred
    // separate objects are looked at.
    for (int sample = 0; sample < 100; ++sample) {
        const GuardedInt value = gold;
        std::uint32_t words[sizeof(GuardedInt) / sizeof(std::uint32_t)];
        std::memcpy(words, &value, sizeof words);  // NOLINT(bugprone-undefined-memory-manipulation): reads the bytes a memory editor sees
        for (std::uint32_t word : words) ASSERT_NE(word, static_cast<std::uint32_t>(gold));
    }
}

// A memory editor changing a value is caught once, the value reads as zero from then on,
// and the value works normally again after the game sets it.
template <typename Guarded, typename Plain>
void expectTamperCaughtOnce(Plain original, Plain replacement) {
    Guarded value = original;
    // Read before the corruption, so the difference counts only what this call causes.
    const int before = tamperDetections();
    value.corruptForTest();
    // Plain{} is 0, 0.0f or false. The first read catches the change; the second must give the
    // same zero without adding to the count.
    EXPECT_EQ(value.get(), Plain{});
    EXPECT_EQ(value.get(), Plain{});
    EXPECT_EQ(tamperDetections(), before + 1);
    value = replacement;
    EXPECT_EQ(value.get(), replacement);
    EXPECT_EQ(tamperDetections(), before + 1);
}

TEST(GuardedValues, TamperedValueIsCountedOnceAndReadsAsZero) {
    {
        SCOPED_TRACE("int");
        expectTamperCaughtOnce<GuardedInt, std::int32_t>(500, 42);
    }
    {
        SCOPED_TRACE("float");
        expectTamperCaughtOnce<GuardedFloat, float>(2.5f, 0.75f);
    }
    {
        SCOPED_TRACE("bool");
        // Both values are true because false is also the reset value: a missed change or a lost
        // write would not show with it.
        expectTamperCaughtOnce<GuardedBool, bool>(true, true);
    }
}

// What a memory editor sees: the value's three words. Changing any one of them, by one bit
// or many, is caught, however many times the value was written before.
TEST(GuardedValues, AnEditOfAnyOneWordIsCaught) {
    // Taken from the size of the type, so the loop reaches every word even if the layout grows.
    constexpr size_t kWords = sizeof(GuardedInt) / sizeof(std::uint32_t);
    // Masks for the XOR below: the lowest bit, the highest, one in the middle, all 32, and two
    // mixed patterns. None may be zero, as that would change nothing.
    const std::vector<std::uint32_t> edits = {1u, 0x80000000u, 0x00010000u, 0xffffffffu, 0x5a5a5a5au, 123456789u};
    for (size_t word = 0; word < kWords; ++word) {
        for (std::uint32_t edit : edits) {
            for (int writes : {1, 1000}) {
                SCOPED_TRACE(::testing::Message() << "word " << word << ", edit " << edit << ", " << writes << " writes");
                GuardedInt gold = 0;
                for (int i = 0; i < writes; ++i) gold += 7;
                // Proves the value is sound before the edit (7 after one write, 7000 after a
                // thousand), so the detection below can come only from the changed word.
                ASSERT_EQ(gold.get(), 7 * writes);
                std::uint32_t words[kWords];
                std::memcpy(words, &gold, sizeof words);  // NOLINT(bugprone-undefined-memory-manipulation): the bytes a memory editor sees
                words[word] ^= edit;
                std::memcpy(static_cast<void*>(&gold), words, sizeof words);  // NOLINT(bugprone-undefined-memory-manipulation): writes as a memory editor would
                const int before = tamperDetections();
                EXPECT_EQ(gold.get(), 0);
                EXPECT_EQ(tamperDetections(), before + 1);
            }
        }
    }
}

// Each value has a key of its own that moves on at every write, so the same number never
// shows the same words: a search of memory for a value's words finds nothing to follow.
TEST(GuardedValues, TheSameNumberNeverLooksTheSameInMemory) {
    // Copies the raw bytes without calling get(), so looking at the words does not read the value
    // through its guard.
    auto wordsOf = [](const GuardedInt& value) {
        std::array<std::uint32_t, sizeof(GuardedInt) / sizeof(std::uint32_t)> words{};
        std::memcpy(words.data(), &value, sizeof words);  // NOLINT(bugprone-undefined-memory-manipulation): the bytes a memory editor sees
        return words;
    };
    GuardedInt gold = 500;
    const GuardedInt other = 500;
    const auto first = wordsOf(gold);
    EXPECT_NE(first, wordsOf(other)) << "two values holding 500";
    // The number does not change, yet the write alone must change the words; `first` was taken
    // before it.
    gold = 500;
    EXPECT_NE(first, wordsOf(gold)) << "the same value written 500 again";
    EXPECT_EQ(gold.get(), 500);
}

TEST(GuardedValues, CopyOfATamperedValueIsZero) {
    GuardedInt gems = 20;
    gems.corruptForTest();
    // Taken after the corruption, which is not counted when it happens but when the value is next
    // read.
    const int before = tamperDetections();
    const GuardedInt copy = gems;
    EXPECT_EQ(copy.get(), 0);
    EXPECT_EQ(gems.get(), 0);
    // Copying reads the damaged value, which counts it once and resets the source. Both reads
    // above then find a sound zero, so the total rises by one and not by two or three.
    EXPECT_EQ(tamperDetections(), before + 1);
}

}  // namespace
}  // namespace dw::store
