// Buttons show whether their action can be paid for now: the window asks each button, and
// the button asks the component it calls. A greyed button still answers when pressed.
#include <gtest/gtest.h>

#include "board/GameController.h"
#include "platform/engine/Widgets.h"
#include "support/Harness.h"

namespace dw::app {
namespace {

// Drives a running game by text commands that change a currency, a card count or the selected
// type, then asks a button of the scene whether it is available. The tests ask for no frame
// between a change and the question, so the answer has to follow the values of that moment. Both
// helpers use the result of find at once, so the named object must exist in the scene.
class ButtonStates : public ::testing::Test {
protected:
    test::Harness game;
    engine::Button& button(const std::string& name) { return *game.scene().find(name)->getComponent<engine::Button>(); }
    bool shown(const std::string& name) { return game.scene().find(name)->activeInHierarchy(); }
};

TEST_F(ButtonStates, BuyGreysWhenGoldIsShortAndStillAnswersWithTheNotice) {
    engine::Button& buy = button("BuyButton");
    EXPECT_TRUE(buy.available());
    game.run("set ResourcesController.gold 9");
    EXPECT_FALSE(buy.available()) << "9 gold pays for a die of 10";
    EXPECT_TRUE(buy.press());
    EXPECT_TRUE(shown("NotEnoughGold"));
    // The limit is inclusive: 9 gold greys the button, and exactly 10 makes it available again.
    game.run("set ResourcesController.gold 10");
    EXPECT_TRUE(buy.available());
}

TEST_F(ButtonStates, AnUpgradeButtonGreysWhileItsCardsOrGemsAreShort) {
    engine::Button& damage = button("DamageUpgrade");
    game.run("set UpgradeTower.currentDamageCard 0");
    EXPECT_FALSE(damage.available()) << "no cards";
    game.run("set UpgradeTower.currentDamageCard 100\nset ResourcesController.gem 0");
    EXPECT_FALSE(damage.available()) << "no gems";
    game.run("set ResourcesController.gem 1000");
    EXPECT_TRUE(damage.available());

    engine::Button& army = button("ArmyInfoUpgrade");
    EXPECT_FALSE(army.available()) << "no type is selected";
    // The 1000 gems set above still stand, so the selection and the cards are what was lacking.
    game.run("call UpgradeArmy.InfoArmy1\nset UpgradeArmy.currentArmy1Card 100");
    EXPECT_TRUE(army.available());
    game.run("set ResourcesController.gem 0");
    EXPECT_FALSE(army.available());
}

}  // namespace
}  // namespace dw::app
