#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

namespace velmora {
namespace {

struct Counter {
  int count = 0;
};

// Opaque to the compiler, so that no access below is folded away.
Counter* volatile nowhere = nullptr;
alignas(8) unsigned char bytes[16] = {};

int ReadThroughNull() { return nowhere->count; }

int ReadMisaligned() {
  unsigned char* volatile start = bytes + 1;
  return *reinterpret_cast<const int*>(start);
}

// A null or misaligned access in a checked build stops the program, and the report says where, as the other checks'
// reports do: the two stop at a trap, which the address checker reports with its stack.
TEST(CheckedBuild, ANullOrMisalignedAccessStopsAndTellsWhere) {
#if defined(__has_feature) && __has_feature(address_sanitizer)
  const struct {
    const char* what;
    std::function<int()> access;
  } cases[] = {
      {"null", ReadThroughNull},
      {"misaligned", ReadMisaligned},
  };
  for (const auto& test : cases) {
    EXPECT_DEATH(test.access(), "checked_build_test\\.cpp:[0-9]+") << test.what;
  }
#else
  GTEST_SKIP() << "only a checked build has the checks";
#endif
}

}  // namespace
}  // namespace velmora
