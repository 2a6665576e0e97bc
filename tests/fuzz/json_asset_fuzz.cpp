// The JSON asset readers on any text: a document, the level tables and the wave layout each
// come out whole or as one problem naming the file, never a crash.
#include "platform/character/WaveLayout.h"
#include "platform/content/JsonDocument.h"
#include "platform/content/LevelTables.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    dw::content::detail::parseJson(text, "fuzz.json");
    dw::content::LevelTables::parse(text, "fuzz.json");
    dw::character::WaveLayout::parse(text, "fuzz.json");
    return 0;
}
