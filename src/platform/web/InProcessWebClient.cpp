/*
 * Queues requests for one TimeServer's address and sends other URLs to a second client. get()
 * records the path and the time of asking; it never completes a queued request itself. Each poll()
 * then drops what its caller has let go, finishes what can be answered or has timed out, and keeps
 * the rest, in order, for the next poll.
 */
#include "platform/web/InProcessWebClient.h"

#include <vector>

namespace dw::web {

namespace {

class InProcessWebClient final : public WebClient {
public:
    // The base URL is read once, here: a server set to port 0 must have started already, or URLs
    // with its real port will not match.
    InProcessWebClient(TimeServer& server, WebSettings settings, std::function<double()> clock,
                       std::unique_ptr<WebClient> others)
        : server_(server), settings_(settings), clock_(std::move(clock)), others_(std::move(others)), base_(server.baseUrl()) {}

    std::shared_ptr<WebRequest> get(const std::string& url) override {
        if (url.rfind(base_, 0) != 0 || (url.size() > base_.size() && url[base_.size()] != '/'))
            return others_->get(url);
        auto request = std::make_shared<WebRequest>();
        asked_.push_back({request, url.substr(base_.size()), clock_()});
        return request;
    }

    void poll() override {
        others_->poll();
        if (asked_.empty()) return;
        const double now = clock_();
        std::vector<Asked> still;
        for (Asked& asked : asked_) {
            if (asked.request.use_count() == 1) continue;  // nobody waits for it any more
            if (!answer(asked, now)) still.push_back(std::move(asked));
        }
        asked_ = std::move(still);
    }

    // A request its caller has dropped still counts until the next poll().
    int inFlight() const override { return others_->inFlight() + static_cast<int>(asked_.size()); }

private:
    struct Asked {
        std::shared_ptr<WebRequest> request;
        std::string path;
        double at;
    };

    /// Completes the request when its answer has come (or its time is up); false while held.
    bool answer(Asked& asked, double now) {
        // The hold runs from the time of asking: asked at 10 with a 3-second hold, it is answered
        // from 13. An answer that is ready wins even past the time-out.
        std::optional<TimeServer::Answer> answer = server_.answerInProcess(asked.path.empty() ? "/" : asked.path, asked.at);
        if (!answer) {
            if (now - asked.at < settings_.timeoutSeconds) return false;
            asked.request->finish(true, 0, {}, "timed out");
            return true;
        }
        // Length is checked before status, so an overlong error page reports its length; a body of
        // exactly maxBodyBytes passes.
        if (answer->refused) asked.request->finish(true, 0, {}, "connection refused");
        else if (answer->body.size() > settings_.maxBodyBytes)
            asked.request->finish(true, answer->status, {}, "the answer is longer than " + std::to_string(settings_.maxBodyBytes) + " bytes");
        else if (answer->status >= 400)
            asked.request->finish(true, answer->status, std::move(answer->body), "HTTP status " + std::to_string(answer->status));
        else asked.request->finish(false, answer->status, std::move(answer->body), {});
        return true;
    }

    TimeServer& server_;
    WebSettings settings_;
    std::function<double()> clock_;
    std::unique_ptr<WebClient> others_;
    std::string base_;
    std::vector<Asked> asked_;
};

}  // namespace

std::unique_ptr<WebClient> makeInProcessWebClient(TimeServer& server, WebSettings settings, std::function<double()> clock,
                                                  std::unique_ptr<WebClient> others) {
    return std::make_unique<InProcessWebClient>(server, settings, std::move(clock), std::move(others));
}

}  // namespace dw::web
