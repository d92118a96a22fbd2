/*
 * Builds the actions in which the player must do something: drag a tool onto targets, tap a
 * target, rub or pinch. Each constructor reads the row's columns and finds its nodes, throwing
 * ActionDataError for a missing one. Run shows the targets and the hint and starts a tween check
 * that polls an input handle, whose callbacks move the action forward. A drag or a tap pauses its
 * run while a reply timeline plays and goes on when that ends. A rub or a pinch instead gathers
 * travelled pixels into a progress from 0 to 1. Release stops the polling and puts targets and
 * hints away.
 */
#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/animation/figure.h"
#include "engine/core/numbers.h"
#include "engine/input/collider_2d.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/timing/time.h"
#include "modes/asmr/actions/action_kinds.h"
#include "modes/asmr/actions/input_handles.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/runtime/guide_hand.h"

namespace velmora::ASMR {
namespace {

// Leaves z out, so a target's depth does not sway which one counts as nearest to a press.
float Distance2(Vec3 a, Vec2 b) { return glm::distance(Vec2(a), b); }

// Drag a tool onto one of its targets, or tap a target; each target replies with a timeline of its own.
class DragOrClickAction : public CustomerAction {
 public:
  template <class... A>
  explicit DragOrClickAction(A&&... args) : CustomerAction(std::forward<A>(args)...) {
    const TextList& paths = Texts(1);
    const TextList& ids = Texts(3);
    // Paths and ids are paired by index and the shorter list decides: three paths with two ids
    // give two targets, and the third path is not looked up.
    const size_t pairs = std::min(paths->size(), ids->size());
    for (size_t i = 0; i < pairs; ++i) {
      const auto id = Numbers::TryParseInt((*ids)[i]);
      // An id that is no integer drops its pair before the path is looked up, so only pairs with a
      // readable id can throw here.
      if (!id) continue;
      const Ref<Node> target = Find((*paths)[i]);
      if (!target) throw ActionDataError(fmt::format("no drop target at \"{}\"", (*paths)[i]));
      // Reply finds an entry by its node and takes the first match, so two entries on one node
      // could not be told apart.
      for (const Entry& entry : _targets) {
        if (entry.node == target)
          throw ActionDataError(fmt::format("the drop target \"{}\" is named twice", (*paths)[i]));
      }
      _targets.push_back({target, ClickTarget(*target, *id)});
    }
    _dragTarget_go = Find(Text(2));
    if (!_dragTarget_go) throw ActionDataError(fmt::format("no tool at \"{}\"", Text(2)));
    // The input handle keeps a raw pointer to the value in this optional, so it must stay filled
    // for as long as the handle is updated.
    _dragTarget.emplace(*_dragTarget_go);
  }

  void Run() override {
    // The empty callback is the one for movement: the handle moves the tool itself, and this
    // action needs only the press and the lift.
    _input_handle.emplace(
        _asmrLevel.LevelCamera(), &*_dragTarget,
        Weak1([](DragOrClickAction& self, Vec2 pos) { self.OnBeginMove(pos); }), [] {},
        Weak(this, [](DragOrClickAction& self) { self.OnEndMove(); }));
    _dragTarget->Show();
    for (Entry& entry : _targets) entry.target.Show();
    PlayHint();
    // The handle does not watch the input by itself; this check is what calls its Update until
    // StopTween ends it.
    if (_asmrLevel.Tweens())
      _input_UpdateCheck = _asmrLevel.Tweens()->UpdateCheck(Weak(this, [](DragOrClickAction& self) {
        if (self._input_handle) self._input_handle->Update();
      }));
  }

  void Release() override {
    StopTween(_input_UpdateCheck);
    if (_dragTarget) _dragTarget->Hide();
    // Only targets not answered yet are left here; Reply hid the others before it took them off
    // the list.
    for (Entry& entry : _targets) entry.target.Hide();
    if (GuideHand* hand = _asmrLevel.Hand()) hand->StopDragTip();
  }

