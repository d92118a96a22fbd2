/*
 * Carries out the steps of a timeline that need no player: showing nodes, animating figures,
 * playing sounds, moving the camera, re-parenting objects and starting other timelines.
 * Constructors read the row's columns and look up their nodes, so Run works on what was found
 * then. Run either finishes at once or leaves the finish to a timer, a tween or the end of an
 * animation. Where a class keeps a timer or tween handle, its Release cancels it, so that a
 * released action is not called back by it.
 */
#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/animation/figure.h"
#include "engine/core/numbers.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/timing/time.h"
#include "modes/asmr/actions/action_kinds.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "ui/windows/common_animation.h"

namespace velmora::ASMR {
namespace {

using TimerHeap::TimerHandle;

// The handle is emptied as well, so a second cancel does not name a timer that was removed before.
void CancelTimer(ASMRLevel& level, TimerHandle& handle) {
  if (level.Timer()) level.Timer()->RemoveTimer(handle);
  handle = {};
}

uint64_t ClipMs(float seconds) { return static_cast<uint64_t>(seconds * 1000.0f) + 1; }

class ShowHideAction : public NormalAction {
 public:
  template <class... A>
  explicit ShowHideAction(A&&... args) : NormalAction(std::forward<A>(args)...) {
    // Only 1 shows the nodes; every other number hides them. Paths that lead nowhere are passed
    // over.
    _show = Int(0) == 1;
    if (const TextList& paths = Texts(1)) {
      for (const std::string& path : *paths) {
        if (const Ref<Node> node = Find(path)) _targets.push_back(node);
      }
    }
  }

  void Run() override {
    for (const Ref<Node>& node : _targets) {
      if (node) node->SetActive(_show);
    }
    Finish();
  }

 private:
  bool _show = false;
  std::vector<Ref<Node>> _targets;
};

// Finishes at most once, for the kinds whose end may be reached twice.
class OnceAction : public NormalAction {
 public:
  using NormalAction::NormalAction;

 protected:
  // Relies on _isFinished, so a timer that ends after another path has already finished the action
  // changes nothing.
  void FinishOnce() {
    if (!_isFinished) Finish();
  }
};

class EasySpineSetSkinAction : public OnceAction {
 public:
  template <class... A>
  explicit EasySpineSetSkinAction(A&&... args) : OnceAction(std::forward<A>(args)...) {
    const TextList& paths = Texts(1);
    // With no figures or no skins the list stays empty, so Run skips its loop and does not touch
    // the missing column.
    if (!paths || paths->empty() || !Texts(2) || Texts(2)->empty()) return;
    for (const std::string& path : *paths) {
      if (const Ref<Node> node = Find(path)) {
        if (const Ref<Figure> figure = node->Get<Figure>()) _skeletons.push_back({figure, path});
      }
    }
  }

  void Run() override {
    for (const auto& [figure, name] : _skeletons) {
      if (!figure) continue;
      std::vector<std::string> parts;
      // Each figure gets only the skins it has: asked for a hat, a coat and a scarf, a figure
      // without the coat combines the other two.
      for (const std::string& skin : *Texts(2)) {
        if (figure->HasSkin(skin)) parts.push_back(skin);
      }
      // The node's path serves as the name of the combination.
      figure->CombineSkins(name, parts);
    }
    FinishOnce();
  }

 private:
  struct Skeleton {
    Ref<Figure> figure;
    std::string name;
  };
  std::vector<Skeleton> _skeletons;
};

class MoveAction : public NormalAction {
 public:
  template <class... A>
  explicit MoveAction(A&&... args) : NormalAction(std::forward<A>(args)...) {
    _duration = Int(0);
    _target = Find(Text(1));
    _aim = Vector(2).value_or(Vec3(0));
  }

  void Run() override {
    if (!_target) return Finish();
    if (_duration <= 0) return _target->SetPosition(_aim);
    if (!_asmrLevel.Tweens()) return;
    // No handle is kept, so this class cannot stop the move once it has begun.
    _asmrLevel.Tweens()->MoveTo(*_target, Vec3(0), _aim, static_cast<uint64_t>(_duration),
                                Lasting(this, [](MoveAction& self) { self.Finish(); }));
  }

