/*
 * Turns the pending chest number into one active chest object. The start call launches a sequence
 * that waits, picks the object by number and activates it, after which the opener on that object
 * runs by itself. A chest kept in the save first gets its count of cards already shown.
 */
#include "chests/ChestCreate.h"

#include <array>

#include "chests/ChestOpener.h"
#include "core/ChestGrant.h"
#include "core/SaveKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace dw {

void ChestCreate::start() {
    startSequence(Wait());
    // The opener's waits run in game time, so a time scale left at 0 would hold back its cards.
    engine().setTimeScale(1);
}

engine::Sequence ChestCreate::Wait() {
    co_await engine::waitRealSeconds(kShowChestSeconds);
    const std::array<engine::Object*, 4> chests{chest1, chest2, chest3, chest4};
    const std::int32_t number = gameState(engine()).LevelManager.chest;
    engine::Object* chest = number >= 1 && number <= 4 ? chests[static_cast<size_t>(number - 1)] : nullptr;
    if (chest) {
        // The saved count belongs to the pending chest, so it is used only when the numbers match;
        // otherwise this chest would skip cards it never showed.
        if (auto* opener = chest->getComponent<ChestOpener>(); opener && pendingChest(engine()) == number)
            opener->resumeAfter(keys::pendingChestCardsShown.read(engine().guardedPrefs()));
        // Activation comes last because the opener's onEnable takes the resume count and clears
        // it.
        chest->setActive(true);
    } else {
        closePendingChest(engine());  // nothing to open: a restart must not come back here
        if (continueButton) continueButton->setActive(true);
    }
}

void ChestCreate::MainScene() {
    if (leaving_) return;
    leaving_ = true;
    auto loader = engine().sceneNameAt(0);
    if (loader) engine().loadSceneAsync(*loader);
}

void ChestCreate::reflect(engine::Reflection& r) {
    r.field("chest1", &chest1);
    r.field("chest2", &chest2);
    r.field("chest3", &chest3);
    r.field("chest4", &chest4);
    r.field("continueButton", &continueButton);
    r.field("assetProblem", &assetProblem);
    r.operation("MainScene", [this] { MainScene(); });
}

}  // namespace dw
