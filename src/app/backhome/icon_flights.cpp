// How icons and items fly.

#include <fmt/format.h>

#include "app/backhome/back_home_control.h"
#include "app/backhome/flight_parts.h"
#include "app/ports.h"
#include "assets/resources_manager.h"
#include "economy/rewards/reward_item.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/canvas/image.h"
#include "engine/core/random.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "framework/core/coroutine_manager.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "framework/scene/transform_fly.h"
#include "framework/utils/utils.h"
#include "services/scene/object_pool_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/tips.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"

namespace velmora {
namespace {

// Copies of a bar's icon, or a whole reward item, are tweened from a starting point to their
// target, and the bar's number catches up with the wallet. The two icon flights share one pattern:
// a label and a Counter showing the old amount, copies that start at scale zero, a flight, then
// the final number and the callback. The item flights move a single node and leave the number
// alone. Bad input ends the icon flights early but still calls back, so a caller waiting on the
// callback is not left hanging. The FlightParts functions also serve the golden tiles.
constexpr int kCoinLandsSound = 10;
constexpr int kKeyLandsSound = 11;
constexpr Vec2 kLabelPosition{210, -240};
constexpr float kFlightSeconds = 0.8f;
constexpr float kRestSeconds = 0.5f;

Ref<Node> Make(std::string_view layoutPath, Node* parent) {
  const LayoutPtr layout = Assets::Find<Layout>(layoutPath);
  return layout ? layout->Instantiate(parent) : nullptr;
}

void AddTrail(Node* copy) { Make("Prefabs/Effects/vfx_Trail_0", copy); }

// Copies wait their turn half transparent; the fade in FlyAlongCurve or Pulse later brings them to
// full alpha.
void Dim(Node& copy) {
  constexpr float kWaitingAlpha = 0.4f;
  if (const auto image = copy.Get<Image>()) image->SetColor({1, 1, 1, kWaitingAlpha});
}

Vec3 Scatter(int width) {
  constexpr int kHeight = 50;
  // Drawn in a statement of its own, because C++ leaves the order in which arguments are evaluated
  // open.
  const int x = Random::Range(-width, width);
  return Vec3(x, Random::Range(-kHeight, kHeight), 0);
}

// The number on a bar, which starts from what was held before the reward.
class Counter {
 public:
  explicit Counter(const BackHomeControl::IconFlight& flight) : _text(flight.text), _res(flight.res) {
    Show(_text, Before());
  }

  // The wallet is read again here, so a change since the constructor moves both ends of the count.
  // The tween captures the text and not the Counter, and so does not depend on the Counter's
  // lifetime.
  void CountUp() {
    constexpr float kCountSeconds = 1;
    _counting = Tweens::Int(Before(), Held(), kCountSeconds, [text = _text](int value) { Show(text, value); });
  }

  // Kills the count first, or its next step would overwrite the final number.
  void Finish() {
    _counting.Kill();
    Show(_text, Held());
  }

 private:
  static void Show(const Ref<LocalizeTextMeshProUGUI>& text, int value) {
    if (text) text->SetText(CommonUtils::FormatNumber(value));
  }
  int Held() const { return UserData::Instance().GetRes(_res.id, _res.extra); }
  // Clamped, since part of the reward may be spent already: 30 held after winning 50 counts from
  // 0.
  int Before() const { return std::max(Held() - _res.count, 0); }

