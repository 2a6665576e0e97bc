// The sealer's nonces: no two seals share one, not in one process, not across sealers of the
// same key, not in a forked child that goes on sealing; and every value still opens.
#include "platform/store/Sealer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <set>
#include <vector>

namespace dw::store {
namespace {

constexpr std::size_t kNonceSize = 24;

std::vector<unsigned char> nonceOf(const std::vector<unsigned char>& blob) {
    return {blob.begin() + 1, blob.begin() + 1 + kNonceSize};
}

class SealerNonces : public ::testing::Test {
protected:
    SealingKey key = SealingKey::random();
    Sealer sealer{key};
};

TEST_F(SealerNonces, EverySealOfOneValueTakesANewNonceAndOpens) {
    Sealer twin(key);
    std::set<std::vector<unsigned char>> nonces;
    constexpr int kSeals = 500;
    for (int i = 0; i < kSeals; ++i) {
        const Sealer& by = i % 2 == 0 ? sealer : twin;
        const auto blob = by.seal(ValueKind::Int, "Gold", 450, 7);
        ASSERT_EQ(blob.size(), Sealer::sealedSize());
        nonces.insert(nonceOf(blob));
        const auto opened = sealer.open(ValueKind::Int, "Gold", blob);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->value, 450);
        EXPECT_EQ(opened->write, 7U);
    }
    EXPECT_EQ(nonces.size(), static_cast<std::size_t>(kSeals));
}

// A child forked from a game that has sealed must not repeat the nonces its parent goes on to use.
TEST_F(SealerNonces, AForkedChildSealsWithNoncesOfItsOwn) {
    (void)sealer.seal(ValueKind::Int, "Gold", 1, 1);
    std::array<int, 2> pipeEnds{};
    ASSERT_EQ(pipe(pipeEnds.data()), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto nonce = nonceOf(sealer.seal(ValueKind::Int, "Gold", 2, 2));
        const bool sent = write(pipeEnds[1], nonce.data(), nonce.size()) == static_cast<ssize_t>(nonce.size());
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::vector<unsigned char> childNonce(kNonceSize);
    const ssize_t got = read(pipeEnds[0], childNonce.data(), childNonce.size());
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, static_cast<ssize_t>(kNonceSize));
    EXPECT_NE(childNonce, nonceOf(sealer.seal(ValueKind::Int, "Gold", 2, 2)));
}

}  // namespace
}  // namespace dw::store
