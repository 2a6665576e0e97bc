#include "battle/ServerCheck.h"

namespace dw::battle {

namespace {
class Answered : public ServerCheck {
public:
    bool done() const override { return true; }
    bool failed() const override { return false; }
};
}  // namespace

std::shared_ptr<ServerCheck> checkServer(engine::Engine&) { return std::make_shared<Answered>(); }

}  // namespace dw::battle
