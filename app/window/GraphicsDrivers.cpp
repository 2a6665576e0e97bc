/*
 * In address-sanitizer builds, goes through the loaded modules, picks graphics drivers by file
 * name and pins them in memory; in other builds the function is empty.
 */
#include "window/GraphicsDrivers.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace dw::app {

void keepGraphicsDriversLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so") || name.find("libgallium") != std::string::npos)
                static_cast<std::vector<std::string>*>(found)->push_back(name);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD brings in nothing new, and RTLD_NODELETE makes later dlclose calls leave the
    // module in place.
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace dw::app
