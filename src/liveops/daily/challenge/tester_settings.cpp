#include "liveops/daily/challenge/tester_settings.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "engine/core/files.h"
#include "engine/data/json.h"
#include "framework/core/debug_util.h"

namespace velmora::TesterSettings {
namespace {

struct Read {
  std::filesystem::path folder;
  Json settings;
};

std::optional<Read>& Cached() {
  static std::optional<Read> read;
  return read;
}

// Those of the data folder in use: a game started anew in the process on another folder has that folder's.
const Json& Settings() {
  std::optional<Read>& read = Cached();
  std::filesystem::path folder = Files::DataFolder();
  if (!read || read->folder != folder) {
    const auto text = DebugUtil::kDebugBuild ? Files::TryRead(folder / "tester.json") : std::nullopt;
    const auto parsed = text ? Json::TryParse(*text) : std::nullopt;
    read = Read{std::move(folder), parsed && parsed->IsObject() ? *parsed : Json::EmptyObject()};
  }
  return read->settings;
}

}  // namespace

bool DailyChallengeOn() {
  const Json* on = Settings().Find("dailyChallenge");
  return on && on->IsBool() && on->AsBool();
}

void Reload() { Cached().reset(); }

}  // namespace velmora::TesterSettings
