/*
 * Reads the testers' switches from tester.json, keeps the parsed object until Reload drops it, and
 * answers false for a switch that is not a plain true.
 */
#include "liveops/daily/tester_settings.h"

#include <optional>

#include "engine/core/files.h"
#include "engine/data/json.h"
#include "framework/core/debug_util.h"

namespace velmora::TesterSettings {
namespace {

std::optional<Json>& Cached() {
  static std::optional<Json> settings;
  return settings;
}

const Json& Settings() {
  std::optional<Json>& settings = Cached();
  if (!settings) {
    const auto text = DebugUtil::kDebugBuild ? Files::TryRead(Files::DataFolder() / "tester.json") : std::nullopt;
    const auto parsed = text ? Json::TryParse(*text) : std::nullopt;
    // Outside a debug build, or without a JSON object in the file, an empty object is kept, so the
    // file is not tried again before Reload.
    settings = parsed && parsed->IsObject() ? *parsed : Json::EmptyObject();
  }
  return *settings;
}

}  // namespace

bool DailyChallengeOn() {
  const Json* on = Settings().Find("dailyChallenge");
  return on && on->IsBool() && on->AsBool();
}

void Reload() { Cached().reset(); }

}  // namespace velmora::TesterSettings
