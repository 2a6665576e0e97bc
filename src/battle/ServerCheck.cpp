/*
 * Sends the hub's connection test to the configured time endpoint.
 */
#include "battle/ServerCheck.h"

#include <string>

#include "platform/engine/Engine.h"

namespace dw::battle {

std::shared_ptr<web::WebRequest> checkServer(engine::Engine& engine) {
    const std::string& endpoint = engine.services().timeEndpoint;
    if (engine.web() && !endpoint.empty()) return engine.web()->get(endpoint + std::string(kTimePath));
    // A request that has already finished as failed lets the caller wait and test failed() just as
    // for a real one.
    auto none = std::make_shared<web::WebRequest>();
    none->finish(true, 0, {}, "no time server");
    return none;
}

}  // namespace dw::battle
