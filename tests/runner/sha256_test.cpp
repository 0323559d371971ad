// Our own SHA-256, which the builds without nettle fingerprint the proof lines' files with,
// against the standard's examples and against nettle's.
#include "runner/sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace pekorin {
namespace {

std::string Hex(const Sha256Digest& digest) {
    std::string text;
    char pair[3];
    for (const uint8_t byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

TEST(Sha256, GivesTheStandardsExampleDigests) {
    const struct {
        std::string message, digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(Sha256Own(c.message)), c.digest) << c.message.size() << " bytes";
        EXPECT_EQ(Hex(Sha256(c.message)), c.digest) << c.message.size() << " bytes";
        EXPECT_EQ(Sha256Hex(c.message), c.digest) << c.message.size() << " bytes";
    }
}

// Every length around the block and padding boundaries, with bytes of every value.
TEST(Sha256, OursAgreesWithTheLibrarysForEveryLengthUpToFourBlocks) {
    std::mt19937 random(21);
    for (size_t length = 0; length <= 256; ++length) {
        std::string message(length, '\0');
        for (char& c : message) c = static_cast<char>(random());
        EXPECT_EQ(Hex(Sha256Own(message)), Hex(Sha256(message))) << length << " bytes";
    }
}

}  // namespace
}  // namespace pekorin
