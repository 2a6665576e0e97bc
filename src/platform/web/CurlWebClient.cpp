// The web client on libcurl, which is opened as the first request goes out: a game that
// asks no one but its own server in-process never loads it (nor its TLS and name services).
#include <chrono>
#include <vector>

#include "platform/web/CurlLibrary.h"

#include "platform/web/WebClient.h"

namespace dw::web {

// complete() comes last, so that anything it sets off finds the result already in place.
void WebRequest::finish(bool failed, long status, std::string body, std::string error) {
    failed_ = failed;
    status_ = status;
    body_ = std::move(body);
    error_ = std::move(error);
    complete();
}

namespace {

bool isWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// Runs requests on one libcurl multi handle, driven from poll. get queues a Transfer, perform
// moves the data and marks what has ended, and finishEnded takes finished transfers off the list
// and reports them through their WebRequest.
class CurlWebClient final : public WebClient {
public:
    CurlWebClient(WebSettings settings, std::function<double()> clock, std::function<int()> held)
        : settings_(settings), clock_(std::move(clock)), held_(std::move(held)) {}
    ~CurlWebClient() override {
        // libcurl wants the easy handles removed and cleaned up before their multi handle goes.
        for (auto& t : transfers_) release(*t);
        if (multi_) curl_->multiCleanup(multi_);
    }
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    // Never fails on the spot: a request that cannot go out is queued with its refusal and
    // finished by the next poll, so callers meet success and failure the same way. The address is
    // checked first, so a bad one does not load libcurl.
    std::shared_ptr<WebRequest> get(const std::string& url) override {
        auto request = std::make_shared<WebRequest>();
        auto transfer = std::make_unique<Transfer>();
        transfer->request = request;
        transfer->client = this;
        transfer->startedAt = clock_ ? clock_() : 0;
        if (!isWebAddress(url)) transfer->refusal = "not an http or https address: '" + url + "'";
        else if (!opened()) transfer->refusal = "libcurl (libcurl.so.4) cannot be opened";
        else if (!(transfer->easy = makeEasy(url, *transfer))) transfer->refusal = "the request could not be made";
        else curl_->add(multi_, transfer->easy);
        transfers_.push_back(std::move(transfer));
        return request;
    }

    void poll() override {
        if (transfers_.empty()) return;
        perform();
        if (settings_.settleMillis > 0) settle();
        finishEnded();
    }

    int inFlight() const override { return static_cast<int>(transfers_.size()); }

private:
    // libcurl keeps raw pointers to this object and its errorBuffer, so it must not move while its
    // easy handle lives. That is why the list holds unique_ptrs: moving those leaves the Transfer
    // where it is.
    struct Transfer {
        std::shared_ptr<WebRequest> request;
        CurlWebClient* client = nullptr;
        CURL* easy = nullptr;
        std::string body;
        std::string refusal;  // set when it never went out
        bool tooLarge = false;
        bool ended = false;
        CURLcode result = CURLE_OK;
        double startedAt = 0;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    bool opened() {
        if (!curl_ && (curl_ = Curl::open())) multi_ = curl_->multiInit();
        return multi_ != nullptr;
    }

    // Called by libcurl from within perform for each piece of the body. A body of exactly
    // maxBodyBytes passes: with a limit of 1000 and 900 held, 100 more are taken and 101 abort.
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (transfer.body.size() + bytes > transfer.client->settings_.maxBodyBytes) {
            transfer.tooLarge = true;
            return 0;  // aborts the transfer
        }
        transfer.body.append(data, bytes);
        return bytes;
    }

