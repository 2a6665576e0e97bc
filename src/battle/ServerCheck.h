#pragma once
// The connection test of the battle hub: one request to the time endpoint of the game's
// web server, whose answer is not read; only whether it failed counts.
#include <memory>
#include <string_view>

#include "platform/web/WebClient.h"

namespace dw::engine {
class Engine;
}

namespace dw::battle {

inline constexpr std::string_view kTimePath = "/scr/servertime.php";

/// Sends the request now. Without a web client or a time server the request has already
/// failed.
std::shared_ptr<web::WebRequest> checkServer(engine::Engine& engine);

}  // namespace dw::battle
