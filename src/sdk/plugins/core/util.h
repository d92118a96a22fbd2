#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"

namespace velmora::Nexlet::Util {

// The parts of a native message, and the fields of a record in one. An empty text has none.
std::vector<std::string> DecodeKestrelMessage(std::string_view msg);
std::vector<std::string> DecodeStructString(std::string_view text);
std::string EncodeStructString(const std::vector<std::string>& fields);

// Spreads 0 to 1 over the whole numbers between the bounds, rounding up.
int Float01MapToInteger(float value01, int aInclude, int bInclude);
// Drops every character beyond the basic plane.
std::string RemoveEmojiFromString(std::string_view text);

// Random, in the hyphenated form of 36 characters. It draws nothing from the game's own generator.
std::string NewGuid();
// Runs the action once, at the delayed actions' next check.
void RunSoon(Action<> action);

// Stops the game's time while a service covers the game.
class TimeScaleKeeper {
 public:
  void OnHideGame(bool hidden);

 private:
  float _lastTimeScale = 1;
};

}  // namespace velmora::Nexlet::Util
