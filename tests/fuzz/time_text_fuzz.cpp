// The server time reader on any text: it parses or says "no time", never crashes; a time
// it parses writes back as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/web/TimeText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto seconds = dw::web::parseTimeText(text)) {
        if (dw::web::formatTimeText(*seconds) != text) std::abort();
    }
    dw::web::secondsBetween(text, "2026-12-24-00-00-00");
    return 0;
}
