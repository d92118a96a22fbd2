#pragma once

#include <optional>
#include <string>
#include <vector>

#include "liveops/core/activities/open_condition.h"

// When an activity may be seen and when it opens, by its config row's open condition (open_condition.h). An activity
// without a preview reads both tests with the one list of thresholds:
//
//   const auto opening = ActivityOpening::Of(*_curActivity);
//   bool IsOpen() { return _curActivity && opening.IsOpen(IsActivityOpened() || IsActivityInReward(), unlocked); }
namespace velmora {

class ActivityOpening {
 public:
  // Which level count the thresholds of the played levels read.
  enum class Levels { Tile, Screw };

  // The lists are read, not kept: they live as long as the row that they come from.
  ActivityOpening(const std::vector<int>& types, const std::vector<int>& previewParams,
                  const std::vector<int>& unlockParams, Levels levels = Levels::Tile)
      : _types(&types), _previewParams(&previewParams), _unlockParams(&unlockParams), _levels(levels) {}

  // A row that is seen before it opens.
  static ActivityOpening Of(const PreviewedOpenCondition& row, Levels levels = Levels::Tile) {
    return {row.OpenType, row.OpenTypeParam, row.OpenTypePreview, levels};
  }
  // A row without a preview: both tests read its one list of thresholds.
  static ActivityOpening Unlocking(const OpenCondition& row, Levels levels = Levels::Tile) {
    return {row.OpenType, row.OpenTypeParam, row.OpenTypeParam, levels};
  }

  bool PreviewPasses() const;
  bool UnlockPasses() const;

  // `inWindow`: the activity runs or is in its reward time.
  bool IsPreviewOpen(bool inWindow, bool canPreview) const { return canPreview && inWindow && PreviewPasses(); }
  bool IsOpen(bool inWindow, bool unlocked) const { return unlocked && inWindow && UnlockPasses(); }

  // The level that the player is told opens it: the first opening threshold plus one. Nothing without thresholds.
  std::optional<int> OpenLevel() const;
  // The first opening threshold itself; 0 without thresholds.
  int FirstUnlockParam() const { return _unlockParams->empty() ? 0 : _unlockParams->front(); }
  // The same as text, empty unless `shown` (the entrance may show it or it is open).
  std::string OpenLevelText(bool shown) const;

  // The step that the registry runs after each activity list and on each scene change. Once the preview holds, the
  // record remembers it (when it keeps that); when the activity may open and is locked or outside its window, and
  // there is a first mapping row, the record takes the config row that it names, `rechoose` builds the model, and the
  // record is unlocked. The row is set straight away, so a list that names the same row changes nothing in the
  // profile. `isOpen` is asked only for a record that is unlocked already. True when it unlocked.
  template <class Record, class Mapping, class IsOpen, class Rechoose>
  bool UpdateState(Record& record, const Mapping* firstMapping, IsOpen&& isOpen, Rechoose&& rechoose) const {
    if (!PreviewPasses()) return false;
    if constexpr (requires { record.SetIsActivityCanPreview(true); }) record.SetIsActivityCanPreview(true);
    if (!UnlockPasses() || (record.IsActivityUnlock() && isOpen()) || !firstMapping) return false;
    record.SetActiveId(firstMapping->ActivityId);
    rechoose();
    record.SetIsActivityUnlock(true);
    return true;
  }

 private:
  bool Passes(const std::vector<int>& params) const;

  const std::vector<int>* _types;
  const std::vector<int>* _previewParams;
  const std::vector<int>* _unlockParams;
  Levels _levels;
};

}  // namespace velmora
