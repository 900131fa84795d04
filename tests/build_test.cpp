#include <gtest/gtest.h>

#include <string>

namespace {

// The configurations that CMake builds with assertions off; the tests of a
// debug build, or of one with no build type, must see them on, or their
// code would go untested.
TEST(BuildTest, NdebugIsSetExactlyInTheReleaseConfigurations) {
  const std::string config = FELADAT36_CONFIG;
  bool expected = false;
  if (config == "Release" || config == "RelWithDebInfo" ||
      config == "MinSizeRel") {
    expected = true;
  } else if (config != "Debug" && !config.empty()) {
    GTEST_SKIP() << "no rule for configuration " << config;
  }
#ifdef NDEBUG
  const bool ndebug = true;
#else
  const bool ndebug = false;
#endif
  EXPECT_EQ(ndebug, expected)
      << "configuration \"" << config << "\" "
      << (ndebug ? "defines" : "does not define") << " NDEBUG";
}

} // namespace
