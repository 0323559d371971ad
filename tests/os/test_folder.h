// A folder of each test's own under the system's temporary folder, removed after it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace pekorin {

class TestFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        root_ =
            std::filesystem::temp_directory_path() / ("pekorin-os-test-" + std::to_string(seed()));
        std::filesystem::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // Paths go to the seam as UTF-8 with forward slashes, as the game builds them.
    std::string Path(const std::string& name) const {
        return reinterpret_cast<const char*>(root_.generic_u8string().c_str()) + std::string("/") +
               name;
    }

    std::filesystem::path root_;
};

}  // namespace pekorin
