/*
 * Keeps two maps under the same names, one to find a value and one to restore it.
 */
#include "platform/engine/ClassValues.h"

namespace dw::engine {

void ClassValues::add(std::string qualifiedName, FieldRef ref, std::function<void()> resetToInitial) {
    // Copies the name; the next line moves it away.
    resets_[qualifiedName] = std::move(resetToInitial);
    refs_[std::move(qualifiedName)] = ref;
}

const FieldRef* ClassValues::find(std::string_view qualifiedName) const {
    auto it = refs_.find(qualifiedName);
    return it == refs_.end() ? nullptr : &it->second;
}

void ClassValues::resetAll() {
    for (auto& [name, reset] : resets_) reset();
}

}  // namespace dw::engine
