// The save's list of values sealed with a commit's changes: it must open as the list with
// those changes made, whatever the changes are and wherever their keys fall in the list.
#include "platform/store/Manifest.h"

#include <gtest/gtest.h>

namespace dw::store {
namespace {

struct ChangeCase {
    const char* what;
    Manifest::Changes changes;
    std::map<std::string, std::uint64_t, std::less<>> expected;
};

// The list holds Gem at write 3, Gold at write 5 and text:ExitTime at write 4.
const ChangeCase changeCases[] = {
    {"no change", {}, {{"Gem", 3}, {"Gold", 5}, {"text:ExitTime", 4}}},
    {"a listed key written again", {{"Gold", 6}}, {{"Gem", 3}, {"Gold", 6}, {"text:ExitTime", 4}}},
    {"a key before all others", {{"Army", 6}}, {{"Army", 6}, {"Gem", 3}, {"Gold", 5}, {"text:ExitTime", 4}}},
    {"a key between two", {{"Gems2", 6}}, {{"Gem", 3}, {"Gems2", 6}, {"Gold", 5}, {"text:ExitTime", 4}}},
    {"a key after all others", {{"zeta", 6}}, {{"Gem", 3}, {"Gold", 5}, {"text:ExitTime", 4}, {"zeta", 6}}},
    {"a listed key deleted", {{"Gold", std::nullopt}}, {{"Gem", 3}, {"text:ExitTime", 4}}},
    {"the first and last keys deleted", {{"Gem", std::nullopt}, {"text:ExitTime", std::nullopt}}, {{"Gold", 5}}},
    {"a key never listed deleted", {{"Energy", std::nullopt}}, {{"Gem", 3}, {"Gold", 5}, {"text:ExitTime", 4}}},
    {"everything at once",
     {{"Army", 6}, {"Gem", std::nullopt}, {"Gold", 6}, {"Ruby", std::nullopt}, {"zeta", 6}},
     {{"Army", 6}, {"Gold", 6}, {"text:ExitTime", 4}, {"zeta", 6}}},
};

class ManifestChanges : public ::testing::TestWithParam<ChangeCase> {
protected:
    Sealer sealer{SealingKey::random()};
    Manifest listed{5, {{"Gem", 3}, {"Gold", 5}, {"text:ExitTime", 4}}};
};

TEST_P(ManifestChanges, SealAsTheListWithTheChangesMade) {
    const ChangeCase& c = GetParam();
    const auto opened = Manifest::open(sealer, listed.sealChanged(sealer, 6, c.changes));
    ASSERT_TRUE(opened) << c.what;
    EXPECT_EQ(opened->lastWrite, 6U) << c.what;
    EXPECT_EQ(opened->writes, c.expected) << c.what;
    EXPECT_EQ(listed.writes.size(), 3U) << c.what << ": sealing leaves the list as it was";

    listed.apply(6, c.changes);
    EXPECT_EQ(listed.lastWrite, 6U) << c.what;
    EXPECT_EQ(listed.writes, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Changes, ManifestChanges, ::testing::ValuesIn(changeCases));

}  // namespace
}  // namespace dw::store