 private:
  struct Entry {
    Ref<Node> node;
    ClickTarget target;
  };

  // Does for a callback with a position what Weak does for one without. The action owns the handle
  // and the handle owns the callback, so a strong pointer here would keep the action alive for
  // good.
  template <class F>
  std::function<void(Vec2)> Weak1(F body) {
    return [weak = std::weak_ptr<DragOrClickAction>(std::static_pointer_cast<DragOrClickAction>(shared_from_this())),
            body](Vec2 pos) {
      if (const auto alive = weak.lock()) body(*alive, pos);
    };
  }

  // Points from the tool's hold point to the first target left. Reply erases answered targets, so
  // the next hint moves on to the next one in the row's order.
  void PlayHint() {
    GuideHand* hand = _asmrLevel.Hand();
    if (!hand || _targets.empty() || !_targets.front().node) return;
    hand->PlayDragTip(_dragTarget->GetPosition(), _targets.front().node->Position(), _asmrLevel);
  }

  // Called after a drop that hit nothing and after a reply that leaves targets. A hint still
  // playing is not started again.
  void ShowHintAgain() {
    GuideHand* hand = _asmrLevel.Hand();
    if (hand && !hand->IsStop()) return;
    _dragTarget->Show();
    PlayHint();
  }

  void HideHint() {
    if (GuideHand* hand = _asmrLevel.Hand()) hand->StopDragTip();
  }

  // The press itself is the tap: when it lands in a target's collider, that target replies at once
  // and no drag follows. A press elsewhere only stops the hint and leaves the handle to carry the
  // tool.
  void OnBeginMove(Vec2 pos) {
    if (RunPaused()) return;
    if (GuideHand* hand = _asmrLevel.Hand(); hand && !hand->IsStop()) hand->StopDragTip();
    Entry* found = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (Entry& entry : _targets) {
      // As for a drop, a hidden target's collider is out of play.
      const Ref<Collider2D> collider = entry.target.Collision2D();
      if (!collider || !entry.node || !collider->OwnNode().ActiveInHierarchy() || !collider->Contains(pos)) continue;
      const float distance = Distance2(entry.node->Position(), pos);
      // The strict comparison keeps the earlier entry when two targets are equally near.
      if (!found || distance < nearest) {
        found = &entry;
        nearest = distance;
      }
    }
    if (!found) return;
    _asmrLevel.VibrationShort();
    Reply(found->node);
  }

  // A drop is judged by the tool's collider and not by the finger. With two overlapped targets at
  // distances 0.8 and 0.3, the first is taken, then replaced by the second, which replies.
  void OnEndMove() {
    if (RunPaused()) return;
    const Ref<Collider2D> tool = _dragTarget->Collision2D();
    Ref<Node> found;
    float nearest = std::numeric_limits<float>::max();
    if (tool) {
      for (const Entry& entry : _targets) {
        const Ref<Collider2D> collider = entry.target.Collision2D();
        if (!collider || !entry.node || !collider->OwnNode().ActiveInHierarchy() || !tool->Overlaps(*collider))
          continue;
        const float distance = glm::distance(entry.node->Position(), _dragTarget->CollisionTr()->Position());
        if (!found || distance < nearest) {
          found = entry.node;
          nearest = distance;
        }
      }
    }
    // The tool stays where it was let go, and since the hint reads the tool's present position, it
    // starts from there.
    if (!found) return ShowHintAgain();
    _asmrLevel.VibrationShort();
    Reply(found);
  }

