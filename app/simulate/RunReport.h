#pragma once
// The run report: one self-contained HTML page (plots as inline SVG, no script, nothing
// fetched from the network) with several runs side by side, and the same data as JSON.
// The page also carries the JSON in a data block, so a script can read a report back.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "simulate/RunRecord.h"

namespace dw::app {

std::string htmlReport(const std::vector<RunRecord>& runs);
std::string jsonReport(const std::vector<RunRecord>& runs);

/// Write the report to `file`; false (and a line on `errors`) when it cannot be written.
bool writeHtmlReport(const std::filesystem::path& file, const std::vector<RunRecord>& runs, std::ostream& errors);
bool writeJsonReport(const std::filesystem::path& file, const std::vector<RunRecord>& runs, std::ostream& errors);

}  // namespace dw::app
