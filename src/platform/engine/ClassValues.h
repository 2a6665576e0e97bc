#pragma once
// An index of named values ("ResourcesController.gold"): reachable by name from any scene,
// and restorable to their initial values. Each run of the game keeps its own.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Reflection.h"

namespace dw::engine {

class ClassValues {
public:
    /// Registers a value under "Class.name" with what restores its initial value.
    void add(std::string qualifiedName, FieldRef ref, std::function<void()> resetToInitial);
    const FieldRef* find(std::string_view qualifiedName) const;
    void resetAll();
    const std::map<std::string, FieldRef, std::less<>>& all() const { return refs_; }

private:
    std::map<std::string, FieldRef, std::less<>> refs_;
    std::map<std::string, std::function<void()>, std::less<>> resets_;
};

}  // namespace dw::engine
