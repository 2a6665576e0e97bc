// The window's effects follow the scene they are shown: a scene built anew where the old
// one stood (the main scene again, in another language) starts with its balances settled.
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"
#include "window/Effects.h"

namespace dw::app {
namespace {

engine::Text& goldCounter(engine::Scene& scene, const char* shows) {
    auto& text = scene.createObject("GoldText").addComponent<engine::Text>();
    text.countsWith = "gold";
    text.text = shows;
    return text;
}

TEST(WindowEffects, ASceneBuiltAnewInTheOldOnesPlaceShowsItsBalancesSettled) {
    engine::Engine engine(engine::EngineServices{}, 1);
    Effects effects;
    std::optional<engine::Scene> scene;
    scene.emplace(engine, "MainScene", 1);
    goldCounter(*scene, "0");
    for (int i = 0; i < 120; ++i) effects.observe(*scene, 1.0f / 60);  // long past the first moments

    scene.reset();
    scene.emplace(engine, "MainScene", 1);  // the same place in memory
    engine::Text& gold = goldCounter(*scene, "0");
    effects.observe(*scene, 1.0f / 60);
    gold.text = "500";  // the balance read as the scene starts
    effects.observe(*scene, 1.0f / 60);
    EXPECT_EQ(effects.shownText(gold), std::nullopt) << "the new scene's balance rolls up as if it were earned";
    EXPECT_TRUE(effects.flights().empty());
}

}  // namespace
}  // namespace dw::app
