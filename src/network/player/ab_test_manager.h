#pragma once

#include <string>

#include "framework/core/singleton.h"

// Kept apart from the game's own ABTestManager, which reads what this one stores.
namespace velmora::ABTest {

// Fetches the player's A/B assignments. Groups go into the profile, and their payloads into the preferences.
class ABTestManager : public Singleton<ABTestManager> {
 public:
  static constexpr char ABTEST_CONFIG_PREFIX[] = "ABTEST_";

  // Ends in an ABTestRequestFinishEvent. A test that the reply leaves out keeps its earlier group and payload.
  void Init();
  // The test's payload; empty when there is none, or it cannot be read.
  std::string GetConfig(const std::string& key) const;
};

}  // namespace velmora::ABTest
