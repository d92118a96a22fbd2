/*
 * Plays the map's motion and feedback by switching animator states, tweening local positions and
 * turning nodes on and off. Children are found by name and checked before use, so an absent one
 * skips its step. Taps and landings go back to the owner through callbacks. The bubble and the fly
 * text set themselves up once, on waking or on first use, whichever comes first.
 */
#include "liveops/winstreak/core/win_streak_parts.h"

#include "economy/wallet/res_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/scene/component_class.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

constexpr float kJumpHeight = 100;

void SetLabel(const Ref<Node>& node, std::string_view text) {
  if (node) node->GetOrAdd<LocalizeTextMeshProUGUI>()->SetText(text);
}

}  // namespace

// The animator is fetched first so that a derived head can already play a state in PrivateAwake.
void UIHead_Tile::Awake() {
  _animator = Get<Animator>();
  PrivateAwake();
}

void UIHead_Tile::PlayAni(std::string_view aniName) {
  if (_animator) _animator->Play(aniName);
}

// The head is hidden meanwhile, so the wait cannot be a routine of its own.
void UIHead_Tile::DoHeadShowAni(float waitTime) {
  const auto show = Guard(this, [this] {
    SetActive(true);
    PlayAni(isOther ? "matchother" : "matchone");
  });
  if (waitTime <= 0) return show();
  // The wait is cut to whole milliseconds: 0.2567 becomes 0.256 seconds.
  Tweens::DelayedCall(static_cast<float>(static_cast<int>(waitTime * 1000)) / 1000, show, false);
}

void UIHead_Tile::Jump(Vec3 targetPos, int status, float delayTime, Action<> onLanded) {
  StartRoutine(JumpAfter(targetPos, status, delayTime, std::move(onLanded)));
}

// The arguments are taken by value because they must outlive the call across the waits. The
// routine ends once the tween has started, so only onLanded tells of the landing.
Routine UIHead_Tile::JumpAfter(Vec3 targetPos, int status, float delayTime, Action<> onLanded) {
  const bool fail = status == Fail;
  // The side of a fall is chosen before the wait: from x 10 to 50 plays jump2_2, an equal or
  // smaller target x jump2_1.
  const std::string state = !fail ? "jump1" : OwnNode().LocalPosition().x < targetPos.x ? "jump2_2" : "jump2_1";
  const float seconds = fail ? 0.42f : 0.33f;
  const float takeOff = fail ? 0 : 0.08f;
  if (delayTime > 0) co_await Seconds(static_cast<float>(static_cast<int>(delayTime * 1000)) / 1000);
  PlayAni(state);
  if (takeOff > 0) co_await Seconds(takeOff);
  Tweens::LocalJump(GetNode(), targetPos, kJumpHeight, 1, seconds).OnComplete([onLanded = std::move(onLanded)] {
    if (onLanded) onLanded();
  });
}

void UIPlat_Tile::Awake() {
  _animator = Get<Animator>();
  if (const auto button = Find<Button>("Button")) button->onClick += Guard(this, [this] { click(); });
}

// Taps are dropped until SetTappable(true), since the flag starts false.
void UIPlat_Tile::click() {
  if (_tappable && _clickAction) _clickAction(_index);
}

void UIPlat_Tile::SetTappable(bool tappable) { _tappable = tappable; }

void UIPlat_Tile::playDisappearAni() {
  if (_animator) _animator->Play("disappear");
}

void UIPlat_Tile::playNormalLoop() {
  if (_animator) _animator->Play("idle");
}

// Index 0 reads "FailPos1"; without that child the platform's own position serves. Jump takes a
// local target, so convert this one first.
Vec3 UIPlat_Tile::GetFailedPos(int index) const {
  const Ref<Node> spot = Find("FailPos" + std::to_string(index + 1));
  return spot ? spot->Position() : OwnNode().Position();
}

void UItips_Tile::Prepare() {
  // Runs once. A later first Awake would otherwise blank the text and hide a bubble that Show had
  // just filled.
  if (std::exchange(_isAwake, true)) return;
  SetLabel(Find("Text"), "");
  SetActive(false);
}

void UItips_Tile::Show(std::string_view text, Vec3 position, int showArrow, float offsetX, float offsetY) {
  Prepare();
  // A call while the bubble is up only hides it, even for another target or text.
  if (OwnNode().ActiveSelf()) {
    SetActive(false);
    return;
  }
  OwnNode().SetPosition(position);
  SetLabel(Find("Text"), text);
  const char* arrows[] = {"Left", "Right", "Up"};
  for (int i = 0; i < 3; ++i) {
    if (const Ref<Node> arrow = Find(arrows[i])) arrow->SetActive(showArrow == i + 1);
  }
  // Must follow SetPosition, which would overwrite the offset.
  if (offsetX != 0 || offsetY != 0) OwnNode().SetLocalPosition(OwnNode().LocalPosition() + Vec3(offsetX, offsetY, 0));
  SetActive(true);
}

void UItips_Tile::ShowTip(int index, const Node& target, std::string_view text, const Placements& placements) {
  const Placement placed = index >= 0 && index < 8 ? placements[index] : placements[8];
  Show(text, target.Position(), placed.arrow, placed.x, placed.y);
}

void UItips_Tile::ShowRewardTips(const Node& reward) {
  Show(LocalizationManager::Instance().GetLocalizedString("UI_lava_explain1"), reward.Position(), Up, 0, -30);
}

namespace Store {

void UIStoreAddEffectItem_Tile::Init() {
  if (std::exchange(_isInit, true)) return;
  _icon = Find<Image>("Icon");
  _count = Find("Count");
}

void UIStoreAddEffectItem_Tile::SetInfo(int itemid, int itemcount) {
  Init();
  const ResData amount(itemid, itemcount);
  if (_icon) _icon->SetSprite(amount.GetIconSprite());
  SetLabel(_count, AmountText(amount));
  SetActive(true);
  // A new amount during the display restarts the full second.
  _timer = 1;
  _isShow = true;
}

std::string UIStoreAddEffectItem_Tile::AmountText(const ResData& amount) const { return "+" + amount.GetNumStr(); }

void UIStoreAddEffectItem_Tile::Update() {
  if (!_isShow) return;
  _timer -= Time::DeltaTime();
  if (_timer > 0) return;
  _isShow = false;
  SetActive(false);
  OwnNode().SetLocalPosition(Vec3(0));
}

}  // namespace Store

// UIHead_Tile is left out because it is abstract.
void RegisterWinStreakParts() { RegisterComponents<UIPlat_Tile, UItips_Tile, Store::UIStoreAddEffectItem_Tile>(); }

}  // namespace velmora
