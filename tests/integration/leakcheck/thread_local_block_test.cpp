// LeakSanitizer's check at exit, with a loaded module's thread-local block placed 16 bytes
// into a page. The AddressSanitizer runtime of this compiler takes such a block for an old
// glibc's aligned one and reads its size from the 16 bytes before it (the allocator's own
// header), and the leak check's tracer then faults scanning that range (the window tests met
// it through Mesa's LLVM, about every other run). The debug test preset turns that guess
// off; the probe places the block there on purpose, so the check at its exit must survive it.
// Built in sanitizer builds only.
#include <gtest/gtest.h>

#include "support/ChildProcess.h"

namespace dw::test {
namespace {

TEST(LeakCheck, SurvivesAThreadLocalBlockAtAPageStart) {
    std::string printed;
    auto code = ChildProcess::run({DICEWALL_TLS_PROBE}, {}, &printed);
    ASSERT_NE(printed.find("thread-local block 16 bytes into a page"), std::string::npos)
        << "the block landed elsewhere, so the check at exit proves nothing:\n"
        << printed;
    EXPECT_EQ(code, 0) << "the leak check at the probe's exit failed (its report is on the probe's standard error)\n"
                       << printed;
}

}  // namespace
}  // namespace dw::test
