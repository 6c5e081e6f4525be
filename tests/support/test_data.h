#pragma once

// The fixture site and the golden pages in tests/data, which the page writers' tests and
// the batch program's tests both use.

#include <filesystem>

namespace zentrova::testing {

inline const std::filesystem::path kTestData = ZENTROVA_TEST_DATA;
inline const std::filesystem::path kSite = kTestData / "site";
inline const std::filesystem::path kGolden = kTestData / "golden";

}  // namespace zentrova::testing
