#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "app/guide/guide_kinds.h"
#include "engine/scene/component.h"
#include "framework/core/sub_system.h"

namespace velmora {

struct TableGuide;

// The tutorials of the tile game and the lobby. Screens register the nodes that guides point at, trigger guides at
// fixed moments, and finish the one that shows when the player uses its target.
class GuideSubSystem : public GlobalSystem<GuideSubSystem> {
 public:
  using Row = std::shared_ptr<const TableGuide>;

  // A node of the interface or, for a row with isWorldPos, of the board.
  void RegisterTarget(GuideTargetType targetType, Node* element, std::string_view targetParam = {});
  void UnRegisterTarget(GuideTargetType targetType, std::string_view targetParam = {});
  Ref<Node> GetTarget(GuideTargetType targetType, std::string_view param = {}) const;
  // The row's target at that position.
  Ref<Node> GetTarget(const TableGuide& row, size_t position) const;

  // True when nothing would start there.
  bool isFinished(GuideTrigger position) const;
  // The guide shows once its main target does. A suppressed trigger gives true and shows nothing.
  bool Trigger(GuideTrigger position, std::string_view param = {});
  // Saves the guide that would start there as finished, unseen.
  void SetGuideFinish(GuideTrigger position);

  bool IsShowingGuide() const { return _currentConfig != nullptr; }
  // The guide that shows or waits for its target, or nothing.
  const Row& Current() const { return _currentConfig; }
  bool IsShowingGuideSkills() const;
  bool CurPropSkillsGuideIsSameWithMe(int id) const;

  // For the target's own screen: ignored when the guide points at something else.
  void FinishCurrent(GuideTargetType sourceTarget);
  // These close the window whatever shows. The middle two count only a booster's or a new tile's guide as finished.
  void FinishCurrent();
  void FinishCurrentPropsSkill();
  void FinishCurrentTeachNewBlocks();
  void CancelCurrent() { End(false); }

 private:
  using TargetKey = std::pair<GuideTargetType, std::string>;

  static TargetKey KeyOf(GuideTargetType type, std::string_view param);
  Row FindMatchConfig(GuideTrigger position, std::string_view param) const;
  bool IsGuideFinished(const std::string& guideId) const;
  Routine ShowGuide(Row row);
  void SendBI() const;
  void End(bool finished);
  void SetFinished(const TableGuide& row);

  // Since the app started, saved or not.
  std::set<std::string> _cacheGuideFinished;
  std::map<TargetKey, Ref<Node>> _targets;
  Row _currentConfig;
};

}  // namespace velmora
