#pragma once

#include "engine/scene/component.h"

namespace velmora {

class UIWindow;

enum class TargetEnum { CollectRoom, Key, Coin };

// Counts one of a level's targets. The victory window lifts it above itself and empties it into the rewards.
class UIGameTargetController : public Component {
 public:
  void Init(TargetEnum target);

  // Both are 0 without a board.
  int TotalCount() const;
  int CollectedCount() const;
  Ref<Node> GetTergetObject() const { return Child("Icon"); }

  void ShowCount(int count);
  void OnItemLanded();
  // Runs the shown count from one number to the other.
  void StartAction(int from, int to, float seconds);

  void SetSortingOrder(const UIWindow& window);
  void RestoreSortingOrder();

 private:
  TargetEnum _targetEnum = TargetEnum::CollectRoom;
};

}  // namespace velmora