  // The node may be a reference into _targets itself, as OnBeginMove passes it, so it must not be
  // read after the erase below.
  void Reply(const Ref<Node>& node) {
    const auto entry =
        std::find_if(_targets.begin(), _targets.end(), [&](const Entry& candidate) { return candidate.node == node; });
    if (entry == _targets.end()) return;
    // Listening stops for the length of the reply. The reset also drops the press that led here,
    // so that its lift is not told as a drop afterwards.
    _input_handle->CanUpdate = false;
    _input_handle->Reset();
    if (_isFinished) return;
    entry->target.Hide();
    // The id and the flag are copied now because the erase makes the iterator invalid. With two
    // targets the first reply sees a size of 2 and hands the tool back; the second sees 1 and
    // finishes the action.
    const int timeLineId = entry->target.TimelineId();
    const bool last = _targets.size() == 1;
    // Taken out before its reply runs: the reply may end the step and release this action.
    _targets.erase(entry);
    // Put away before the reply runs, since a reply that is over as it starts hands the tool back at once.
    HideHint();
    // Hidden targets fail the test for an active node, so neither a press nor a drop can reach
    // them while the reply plays.
    for (Entry& remaining : _targets) remaining.target.Hide();
    _dragTarget->CanMove = false;
    PauseRun();
    const bool started = RunTimeLineOnCurrentStep(timeLineId, Weak(this, [last](DragOrClickAction& self) {
                                                    if (last) return self.Finish();
                                                    self._input_handle->CanUpdate = true;
                                                    self.ResumeRun();
                                                    self._dragTarget->CanMove = true;
                                                    self._dragTarget->Show();
                                                    for (Entry& remaining : self._targets) remaining.target.Show();
                                                    self.ShowHintAgain();
                                                  }));
    // No target is left to listen for, so the polling can end before the reply does.
    if (started && last) StopTween(_input_UpdateCheck);
    if (started) return;
    // Without its reply the drag is over, and its run's other gestures go on.
    ResumeRun();
    Finish();
  }

  std::vector<Entry> _targets;
  Ref<Node> _dragTarget_go;
  std::optional<DragTarget> _dragTarget;
  TweenHandle _input_UpdateCheck;
  std::optional<InputDragOrClickHandle> _input_handle;
};

// Tap one target.
class ClickAction : public CustomerAction {
 public:
  // Column 1 is the path of the target and column 2 the id of its reply; OnClick takes an id of 0
  // or less as no reply.
  template <class... A>
  explicit ClickAction(A&&... args) : CustomerAction(std::forward<A>(args)...) {
    _clickTarget_go = Find(Text(1));
    if (!_clickTarget_go) throw ActionDataError(fmt::format("no target at \"{}\"", Text(1)));
    _clickTarget.emplace(*_clickTarget_go, IntText(2, 0, 0));
  }

  void Run() override {
    // The handle tells of presses anywhere on the screen; whether one hits the target is decided
    // in OnClick.
    _input_handle.emplace(_asmrLevel.LevelCamera(), [weak = Weakly()](Vec2 pos) {
      if (const auto self = weak.lock()) self->OnClick(pos);
    });
    _clickTarget->Show();
    if (GuideHand* hand = _asmrLevel.Hand())
      hand->ShowGuideHand(false, _clickTarget_go->Position(), AsmrHintType::Loop);
    if (_asmrLevel.Tweens())
      _input_UpdateCheck = _asmrLevel.Tweens()->UpdateCheck(Weak(this, [](ClickAction& self) {
        if (self._input_handle) self._input_handle->Update();
      }));
  }

  void Release() override {
    StopTween(_input_UpdateCheck);
    if (_clickTarget) _clickTarget->Hide();
    if (GuideHand* hand = _asmrLevel.Hand()) hand->HideGuideHand();
  }

 private:
  std::weak_ptr<ClickAction> Weakly() { return std::static_pointer_cast<ClickAction>(shared_from_this()); }

