// Every button, pop-up close and by-name message of the game's scenes and templates names
// an operation that exists, and a misspelt one is caught: listed by the check of a scene,
// and reported by name when pressed or sent in strict mode.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "board/Slot.h"
#include "platform/engine/Bindings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Widgets.h"
#include "support/Harness.h"

namespace dw::test {
namespace {

std::string listed(const engine::BindingSurvey& survey) {
    std::ostringstream out;
    for (const engine::UnresolvedBinding& u : survey.unresolved) out << "\n  " << engine::describe(u);
    return out.str();
}

/// The fewest buttons and closable pop-ups each shipped scene is built with: a walk that
/// finds fewer has missed some, and its "all resolve" would mean little.
struct Least {
    int buttons, popUpCloses;
};
const std::map<std::string, Least> kLeastPerScene = {
    {"Loader", {0, 0}},
    {"MainScene", {80, 25}},
    {"Battle", {8, 0}},
    {"Raid", {8, 0}},
    {"Chests", {2, 0}},
};

class Bindings : public ::testing::Test {
protected:
    Harness game;

    /// Loads the scene and surveys it once its starts have run.
    engine::BindingSurvey surveyOf(const std::string& scene) {
        game.engine().loadScene(scene);
        if (!game.game().runUntilScene(scene)) throw std::runtime_error("the scene " + scene + " never loaded");
        return engine::surveyBindings(game.scene());
    }
};

TEST_F(Bindings, EveryButtonPopUpCloseAndMessageOfEveryShippedSceneResolves) {
    const std::vector<std::string> scenes = game.engine().sceneNames();
    ASSERT_GE(scenes.size(), kLeastPerScene.size());
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        const engine::BindingSurvey survey = surveyOf(scene);
        EXPECT_TRUE(survey.unresolved.empty()) << "unresolved in " << scene << ":" << listed(survey);
        auto least = kLeastPerScene.find(scene);
        ASSERT_NE(least, kLeastPerScene.end()) << "a new scene: add the buttons it is built with to kLeastPerScene";
        EXPECT_GE(survey.buttons, least->second.buttons);
        EXPECT_GE(survey.popUpCloses, least->second.popUpCloses);
    }
}

TEST_F(Bindings, TheMainSceneDeclaresItsMessagesAndTheyHaveReceivers) {
    const engine::BindingSurvey survey = surveyOf("MainScene");
    const int cells = static_cast<int>(game.scene().componentsOfType<Slot>().size());
    ASSERT_GT(cells, 0);
    EXPECT_EQ(survey.messages, cells + 1) << "each of the board's cells saves its die by message, and a mission reward saves the purse";
    EXPECT_TRUE(survey.unresolved.empty()) << listed(survey);
}

// A template opens in whichever scene is current (a sponsor video, the leaderboards), so
// each must resolve on its own: it is built alone in a scene of its own.
TEST_F(Bindings, EveryTemplateResolvesOnItsOwn) {
    const std::vector<std::string> templates = game.engine().templateNames();
    ASSERT_FALSE(templates.empty());
    int buttons = 0, index = 1000;
    for (const std::string& name : templates) {
        SCOPED_TRACE(name);
        game.engine().registerScene("Alone " + name, ++index, [name](engine::Scene& s) { s.instantiate(name); });
        const engine::BindingSurvey survey = surveyOf("Alone " + name);
        EXPECT_TRUE(survey.unresolved.empty()) << "unresolved in the template " << name << ":" << listed(survey);
        buttons += survey.buttons;
    }
    EXPECT_GE(buttons, 1 + 1 + 5 + 1) << "the sponsor screen's close, the leaderboards' close, the rating prompt's stars and its later";
}

/// A till of the tiny scene: it answers "Collect", takes gold with an argument, and tells
/// its own object "Sav" (a misspelt "Save") without anything there to answer it.
class Till : public engine::Component {
    DW_COMPONENT(Till)
public:
    int collected = 0;
    void reflect(engine::Reflection& r) override {
        r.operation("Collect", [this] { ++collected; });
        r.operationInt("AddGold", [](std::int32_t) {});
        r.sends("Sav");
    }
};

struct FaultCase {
    const char* button;
    const char* binding;
    enum Target {
        None,
        TheTill,
        TheShelf,
        Gone
    } target;
    const char* problem;  ///< empty: it resolves
};
const FaultCase kFaultCases[] = {
    {"Collect", "Till.Collect", FaultCase::None, ""},
    {"CollectThere", "Till.Collect", FaultCase::TheTill, ""},
    {"NoDot", "TillCollect", FaultCase::None, "no '.' between the component and the operation"},
    {"Misspelt", "Till.Colect", FaultCase::None, "'Till' has no operation 'Colect'"},
    {"NoSuchComponent", "Wallet.Collect", FaultCase::None, "no component 'Wallet' in scene Tiny"},
    {"NotOnTarget", "Till.Collect", FaultCase::TheShelf, "no component 'Till' on its target 'Shop/Shelf'"},
    {"NeedsArgument", "Till.AddGold", FaultCase::None, "'Till.AddGold' needs an argument"},
    {"TargetGone", "Till.Collect", FaultCase::Gone, "its target object is gone"},
};

/// A tiny scene: a till, a shelf without one, a button per fault case under "Canvas", and
/// an open pop-up whose close is misspelt.
class MisspeltBindings : public Bindings {
protected:
    void SetUp() override {
        game.engine().registerScene("Tiny", 999, [this](engine::Scene& s) { build(s); });
        game.engine().loadScene("Tiny");
        ASSERT_TRUE(game.game().runUntilScene("Tiny"));
        game.scene().destroy(*gone);
        game.frames(1);
    }
    void build(engine::Scene& s) {
        engine::Object& shop = s.createObject("Shop");
        till = &shop.addComponent<Till>();
        engine::Object& shelf = s.createObject("Shelf", &shop);
        gone = &s.createObject("Gone");
        engine::Object& canvas = s.createObject("Canvas");
        for (const FaultCase& c : kFaultCases) {
            auto& button = s.createObject(c.button, &canvas).addComponent<engine::Button>();
            button.binding = c.binding;
            engine::Object* targets[] = {nullptr, &shop, &shelf, gone};
            button.target = targets[static_cast<std::size_t>(c.target)];
        }
        engine::Object& notice = s.createObject("Notice", &canvas);
        notice.addComponent<engine::PopUp>().closeBinding = "Till.Clse";
        notice.getComponent<engine::PopUp>()->closeTarget = &shop;
    }
    engine::Button& button(const char* name) { return *game.scene().find(name)->getComponent<engine::Button>(); }

