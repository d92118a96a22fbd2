#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/utils/small_tools.h"

#include <algorithm>
#include <utility>

#include "engine/physics2d/hinge_joint_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "modes/screw/core/level/additional_play.h"

namespace velmora::ScrewScripts {

void Mover::Start(Node& node, Vec3 target, float seconds, std::function<void()> arrival) {
  _from = node.LocalPosition();
  _to = target;
  _seconds = seconds;
  _elapsed = 0;
  _arrival = std::move(arrival);
}

bool Mover::Tick(Node& node, float deltaTime) {
  if (!_arrival) return false;
  _elapsed += deltaTime;
  const float t = _seconds > 0 ? std::min(1.0f, _elapsed / _seconds) : 1.0f;
  node.SetLocalPosition(_from + (_to - _from) * t);
  if (t < 1) return true;
  auto arrival = std::move(_arrival);
  _arrival = nullptr;
  arrival();
  return false;
}

// Screws

void ScrewItem::StartMove(HoleItemBase& hole, std::function<void()> arrival) {
  if (!_data) return;
  const ScrewHoleItemData* target = hole.Data();
  _data->movingToScrewHoleType = target ? target->ScrewHoleBelongType() : EScrewHoleBelongType::None;
  // The screw travels with its hole from now on, a leaving box included.
  OwnNode().SetParent(&hole.OwnNode(), true);
  _mover.Start(OwnNode(), Vec3(0, 0, -0.1f), ScrewMatchConst::ScrewMoveTime, [this, arrival = std::move(arrival)] {
    if (_data) _data->movingToScrewHoleType = EScrewHoleBelongType::None;
    if (auto landed = std::exchange(onArrived, nullptr)) landed();
    if (arrival) arrival();
  });
}

void ScrewItem::OnClick(bool force) {
  if (onTap) onTap(*this, force);
}

void ScrewItem::Release() { _data = nullptr; }

void ScrewItem::ChangeScrewColor(EScrewShape shape, int color) {
  if (!_data) return;
  ScrewData& data = _data->GetScrewData();
  data.screwShape = shape;
  data.colorType = color;
  const Ref<Node> hat = OwnNode().Find("Hat");
  if (!hat) return;
  if (const Ref<SpriteRenderer> sprite = hat->Get<SpriteRenderer>()) sprite->SetColor(data.GetScrewColor());
  // Swells and settles on the game's clock.
  constexpr float kSwell = 1.2f;
  constexpr float kSeconds = 0.25f;
  Tweens::Scale(hat, Vec3(kSwell), kSeconds).SetUnscaled(false).OnComplete([hat] {
    if (hat) Tweens::Scale(hat, Vec3(1), kSeconds).SetUnscaled(false);
  });
}

void ScrewItem::ChangeScrewPlay(const std::map<EAddtionalPlayType, std::shared_ptr<AdditionalPlayBase>>& list) {
  if (!_data || list.empty()) return;
  _data->SetAdditionalPlayList(list);
  const Ref<Node> body = OwnNode().Find("ScrewBody");
  for (const auto& [kind, play] : _data->AdditionalPlayList()) {
    if (kind == EAddtionalPlayType::SwapRope || !play || !play->HasGo()) continue;
    const bool onTheHead = kind == EAddtionalPlayType::Ice || kind == EAddtionalPlayType::Switch ||
                           kind == EAddtionalPlayType::Bomb || kind == EAddtionalPlayType::Lock ||
                           kind == EAddtionalPlayType::LockKey;
    const Ref<Node> piece = play->GetAdditionalPlayGo();
    piece->SetParent(onTheHead && body ? body.Get() : &OwnNode(), true);
    piece->SetLocalPosition(Vec3(0, 0, piece->LocalPosition().z));
  }
}

void ScrewItem::Update() {
  _mover.Tick(OwnNode(), Time::DeltaTime());
  // A bomb's fuse burns while nothing covers its screw.
  if (_data && _data->ScrewPlaceType() == EScrewPlaceType::Panel)
    if (auto* bomb = _data->GetAdditionPlay<AdditionalPlay_Boom>(EAddtionalPlayType::Bomb))
      bomb->OnIsShowFire(_data->IsUncovered());
}

// Panels

void PanelItem::Pin(int screwId, Node& hole) {
  const Ref<HingeJoint2D> joint = OwnNode().Add<HingeJoint2D>();
  joint->SetAnchor(Vec2(hole.LocalPosition().x, hole.LocalPosition().y));
  _pins[screwId] = joint;
}

void PanelItem::Unpin(int screwId) {
  const auto pin = _pins.find(screwId);
  if (pin == _pins.end()) return;
  if (pin->second) {
    pin->second->SetEnabled(false);
    pin->second->DestroyComponent();
  }
  _pins.erase(pin);
}

void PanelItem::Update() {
  if (!_data || !onFallen || OwnNode().Position().y > fallenBelow) return;
  onFallen(*this);
  _data = nullptr;
  OwnNode().Destroy();
}

// Boxes

void ScrewBoxItem::StartMove(Vec3 target, bool isInCurScrewBoxIndex, bool isFirstCanMoveScrewBox,
                             std::function<void()> arrival) {
  Node* parent = OwnNode().ParentPointer();
  const Vec3 local = parent ? parent->InverseTransformPoint(target) : target;
  _mover.Start(OwnNode(), local, ScrewMatchConst::ScrewBoxMoveTime, [this, arrival = std::move(arrival)] {
    if (_data) _data->MoveAniComplete = true;
    if (arrival) arrival();
  });
}

void ScrewBoxItem::Update() { _mover.Tick(OwnNode(), Time::DeltaTime()); }

}  // namespace velmora::ScrewScripts
