// LeakSanitizer's check at exit, with a loaded module's thread-local block placed 16 bytes
// into a page. The AddressSanitizer runtime of this compiler takes such a block for an old
// glibc's aligned one and reads its size from the 16 bytes before it (the allocator's own
// header), and the leak check's tracer then faults scanning that range (the window tests met
// it through Mesa's LLVM, about every other run). The debug test preset turns that guess
// off; this places the block there on purpose, so the check at exit must survive it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "support/ChildProcess.h"

namespace dw::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr std::uintptr_t kPage = 4096;
constexpr const char* kPlaced = "thread-local block 16 bytes into a page";

std::uintptr_t intoPage(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % kPage; }

// Run only as the child of the test below: its leak check at exit is what is tried.
TEST(LeakCheckProbe, DISABLED_PlacesAThreadLocalBlockAtAPageStart) {
    void* module = dlopen(DICEWALL_TLS_MODULE, RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    auto valueOf = reinterpret_cast<long* (*)()>(dlsym(module, "dicewallThreadLocalValue"));
    ASSERT_NE(valueOf, nullptr) << dlerror();
    // Small blocks come out of the allocator one after another: stop when the next one starts a
    // page (behind its 16-byte header), and let glibc's malloc for the block take it.
    std::vector<void*> held;
    held.reserve(1 << 16);
    while (held.size() < held.capacity()) {
        held.push_back(std::malloc(sizeof(long)));
        if (intoPage(held.back()) == kPage - 16) break;
    }
    long* value = valueOf();
    ASSERT_EQ(intoPage(value), 16u) << "the block landed elsewhere; the check below proves nothing";
    *value = 1;
    std::cout << kPlaced << std::endl;
    for (void* p : held) std::free(p);
}

TEST(LeakCheck, SurvivesAThreadLocalBlockAtAPageStart) {
    if (!kAddressSanitizer) GTEST_SKIP() << "only AddressSanitizer builds keep the bookkeeping tried here";
    std::string printed;
    auto code = ChildProcess::run({std::filesystem::read_symlink("/proc/self/exe").string(),
                                   "--gtest_filter=LeakCheckProbe.DISABLED_PlacesAThreadLocalBlockAtAPageStart",
                                   "--gtest_also_run_disabled_tests"},
                                  {}, &printed);
    ASSERT_NE(printed.find(kPlaced), std::string::npos) << printed;
    EXPECT_EQ(code, 0) << "the leak check at the probe's exit failed (its report is on the probe's standard error)\n"
                       << printed;
}

}  // namespace
}  // namespace dw::test
