// An audit module of the dynamic loader (rtld-audit(7)): run a program with LD_AUDIT naming
// this module and DICEWALL_LOAD_REPORT naming a file, and the file gets one line for each
// shared object the program loads, at start or later by dlopen. The start's test and bench
// read it to tell which libraries a run without a window loads.
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

void report(const char* name) {
    const char* file = std::getenv("DICEWALL_LOAD_REPORT");
    if (!file || !*file || !name || !*name) return;
    const int out = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out < 0) return;
    const std::size_t length = std::strlen(name);
    if (write(out, name, length) == static_cast<ssize_t>(length) && write(out, "\n", 1) == 1) {
    }
    close(out);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) unsigned la_version(unsigned version) {
    return version < LAV_CURRENT ? version : LAV_CURRENT;
}

// NOLINTNEXTLINE(readability-non-const-parameter): the loader's own signature
extern "C" __attribute__((visibility("default"))) unsigned la_objopen(link_map* map, Lmid_t namespaceId, uintptr_t* /*cookie*/) {
    if (namespaceId == LM_ID_BASE) report(map->l_name);
    return 0;
}
