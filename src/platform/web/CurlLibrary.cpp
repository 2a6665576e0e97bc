// Opening libcurl and binding the calls the game makes, once, on first use.
#include "platform/web/CurlLibrary.h"

#include <dlfcn.h>

#include <optional>
#include <type_traits>

namespace dw::web {

namespace {

std::optional<Curl> load() {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;
    Curl c;
    bool found = true;
    auto bind = [&](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
        found = found && call;
    };
    bind(c.globalInit, "curl_global_init");
    bind(c.multiInit, "curl_multi_init");
    bind(c.multiCleanup, "curl_multi_cleanup");
    bind(c.add, "curl_multi_add_handle");
    bind(c.remove, "curl_multi_remove_handle");
    bind(c.perform, "curl_multi_perform");
    bind(c.infoRead, "curl_multi_info_read");
    bind(c.poll, "curl_multi_poll");
    bind(c.easyInit, "curl_easy_init");
    bind(c.easyCleanup, "curl_easy_cleanup");
    bind(c.setopt, "curl_easy_setopt");
    bind(c.getinfo, "curl_easy_getinfo");
    bind(c.strerror, "curl_easy_strerror");
    bind(c.url, "curl_url");
    bind(c.urlCleanup, "curl_url_cleanup");
    bind(c.urlSet, "curl_url_set");
    bind(c.urlGet, "curl_url_get");
    bind(c.free, "curl_free");
    if (!found || c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
    return c;
}

}  // namespace

const Curl* Curl::open() {
    static const std::optional<Curl> opened = load();
    return opened ? &*opened : nullptr;
}

}  // namespace dw::web
