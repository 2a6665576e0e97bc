/*
 * Loads scene 0 when a button bound to its Continue operation is pressed.
 */
#include "services/BackToLoader.h"

#include "platform/engine/Engine.h"

namespace dw {

void BackToLoader::Continue() { engine().loadScene(0); }

void BackToLoader::reflect(engine::Reflection& r) { r.operation("Continue", [this] { Continue(); }); }

}  // namespace dw
