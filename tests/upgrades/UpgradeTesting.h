#pragma once
// Helpers of the upgrade tests: small level tables built in the test, so thresholds and
// prices are exact, and presses of the screens' buttons where a finger would press them.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/content/LevelTables.h"
#include "platform/content/XPComponent.h"
#include "platform/engine/Widgets.h"
#include "support/Harness.h"

namespace dw::test {

using Tables = content::LevelTables::Tables;

/// Gives a level-table component the tables of the test instead of its asset's.
inline void useTables(content::XPComponent* component, Tables tables) {
    ASSERT_NE(component, nullptr);
    component->useTables(content::LevelTables::fromTables(std::move(tables)));
}

/// Presses the button under a canvas point (pixels of the 540 × 960 canvas).
inline void pressAt(Harness& h, float x, float y) {
    engine::Button* button = engine::buttonAt(h.scene(), {x, y});
    ASSERT_NE(button, nullptr) << "no button at " << x << "," << y;
    EXPECT_TRUE(button->press()) << button->binding << " answered nothing";
}

/// Presses the button of the named object at its centre, so a button hidden under
/// another widget is not pressed.
inline void pressButton(Harness& h, const std::string& objectName) {
    engine::Object* object = h.scene().find(objectName);
    ASSERT_NE(object, nullptr) << "no object " << objectName;
    auto* button = object->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << objectName << " is no button";
    engine::Rect r = button->rect;
    ASSERT_EQ(engine::buttonAt(h.scene(), {r.x + r.w / 2, r.y + r.h / 2}), button) << objectName << " is covered";
    EXPECT_TRUE(button->press());
}

}  // namespace dw::test
