#pragma once
// libcurl, opened the first time it is needed rather than linked: a game that asks no one
// but its own server in-process never loads it (nor its TLS, name and directory services).
#include <curl/curl.h>

namespace dw::web {

/// libcurl's calls the game makes.
struct Curl {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) add = nullptr;
    decltype(&curl_multi_remove_handle) remove = nullptr;
    decltype(&curl_multi_perform) perform = nullptr;
    decltype(&curl_multi_info_read) infoRead = nullptr;
    decltype(&curl_multi_poll) poll = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_free) free = nullptr;

    /// Opened and initialised once (thread-safe); null when libcurl.so.4 cannot be opened.
    static const Curl* open();
};

}  // namespace dw::web
