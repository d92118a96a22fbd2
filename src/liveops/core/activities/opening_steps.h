#pragma once

#include <string>

#include "liveops/core/activities/activity_opening.h"

namespace velmora {

// The opening of an activity whose record keeps that it has been seen and that it is unlocked, and whose config row
// may be missing. The rules derive from it and give it, as a friend:
//
//   const Config* Current() const;    // the run's config row, or null
//   ActivityOpening Opening() const;  // the tests of that row, asked only while there is one
//   Record& Record() const;
//   bool InWindow() const;            // the run is open or in its reward time
//   RowPtr<Mapping> GetCommon();
//   void Rechoose();                  // reads the config rows again and builds the model
template <class Rules>
class OpeningSteps {
 public:
  // After each activity list and scene change: shows, then opens the activity.
  void UpdateActivityState() {
    if (!Self().Current()) return;
    Self().Opening().UpdateState(
        Self().Record(), Self().GetCommon().get(), [&] { return IsOpen(); }, [&] { Self().Rechoose(); });
  }

  bool IsPreviewOpen() const {
    return Self().Current() &&
           Self().Opening().IsPreviewOpen(Self().InWindow(), Self().Record().IsActivityCanPreview());
  }
  bool IsOpen() const {
    return Self().Current() && Self().Opening().IsOpen(Self().InWindow(), Self().Record().IsActivityUnlock());
  }

  // The level at which it opens, as text; empty unless it shows or is open.
  std::string GetOpenLevel() const {
    const bool shown = IsPreviewOpen() || IsOpen();
    return shown ? Self().Opening().OpenLevelText(true) : std::string();
  }

 private:
  Rules& Self() { return static_cast<Rules&>(*this); }
  const Rules& Self() const { return static_cast<const Rules&>(*this); }
};

}  // namespace velmora
