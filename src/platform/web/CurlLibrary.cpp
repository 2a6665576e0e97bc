// Opening libcurl and binding the calls the game makes, once, on first use.
#include "platform/web/CurlLibrary.h"

#include <optional>

#include "platform/files/SharedLibrary.h"

namespace dw::web {

namespace {

// Fills the table by symbol name. Each pointer's type comes from curl.h, so the name beside it
// must be that of the same function.
std::optional<Curl> load() {
    files::SharedLibrary library("libcurl.so.4");
    Curl c;
    library.bind(c.globalInit, "curl_global_init");
    library.bind(c.multiInit, "curl_multi_init");
    library.bind(c.multiCleanup, "curl_multi_cleanup");
    library.bind(c.add, "curl_multi_add_handle");
    library.bind(c.remove, "curl_multi_remove_handle");
    library.bind(c.perform, "curl_multi_perform");
    library.bind(c.infoRead, "curl_multi_info_read");
    library.bind(c.poll, "curl_multi_poll");
    library.bind(c.easyInit, "curl_easy_init");
    library.bind(c.easyCleanup, "curl_easy_cleanup");
    library.bind(c.setopt, "curl_easy_setopt");
    library.bind(c.getinfo, "curl_easy_getinfo");
    library.bind(c.strerror, "curl_easy_strerror");
    library.bind(c.url, "curl_url");
    library.bind(c.urlCleanup, "curl_url_cleanup");
    library.bind(c.urlSet, "curl_url_set");
    library.bind(c.urlGet, "curl_url_get");
    library.bind(c.free, "curl_free");
    // The order matters: globalInit is called through a bound pointer, so completeness is tested
    // first.
    if (!library.complete() || c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
    return c;
}

}  // namespace

// The static is initialised once, even with several threads calling. A failure is kept as well:
// later calls return null without trying again. The pointer returned stays the same for the whole
// run.
const Curl* Curl::open() {
    static const std::optional<Curl> opened = load();
    return opened ? &*opened : nullptr;
}

}  // namespace dw::web
