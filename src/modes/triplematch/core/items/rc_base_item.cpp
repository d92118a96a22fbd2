/*
 * Builds an item's node from its config row and then drives it in two ways: by tweens on the way
 * to the bar and in it, and by forces on its body in the pile. Load fills _obj, UnLoad and Destory
 * empty it, and the methods that touch the node test for it first. Moves, turns and scalings go
 * through Request into three separate queues, which Pump plays from the front; when the last move
 * ends in the Collector state, bobbing takes over. Retract clears all of that before physics gets
 * the item back.
 */
#include "modes/triplematch/core/items/rc_base_item.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/assets/assets.h"
#include "engine/layout/layout.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/solid_renderer.h"
#include "framework/core/debug_util.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/look/item_look.h"

namespace velmora {
namespace {

// Three comma-separated numbers; nullopt for an empty text or one that does not hold three.
std::optional<Vec3> ParseTriple(const std::string& text) {
  if (text.empty()) return std::nullopt;
  Vec3 value(0);
  std::stringstream in(text);
  std::string part;
  for (int i = 0; i < 3; ++i) {
    // Fewer than three parts fail here; a fourth is never read, so "1,2,3,4" gives (1, 2, 3).
    if (!std::getline(in, part, ',')) return std::nullopt;
    try {
      // stof throws on a part without a number, as in "1,,3", and on one too large for a float;
      // both end as nullopt.
      value[i] = std::stof(part);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return value;
}

std::string Upper(std::string_view name) {
  std::string text(name);
  // The cast to unsigned char matters: toupper is undefined for the negative values that a plain
  // char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string RcBaseItem::PrefabPath(std::string_view prefabName) {
  return std::string(RcPathManager::ItemPath) + "RcItem_" + Upper(prefabName);
}

std::string RcBaseItem::IconPath(std::string_view prefabName) {
  return std::string(RcPathManager::ItemIconPath) + "IcoRc_" + Upper(prefabName);
}

std::string RcBaseItem::EffectPath(std::string_view effectName) {
  return std::string(RcPathManager::VFXPath) + "RcEfx_" + Upper(effectName);
}

// An id without a row leaves _cfg at its defaults while _id keeps the number asked for.
RcBaseItem::RcBaseItem(int id) : _id(id) {
  if (const auto row = TMatchConfigManager::Instance().FindItem(id)) _cfg = *row;
}

// Looked up anew on each call and null while there is no node, so callers test the result before
// they use it.
Ref<Rigidbody> RcBaseItem::Body() const { return _obj ? _obj->Get<Rigidbody>() : nullptr; }

bool RcBaseItem::Load(Node* root, bool awake) {
  auto asset = Assets::TryFind<Layout>(PrefabPath(_cfg.PrefabName));
  if (!asset) {
    // A plain block takes its place, so that the level can still be played and won.
    DebugUtil::LogError("can not find : " + _cfg.PrefabName + " asset.");
    asset = Assets::TryFind<Layout>(PrefabPath(kStandInModel));
    if (!asset) return false;
  }
  _obj = awake ? asset->Instantiate(root) : asset->InstantiateInactive(root);
  SetMaterial(false);
  _obj->SetLocalScale(GetRealScale(1));
  if (!_cfg.EffectName.empty()) {
    if (const auto effect = Assets::Find<Layout>(EffectPath(_cfg.EffectName))) {
      // As a child of the item's node the effect moves and scales with it, and goes when the node
      // is destroyed.
      effect->Instantiate(_obj);
    }
  }
  return true;
}

// A row with "1,2,1" and an expectScale of 1.1 gives (1.1, 2.2, 1.1); a ratio that is empty or
// does not parse counts as 1 on each axis.
Vec3 RcBaseItem::GetRealScale(float expectScale) const {
  return ParseTriple(_cfg.ScalingRatio).value_or(Vec3(1)) * expectScale;
}

void RcBaseItem::RandomPos(Vec3 min, Vec3 max, int layer, RandomGenerator& random) {
  if (!_obj) return;
  if (layer == 0) layer = _cfg.Layer;
  // The height is cut into sevenths. In a box from 0 to 7, layer 1 spans 0 to 1, layer 2 spans 1
  // to 3, layer 3 spans 0 to 4 and kTopLayer spans 6 to 7; a layer without a case lands on the
  // floor at min.y.
  const float h = (max.y - min.y) / 7;
  const auto band = [&](float low, float high) {
    return Vec3(random.Range(min.x, max.x), random.Range(low, high), random.Range(min.z, max.z));
  };
  Vec3 pos{0};
  switch (layer) {
    case 1: pos = band(min.y, min.y + h); break;
    case 2: pos = band(min.y + h, min.y + 3 * h); break;
    case 3: pos = band(min.y, min.y + 4 * h); break;
    case kTopLayer: pos = band(min.y + 6 * h, max.y); break;
    case 4: {
      // On top of the pile: the highest item under five close rays, half a unit above it.
      const float x = random.Range(min.x + 1, max.x - 1), z = random.Range(min.z + 1, max.z - 1);
      const uint32_t mask = NodeLayers::Mask({kItemLayer});
      std::optional<float> top;
      for (const Vec2 offset : {Vec2(-0.1f, -0.1f), Vec2(0.1f, -0.1f), Vec2(0.1f, 0.1f), Vec2(-0.1f, 0.1f), Vec2(0)}) {
        const auto hit = Physics::Raycast(Vec3(x + offset.x, max.y, z + offset.y), Vec3(0, -1, 0), 100, mask);
        if (!hit || !hit->collider) continue;
        // The height compared is that of the hit item's node, not of the point where the ray
        // struck. Nodes at or below min.y do not count, and when no ray finds one the top band is
        // used instead.
        const float y = hit->collider->GetNode()->Position().y;
        if (y > min.y && (!top || y > *top)) top = y;
      }
      pos = top ? Vec3(x, std::min(*top + 0.5f, max.y), z) : band(min.y + 6 * h, max.y);
      break;
    }
    default: pos = Vec3(random.Range(min.x, max.x), min.y, random.Range(min.z, max.z)); break;
  }
  _obj->SetPosition(pos);
}

bool RcBaseItem::KeepPositionInSceneBound(Vec3 boundMin, Vec3 boundMax, Vec3 randomMin, Vec3 randomMax,
                                          RandomGenerator& random) {
  // Items flying, struck or in the bar are outside the drop box by right, so just those in the
  // Scene state are tested.
  if (!_obj || OperState != OperStateType::Scene) return false;
  const Vec3 p = _obj->Position();
  for (int axis = 0; axis < 3; ++axis) {
    // A position exactly on a bound still counts as inside. One axis out is enough, and the new
    // place replaces all three coordinates.
    if (p[axis] < boundMin[axis] || p[axis] > boundMax[axis]) {
      RandomPos(randomMin, randomMax, kTopLayer, random);
      // From above the pile it falls into it, as a new item does, rather than resting in the air where it was put.
      if (const auto body = Body()) {
        body->SetVelocity(Vec3(0));
        body->SetAngularVelocity(Vec3(0));
        body->WakeUp();
      }
      DebugUtil::LogError("Item Position not in SceneBound, force reset to SceneBound.");
      return true;
    }
  }
  return false;
}

// The pick tween is not among those stopped here; UnPick and UnLoad kill it themselves.
void RcBaseItem::KillTweens() {
  _moveLoopTween.Kill();
  _moveLoopTween = {};
  // This also cancels Retract's delayed call, so a collider that is still off then stays off until
  // something else enables it.
  _retractTween.Kill();
  _retractTween = {};
  for (int channel = 0; channel < 3; ++channel) {
    _current[channel].Kill();
    _current[channel] = {};
    _queues[channel].clear();
  }
}

void RcBaseItem::UnLoad() {
  KillTweens();
  _pickScaleTween.Kill();
  if (_obj) _obj->Destroy();
  _obj = nullptr;
}

void RcBaseItem::Destory() {
  if (!_obj) return;
  _obj->Destroy();
  _obj = nullptr;
}

void RcBaseItem::ShowRender() {
  if (!_obj) return;
  for (const auto& renderer : _obj->GetAllInChildren<SolidRenderer>(true)) renderer->SetEnabled(true);
}

// Renderers on child nodes are switched as well. Body and collider are untouched, so a hidden item
// goes on falling and colliding.
void RcBaseItem::HideRender() {
  if (!_obj) return;
  for (const auto& renderer : _obj->GetAllInChildren<SolidRenderer>(true)) renderer->SetEnabled(false);
}

void RcBaseItem::SleepPhysic() {
  if (const auto body = Body()) body->Sleep();
}
void RcBaseItem::WakeUpPhysic() {
  if (const auto body = Body()) body->WakeUp();
}
void RcBaseItem::EnableGravity() {
  if (const auto body = Body()) body->SetUseGravity(true);
}
void RcBaseItem::DisbaleGravity() {
  if (const auto body = Body()) body->SetUseGravity(false);
}
void RcBaseItem::EnableCollider() {
  if (!_obj) return;
  if (const auto collider = _obj->Get<Collider>()) collider->SetEnabled(true);
}
void RcBaseItem::DisableCollider() {
  if (!_obj) return;
  if (const auto collider = _obj->Get<Collider>()) collider->SetEnabled(false);
}

void RcBaseItem::SetMaterial(bool pressed) {
  if (!_obj) return;
  const auto renderer = _obj->Get<SolidRenderer>();
  if (!renderer) return;
  const auto& material = renderer->OwnMaterial();
  if (!material) return;
  if (pressed) {
    material->SetShader(kPressedItemShader);
    material->SetColor("_OutlineColor", Color{1, 1, 0.32941177f, 1});
    material->SetFloat("_OutlineSize", 0.05f);
  } else {
    material->SetShader(kItemShader);
    // White also takes back the grey that Lightinged puts on the material.
    material->SetColor("_Color", Color{1, 1, 1, 1});
  }
  material->SetFloat("_Saturation", 0.92f);
  material->SetFloat("_Contrast", 1.12f);
}

// The play state calls this on each frame of a hold, so the running tween has to be killed first,
// or tweens would pile up on the same scale.
void RcBaseItem::Pick() {
  if (!_obj) return;
  _pickScaleTween.Kill();
  _pickScaleTween = Tweens::Scale(_obj, GetRealScale(1.1f), 0.2f);
  SetMaterial(true);
}

// Snaps back at once instead of tweening, so that no pick tween is left to fight a DOScale that
// follows.
void RcBaseItem::UnPick() {
  if (!_obj) return;
  _pickScaleTween.Kill();
  _pickScaleTween = {};
  _obj->SetLocalScale(GetRealScale(1));
  SetMaterial(false);
}

void RcBaseItem::Hit() {
  if (const auto body = Body()) body->AddForce({0, 500, 0}, ForceMode::Acceleration);
}

void RcBaseItem::Lightinged(Action<> finish) {
  if (_obj) {
    if (const auto renderer = _obj->Get<SolidRenderer>(); renderer && renderer->OwnMaterial()) {
      renderer->OwnMaterial()->SetColor("_Color", Color{0.5019608f, 0.5019608f, 0.5019608f, 1});
    }
  }
  // The shrink joins the scale queue, so `finish` runs after any scalings already waiting.
  DOScale(GetRealScale(0.75f), 0.2f, std::move(finish), Ease::InBack);
}

void RcBaseItem::DOMove(Vec3 pos, float duration, Action<> finish, Ease ease, int loop) {
  // Pump gives a looping request no completion, so it would stay at the head of the queue and hold
  // up later moves until KillTweens.
  if (loop != 0) DebugUtil::LogError("do not add loop tween!");
  Request(kMove, {pos, duration, std::move(finish), ease, loop});
}
void RcBaseItem::DORotate(Vec3 rot, float duration, Action<> finish, Ease ease) {
  Request(kRotate, {rot, duration, std::move(finish), ease, 0});
}
void RcBaseItem::DOScale(Vec3 scale, float duration, Action<> finish, Ease ease) {
  Request(kScale, {scale, duration, std::move(finish), ease, 0});
}

void RcBaseItem::Request(Channel channel, TweenData data) {
  // Pump starts the bobbing when the move queue is empty, so the first new move has to stop it;
  // otherwise both would set the position.
  if (channel == kMove && _queues[kMove].empty()) {
    _moveLoopTween.Kill();
    _moveLoopTween = {};
  }
  _queues[channel].push_back(std::move(data));
  Pump(channel);
}

// The head stays in its queue while it plays, which is why IsMoving holds until the move has
// ended. Of two DOMove calls in a row, the first starts at once, and the second starts when the
// first one's completion pops it and pumps again.
void RcBaseItem::Pump(Channel channel) {
  std::deque<TweenData>& queue = _queues[channel];
  if (queue.empty()) {
    if (channel == kMove && OperState == OperStateType::Collector) StartBobbing();
    return;
  }
  // A request made without a node stays queued and its `finish` does not run.
  if (_current[channel].IsActive() || !_obj) return;
  const TweenData& head = queue.front();
  Tween tween;
  switch (channel) {
    case kMove: tween = Tweens::Move(_obj, head.value, head.duration); break;
    case kRotate: tween = Tweens::Rotate(_obj, head.value, head.duration); break;
    case kScale: tween = Tweens::Scale(_obj, head.value, head.duration); break;
  }
  tween = tween.SetEase(head.ease);
  if (head.loop == 0) {
    // The weak pointer lets the item be freed while its tween is still known to the tween system;
    // the completion then does nothing.
    const std::weak_ptr<RcBaseItem> weak = weak_from_this();
    tween = tween.OnComplete([weak, channel] {
      const auto self = weak.lock();
      if (!self || self->_queues[channel].empty()) return;
      // The order matters here. The slot is cleared and the entry popped before `finish` runs, so
      // `finish` may itself request a move or call KillTweens. Pump comes last, so a state that
      // `finish` sets to Collector decides whether bobbing starts; if `finish` started a new
      // tween, Pump finds it active and returns.
      self->_current[channel] = {};
      TweenData done = std::move(self->_queues[channel].front());
      self->_queues[channel].pop_front();
      if (done.finish) done.finish();
      self->Pump(channel);
    });
  }
  _current[channel] = tween;
}

void RcBaseItem::StartBobbing() {
  if (!_obj) return;
  const std::optional<Vec3> seat = rcBarSeats->SeatOf(*this);
  if (!seat) return;
  const Vec3 slot = *seat;
  // The slot may have moved while the item flew towards it, so it is put exactly there before the
  // swing, which goes 0.2 down in one second and back up in the next.
  _obj->SetPosition(slot);
  _moveLoopTween.Kill();
  _moveLoopTween = Tweens::Move(_obj, slot - Vec3(0, 0.2f, 0), 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

void RcBaseItem::Explode(Vec3 position, float power, float radius) {
  if (const auto body = Body()) body->AddExplosionForce(power, position, radius);
}

void RcBaseItem::Retract(int collectorIndex, RandomGenerator& random) {
  // The sideways share of the throw by bar slot: slot 0 goes only towards positive x, slot 6 only
  // towards negative x, and the middle ones either way.
  static constexpr float kRange[7][2] = {{0, 1}, {-0.5f, 1}, {-1, 1}, {-1, 1}, {-1, 1}, {-1, 0.5f}, {-1, 0}};
  // Must come first: leftover tweens would go on setting the position against the forces below,
  // and the scaling would wait behind older ones. OperState is not changed here.
  KillTweens();
  EnableGravity();
  WakeUpPhysic();
  DOScale(GetRealScale(1), 0.2f);
  const int slot = std::clamp(collectorIndex, 0, 6);
  const float a = random.Range(kRange[slot][0], kRange[slot][1]);
  if (const auto body = Body()) {
    // With a = 1 the vector (1, 2, 0.25) has length 2.25, so a strength of 675 becomes a force of
    // (300, 600, 75).
    body->AddForce(Normalized(Vec3(a, 2, 0.25f)) * static_cast<float>(random.Range(500, 800)));
    body->AddTorque({0, 176.77669f, 176.77669f});
  }
  const std::weak_ptr<RcBaseItem> weak = weak_from_this();
  _retractTween = Tweens::DelayedCall(0.2f, [weak] {
    if (const auto self = weak.lock()) self->EnableCollider();
  });
}

void RcBaseItem::Shuffle(RandomGenerator& random) {
  Vec3 direction(random.Range(-0.85f, 0.85f), random.Range(0.f, 1.f), random.Range(-0.85f, 0.85f));
  // A draw of almost no length cannot be normalized without dividing by nearly zero, so it gives
  // no push. The y part is never negative, so the push never points down.
  direction = Length(direction) > 0.00001f ? Normalized(direction) : Vec3(0);
  const auto body = Body();
  if (!body) return;
  body->AddForce(direction * static_cast<float>(random.Range(1000, 1250)));
  const float tx = static_cast<float>(random.Range(-1, 1)), tz = static_cast<float>(random.Range(-1, 1));
  body->AddTorque(Normalized(Vec3(tx, 1, tz)) * 250.f);
}

Vec3 RcBaseItem::GetLayRot(Quat camera) const {
  const auto angles = ParseTriple(_cfg.LayRot);
  // The turns are multiplied, not their angles added, so the row's angles are taken in the
  // camera's own frame.
  return ToEuler(camera * FromEuler(angles ? *angles : Vec3(0)));
}

// Measures the box around the collision mesh, not the mesh itself, at its current world scale:
// bounds of 1 by 2 by 1 at scale 2 give 2 * 4 * 2 = 16. Without a node or a MeshCollider it is 0.
float RcBaseItem::GetVolume() const {
  if (!_obj) return 0;
  const auto hull = _obj->Get<MeshCollider>();
  if (!hull) return 0;
  const Vec3 size = hull->LocalBounds().size * _obj->WorldScale();
  return size.x * size.y * size.z;
}

}  // namespace velmora
