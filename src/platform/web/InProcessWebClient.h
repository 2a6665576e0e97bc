#pragma once
// A web client that asks the game's own time server in the same process: requests to the
// server's address get the answer its threads would give (same clock, failures, holds and
// time-out), with no socket, and complete at the first poll that has them, as a loopback
// answer that comes at once does. Every other address goes to `others`. The play
// simulator plays on it: thousands of server answers a minute cost it nothing.
#include <functional>
#include <memory>
#include <string>

#include "platform/web/TimeServer.h"
#include "platform/web/WebClient.h"

namespace dw::web {

/// `server` outlives the client; `clock` is the runner's clock that time-outs and the
/// server's holds are measured on.
std::unique_ptr<WebClient> makeInProcessWebClient(TimeServer& server, WebSettings settings, std::function<double()> clock,
                                                  std::unique_ptr<WebClient> others);

}  // namespace dw::web