  // A press outside the collider changes nothing, so the hint plays on and the player can try
  // again.
  void OnClick(Vec2 pos) {
    if (RunPaused() || _isFinished) return;
    const Ref<Collider2D> collider = _clickTarget->Collision2D();
    if (!collider || !collider->Contains(pos)) return;
    _clickTarget->Hide();
    if (GuideHand* hand = _asmrLevel.Hand(); hand && !hand->IsStop()) hand->HideGuideHand();
    _asmrLevel.VibrationShort();
    const int timeLineId = _clickTarget->TimelineId();
    // Only a tap that starts its reply holds its run: without one, the run's other gestures go on at once.
    if (timeLineId > 0 && _asmrLevel.LevelContext().GetTimeLineById(timeLineId)) {
      // _isFinished is not set until the reply ends, so the handle is silenced here to keep
      // another tap from starting the reply twice.
      _input_handle->CanUpdate = false;
      PauseRun();
      if (RunTimeLineOnCurrentStep(timeLineId, Weak(this, [](ClickAction& self) { self.Finish(); }))) return;
      // The reply did not start, so the pause is taken back before the action finishes without it.
      ResumeRun();
    }
    Finish();
  }

  Ref<Node> _clickTarget_go;
  std::optional<ClickTarget> _clickTarget;
  TweenHandle _input_UpdateCheck;
  std::optional<InputClickHandle> _input_handle;
};

// What the one-finger rub and the two-finger pinch differ in.
struct SwipeTraits {
  bool twoFingers;
  // How long after Run the input is left unread.
  float startDelaySeconds;
  // Whether the progress at exactly 0.9 already advances by itself.
  bool advanceFromThreshold;
};

constexpr SwipeTraits kRub{.twoFingers = false, .startDelaySeconds = 0.4f, .advanceFromThreshold = false};
constexpr SwipeTraits kPinch{.twoFingers = true, .startDelaySeconds = 0, .advanceFromThreshold = true};

// Rub or pinch until the required amount is done; the figures follow the progress and a sound follows the finger.
class SwipeAction : public CustomerAction {
 public:
  // Up to this share the progress follows the finger; beyond it the progress runs to the end by
  // itself.
  static constexpr float kFollowUpTo = 0.9f;
  // The gain of each update beyond the threshold: from 0.9 to 1 takes about 100 updates.
  static constexpr float kSelfStep = 0.001f;

  template <class... A>
  explicit SwipeAction(const SwipeTraits& traits, A&&... args)
      : CustomerAction(std::forward<A>(args)...), _traits(traits) {
    // The amount is given in thousandths of the screen's height, so it asks for the same effort on
    // every screen: 1500 on a screen 2000 high makes 3000 pixels.
    _totalDistance = static_cast<float>(_asmrLevel.ScreenHeight() * Int(0) / 1000);
    const TextList& paths = Texts(1);
    const TextList& animations = Texts(2);
    // Figures are optional, but a path that is listed must lead to one. Their animations are
    // started here, and from then on the progress sets how far they are.
    if (paths && animations) {
      for (size_t i = 0; i < std::min(paths->size(), animations->size()); ++i) {
        const Ref<Node> node = Find((*paths)[i]);
        const Ref<Figure> figure = node ? node->Get<Figure>() : nullptr;
        if (!figure) throw ActionDataError(fmt::format("no figure at \"{}\"", (*paths)[i]));
        auto player = std::make_unique<SpinePlayer>(*figure, _asmrLevel);
        player->Play((*animations)[i]);
        _spinePlayerList.push_back(std::move(player));
      }
    }
    _hintHandPos = Vector(3).value_or(Vec3(0));
    const Ref<Node> marker = Find(Text(4));
    if (!marker) throw ActionDataError(fmt::format("no swipe area at \"{}\"", Text(4)));
    _showTarget.emplace(*marker);
    _finishedTimeLineId = IntText(5, 0, 0);
    _soundName = Text(6);
    // Compared with the progress and not with a clock: 0.2 starts the sound once a fifth of the
    // amount is done.
    _soundDelay = Float(7, 0, 0);
  }

