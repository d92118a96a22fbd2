#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/wiring.h"
#include "engine/data/enum_names.h"

namespace velmora {

class Node;

// When a guide of the 3D mode may start. The guide table holds these numbers.
NAMED_ENUM(GuideTriggerTM, None, StoryEnd, GuideEnd, BackHomeFromTMatch, MatchGameStart, LevelPrepareOpen,
           AfterAddResources, GoldenPass = 15);

// What a guide of the 3D mode points at; also who reports an action on it.
NAMED_ENUM(GuideTargetTypeTM, None, MainPlay = 2, MatchItemTripleOfOne = 7, MatchItemTripleOfTwo,
           MatchItemTripleOfThree, MatchTaskList, LevelPrepareBoost, MatchBoost, MatchItemGoldenHatter,
           LobbyLevelButton, MatchItemWeeklyChallenge, MatchCenter, GoldenPassGateView = 27, GoldenPassFreeIcon,
           GoldenPassProgress, GoldenPassPayReward);

// What the level asks of the mode's guides, which lead the first levels. The guides fill it; inert, there are none.
struct TMatchGuidesPort {
  virtual ~TMatchGuidesPort() = default;
  // Whether the guides run now; the rest is only asked while they do.
  virtual bool Running() { return false; }
  virtual bool Trigger(GuideTriggerTM position, const std::string& param) { return false; }
  virtual void RegisterTarget(GuideTargetTypeTM type, Ref<Node> target, const std::string& param) {}
  virtual Ref<Node> GetTarget(GuideTargetTypeTM type, const std::string& param) { return nullptr; }
  virtual void FinishCurrent(GuideTargetTypeTM source) {}
  virtual bool IsFinished(const std::string& guideId, bool checkSave) { return false; }
  virtual bool IsShowingGuide() { return false; }
  // Whether nothing of the pile may be taken now: a guide waits for it to rest, or the press that ended a guide is
  // still down.
  virtual bool WaitsForThePile() { return false; }
  virtual std::string GetCurGuideId() { return {}; }
  virtual void ClearCacheFinishedGuide() {}
};
inline Port<TMatchGuidesPort> tripleMatchGuides{"TripleMatchGuides"};

}  // namespace velmora
