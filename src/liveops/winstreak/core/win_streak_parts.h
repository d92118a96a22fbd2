#pragma once

#include <array>
#include <string>
#include <string_view>

#include "economy/wallet/res_data.h"
#include "engine/core/callback.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"

// The parts that every mode's win-streak map is made of: the jumping heads, the platforms, the tip bubble and the fly
// text.
namespace velmora {

class Animator;
class Image;

// A head that shows up, jumps and falls by the states of its animator.
class UIHead_Tile : public Component {
 public:
  DERIVED_FIELDS(UIHead_Tile, Component, isOther);

  enum Status { Win = 1, Fail = 2 };

  void PlayAni(std::string_view aniName);
  void DoHeadShowAni(float waitTime);
  // To a local position; `onLanded` runs when it is there.
  void Jump(Vec3 targetPos, int status, float delayTime, Action<> onLanded = {});
  // A robot's head shows the portrait of that id; the player's own ignores it.
  virtual void SetData(int /*itemId*/) {}

  // The crowd's copies show a robot; the player's own head does not.
  bool isOther = false;

 protected:
  void Awake() override;
  virtual void PrivateAwake() = 0;

 private:
  Routine JumpAfter(Vec3 targetPos, int status, float delayTime, Action<> onLanded);

  Ref<Animator> _animator;
};

// A platform of the map: it plays its states and tells which one was tapped.
class UIPlat_Tile : public Component {
 public:
  void initData(int index) { _index = index; }
  void SetClickAction(Action<int> action) { _clickAction = std::move(action); }
  void playDisappearAni();
  void playNormalLoop();
  // Of its child "FailPos" followed by index + 1.
  Vec3 GetFailedPos(int index) const;
  void Show() { SetActive(true); }
  void Hide() { SetActive(false); }
  // Whether a tap reaches it.
  void SetTappable(bool tappable);

 protected:
  void Awake() override;

 private:
  void click();

  Ref<Animator> _animator;
  Action<int> _clickAction;
  int _index = 0;
  bool _tappable = false;
};

// A bubble with an arrow on one side; a second tap hides it.
class UItips_Tile : public Component {
 public:
  enum Arrow { None = 0, Left = 1, Right = 2, Up = 3 };
  // Where the bubble stands beside a platform: its arrow and its offset.
  struct Placement {
    int arrow = Right;
    float x = 0, y = 0;
  };
  // One for each platform, the start first, and one for any beyond.
  using Placements = std::array<Placement, 9>;

  void ShowTip(int index, const Node& target, std::string_view text, const Placements& placements);
  void Show(std::string_view text, Vec3 position, int showArrow, float offsetX, float offsetY);
  void ShowRewardTips(const Node& reward);
  bool IsShown() const { return OwnNode().ActiveSelf(); }

 protected:
  void Awake() override { Prepare(); }

 private:
  void Prepare();

  bool _isAwake = false;
};

namespace Store {

// "+" and an amount with its icon, which hides itself after a second.
class UIStoreAddEffectItem_Tile : public Component {
 public:
  void Init();
  void SetInfo(int itemid, int itemcount);

 protected:
  void Awake() override { Init(); }
  void Update() override;
  // "+" and the amount; a mode may write it its own way.
  virtual std::string AmountText(const ResData& amount) const;

 private:
  Ref<Image> _icon;
  Ref<Node> _count;
  bool _isInit = false;
  bool _isShow = false;
  float _timer = 1;
};

}  // namespace Store

void RegisterWinStreakParts();

}  // namespace velmora
