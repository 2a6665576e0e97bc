/*
 * Ties a component to its scene and engine, looking each up once.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace dw::engine {

Scene& Component::findScene() const { return *(scene_ = &object_->scene()); }
Engine& Component::findEngine() const { return *(engine_ = &scene().engine()); }

void Component::startSequence(Sequence sequence) {
    // A finished sequence, or one whose object is inactive or destroyed, never reaches the scene.
    if (sequence.done() || !object_->activeInHierarchy() || object_->isDestroyed()) return;
    scene().addSequence(*this, sequence.release());
}

void Component::stopAllSequences() { scene().stopSequencesOf(*this); }

const Reflection& Component::reflection() {
    if (!reflection_) {
        reflection_ = std::make_unique<Reflection>();
        // Runs on first use, not in the constructor, where the derived override could not be
        // reached.
        reflect(*reflection_);
    }
    return *reflection_;
}

}  // namespace dw::engine