    CURL* makeEasy(const std::string& url, Transfer& transfer) {
        CURL* easy = curl_->easyInit();
        if (!easy) return nullptr;
        // libcurl copies the address, so the string need not outlive this call.
        curl_->setopt(easy, CURLOPT_URL, url.c_str());
        curl_->setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // The option call is variadic, so numbers must be passed as long, hence the suffixes and
        // the cast below.
        curl_->setopt(easy, CURLOPT_HTTPGET, 1L);
        // A redirect is not followed; its 3xx status counts as a success in complete and reaches
        // the caller with its body.
        curl_->setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_->setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_->setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps libcurl from using signals for its timeouts, which is unsafe in a program with
        // threads.
        curl_->setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_->setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeoutSeconds * 1000));
        curl_->setopt(easy, CURLOPT_WRITEFUNCTION, &CurlWebClient::onBody);
        curl_->setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_->setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        // Lets perform find the Transfer again from the bare easy handle in a message.
        curl_->setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_->setopt(easy, CURLOPT_USERAGENT, "dicewall");
        return easy;
    }

    void perform() {
        if (!multi_) return;
        int running = 0;
        curl_->perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_->infoRead(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_->getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (!transfer) continue;
            // Only marked here; the handle is removed later, in complete, because removing it
            // would make the message invalid.
            transfer->ended = true;
            transfer->result = message->data.result;
        }
    }

    // Transfers still on their way, less those held_ reports as held: three open and one held give
    // 2. The result may fall below zero, which settle treats like zero.
    int unsettled() const {
        int open = 0;
        for (auto& t : transfers_)
            if (!t->ended && t->refusal.empty()) ++open;
        return open - (held_ ? held_() : 0);
    }

    // Waits, a millisecond at a time, while requests are on their way and nobody holds them.
    void settle() {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(settings_.settleMillis);
        // A count above zero means some transfer has an easy handle, so multi_ exists for the wait
        // below.
        while (unsettled() > 0 && Clock::now() < deadline) {
            curl_->poll(multi_, nullptr, 0, 1, nullptr);
            perform();
        }
    }

    void finishEnded() {
        // Without a clock both this and startedAt are 0, so a timeout above zero never passes.
        const double now = clock_ ? clock_() : 0;
        std::vector<std::unique_ptr<Transfer>> still;
        std::vector<std::unique_ptr<Transfer>> done;
        for (auto& t : transfers_) {
            // Only the transfer's own reference is left, so nobody can read the answer any more.
            bool abandoned = t->request.use_count() == 1;
            bool timedOut = !t->ended && now - t->startedAt >= settings_.timeoutSeconds;
            if (t->ended || !t->refusal.empty() || abandoned || timedOut) done.push_back(std::move(t));
            else still.push_back(std::move(t));
        }
        // The list is replaced before any request is finished, so a get made in response would add
        // to transfers_ without disturbing the loop below.
        transfers_ = std::move(still);
        for (auto& t : done) complete(*t, now);
    }

    void complete(Transfer& t, double now) {
        // A refused transfer has no easy handle to ask, so it leaves before the libcurl calls.
        if (!t.refusal.empty()) {
            t.request->finish(true, 0, {}, t.refusal);
            return;
        }
        long status = 0;
        curl_->getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        std::string why;
        if (!t.ended && now - t.startedAt >= settings_.timeoutSeconds) why = "timed out";
        else if (t.tooLarge) why = "the answer is longer than " + std::to_string(settings_.maxBodyBytes) + " bytes";
        else if (t.result != CURLE_OK) why = t.errorBuffer[0] ? t.errorBuffer : curl_->strerror(t.result);
        else if (status >= 400) why = "HTTP status " + std::to_string(status);
        // The status and error text were taken above, while the handle still existed.
        release(t);
        // An error status keeps the server's body for the caller; a timeout after a 200 status
        // gives an empty one.
        t.request->finish(!why.empty(), status, why.empty() || status >= 400 ? std::move(t.body) : std::string{}, why);
    }

    // Does nothing on a second call or for a transfer that never got a handle.
    void release(Transfer& t) {
        if (!t.easy) return;
        curl_->remove(multi_, t.easy);
        curl_->easyCleanup(t.easy);
        t.easy = nullptr;
    }

    WebSettings settings_;
    std::function<double()> clock_;
    std::function<int()> held_;
    const Curl* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<WebClient> makeCurlWebClient(WebSettings settings, std::function<double()> clock,
                                             std::function<int()> held) {
    return std::make_unique<CurlWebClient>(settings, std::move(clock), std::move(held));
}

}  // namespace dw::web
