/*
 * Opens a pop-up one frame after the scene starts if the save is not being kept, at most once per
 * run by way of start(). The mark that it was told is held in the engine's run state and not in
 * this component, so building the scene again does not repeat it.
 */
#include "services/SaveNotice.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunState.h"

namespace dw {

namespace {
/// Whether this run has told the player already.
struct SaveNoticeTold {
    bool told = false;
};
}  // namespace

void SaveNotice::Show() {
    if (notice) notice->setActive(true);
}

void SaveNotice::Close() {
    if (notice) notice->setActive(false);
}

void SaveNotice::start() {
    auto& told = engine().runState().get<SaveNoticeTold>();
    if (engine().services().saveKept || told.told) return;
    told.told = true;
    startSequence(showNextFrame());
}

engine::Sequence SaveNotice::showNextFrame() {
    co_await engine::waitNextFrame();
    Show();
}

void SaveNotice::reflect(engine::Reflection& r) {
    r.field("notice", &notice);
    r.operation("Show", [this] { Show(); });
    r.operation("Close", [this] { Close(); });
}

}  // namespace dw
