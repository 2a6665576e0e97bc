// Health: set, damage, kill, leaving play by dying or by being disabled, coming back.
#include "CharacterWorld.h"

namespace dw::character::test {
namespace {

using HealthTest = CharacterWorld;

TEST_F(HealthTest, SettingHealthSetsCurrentInitialAndMaximum) {
    Health& h = target("Walker", 0, 0);
    h.SetHealth(40);
    EXPECT_EQ(h.currentHealth, 40);
    EXPECT_EQ(h.initialHealth, 40);
    EXPECT_EQ(h.maximumHealth, 40);
}

TEST_F(HealthTest, DamageWearsHealthDownAndDeathAtZeroTakesTheCharacterOutOfPlay) {
    Health& h = target("Walker", 0, 0, kEnemyLayer, 30);
    h.Damage(12);
    EXPECT_EQ(h.currentHealth, 18);
    EXPECT_TRUE(h.object().activeSelf());
    EXPECT_FALSE(h.leftPlayInGame());
    h.Damage(-5);  // no healing through damage
    EXPECT_EQ(h.currentHealth, 18);
    h.Damage(50);
    EXPECT_EQ(h.currentHealth, 0);
    EXPECT_EQ(h.damageTaken(), 30);
    EXPECT_FALSE(h.object().activeSelf());
    EXPECT_TRUE(h.leftPlayInGame());
    h.Damage(5);  // a dead character takes nothing more
    EXPECT_EQ(h.damageTaken(), 30);
}

TEST_F(HealthTest, KillUsesUpAllHealthAtOnce) {
    Health& h = target("Walker", 0, 0, kEnemyLayer, 1000);
    h.Kill();
    EXPECT_EQ(h.currentHealth, 0);
    EXPECT_FALSE(h.object().activeSelf());
    EXPECT_TRUE(h.isDead());
}

TEST_F(HealthTest, BeingDisabledIsNotADeath) {
    Health& h = target("Walker", 0, 0);
    h.object().setActive(false);
    EXPECT_FALSE(h.leftPlayInGame());
    h.Kill();  // out of play already: nothing to kill
    EXPECT_FALSE(h.leftPlayInGame());
}

TEST_F(HealthTest, ComingBackIntoPlayRestoresTheInitialHealthAndForgetsTheDeath) {
    Health& h = target("Walker", 0, 0, kEnemyLayer, 25);
    h.Kill();
    h.object().setActive(true);
    EXPECT_EQ(h.currentHealth, 25);
    EXPECT_EQ(h.damageTaken(), 0);
    EXPECT_FALSE(h.leftPlayInGame());
}

}  // namespace
}  // namespace dw::character::test