 private:
  int _duration = 0;
  Ref<Node> _target;
  Vec3 _aim{0};
};

class EasyAudioPlayAction : public OnceAction {
 public:
  template <class... A>
  explicit EasyAudioPlayAction(A&&... args) : OnceAction(std::forward<A>(args)...) {
    _loop = HasInt(0) && Int(0) == 1;
    _sound = Text(1);
    // The length is optional and in milliseconds, as the timer takes it; text that is no number
    // counts as 0.
    if (const TextList& length = Texts(2); length && !length->empty())
      _length = Numbers::TryParseUInt64((*length)[0]).value_or(0);
  }

  void Run() override {
    if (!_sound.empty()) _asmrLevel.PlaySound(_sound, _loop);
    // Without a length the action finishes at once while the sound plays on, and Release is what
    // stops it.
    if (_length == 0 || !_asmrLevel.Timer()) return FinishOnce();
    // With a length the timer first stops the sound, looped or not, and then finishes the action.
    _timer = _asmrLevel.Timer()->AddTimer(_length, Weak(this, [](EasyAudioPlayAction& self) {
                                            if (!self._sound.empty()) self._asmrLevel.StopPlaySound(self._sound);
                                            self.FinishOnce();
                                          }));
  }

  void Release() override {
    // Stops the sound whether or not the timer has done so, since the release may come first.
    if (!_sound.empty()) _asmrLevel.StopPlaySound(_sound);
    CancelTimer(_asmrLevel, _timer);
  }

 private:
  bool _loop = false;
  std::string _sound;
  uint64_t _length = 0;
  TimerHandle _timer;
};

// Serves both pausing and resuming: the maker passes speed 0 or 1. The animation itself is not
// changed, so a paused one goes on from where it stood. A missing figure still lets the action
// finish.
class SpineSpeedAction : public OnceAction {
 public:
  template <class... A>
  explicit SpineSpeedAction(float speed, A&&... args) : OnceAction(std::forward<A>(args)...), _speed(speed) {
    if (const Ref<Node> node = Find(Text(1))) _figure = node->Get<Figure>();
  }

  void Run() override {
    if (_figure) _figure->SetSpeed(_speed);
    FinishOnce();
  }

 private:
  float _speed;
  Ref<Figure> _figure;
};

// Works by the sound's name alone, so it can end a sound that another action started. An empty
// name stops nothing.
class EasyAudioPlayStopAction : public OnceAction {
 public:
  using OnceAction::OnceAction;

  void Run() override {
    if (const std::string name = Text(1); !name.empty()) _asmrLevel.StopPlaySound(name);
    FinishOnce();
  }
};

class SpineAnimationAction : public NormalAction {
 public:
  template <class... A>
  explicit SpineAnimationAction(A&&... args) : NormalAction(std::forward<A>(args)...) {
    // Start and end come as a pair in milliseconds; with fewer than two numbers both stay 0, which
    // plays the whole clip.
    if (_actionConfig->Parameters && _actionConfig->Parameters->size() >= 2) {
      _start = Int(0);
      _end = Int(1);
    }
    if (const Ref<Node> node = Find(Text(1))) _figure = node->Get<Figure>();
    _animation = Text(2);
  }

  void Run() override {
    if (!_figure || !_figure->HasAnimation(_animation)) return;
    _figure->Play(_animation, false);
    // An end of 0 stands for the clip's own end: start 500 and end 0 on a clip of 2 seconds play
    // from 0.5 to 2.
    const float end = _end == 0 ? _figure->Duration(_animation) : static_cast<float>(_end) / 1000.0f;
    _figure->SetRange(static_cast<float>(_start) / 1000.0f, end);
    _figure->SetSpeed(1);
  }

