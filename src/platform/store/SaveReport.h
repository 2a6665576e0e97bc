#pragma once
// Where the save tells the player's log what went wrong: one line per problem, each
// problem at most once until it is resolved, so a full disk does not flood the log.
#include <iosfwd>
#include <set>
#include <string>
#include <string_view>

namespace dw::store {

class SaveReport {
public:
    explicit SaveReport(std::ostream& out) : out_(&out) {}

    /// Writes "save: <text>" as one line.
    void line(std::string_view text);
    /// Writes the line only the first time `problem` is raised; true when it was written.
    bool once(std::string_view problem, std::string_view text);
    /// The problem is over: raising it again reports it again.
    void resolved(std::string_view problem);

private:
    std::ostream* out_;
    std::set<std::string, std::less<>> raised_;
};

}  // namespace dw::store
