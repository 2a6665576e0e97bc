#pragma once
// What one run of the game keeps for itself, held by the engine without knowing the game:
// the index of its named values, and a slot per type for the data a subsystem keeps per run.
// A game derives its own state from it; a new run is a new one.
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/ClassValues.h"

namespace dw::engine {

class RunState {
public:
    RunState() = default;
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;
    virtual ~RunState() = default;

    /// The run's values reachable by name ("ResourcesController.gold").
    ClassValues& classValues() { return classValues_; }
    const ClassValues& classValues() const { return classValues_; }

    /// This run's one T, made (value-initialised) at the first question.
    template <class T>
    T& get() {
        std::shared_ptr<void>& slot = slots_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    ClassValues classValues_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace dw::engine