 private:
  int _start = 0;
  int _end = 0;
  Ref<Figure> _figure;
  std::string _animation;
};

class StopAction : public NormalAction {
 public:
  using NormalAction::NormalAction;
  void Run() override { Finish(); }
};

class CameraSzieChangeAction : public NormalAction {
 public:
  template <class... A>
  explicit CameraSzieChangeAction(A&&... args) : NormalAction(std::forward<A>(args)...) {
    _duration = Int(0);
    // Kept apart from the size, since a missing column and a size of 0 would otherwise look the
    // same.
    _hasSize = static_cast<bool>(Texts(1));
    _size = Float(1, 0, 0);
    // A position with fewer than three parts is taken as none, and the camera then stays where it
    // is.
    if (Texts(2) && Texts(2)->size() > 2) _position = Vector(2).value_or(Vec3(0));
  }

  void Run() override {
    const Ref<Camera> camera = _asmrLevel.LevelCamera();
    if (!_hasSize || !camera || !_asmrLevel.Tweens()) return;
    // Only the size changes over time; the position is set in one jump before the tween starts.
    if (_position) camera->OwnNode().SetLocalPosition(*_position);
    // A negative duration would turn into a huge unsigned number, so it is raised to 0 first.
    _tween = _asmrLevel.Tweens()->CameraSizeChange(*camera, _size, static_cast<uint64_t>(std::max(0, _duration)),
                                                   Weak(this, [](CameraSzieChangeAction& self) { self.Finish(); }));
  }

  // Stops the size change where it is; the camera is not put back.
  void Release() override { StopTween(_tween); }

 private:
  int _duration = 0;
  bool _hasSize = false;
  float _size = 0;
  std::optional<Vec3> _position;
  TweenHandle _tween;
};

class CameraSzieAction : public NormalAction {
 public:
  template <class... A>
  explicit CameraSzieAction(A&&... args) : NormalAction(std::forward<A>(args)...) {
    // Size and position are independent, and a missing column leaves that part of the camera
    // alone. A position column that cannot be read as a vector sets the origin instead.
    if (Texts(1)) _size = Float(1, 0, 1);
    if (Texts(2)) _position = Vector(2).value_or(Vec3(0));
  }

  void Run() override {
    if (const Ref<Camera> camera = _asmrLevel.LevelCamera()) {
      if (_size) camera->SetOrthographicSize(*_size);
      if (_position) camera->OwnNode().SetLocalPosition(*_position);
    }
    Finish();
  }

 private:
  std::optional<float> _size;
  std::optional<Vec3> _position;
};

// What attaching, detaching and resetting set on the object, each only when its column is there.
struct PoseSettings {
  std::optional<Vec3> scale;
  std::optional<Vec3> position;
  std::optional<Vec3> rotation;
  std::optional<int> sortingOrder;

  // The values are local, thus relative to the parent the node has at this moment. A caller that
  // also changes the parent must do that first.
  void ApplyTo(Node& node) const {
    if (position) node.SetLocalPosition(*position);
    if (rotation) node.SetLocalEulerAngles(*rotation);
    if (scale) node.SetLocalScale(*scale);
    if (sortingOrder) {
      // The order belongs to the renderer on the node itself; a node without one keeps the rest of
      // the pose and skips this part.
      if (const Ref<Renderer> renderer = node.Get<Renderer>()) renderer->SetSortingOrder(*sortingOrder);
    }
  }
};

class AttachAction : public NormalAction {
 public:
  template <class... A>
  explicit AttachAction(bool detach, A&&... args) : NormalAction(std::forward<A>(args)...), _detach(detach) {
    if (_detach) {
      // A detached object is looked up below its present parent: "Body/Hand" and "Towel" give
      // "Body/Hand/Towel". The lookup happens at construction, so the object must already hang
      // there by then. Its new parent is the level's root.
      _object = Find(Text(1) + "/" + Text(2));
      _parent = _asmrLevel.ASMRLevelRoot();
    } else {
      // For attaching the two columns stand apart: the first is the new parent, the second the
      // object wherever it is now.
      _parent = Find(Text(1));
      _object = Find(Text(2));
    }
    // The scale comes from the row's whole numbers and needs all three; with fewer the object
    // keeps its own.
    if (_actionConfig->Parameters && _actionConfig->Parameters->size() >= 3)
      _pose.scale = Vec3(static_cast<float>(Int(0)), static_cast<float>(Int(1)), static_cast<float>(Int(2)));
    if (Texts(3)) _pose.position = Vector(3).value_or(Vec3(0));
    // Unlike the position, a rotation that cannot be read stays unset and leaves the object's own
    // in place.
    if (Texts(4)) _pose.rotation = Vector(4);
    if (Texts(5)) _pose.sortingOrder = IntText(5, 0, 0);
  }

