// Table cases carry a short ASCII name, Name(case), declared beside the case's type: CTest
// lists each case by it, and a failure shows it instead of the case's bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace pekorin::testing {

// The name generator for INSTANTIATE_TEST_SUITE_P.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return Name(info.param);
    }
};

// "m23" for -23: a test name holds only letters, digits and underscores.
inline std::string SignedName(int n) {
    std::string name = n < 0 ? "m" : "";
    return name.append(std::to_string(n < 0 ? -n : n));
}

}  // namespace pekorin::testing
