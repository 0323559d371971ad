// The committed assets must be what the generator writes today, so that a change to it
// cannot slip in unnoticed, and it must write the same bytes each time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "asset_io.h"

namespace {

namespace fs = std::filesystem;

// Keys are paths relative to the root with forward slashes, so two trees in different places can
// be compared name by name. Directories themselves are not recorded.
std::map<std::string, std::vector<uint8_t>> tree(const fs::path& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] =
                asset_test::readBytes(entry.path());
    return files;
}

class Regenerated : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder;
        // removing it first clears leftovers from an earlier process with the same id.
        out_ = fs::temp_directory_path() / ("pekorin_assets_" + std::to_string(getpid()));
        fs::remove_all(out_);
    }
    void TearDown() override { fs::remove_all(out_); }

    void generate(const fs::path& dir) {
        // Both paths are quoted so that spaces in them survive the shell.
        const std::string command =
            std::string("\"") + MAKE_ASSETS_EXE + "\" \"" + dir.string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    fs::path out_;
};

TEST_F(Regenerated, MatchesTheCommittedAssetsByteForByte) {
    generate(out_);
    const auto fresh = tree(out_);
    const auto committed = tree(asset_test::assetRoot());
    // This pass finds new and changed files; the one after it finds committed files that the
    // generator has stopped writing, which this direction cannot see.
    for (const auto& [name, bytes] : fresh) {
        const auto it = committed.find(name);
        if (it == committed.end()) {
            ADD_FAILURE() << name << " is generated but not committed";
            continue;
        }
        EXPECT_TRUE(it->second == bytes) << name << " differs from the committed file";
    }
    for (const auto& [name, bytes] : committed)
        EXPECT_TRUE(fresh.count(name)) << name << " is committed but no longer generated";
}

}  // namespace
