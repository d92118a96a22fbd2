#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/wiring.h"

// What the tables need from the layers above them.
namespace velmora {

class HomeViewConfig;

struct ConfigLevelProgressPort {
  virtual ~ConfigLevelProgressPort() = default;

  virtual int GetPassedLevelCount() const { return 0; }
  virtual int CurrLevelID() const { return 0; }
  virtual int GetLevelFailCount(int levelId) const { return 0; }
};
inline Port<ConfigLevelProgressPort> configLevelProgress{"ConfigLevelProgress"};

struct ConfigLevelLoopPort {
  virtual ~ConfigLevelLoopPort() = default;

  // The row of the level track for a level number; beyond the track's end, a stretch of it is repeated.
  virtual int GetCurLevel(int levelNumber) const { return levelNumber; }
};
inline Port<ConfigLevelLoopPort> configLevelLoop{"ConfigLevelLoop"};

// The common row of the config hub's slot module.
struct SlotCommon {
  bool IsOpen = false;
  // "levelCount,luckyChance,maxCount", with '#' between entries.
  std::string Config;
  // The rules' kinds, and their parameters with '#' between.
  std::vector<int> RulesType;
  std::string RulesValue;
};

struct ConfigSlotPort {
  virtual ~ConfigSlotPort() = default;

  virtual std::optional<SlotCommon> GetCommon() const { return std::nullopt; }
};
inline Port<ConfigSlotPort> configSlot{"ConfigSlot"};

struct ConfigChallengePort {
  virtual ~ConfigChallengePort() = default;

  virtual bool IsPassChallengeLevel(int challengeId) const { return false; }
};
inline Port<ConfigChallengePort> configChallenge{"ConfigChallenge"};

struct ConfigRoomViewPort {
  virtual ~ConfigRoomViewPort() = default;

  // May throw.
  virtual std::shared_ptr<HomeViewConfig> Build(int viewTypes, const std::string& path,
                                                const std::string& projectName) {
    return nullptr;
  }
};
inline Port<ConfigRoomViewPort> configRoomView{"ConfigRoomView"};

}  // namespace velmora
