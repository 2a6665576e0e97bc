/*
 * Builds the dice board of the main scene: a controller object with its sounds, a grid of cells as
 * its children, the buy button on the HUD and the notice for too little gold. The resources and
 * the HUD must already be in the parts, and the controller is handed back through them. Buying
 * reaches the controller by action name, while the button's greying asks it directly.
 */
#include "board/GameController.h"
#include "board/Item.h"
#include "board/Slot.h"
#include "core/PopUpOpen.h"
#include "platform/engine/Physics.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"

namespace dw::scenes {

void buildBoard(Scene& scene, MainSceneParts& parts) {
    Object& boardObject = scene.createObject("Board");
    auto& board = boardObject.addComponent<GameController>();
    parts.board = &board;
    board.resourcesController = parts.resources;
    board.soundCreateItem = &makeSound(scene, "createItem");
    board.soundNoPlaces = &makeSound(scene, "noPlaces");
    board.soundNoRessources = &makeSound(scene, "noResources");
    board.soundMerge = &makeSound(scene, "merge");

    // Ids run row by row from the top left, because cellPosition divides them by the column count,
    // and the slots are pushed in that same order.
    for (int id = 0; id < kBoardColumns * kBoardRows; ++id) {
        Object& cell = scene.createObject("Cell" + std::to_string(id), &boardObject);
        cell.transform().localPosition = cellPosition(id);
        engine::Collider::box(cell, {kCellSize, kCellSize});
        auto& sprite = cell.addComponent<engine::SpriteRenderer>();
        sprite.picture = "cell";
        sprite.size = {kCellSize, kCellSize};
        board.slots.push_back(&cell.addComponent<Slot>());
        cell.addComponent<SaveItemSlot>();
    }

    auto& buy = makeButton(scene, parts.hud, "BuyButton", {170, 872, 200, 76}, label(scene, "Buy"), "GameController.PlaceRandomItem",
                           &boardObject);
    buy.color = kClaimColor;
    buy.availableWhen = [&board] { return board.CanAffordDie(); };  // greyed, yet it still answers with the notice
    // Children take screen coordinates, not offsets from the button, which spans x 170 to 370.
    makeImage(scene, &buy.object(), "BuildGoldIcon", {222, 911, 28, 28}, "gold");
    board.buildGoldText = &makeText(scene, &buy.object(), "BuildGoldText", {254, 906, 110, 36}, "10", 26,
                                    engine::Text::Align::Left);

    Object& notRes = makePopUp(scene, "NotEnoughGold", {70, 380, 400, 200}, label(scene, "NotEnoughGold"));
    auto& closer = notRes.addComponent<PanelCloser>();
    closer.panel = &notRes;
    auto& ok = makeButton(scene, &notRes, "NotEnoughGoldClose", {190, 500, 160, 60}, label(scene, "OK"), "PanelCloser.Close", &notRes);
    joinPopUps(notRes, &ok).fadesAfter(kNoticeSeconds);
    board.notRes = &notRes;
}

}  // namespace dw::scenes