  void Run() override {
    if (_parent && _object) {
      // The parent changes before the pose is applied, since the pose would otherwise be set
      // relative to the old parent.
      _object->SetParent(_parent, true);
      _pose.ApplyTo(*_object);
      // Attaching also makes the object visible, while detaching leaves its active state as it
      // was.
      if (!_detach) _object->SetActive(true);
    }
    Finish();
  }

 private:
  bool _detach;
  Ref<Node> _parent;
  Ref<Node> _object;
  PoseSettings _pose;
};

class AutoRunTimeLineAction : public NormalAction {
 public:
  template <class... A>
  explicit AutoRunTimeLineAction(A&&... args) : NormalAction(std::forward<A>(args)...) {
    _delay = Int(0);
    _timeLineId = IntText(1, 0, 0);
  }

  void Run() override {
    // Without a delay or a timer the timeline starts first and the action finishes after it. An id
    // of 0 or less starts nothing.
    if (_delay <= 0 || !_asmrLevel.Timer()) {
      if (_timeLineId > 0) RunTimeLineOnCurrentStep(_timeLineId);
      return Finish();
    }
    _timer = _asmrLevel.Timer()->AddTimer(static_cast<uint64_t>(_delay), Weak(this, [](AutoRunTimeLineAction& self) {
                                            // Here the order is the other way round: the action
                                            // finishes first and then starts the timeline.
                                            self.Finish();
                                            if (self._timeLineId > 0) self.RunTimeLineOnCurrentStep(self._timeLineId);
                                          }));
  }

  // A release during the delay cancels the start of the timeline too.
  void Release() override { CancelTimer(_asmrLevel, _timer); }

 private:
  int _delay = 0;
  int _timeLineId = 0;
  TimerHandle _timer;
};

class EasyAnimationAction : public OnceAction {
 public:
  template <class... A>
  explicit EasyAnimationAction(A&&... args) : OnceAction(std::forward<A>(args)...) {
    _delay = Int(0);
    _state = Text(2);
    if (const Ref<Node> node = Find(Text(1))) _animator = node->Get<Animator>();
    // The clip is measured once, at construction. Without an animator the time becomes 1
    // millisecond, so the action still gets to its end.
    _playTime = ClipMs(_animator ? CommonUtils::GetAnimTime(_animator.Get(), _state) : 0);
  }

  // Two timers follow each other: with a delay of 300 and a clip of 0.5 seconds, the animation
  // starts at 300 milliseconds and the action finishes 501 later.
  void Run() override {
    if (_delay <= 0 || !_asmrLevel.Timer()) return Play();
    _delayTimer = _asmrLevel.Timer()->AddTimer(static_cast<uint64_t>(_delay),
                                               Weak(this, [](EasyAnimationAction& self) { self.Play(); }));
  }

  // The release may come during the delay or during the clip, so both timers are cancelled.
  void Release() override {
    CancelTimer(_asmrLevel, _delayTimer);
    CancelTimer(_asmrLevel, _playTimer);
  }

 private:
  void Play() {
    if (_animator) {
      // The object is switched on first, so that the state is played on an active object.
      _animator->OwnNode().SetActive(true);
      _animator->Play(_state);
    }
    if (!_asmrLevel.Timer()) return FinishOnce();
    _playTimer =
        _asmrLevel.Timer()->AddTimer(_playTime, Weak(this, [](EasyAnimationAction& self) { self.FinishOnce(); }));
  }

  int _delay = 0;
  std::string _state;
  Ref<Animator> _animator;
  uint64_t _playTime = 1;
  TimerHandle _delayTimer;
  TimerHandle _playTimer;
};

class ResetAction : public NormalAction {
 public:
  template <class... A>
  explicit ResetAction(A&&... args) : NormalAction(std::forward<A>(args)...) {
    _object = Find(Text(1));
    // Here the scale is a text column of its own and falls back to 1 when it cannot be read, so
    // the object does not shrink to nothing. As with attaching, a missing column leaves its part
    // of the pose alone.
    if (Texts(2)) _pose.scale = Vector(2).value_or(Vec3(1));
    if (Texts(3)) _pose.position = Vector(3).value_or(Vec3(0));
    if (Texts(4)) _pose.rotation = Vector(4);
    if (Texts(5)) _pose.sortingOrder = IntText(5, 0, 0);
  }

