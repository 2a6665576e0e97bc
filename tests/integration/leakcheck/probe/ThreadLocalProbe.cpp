// Places a loaded module's thread-local block 16 bytes into a page, says so, and exits: the
// leak check that AddressSanitizer runs at exit is what its test tries.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

constexpr std::uintptr_t kPage = 4096;

std::uintptr_t intoPage(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % kPage; }

}  // namespace

int main() {
    void* module = dlopen(DICEWALL_TLS_MODULE, RTLD_NOW);
    if (!module) {
        std::cout << "cannot load the module: " << dlerror() << std::endl;
        return 2;
    }
    auto valueOf = reinterpret_cast<long* (*)()>(dlsym(module, "dicewallThreadLocalValue"));
    if (!valueOf) {
        std::cout << "the module has no thread-local value: " << dlerror() << std::endl;
        return 2;
    }
    // Small blocks come out of the allocator one after another: stop when the next one starts a
    // page (behind its 16-byte header), and let glibc's malloc for the thread-local block take it.
    std::vector<void*> held;
    held.reserve(1 << 16);
    while (held.size() < held.capacity()) {
        held.push_back(std::malloc(sizeof(long)));
        if (intoPage(held.back()) == kPage - 16) break;
    }
    long* value = valueOf();
    *value = 1;
    std::cout << "thread-local block " << intoPage(value) << " bytes into a page" << std::endl;
    for (void* p : held) std::free(p);
    return 0;
}
