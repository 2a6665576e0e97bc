// Fields and operations by name, as the console prints and sets them.
#include "EngineHarness.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Widgets.h"

namespace dw::engine::test {
namespace {

/// One value of every kind a field can refer to, with references into a live scene.
class FieldsTest : public EngineTest {
protected:
    // Each test gets its own scene and fixture, so a value changed by one case is back at its
    // start for the next.
    void SetUp() override {
        open([&](Scene& s) {
            panel = &s.createObject("Panel");
            text = &s.createObject("Label").addComponent<Text>();
            text->text = "Level 3";
            slider = &s.createObject("Bar").addComponent<Slider>();
            slider->value = 0.25f;
            sound = &s.createObject("Coin").addComponent<AudioSource>();
            // A sound prints as its play count, so this is the "3" the tables expect.
            sound->playCount = 3;
        });
    }

public:
    std::int32_t count = 42;
    float speed = 0.95f;
    bool shown = true;
    std::string word = "Gold";
    // Left empty on purpose: an optional word without a value prints as "none".
    std::optional<std::string> chosen;
    store::GuardedInt gold = 500;
    store::GuardedFloat rate = 1.5f;
    store::GuardedBool opened = false;
    Object* panel = nullptr;
    Text* text = nullptr;
    Slider* slider = nullptr;
    AudioSource* sound = nullptr;
    // The null pointers stand for references that were not set. The field itself exists, so it can
    // be printed as "none", but there is nothing behind it to change.
    Object* noObject = nullptr;
    Text* noText = nullptr;
    Slider* noSlider = nullptr;
    AudioSource* noSound = nullptr;
};

using Pick = FieldRef (*)(FieldsTest&);

namespace pick {
// These functions make a FieldRef from the address of a member. The test tables are built before
// any fixture exists, so a case can only carry a way to reach its field and not the address
// itself. For objects and components the reference is to the pointer member, so it also covers a
// null one.
FieldRef count(FieldsTest& f) { return &f.count; }
FieldRef speed(FieldsTest& f) { return &f.speed; }
FieldRef shown(FieldsTest& f) { return &f.shown; }
FieldRef word(FieldsTest& f) { return &f.word; }
FieldRef chosen(FieldsTest& f) { return &f.chosen; }
FieldRef gold(FieldsTest& f) { return &f.gold; }
FieldRef rate(FieldsTest& f) { return &f.rate; }
FieldRef opened(FieldsTest& f) { return &f.opened; }
FieldRef panel(FieldsTest& f) { return &f.panel; }
FieldRef text(FieldsTest& f) { return &f.text; }
FieldRef slider(FieldsTest& f) { return &f.slider; }
FieldRef sound(FieldsTest& f) { return &f.sound; }
FieldRef noObject(FieldsTest& f) { return &f.noObject; }
FieldRef noText(FieldsTest& f) { return &f.noText; }
FieldRef noSlider(FieldsTest& f) { return &f.noSlider; }
FieldRef noSound(FieldsTest& f) { return &f.noSound; }
}  // namespace pick

// One attempt to set a field: what is typed, whether it is accepted, and how the field prints
// afterwards. For a refused text that last value is the one the fixture started with.
struct ParseCase {
    const char* field;
    Pick pick;
    const char* typed;
    bool accepted;
    const char* printedAfter;
};

class FieldAccess : public FieldsTest, public ::testing::WithParamInterface<ParseCase> {};

struct PrintCase {
    const char* field;
    Pick pick;
    const char* printed;
};

class FieldPrint : public FieldsTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(FieldPrint, PrintsAsTheConsoleShowsIt) {
    EXPECT_EQ(formatField(GetParam().pick(*this)), GetParam().printed) << GetParam().field;
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, FieldPrint,
    ::testing::Values(PrintCase{"integer", pick::count, "42"}, PrintCase{"real", pick::speed, "0.95"},
                      PrintCase{"flag", pick::shown, "true"}, PrintCase{"word", pick::word, "Gold"},
                      PrintCase{"optional word", pick::chosen, "none"},
                      PrintCase{"guarded integer", pick::gold, "500"},
                      PrintCase{"guarded real", pick::rate, "1.5"},
                      PrintCase{"guarded flag", pick::opened, "false"},
                      PrintCase{"object", pick::panel, "true"},
                      PrintCase{"text widget", pick::text, "Level 3"},
                      PrintCase{"slider", pick::slider, "0.25"},
                      PrintCase{"sound", pick::sound, "3"},
                      PrintCase{"no object", pick::noObject, "none"},
                      PrintCase{"no text widget", pick::noText, "none"},
                      PrintCase{"no slider", pick::noSlider, "none"},
                      PrintCase{"no sound", pick::noSound, "none"}));

// Checks the result twice, since a setter could refuse a text and still have written part of it.
TEST_P(FieldAccess, SetsWhatFitsAndLeavesTheRestAlone) {
    const ParseCase& c = GetParam();
    FieldRef ref = c.pick(*this);
    EXPECT_EQ(parseIntoField(ref, c.typed), c.accepted) << c.field << " <- '" << c.typed << "'";
    EXPECT_EQ(formatField(ref), c.printedAfter) << c.field << " <- '" << c.typed << "'";
}

// Numbers must fit as a whole: a leading space, trailing letters and an empty text are refused, as
// are 99999999999 for 32 bits and 1e39 for a float. A real must be finite, so "nan" and "inf" are
// refused too. Typing "none" clears an optional word, so that word cannot be stored in one. A
// sound refuses even a plain number, and null references refuse whatever is typed.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, FieldAccess,
    ::testing::Values(
        ParseCase{"integer", pick::count, "-17", true, "-17"},
        ParseCase{"integer", pick::count, "12abc", false, "42"},
        ParseCase{"integer", pick::count, "", false, "42"},
        ParseCase{"integer", pick::count, " 7", false, "42"},
        ParseCase{"integer", pick::count, "99999999999", false, "42"},
        ParseCase{"integer", pick::count, "2.5", false, "42"},
        ParseCase{"real", pick::speed, "2.5", true, "2.5"},
        ParseCase{"real", pick::speed, "-0.1", true, "-0.1"},
        ParseCase{"real", pick::speed, "3", true, "3"},
        ParseCase{"real", pick::speed, "fast", false, "0.95"},
        ParseCase{"real", pick::speed, "nan", false, "0.95"},
        ParseCase{"real", pick::speed, "inf", false, "0.95"},
        ParseCase{"real", pick::speed, "1e39", false, "0.95"},
        ParseCase{"flag", pick::shown, "false", true, "false"},
        ParseCase{"flag", pick::shown, "yes", false, "true"},
        ParseCase{"word", pick::word, "Gems and gold", true, "Gems and gold"},
        ParseCase{"optional word", pick::chosen, "Tiger", true, "Tiger"},
        ParseCase{"optional word", pick::chosen, "none", true, "none"},
        ParseCase{"guarded integer", pick::gold, "750", true, "750"},
        ParseCase{"guarded integer", pick::gold, "lots", false, "500"},
        ParseCase{"guarded real", pick::rate, "0.1", true, "0.1"},
        ParseCase{"guarded real", pick::rate, "nan", false, "1.5"},
        ParseCase{"guarded flag", pick::opened, "true", true, "true"},
        ParseCase{"guarded flag", pick::opened, "1", false, "false"},
        ParseCase{"object", pick::panel, "false", true, "false"},
        ParseCase{"object", pick::panel, "maybe", false, "true"},
        ParseCase{"text widget", pick::text, "Level 4", true, "Level 4"},
        ParseCase{"slider", pick::slider, "0.75", true, "0.75"},
        ParseCase{"slider", pick::slider, "full", false, "0.25"},
        ParseCase{"sound", pick::sound, "5", false, "3"},
        ParseCase{"no object", pick::noObject, "true", false, "none"},
        ParseCase{"no text widget", pick::noText, "Hi", false, "none"},
        ParseCase{"no slider", pick::noSlider, "0.5", false, "none"}));

// The tables show only the printed text; this test looks at the object itself. Setting the field
// acts on the object it points to and leaves the pointer as it was.
TEST_F(FieldsTest, SettingAnObjectFieldShowsOrHidesTheObject) {
    FieldRef ref = &panel;
    ASSERT_TRUE(parseIntoField(ref, "false"));
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_TRUE(parseIntoField(ref, "true"));
    EXPECT_TRUE(panel->activeSelf());
}

struct RealCase {
    float value;
    const char* printed;
};

class RealPrint : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealPrint, RealsPrintInTheirShortestRoundTripForm) {
    EXPECT_EQ(formatReal(GetParam().value), GetParam().printed);
}