  void Run() override {
    const auto begin = Weak(this, [](SwipeAction& self) { self.OnBeginSwipe(); });
    const auto swipe = Weak(this, [](SwipeAction& self) { self.OnSwipe(); });
    const auto end = Weak(this, [](SwipeAction& self) { self.OnEndSwipe(); });
    // Exactly one of the two handles is filled, by the same trait that TravelSoFar and Update test
    // before they use one without a check.
    if (_traits.twoFingers) {
      _double.emplace(begin, swipe, end);
    } else {
      _single.emplace(begin, swipe, end);
    }
    _asmrLevel.ShowProgressBar(true);
    if (_traits.twoFingers) _asmrLevel.ShowPinchHint(true);
    _showTarget->Show();
    ShowHint();
    if (_asmrLevel.Tweens())
      _input_UpdateCheck = _asmrLevel.Tweens()->UpdateCheck(Weak(this, [](SwipeAction& self) { self.Update(); }));
    _progress = 0;
    _beginTime = Time::Now();
  }

  // Repeats much of what Complete does, because an action can also be released before its gesture
  // is done. StopSound and HideHint do nothing when there is nothing to stop.
  void Release() override {
    _asmrLevel.ShowProgressBar(false);
    if (_traits.twoFingers) _asmrLevel.ShowPinchHint(false);
    StopTween(_input_UpdateCheck);
    HideHint();
    StopSound();
    for (auto& player : _spinePlayerList) player->ClearEvent();
    _spinePlayerList.clear();
  }

  float Progress() const { return _progress; }

 private:
  float TravelSoFar() const { return _traits.twoFingers ? _double->TotalDistance() : _single->totalDistance; }
  bool EndTouch() const { return InputSwipeSingleHandle::EndTouch(); }

  void ShowHint() {
    GuideHand* hand = _asmrLevel.Hand();
    if (!hand || !hand->IsStop()) return;
    if (_traits.twoFingers) {
      hand->PlaySwipeDoubeTip(_hintHandPos);
    } else {
      hand->PlaySwipeSingleTip(_hintHandPos);
    }
  }

  void HideHint() {
    GuideHand* hand = _asmrLevel.Hand();
    if (!hand || hand->IsStop()) return;
    if (_showTarget) _showTarget->Hide();
    hand->HideGuideHand();
  }

  bool Advancing() const {
    // A progress of exactly 1 still counts, so Update keeps coming back to its test for the lifted
    // finger while one rests on the screen.
    return _traits.advanceFromThreshold ? _progress >= kFollowUpTo && _progress <= 1
                                        : _progress > kFollowUpTo && _progress <= 1;
  }

  void Update() {
    if (_isFinished) return;
    // The handle is not updated during the delay, so it misses a press begun then, and that finger
    // must come down again to count.
    if (Time::Now() - _beginTime < _traits.startDelaySeconds) return;
    if (_traits.twoFingers) {
      _double->Update();
    } else {
      _single->Update();
    }
    // Tested a second time because the handle's callbacks have just run and may have changed both
    // the progress and the finished flag.
    if (_isFinished || !Advancing()) return;
    _progress = std::min(_progress + kSelfStep, 1.0f);
    if (_progress > _lastProgress) {
      for (auto& player : _spinePlayerList) player->SetProgress(_progress);
      _asmrLevel.UpdateProgress(_progress);
    }
    // The end waits until no finger and no mouse button is down, so the action does not complete
    // under a moving finger.
    if (_progress >= 1 && EndTouch()) Complete();
  }

  void OnBeginSwipe() {
    if (_isFinished || RunPaused()) return;
    HideHint();
    if (_progress <= kFollowUpTo) {
      StartOrResumeSound();
      for (auto& player : _spinePlayerList) player->ResumeVibration();
    }
  }

  // Turns the travel into progress: 1500 of 3000 pixels give 0.5. A swipe may jump past the
  // threshold, as 2850 pixels give 0.95, and Update then goes on from there. An amount of 0 is
  // done with the first swipe.
  void OnSwipe() {
    if (_isFinished || RunPaused()) return;
    if (_progress <= kFollowUpTo) {
      _progress = _totalDistance > 0 ? std::min(TravelSoFar() / _totalDistance, 1.0f) : 1.0f;
      if (_progress > _lastProgress) {
        for (auto& player : _spinePlayerList) player->SetProgress(_progress);
        _asmrLevel.UpdateProgress(_progress);
        // The sound follows movement: a finger at rest still reports swipes, but its travel does
        // not grow, so the other branch pauses the sound.
        StartOrResumeSound();
      } else {
        PauseSound();
      }
      _lastProgress = _progress;
    } else if (_progress >= 0.9999f) {
      StopSound();
    }
  }

