#pragma once
// The connection test of the battle hub: one request to the time endpoint of the game's
// web server, whose answer is not read; only whether it failed counts.
#include <memory>

#include "platform/engine/Sequence.h"

namespace dw::engine {
class Engine;
}

namespace dw::battle {

class ServerCheck {
public:
    virtual ~ServerCheck() = default;
    /// Done once the request has completed, successfully or not.
    virtual bool done() const = 0;
    /// No connection, host unreachable or an error status.
    virtual bool failed() const = 0;
};

/// Sends the request now.
std::shared_ptr<ServerCheck> checkServer(engine::Engine& engine);

}  // namespace dw::battle