  void Run() override {
    if (_object) {
      _object->SetActive(true);
      _pose.ApplyTo(*_object);
    }
    Finish();
  }

 private:
  Ref<Node> _object;
  PoseSettings _pose;
};

class CameraBackgoundColorChangeAction : public NormalAction {
 public:
  template <class... A>
  explicit CameraBackgoundColorChangeAction(A&&... args) : NormalAction(std::forward<A>(args)...) {
    const TextList& list = Texts(1);
    if (!list || list->size() < 4) return;
    // The parts are gathered apart and taken over together: if one of the four is missing or
    // unreadable, _color stays clear as a whole, and Run sets that.
    float parts[4];
    for (size_t i = 0; i < 4; ++i) {
      const auto value = Numbers::TryParseFloat((*list)[i]);
      if (!value) return;
      parts[i] = *value;
    }
    _color = {parts[0], parts[1], parts[2], parts[3]};
  }

  void Run() override {
    if (const Ref<Camera> camera = _asmrLevel.LevelCamera()) camera->SetBackgroundColor(_color);
    Finish();
  }

 private:
  Color _color = Color::Clear();
};

// The skeletal animation that vibrates along with its events.
class EasySpineAnimationAction : public NormalAction {
 public:
  template <class... A>
  explicit EasySpineAnimationAction(A&&... args) : NormalAction(std::forward<A>(args)...) {
    _mode = Int(0);
    _animation = Text(2);
    if (const Ref<Node> node = Find(Text(1))) _figure = node->Get<Figure>();
    // Here a missing figure or animation is an error at construction, so Run can use both without
    // a test.
    if (!_figure) throw ActionDataError(fmt::format("no figure at \"{}\"", Text(1)));
    if (!_figure->HasAnimation(_animation))
      throw ActionDataError(fmt::format("the figure at \"{}\" has no animation \"{}\"", Text(1), _animation));
  }

  void Run() override {
    // Takes off the listener of an earlier run, so that an event is not answered twice.
    if (_eventListener) _figure->eventFired -= _eventListener;
    // The figure holds this listener and may outlive the action, so it gets only a weak pointer.
    _eventListener = [weak = Weakly()](const ClipEvent& event) {
      if (const auto self = weak.lock()) self->OnEvent(event.name);
    };
    // Subscribed before the animation starts, so that events at its very beginning are heard.
    _figure->eventFired += _eventListener;
    _figure->SetSpeed(1);
    // Mode 0 plays once and 1 loops; -1 holds the first frame and -2 the last, and both of these
    // finish at once.
    switch (_mode) {
      case 0:
      case 1: {
        _figure->Play(_animation, _mode == 1);
        _figure->Advance(0);
        _figure->SetTrackTime(0);
        // The figure keeps this subscription, and with it the action, after the action is released. Only this play
        // of the animation finishes it: the same animation played later, by another action, is another play.
        if (_actionConfig->FinishedTrigger == 1) {
          _figure->completed += Action<const std::string&>(
              Lasting(this, [play = _figure->Plays()](EasySpineAnimationAction& self, const std::string&) {
                if (self._figure->CompletingPlay() == play) self.Finish();
              }));
        }
        // Events only mark where a vibration starts and ends; this check is what repeats it in
        // between.
        if (_asmrLevel.Tweens()) _check = _asmrLevel.Tweens()->UpdateCheck(Weak(this, [](auto& self) { self.Tick(); }));
        break;
      }
      case -1:
        _figure->Play(_animation, false);
        _figure->Advance(0);
        _figure->SetTrackTime(0);
        // Speed 0 comes after the general speed of 1 set above and keeps the figure on its first
        // frame.
        _figure->SetSpeed(0);
        Finish();
        break;
      case -2:
        _figure->Play(_animation, false);
        _figure->SetSpeed(0);
        // The time is set before the last Advance, so that the figure takes the pose of the clip's
        // end, at 2.0 for a clip of 2 seconds.
        _figure->SetTrackTime(_figure->Duration(_animation));
        _figure->Advance(0);
        Finish();
        break;
      default: break;
    }
  }