  void OnEndSwipe() {
    if (_isFinished) return;
    // Beyond the threshold the rest runs by itself, so no further hint is needed.
    if (_progress <= kFollowUpTo) ShowHint();
    PauseSound();
    for (auto& player : _spinePlayerList) player->PauseVibration();
  }

  // The sound is not started, playing or paused. It starts once, as a loop, when the progress has
  // reached _soundDelay; later calls only resume it. _isPauseSound has a meaning only while
  // _isPlaySound is set.
  void StartOrResumeSound() {
    if (_soundName.empty()) return;
    if (_isPlaySound) {
      if (_isPauseSound) {
        _asmrLevel.ResumeSound(_soundName);
        _isPauseSound = false;
      }
      return;
    }
    if (_progress < _soundDelay) return;
    _asmrLevel.PlaySound(_soundName, true);
    _isPlaySound = true;
    _isPauseSound = false;
  }

  void PauseSound() {
    if (!_isPlaySound || _isPauseSound) return;
    _asmrLevel.PauseSound(_soundName);
    _isPauseSound = true;
  }

  void StopSound() {
    if (!_isPlaySound) return;
    _asmrLevel.StopPlaySound(_soundName);
    _isPlaySound = _isPauseSound = false;
  }

  // Sets the flag first, so that the swipe callbacks return early from here on. The run is asked
  // to check for its end only when the row's trigger is 1, and the closing timeline starts after
  // that check.
  void Complete() {
    _isFinished = true;
    _asmrLevel.ShowProgressBar(false);
    if (_traits.twoFingers) _asmrLevel.ShowPinchHint(false);
    StopSound();
    HideHint();
    StopTween(_input_UpdateCheck);
    if (_actionConfig->FinishedTrigger == 1) {
      if (const auto run = TimeLine()) run->ActionFinishedCheck();
    }
    if (_finishedTimeLineId > 0) RunTimeLineOnCurrentStep(_finishedTimeLineId);
  }

  SwipeTraits _traits;
  float _totalDistance = 0;
  Vec3 _hintHandPos{0};
  TweenHandle _input_UpdateCheck;
  std::optional<InputSwipeSingleHandle> _single;
  std::optional<InputSwipeDoubleHandle> _double;
  std::optional<ShowTarget> _showTarget;
  std::vector<std::unique_ptr<SpinePlayer>> _spinePlayerList;
  float _progress = 0;
  // The progress at the last swipe that counted; OnSwipe compares with it to tell movement from
  // rest.
  float _lastProgress = 0;
  int _finishedTimeLineId = 0;
  std::string _soundName;
  bool _isPlaySound = false;
  bool _isPauseSound = false;
  float _soundDelay = 0;
  float _beginTime = 0;
};

}  // namespace

namespace ActionKinds {

std::shared_ptr<ActionBase> MakeGesture(const std::shared_ptr<ASMRCustomerTimeLineFacade>& run, ASMRLevel& level,
                                        RowPtr<ASMRAction> row, bool wait) {
  // The action gets only a weak pointer, so it does not keep its run alive.
  std::weak_ptr<ASMRCustomerTimeLineFacade> owner = run;
  switch (row->Type) {
    case kDragOrClick: return std::make_shared<DragOrClickAction>(owner, level, row, wait);
    case kClick: return std::make_shared<ClickAction>(owner, level, row, wait);
    case kSwipeSingle: return std::make_shared<SwipeAction>(kRub, owner, level, row, wait);
    case kSwipeDouble: return std::make_shared<SwipeAction>(kPinch, owner, level, row, wait);
    default: return nullptr;
  }
}

}  // namespace ActionKinds
}  // namespace velmora::ASMR
