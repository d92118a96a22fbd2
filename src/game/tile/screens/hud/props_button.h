#pragma once

#include "configs/core/table.h"
#include "configs/rows/global_rows.h"
#include "economy/core/resource_id.h"
#include "engine/scene/component.h"
#include "engine/tweens/tween.h"
#include "framework/events/game_events.h"

namespace velmora {

class Button;
struct PropLesson;

// One of the props below the tray. It stays out of sight until the level that teaches it, where the first use is free.
class UIGamePropsButton : public Component {
 public:
  // The callback hears of each use that succeeds.
  void SetData(ResourceId prop, Action<> callback = {});
  void Refresh();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override { _onClickAction = nullptr; }
  void OnDestroy() override { _unlock.Kill(); }

 private:
  void OnLevelEnter();
  void OnLastTileTaken(const Game::EventData& data);
  void OnPropBought(const Game::EventData& data);
  void OnBtnUseProp();

  bool IsOffered() const;
  void JoinLesson();
  void CheckIfShowProps();
  void SetCanvasGroup(bool show);
  void SetCanvasShowWhenGuide();
  void ShowFreeTip(bool show);

  void AutoLock();
  void BreatheAnim(bool show);
  void DoBreatheAnimation();

  ResourceId _prop = ResourceId::Unkown;
  RowPtr<TableBoost> _boostData;
  Action<> _onClickAction;
  // Null for a prop that is not on offer.
  const PropLesson* _lesson = nullptr;

  Ref<Button> _button;
  Ref<Node> _icon;
  Ref<Node> _countGroup;
  Ref<Node> _freeTip;
  Tween _unlock;
  Tween _breath;
  bool _isBreathing = false;
  bool _revealed = false;
  // Every tile left is in the tray: the level is won, whatever its last triples still have to show.
  bool _boardTaken = false;
};

}  // namespace velmora
