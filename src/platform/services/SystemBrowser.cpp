/*
 * Has libcurl parse an address and hands only http and https ones with a host to show(). open()
 * records the request before checking it, so a refused address still counts and becomes the last
 * one. isWebAddress and pageAddress go through the same parser, so they agree on what a web
 * address is.
 */
#include "platform/services/SystemBrowser.h"

#include <memory>

#include "platform/web/CurlLibrary.h"

namespace dw::services {

namespace {
// Addresses are parsed by libcurl's parser; without libcurl nothing is a web address.
struct UrlDeleter {
    // unique_ptr calls this for non-null handles only, and such a handle exists only once
    // Curl::open() gave a library, hence no null check.
    void operator()(CURLU* url) const { web::Curl::open()->urlCleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

std::optional<std::string> part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    const web::Curl& curl = *web::Curl::open();
    if (curl.urlGet(url, which, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    std::string copy(text);
    // libcurl allocated the text, so libcurl must free it, after the copy is made.
    curl.free(text);
    return copy;
}

bool hasControlOrSpace(std::string_view text) {
    // Unsigned, because a UTF-8 byte above 0x7f could be negative as a plain char and count as
    // below the space.
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7f) return true;
    return false;
}

/// The address parsed by libcurl when it is an http or https address with a host.
Url parseWebAddress(std::string_view address) {
    if (address.empty() || hasControlOrSpace(address)) return nullptr;
    const web::Curl* curl = web::Curl::open();
    if (!curl) return nullptr;
    Url url(curl->url());
    if (!url || curl->urlSet(url.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK) return nullptr;
    auto scheme = part(url.get(), CURLUPART_SCHEME);
    auto host = part(url.get(), CURLUPART_HOST);
    if (!scheme || (*scheme != "http" && *scheme != "https") || !host || host->empty()) return nullptr;
    return url;
}
}  // namespace

BrowserOutcome SystemBrowser::open(std::string_view address) {
    last_ = std::string(address);
    ++requests_;
    if (!isWebAddress(address)) return BrowserOutcome::NotWebAddress;
    return show(last_);
}

bool isWebAddress(std::string_view address) { return parseWebAddress(address) != nullptr; }

std::optional<std::string> pageAddress(std::string_view base, std::string_view path) {
    Url url = parseWebAddress(base);
    if (!url) return std::nullopt;
    const web::Curl& curl = *web::Curl::open();
    // A null value clears the part: a base ending in "/a?x=1#top" with the path "/privacy" keeps
    // its server and ends in "/privacy" alone.
    curl.urlSet(url.get(), CURLUPART_QUERY, nullptr, 0);
    curl.urlSet(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
    if (curl.urlSet(url.get(), CURLUPART_PATH, std::string(path).c_str(), 0) != CURLUE_OK) return std::nullopt;
    return part(url.get(), CURLUPART_URL);
}

}  // namespace dw::services
