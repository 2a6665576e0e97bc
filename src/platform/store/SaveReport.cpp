/*
 * Keeps the names of open problems in a set, whose insert result decides whether a line goes out;
 * std::endl flushes it at once.
 */
#include "platform/store/SaveReport.h"

#include <ostream>

namespace dw::store {

void SaveReport::line(std::string_view text) { *out_ << "save: " << text << std::endl; }

bool SaveReport::once(std::string_view problem, std::string_view text) {
    if (!raised_.emplace(problem).second) return false;
    line(text);
    return true;
}

void SaveReport::resolved(std::string_view problem) {
    if (auto it = raised_.find(problem); it != raised_.end()) raised_.erase(it);
}

}  // namespace dw::store
