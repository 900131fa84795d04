#include <gtest/gtest.h>

#include <string>

namespace {

// Whether each configuration compiles with NDEBUG, as CONTRIBUTING.md says
// of the sanitizer build. CMake adds -DNDEBUG for its three release
// configurations only. None, which Debian's dh passes, and an empty build
// type get no flags of CMake's own, only the builder's CXXFLAGS, and
// dpkg-buildflags gives none that sets NDEBUG. The code calls no assert(),
// so this pins the flags of each build, not what they switch.
struct NdebugCase {
  const char *config;
  bool ndebug;
};

constexpr NdebugCase kNdebugCases[] = {
    {"Release", true}, {"RelWithDebInfo", true}, {"MinSizeRel", true},
    {"Debug", false},  {"None", false},          {"", false},
};

TEST(BuildTest, NdebugIsSetExactlyInTheReleaseConfigurations) {
  const std::string config = FELADAT36_CONFIG;
  const NdebugCase *rule = nullptr;
  for (const NdebugCase &c : kNdebugCases) {
    if (config == c.config) {
      rule = &c;
    }
  }
  if (rule == nullptr) {
    GTEST_SKIP() << "no rule for configuration " << config;
  }
#ifdef NDEBUG
  const bool ndebug = true;
#else
  const bool ndebug = false;
#endif
  EXPECT_EQ(ndebug, rule->ndebug)
      << "configuration \"" << config << "\" "
      << (ndebug ? "defines" : "does not define") << " NDEBUG";
}

} // namespace