  // Ends the vibration by both of its ways, the events and the check. The figure's speed and pose
  // are left alone, so a held frame stays.
  void Release() override {
    if (_figure && _eventListener) _figure->eventFired -= _eventListener;
    _eventListener = nullptr;
    StopTween(_check);
  }

 private:
  std::weak_ptr<EasySpineAnimationAction> Weakly() {
    return std::static_pointer_cast<EasySpineAnimationAction>(shared_from_this());
  }

  // "start" and "end" enclose a lasting vibration, while "vib" gives a single pulse at once. Other
  // names are ignored.
  void OnEvent(std::string_view name) {
    if (name == "start") {
      _vibrating = true;
    } else if (name == "vib") {
      _asmrLevel.VibrationShort();
    } else if (name == "end") {
      _vibrating = false;
    }
  }

  void Tick() {
    // A frame in which no time passes gives no pulse, so the vibration rests while the game's time
    // stands still.
    if (!_isFinished && _vibrating && Time::DeltaTime() > 0) _asmrLevel.VibrationShort();
  }

  int _mode = 0;
  std::string _animation;
  Ref<Figure> _figure;
  bool _vibrating = false;
  Action<const ClipEvent&> _eventListener;
  TweenHandle _check;
};

}  // namespace

namespace ActionKinds {

// Some kinds share a class and differ in the first argument: speed 0 or 1 for pausing and resuming
// a figure, false or true for attaching and detaching. Like the gestures, the actions hold their
// run weakly.
std::shared_ptr<ActionBase> MakeScripted(const std::shared_ptr<ASMRCustomerTimeLineFacade>& run, ASMRLevel& level,
                                         RowPtr<ASMRAction> row, bool wait) {
  std::weak_ptr<ASMRCustomerTimeLineFacade> owner = run;
  switch (row->Type) {
    case kShowHide: return std::make_shared<ShowHideAction>(owner, level, row, wait);
    case kEasySpineAnimation: return std::make_shared<EasySpineAnimationAction>(owner, level, row, wait);
    case kEasySpineSetSkin: return std::make_shared<EasySpineSetSkinAction>(owner, level, row, wait);
    case kMove: return std::make_shared<MoveAction>(owner, level, row, wait);
    case kEasyAudioPlay: return std::make_shared<EasyAudioPlayAction>(owner, level, row, wait);
    case kEasySpineAnimationPause: return std::make_shared<SpineSpeedAction>(0.0f, owner, level, row, wait);
    case kEasySpineAnimationResume: return std::make_shared<SpineSpeedAction>(1.0f, owner, level, row, wait);
    case kEasyAudioPlayStop: return std::make_shared<EasyAudioPlayStopAction>(owner, level, row, wait);
    case kSpineAnimation: return std::make_shared<SpineAnimationAction>(owner, level, row, wait);
    case kStop: return std::make_shared<StopAction>(owner, level, row, wait);
    case kCameraSizeChange: return std::make_shared<CameraSzieChangeAction>(owner, level, row, wait);
    case kCameraSize: return std::make_shared<CameraSzieAction>(owner, level, row, wait);
    case kAttach: return std::make_shared<AttachAction>(false, owner, level, row, wait);
    case kDeAttach: return std::make_shared<AttachAction>(true, owner, level, row, wait);
    case kAutoRunTimeLine: return std::make_shared<AutoRunTimeLineAction>(owner, level, row, wait);
    case kEasyAnimation: return std::make_shared<EasyAnimationAction>(owner, level, row, wait);
    case kReset: return std::make_shared<ResetAction>(owner, level, row, wait);
    case kCameraBackgroundColorChange:
      return std::make_shared<CameraBackgoundColorChangeAction>(owner, level, row, wait);
    default: return nullptr;
  }
}

}  // namespace ActionKinds
}  // namespace velmora::ASMR