    Till* till = nullptr;
    engine::Object* gone = nullptr;
};

TEST_F(MisspeltBindings, TheCheckListsEachByNameAndWhatIsWrong) {
    const engine::BindingSurvey survey = engine::surveyBindings(game.scene());
    EXPECT_EQ(survey.buttons, static_cast<int>(std::size(kFaultCases)));
    EXPECT_EQ(survey.popUpCloses, 1);
    EXPECT_EQ(survey.messages, 1);
    std::vector<std::string> wanted{"message of Till on 'Shop' ('Sav'): nothing on 'Shop' answers it"};  // in the order of the objects
    for (const FaultCase& c : kFaultCases)
        if (*c.problem) wanted.push_back("button 'Canvas/" + std::string(c.button) + "' ('" + c.binding + "'): " + c.problem);
    wanted.push_back("pop-up close of 'Canvas/Notice' ('Till.Clse'): 'Till' has no operation 'Clse'");
    std::vector<std::string> found;
    for (const engine::UnresolvedBinding& u : survey.unresolved) found.push_back(engine::describe(u));
    EXPECT_EQ(found, wanted);
}

TEST_F(MisspeltBindings, InStrictModeAPressOrMessageThatNamesNothingIsAFaultNamingIt) {
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(button(c.button).press(), !*c.problem);
        const std::vector<std::string> faults = game.game().takeStrictFaults();
        if (!*c.problem) {
            EXPECT_TRUE(faults.empty());
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0], "button 'Canvas/" + std::string(c.button) + "' ('" + c.binding + "'): " + c.problem);
    }
    EXPECT_EQ(till->collected, 2) << "the two that resolve ran";

    EXPECT_EQ(till->object().sendMessage("Sav"), 0);
    EXPECT_EQ(game.game().takeStrictFaults(), std::vector<std::string>{"message 'Sav' sent to 'Shop': nothing answers it"});
    EXPECT_EQ(till->object().sendMessage("Collect"), 1);
    EXPECT_TRUE(game.game().takeStrictFaults().empty());
}

TEST_F(MisspeltBindings, TheConsoleFailsTheLineThatPressedIt) {
    std::string printed;
    EXPECT_EQ(game.runExpectingCode("key escape", &printed), app::Console::LineError);
    EXPECT_NE(printed.find("error: line 1: pop-up close of 'Canvas/Notice' ('Till.Clse'): 'Till' has no operation 'Clse'\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(game.runExpectingCode("frames 1"), app::Console::Ran) << "the fault was told once";
}

TEST_F(MisspeltBindings, OutsideStrictModeTheyFailSilentlyAsBefore) {
    game.engine().setStrictReport({});
    EXPECT_FALSE(button("Misspelt").press());
    EXPECT_EQ(till->object().sendMessage("Sav"), 0);
    EXPECT_EQ(game.runExpectingCode("key escape"), app::Console::Ran);
    EXPECT_TRUE(game.game().takeStrictFaults().empty());
}

// The scene harness runs strict, so a scenario test that presses a dead button fails.
TEST(StrictHarness, AnUnresolvedPressFailsTheTestNamingTheButton) {
    EXPECT_NONFATAL_FAILURE(
        {
            Harness game;
            engine::Button& buy = *game.scene().find("BuyButton")->getComponent<engine::Button>();
            buy.binding = "GameController.PlaceRandomItm";
            buy.press();
        },
        "strict: button 'Hud/BuyButton' ('GameController.PlaceRandomItm'): 'GameController' has no operation 'PlaceRandomItm'");
}

}  // namespace
}  // namespace dw::test
