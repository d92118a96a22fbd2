#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "storage/storage_manager.h"
#include "storage/storage_sub_system.h"
#include "support/engine_test.h"

namespace velmora {

// An empty scene, with the profile of a new player.
class StorageTest : public EngineTest {
 protected:
  StorageTest() { LaunchSubSystem<StorageSubSystem>(); }
};

// Runs a step and says whether it left the profile as it was: a step that counts no change has nothing to save or
// upload.
template <typename Step>
::testing::AssertionResult ChangesNothingInTheProfile(Step&& step) {
  const uint64_t before = StorageManager::Instance().LocalVersion();
  step();
  const uint64_t after = StorageManager::Instance().LocalVersion();
  if (after == before) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the profile's version went from " << before << " to " << after;
}

}  // namespace velmora