// The shortest text that reads back as the same float is wanted: 0.1f is not exactly a tenth, yet
// "0.1" is enough to name it. Very small and very large values go over to an exponent, up to the
// largest finite float.
INSTANTIATE_TEST_SUITE_P(Values, RealPrint,
                         ::testing::Values(RealCase{0.95f, "0.95"}, RealCase{1.0f, "1"}, RealCase{0.1f, "0.1"},
                                           RealCase{-2.5f, "-2.5"}, RealCase{0.0f, "0"}, RealCase{1.1f, "1.1"},
                                           RealCase{123456.78f, "123456.78"}, RealCase{1e-7f, "1e-07"},
                                           RealCase{3.4028235e38f, "3.4028235e+38"}));

TEST(Reflection, OperationsAreFoundByNameAndGetTheirArgument) {
    Reflection r;
    std::vector<std::string> heard;
    // The reactions write into a local list by reference, so both must outlive the calls to run
    // below.
    r.operation("Save", [&] { heard.push_back("Save"); });
    r.operationInt("AddGold", [&](std::int32_t n) { heard.push_back("AddGold " + std::to_string(n)); });
    r.operationBool("VideoComplete", [&](bool ok) { heard.push_back(ok ? "VideoComplete yes" : "VideoComplete no"); });
    r.operationText("Say", [&](const std::string& w) { heard.push_back("Say " + w); });
    std::int32_t level = 1;
    // The field is held by address and read when printed, so the variable has to live as long as
    // the reflection is used.
    r.field("level", &level);

    // An assertion that ends the test, because the next line goes through the pointer.
    ASSERT_NE(r.findOperation("Save"), nullptr);
    EXPECT_EQ(r.findOperation("Save")->takes, Operation::Takes::Nothing);
    EXPECT_EQ(r.findOperation("AddGold")->takes, Operation::Takes::Int);
    EXPECT_EQ(r.findOperation("VideoComplete")->takes, Operation::Takes::Bool);
    EXPECT_EQ(r.findOperation("Say")->takes, Operation::Takes::Text);
    r.findOperation("Save")->run({});
    // The type is spelled out so that the argument is exactly the kind the operation takes.
    r.findOperation("AddGold")->run(std::int32_t{25});
    r.findOperation("VideoComplete")->run(true);
    r.findOperation("Say")->run(std::string("hello"));
    EXPECT_EQ(heard, (std::vector<std::string>{"Save", "AddGold 25", "VideoComplete yes", "Say hello"}));

    // Fields and operations are looked up apart: a name registered as one is not found as the
    // other, and an unknown name gives null.
    EXPECT_EQ(r.findOperation("level"), nullptr);
    EXPECT_EQ(r.findField("Save"), nullptr);
    ASSERT_NE(r.findField("level"), nullptr);
    EXPECT_EQ(formatField(*r.findField("level")), "1");
}

// No argument, a text for a number and a flag for a text are each passed over without running the
// reaction. No conversion is tried and nothing is thrown, so one counter that stays at 0 covers
// all three calls.
TEST(Reflection, AnOperationGivenTheWrongKindOfArgumentDoesNothing) {
    Reflection r;
    int runs = 0;
    r.operationInt("AddGold", [&](std::int32_t) { ++runs; });
    r.operationText("Say", [&](const std::string&) { ++runs; });
    r.findOperation("AddGold")->run({});
    r.findOperation("AddGold")->run(std::string("ten"));
    r.findOperation("Say")->run(true);
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace dw::engine::test
