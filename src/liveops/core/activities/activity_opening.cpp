/*
 * Runs the preview and the unlock test of an activity by pairing its one list of types with either
 * list of thresholds, and derives the level shown to the player from the first unlock threshold.
 */
#include "liveops/core/activities/activity_opening.h"

#include "liveops/core/activities/activity_manager.h"

namespace velmora {

bool ActivityOpening::Passes(const std::vector<int>& params) const {
  return _levels == Levels::Screw ? ActivityManager::SMCheckOpenType(*_types, params)
                                  : ActivityManager::CheckOpenType(*_types, params);
}

bool ActivityOpening::PreviewPasses() const { return Passes(*_previewParams); }

bool ActivityOpening::UnlockPasses() const { return Passes(*_unlockParams); }

std::optional<int> ActivityOpening::OpenLevel() const {
  if (_unlockParams->empty()) return std::nullopt;
  // A first threshold of 20 gives 21.
  return _unlockParams->front() + 1;
}

std::string ActivityOpening::OpenLevelText(bool shown) const {
  const std::optional<int> level = OpenLevel();
  return shown && level ? std::to_string(*level) : std::string();
}

}  // namespace velmora