  Ref<LocalizeTextMeshProUGUI> _text;
  ResData _res;
  Tween _counting;
};

// It dips before it rises to the target.
Tween FlyAlongCurve(Node* copy, Vec3 target, float delay) {
  constexpr float kGrowSeconds = 0.08f, kFadeSeconds = 0.03f;
  const Vec3 start = copy->Position();
  // The bend lies a third to a half of the way across: for a target 6 units to the right, 2 to 3
  // units along.
  const float sideways = (target.x - start.x) * Random::Range(1 / 3.f, 1 / 2.f);
  const Vec3 middle = start + Vec3(sideways, -Random::Range(0.1f, 0.5f), 0);

  // Only the fade and the path wait for the delay. The growth starts at once, so the waiting
  // copies hang at full size, still dim. The tenth copy, with a delay of 0.72, finishes after 0.72
  // + 0.8 = 1.52 seconds.
  const Tween flight = Tweens::Sequence().Append(Tweens::Scale(copy, 1, kGrowSeconds).SetEase(Ease::Linear));
  if (const auto image = copy->Get<Image>()) flight.Insert(delay, Tweens::Fade(image, 1, kFadeSeconds));
  return flight.Insert(
      delay, Tweens::Path(copy, {middle, target}, kFlightSeconds, PathType::CatmullRom).SetEase(Ease::InQuart));
}

// Runs once for each copy, so the bar reacts to every landing. The copy is only hidden here;
// AnimCommonFlyLogic destroys the copies together after the last flight.
void Land(const Ref<Node>& copy, ResourceId id) {
  if (id == ResourceId::Key || id == ResourceId::CollectKey) AudioManager::Instance().PlaySound(kKeyLandsSound);
  if (id == ResourceId::Coin) AudioManager::Instance().PlaySound(kCoinLandsSound);
  lobby->PlayResBarAnim(id);
  copy->SetActive(false);
  if (id == ResourceId::SMWeekChallengeItem) lobby->PlaySMWeeklyChallengeResAnim();
}

}  // namespace

Ref<Node> FlightParts::MakeLabel(Node* parent, int count, Vec2 position) {
  const Ref<Node> label = Make("Prefabs/Home/UIEffectGroup", parent);
  label->Child<LocalizeTextMeshProUGUI>("Root/UIAdd")->SetText("+" + CommonUtils::FormatNumber(count));
  label->SetLocalPosition(position);
  return label;
}

Ref<Node> FlightParts::MakeCopy(Node& icon, Node* parent, Vec3 position) {
  const Ref<Node> copy = icon.Clone(parent);
  // The size comes from the icon in its own parent. Once the anchors are set to the centre, it is
  // given to the copy explicitly, so an icon that stretches with its parent keeps its looks.
  const Vec2 size = icon.GetRect()->Size();
  copy->GetRect()->SetAnchors(Vec2(0.5f), Vec2(0.5f));
  copy->GetRect()->SetSize(size);
  // Must come before the position and the scale, which it would otherwise reset.
  copy->ResetLocalPose();
  copy->SetLocalPosition(position);
  copy->SetLocalScale(0);
  // A running animator could write the same scale and colour as the tweens.
  if (const auto animator = copy->Get<Animator>()) animator->SetEnabled(false);
  copy->SetActive(true);
  return copy;
}

// With a peak of 2.5 the scale goes 2.5, 2, 2.5, 2 and stays at 2, half a unit below the peak. The
// whole takes 0.1 + 0.3 + 3 * 0.1 = 0.7 seconds.
Tween FlightParts::Pulse(Node* copy, float peak) {
  constexpr float kDelay = 0.1f, kSwellSeconds = 0.3f, kBeatSeconds = 0.1f, kBeat = 0.5f;
  const auto to = [copy](float scale, float seconds) { return Tweens::Scale(copy, Vec3(scale, scale, 1), seconds); };
  const Tween pulse = Tweens::Sequence().AppendInterval(kDelay).Append(to(peak, kSwellSeconds).SetEase(Ease::Linear));
  if (const auto image = copy->Get<Image>()) pulse.Join(Tweens::Fade(image, 1, kSwellSeconds));
  for (const float scale : {peak - kBeat, peak, peak - kBeat}) pulse.Append(to(scale, kBeatSeconds));
  return pulse;
}

void FlightParts::TryPlay(Node* node, std::string_view state) {
  if (const auto animator = node ? node->Get<Animator>() : nullptr) animator->TryPlay(state);
}

namespace BackHomeControl {

using namespace FlightParts;

Vec3 FlyPos() {
  const Ref<Node> anchor = lobby->Find(LobbyPort::Place::FlyPos);
  return anchor ? anchor->LocalPosition() : Vec3(0);
}

// Without the anchor there is no scatter either: the copies start exactly at the parent's origin.
Vec3 RandomFlyPos() { return lobby->Find(LobbyPort::Place::FlyPos) ? FlyPos() + Scatter(100) : Vec3(0); }

Vec3 RandomPos() { return Scatter(200); }

// The count on the bar starts with the first landing and is forced to its end half a second after
// the last. Ten copies leave it 0.72 + 0.5 seconds, enough for its full second; a single copy cuts
// it off halfway.
Routine AnimCommonFlyLogic(IconFlight flight, Action<> endCall) {
  constexpr float kStagger = 0.08f;

  if (flight.res.count < 1 || !flight.icon || !flight.parent) co_return endCall();
  const Ref<Node> label = flight.showLabel ? MakeLabel(flight.parent, flight.res.count, kLabelPosition) : nullptr;
  Counter counter(flight);
  // Read once as a world position, so the copies do not follow a target that moves later.
  const Vec3 target = (flight.target ? flight.target : flight.icon)->Position();

  std::vector<Ref<Node>> copies;
  std::vector<Tween> flights;
  // A reward of 3 sends 3 copies, one of 500 sends 10.
  for (int i = 0; i < std::min(flight.res.count, kMostCopies); ++i) {
    const Ref<Node> copy = copies.emplace_back(MakeCopy(*flight.icon, flight.parent, RandomFlyPos()));
    if (flight.showTrail) AddTrail(copy);
    // A random phase keeps the copies from spinning in step.
    if (const auto spin = copy->Find<Animator>("vfx_Coin")) spin->Play("loop", Random::Range(0.f, 1.f));
    Dim(*copy);
    flights.push_back(
        FlyAlongCurve(copy, target, i * kStagger).OnComplete([copy, id = flight.res.id] { Land(copy, id); }));
  }
  UICommonFlyController::Show(nullptr);

  // The first copy has no delay and the last has the longest, so these two mark the first and the
  // last landing.
  co_await flights.front();
  counter.CountUp();
  co_await flights.back();
  for (const Ref<Node>& copy : copies) Destroy(copy);
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(Game::UIEvent::UI_COMMON_FLY_FINISH);
  Destroy(label);
  co_await Seconds(kRestSeconds);
  counter.Finish();
  endCall();
}

// Unlike the common flight it needs a text, always flies to the icon itself and always has a
// trail; showLabel, showTrail and target are not read.
Routine AnimKeyFlyLogic(IconFlight flight, Action<> endCall) {
  constexpr float kPeakScale = 3.5f, kLandingScale = 1.2f;

  if (flight.res.count < 1 || !flight.icon || !flight.parent || !flight.text) co_return endCall();
  const Ref<Node> label = MakeLabel(flight.parent, flight.res.count, Vec2(0));
  // The number is shown for Key alone; for other resources the rest of the label stays.
  label->Child("Root/UIAdd")->SetActive(flight.res.id == ResourceId::Key);
  Counter counter(flight);
  const Vec3 target = flight.icon->Position();
  const Ref<Node> copy = MakeCopy(*flight.icon, flight.parent, FlyPos());
  AddTrail(copy);
  Dim(*copy);
  co_await Pulse(copy, kPeakScale);

  // The copy may have gone with its parent during the pulse. The number, the label and the
  // callback are still dealt with below.
  if (copy) {
    counter.CountUp();
    Tweens::LocalRotate(copy, Vec3(0, 0, -360), kFlightSeconds, RotateMode::Add);
    co_await Seconds(TransformFly::FlyToTargetPosByOne(copy->Position(), target, copy, nullptr,
                                                       {.duration = kFlightSeconds,
                                                        .scaleAnimate = true,
                                                        .scaleTo = kLandingScale,
                                                        .controlType = TransformFly::ControlType::Custom}));
    TryPlay(flight.icon, "appear");
    AudioManager::Instance().PlaySound(kKeyLandsSound);
  }
  counter.Finish();
  Destroy(label);
  co_await Seconds(kRestSeconds);
  endCall();
}

Routine GameItemAnimLogic(ResData res, Ref<Node> parent, Vec3 endPos, Action<> endCall) {
  constexpr float kShowSeconds = 0.4f, kMoveSeconds = 0.6f, kLingerSeconds = 0.3f;

  const Ref<Node> item = parent ? Make(RewardItem::kLayout, parent) : nullptr;
  if (!item) co_return endCall();
  const Ref<RewardItem> cell = item->GetOrAdd<RewardItem>();
  cell->SetData(res);
  item->SetLocalPosition(RandomPos());
  // Runs beside the move instead of before it. The item rests 0.4 seconds, moves for 0.6 and
  // lingers for 0.3.
  if (const auto animator = item->Get<Animator>())
    cell->StartRoutine(CommonUtils::PlayAnimation(animator, "appear", "appear_01", nullptr, /*isPlaySound=*/false));

  co_await Tweens::Move(item, endPos, kMoveSeconds).SetEase(Ease::InBack).SetDelay(kShowSeconds);
  lobby->PlayResBarAnim(res.id);
  co_await Seconds(kLingerSeconds);
  Destroy(item);
  endCall();
}

void StartMagicWandAnimLogic(Ref<RewardItem> item, Ref<Node> parent, Ref<Node> end, Action<> endCall) {
  CoroutineManager::Run(MagicWandAnimLogic(item, parent, end, endCall));
}

// The routine is over before the item lands: the move is not awaited, so endCall is the only sign
// of the landing. Both the item and the end must exist on entry.
Routine MagicWandAnimLogic(Ref<RewardItem> item, Ref<Node> parent, Ref<Node> end, Action<> endCall) {
  constexpr float kFadeSeconds = 0.1f, kShowSeconds = 0.2f, kMoveSeconds = 1.5f, kEndScale = 0.8f;

  const Ref<Node> node = item->GetNode();
  const Vec3 target = end->Position();
  node->SetParent(parent);
  node->ResetLocalPose();
  const int x = Random::Range(-100, 100);
  node->SetLocalPosition(Vec2(x, Random::Range(250, 300)));
  item->Icon()->SetColor({1, 1, 1, 0});
  Tweens::Fade(item->Icon(), 1, kFadeSeconds);
  co_await Seconds(kShowSeconds);

  // A node destroyed while it was showing cannot go back to the pool, but the caller still hears
  // of the end.
  if (!node) co_return endCall();
  Tweens::Scale(node, kEndScale, kMoveSeconds).SetEase(Ease::Linear);
  // The callback holds its own copies of the node and endCall, because it fires after this routine
  // has finished.
  Tweens::Move(node, target, kMoveSeconds).SetEase(Ease::InBack).OnComplete([node, endCall] {
    ObjectPoolManager::Instance().DeSpawn(ObjectPoolName::RewardItem, node);
    endCall();
  });
}

}  // namespace BackHomeControl
}  // namespace velmora
