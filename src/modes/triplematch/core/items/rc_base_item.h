#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/wiring.h"
#include "engine/scene/node.h"
#include "engine/tweens/ease.h"
#include "engine/tweens/tween.h"
#include "modes/triplematch/core/config/tmatch_config.h"

namespace velmora {

class Rigidbody;

class RcBaseItem;

// Where an item resting in the bar sits: its slot there, while the bar and the scene are up. The mode fills it with
// the bar's.
struct RcBarSeatsPort {
  virtual ~RcBarSeatsPort() = default;
  virtual std::optional<Vec3> SeatOf(const RcBaseItem& item) const { return std::nullopt; }
};
inline Port<RcBarSeatsPort> rcBarSeats{"RcBarSeats"};

// One item of a 3D level: its row, its body in the scene, where it is, and its moves, turns and scalings, each kind
// played one after the other.
class RcBaseItem : public std::enable_shared_from_this<RcBaseItem> {
 public:
  // The model shown for a kind whose own is missing.
  static constexpr std::string_view kStandInModel = "STANDIN";

  enum class OperStateType : int32_t { Scene = 0, Exploded = 1, SceneToCollector = 2, Collector = 3, Triple = 4 };

  // The layer that drops an item into the top seventh of the box.
  static constexpr int kTopLayer = 999;

  explicit RcBaseItem(int id);

  // The layout of a kind's model, its picture in the goals and the bar, and the layout of its effect.
  static std::string PrefabPath(std::string_view prefabName);
  static std::string IconPath(std::string_view prefabName);
  static std::string EffectPath(std::string_view effectName);

  int Id() const { return _id; }
  const Rc::ItemRc& Cfg() const { return _cfg; }
  OperStateType OperState = OperStateType::Scene;
  const Ref<Node>& obj() const { return _obj; }
  Ref<Rigidbody> Body() const;

  // Makes the body under `root`; false, with the error logged, when the row's asset is missing. Unawake, it stays
  // inactive, out of the physics world, until the caller has placed it and wakes it.
  bool Load(Node* root, bool awake = true);
  // The row's scale ratio times `expectScale`.
  Vec3 GetRealScale(float expectScale) const;
  // Places it in [min, max] by its height band: `layer` 0 takes the row's.
  void RandomPos(Vec3 min, Vec3 max, int layer, RandomGenerator& random);
  // Back into the top band of the drop box when a lying item left the bounds; true when it did.
  bool KeepPositionInSceneBound(Vec3 boundMin, Vec3 boundMax, Vec3 randomMin, Vec3 randomMax, RandomGenerator& random);

  void UnLoad();
  void Destory();
  void ShowRender();
  void HideRender();
  void SleepPhysic();
  void WakeUpPhysic();
  void EnableGravity();
  void DisbaleGravity();
  void EnableCollider();
  void DisableCollider();

  // The pressed look: grown a tenth and outlined; and back.
  void Pick();
  void UnPick();
  // The bounce of an item that finds no room in the bar.
  void Hit();
  void Lightinged(Action<> finish);

  void DOMove(Vec3 pos, float duration, Action<> finish = {}, Ease ease = Ease::Linear, int loop = 0);
  void DORotate(Vec3 rot, float duration, Action<> finish = {}, Ease ease = Ease::Linear);
  void DOScale(Vec3 scale, float duration, Action<> finish = {}, Ease ease = Ease::Linear);
  // Stops every move, turn and scaling without their ends, and forgets those waiting.
  void KillTweens();
  bool IsMoving() const { return !_queues[kMove].empty(); }
  // Rests in its bar slot, bobbing, where the slot stands now.
  void StartBobbing();

  void Explode(Vec3 position, float power, float radius);
  // Throws it from bar slot `collectorIndex` back into the pile; its collider returns 200 ms later.
  void Retract(int collectorIndex, RandomGenerator& random);
  void Shuffle(RandomGenerator& random);
  // The angles, in degrees, at which it lies in the bar: the row's, seen from the level camera's `camera` turn; a row
  // without its own faces the camera, as its picture does.
  Vec3 GetLayRot(Quat camera) const;
  float GetVolume() const;

 private:
  enum Channel { kMove = 0, kRotate = 1, kScale = 2 };
  struct TweenData {
    Vec3 value{0};
    float duration = 0;
    Action<> finish;
    Ease ease = Ease::Linear;
    int loop = 0;
  };

  void Request(Channel channel, TweenData data);
  void Pump(Channel channel);
  void SetMaterial(bool pressed);

  int _id = 0;
  Rc::ItemRc _cfg;
  Ref<Node> _obj;
  std::deque<TweenData> _queues[3];
  Tween _current[3];
  Tween _moveLoopTween;
  Tween _pickScaleTween;
  Tween _retractTween;
};

using RcItemPtr = std::shared_ptr<RcBaseItem>;

}  // namespace velmora
