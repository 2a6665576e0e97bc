// The settings reader on any text: it reports or takes each line, never crashes or hangs.
#include "Settings.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dw::app::Settings settings = dw::app::defaultSettings();
    std::ostringstream report;
    dw::app::parseSettings(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.conf", settings, report);
    return 0;
}
