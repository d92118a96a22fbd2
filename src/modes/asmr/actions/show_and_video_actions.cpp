/*
 * Implements four kinds of timeline action: an ending sequence, a video loader and two variants of
 * a tappable video. Constructors read the row's text columns, and the video kinds throw
 * ActionDataError there when a named player can't be found. Run then starts the work, and later
 * callbacks from timers, tweens or players lead to Finish. The loader asks its players to prepare,
 * while the tappable kinds wait until their player reports that it is prepared. MakeShowAndVideo
 * picks the class from the row's type.
 */
#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/animation/video_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/numbers.h"
#include "engine/input/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "framework/utils/common_screen.h"
#include "modes/asmr/actions/action_kinds.h"
#include "modes/asmr/actions/input_handles.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/runtime/guide_hand.h"
#include "ui/audio/setting_manager.h"
#include "ui/windows/common_animation.h"

namespace velmora::ASMR {
namespace {

using TimerHeap::TimerHandle;

constexpr float kDefaultEndingSize = 4.5f;
// The share of the ending window's opening after which the finished copy shows.
constexpr double kCopyShowsAt = 0.3;
// A video this close to its end has ended.
constexpr float kEndSlackSeconds = 0.1f;

// The level's closing sequence, played on a second copy of the level object while the ending window animates.
class EndingShowAction : public NormalAction {
 public:
  template <class... A>
  explicit EndingShowAction(A&&... args) : NormalAction(std::forward<A>(args)...) {
    // An absent or empty column leaves the default, so a row that gives neither size has 4.5 at
    // both ends.
    if (Texts(1) && !Texts(1)->empty()) _size_from = Float(1, 0, kDefaultEndingSize);
    if (Texts(3) && !Texts(3)->empty()) _size_to = Float(3, 0, kDefaultEndingSize);
    _pos = Vector(2).value_or(Vec3(0));
    _posFinal = Vector(4).value_or(Vec3(0));
  }

  // Two timers start together. OnTimerC fires after 30% of the window's opening and OnTimerA after
  // all of it; OnTimerA then sets the last timer, which calls Finish.
  void Run() override {
    // EndingShowBegin fills this in. If it stays 0, the size tween is skipped and both timers get
    // a delay of 0.
    uint64_t time = 0;
    _copy = _asmrLevel.EndingShowBegin(time);
    if (_copy) {
      if (const Ref<Node> camera = _copy->Find("Camera")) _camera = camera->Get<Camera>();
    }
    if (_camera && Texts(1) && Texts(3) && time != 0 && _asmrLevel.Tweens()) {
      _camera->SetOrthographicSize(_size_from);
      _iupdate_CameraSizeChange = _asmrLevel.Tweens()->CameraSizeChange(*_camera, _size_to, time);
    }
    if (_camera && Texts(2)) _camera->OwnNode().SetLocalPosition(_pos);
    TimerHeap::TimerHeapManager* timer = _asmrLevel.Timer();
    if (!timer) return;
    _timeEntry_Delay = timer->AddTimer(time, Weak(this, [](EndingShowAction& self) { self.OnTimerA(); }));
    // For a time of 2000 this gives 600, and OnTimerC receives the remaining 1400 as the length of
    // the camera move, so that move is timed to end with the opening.
    const auto time3 = static_cast<uint64_t>(static_cast<double>(time) * kCopyShowsAt);
    _timeEntry_Delay3 =
        timer->AddTimer(time3, Weak(this, [time, time3](EndingShowAction& self) { self.OnTimerC(time - time3); }));
    _asmrLevel.PlaySound("yx_common_sweep", false);
  }

  // Handles that were not set yet are passed as well: _timeEntry_Delay2 is filled in only once
  // OnTimerA has run.
  void Release() override {
    StopTween(_iupdate_CameraSizeChange);
    StopTween(_iupdate_MoveTo);
    if (TimerHeap::TimerHeapManager* timer = _asmrLevel.Timer()) {
      for (TimerHandle* handle : {&_timeEntry_Delay, &_timeEntry_Delay2, &_timeEntry_Delay3})
        timer->RemoveTimer(*handle);
    }
  }

 private:
  void OnTimerC(uint64_t rest) {
    if (_copy) _copy->SetActive(true);
    if (_camera && Texts(4) && _asmrLevel.Tweens())
      _iupdate_MoveTo = _asmrLevel.Tweens()->LocalMoveTo(_camera->OwnNode(), Vec3(0), _posFinal, rest);
  }

  // The opening is over: plays the copy's "finish" animation, closes the show on the level and
  // waits for the animation before finishing.
  void OnTimerA() {
    Ref<Animator> animator = _copy ? _copy->Get<Animator>() : nullptr;
    if (animator) animator->Play("finish");
    _asmrLevel.EndingShowEnd();
    _asmrLevel.PlaySound("yx_common_bling", false);
    // The size tween and this timer were given the same length, so the tween may still be a little
    // short of its end. It is then stopped and the camera set to the exact final size.
    if (Texts(1) && _iupdate_CameraSizeChange && !_iupdate_CameraSizeChange->IsStop()) {
      _iupdate_CameraSizeChange->Stop();
      if (_camera) _camera->SetOrthographicSize(_size_to);
    }
    // The length is scaled by 1000 for the timer, and the added 1 makes the delay at least 1. A
    // length of 1.5 gives 1501; without an animator the delay is 1.
    const float finish = animator ? CommonUtils::GetAnimTime(animator.Get(), "finish") : 0;
    if (TimerHeap::TimerHeapManager* timer = _asmrLevel.Timer())
      _timeEntry_Delay2 = timer->AddTimer(static_cast<uint64_t>(finish * 1000.0f) + 1,
                                          Weak(this, [](EndingShowAction& self) { self.Finish(); }));
  }

  float _size_to = kDefaultEndingSize;
  float _size_from = kDefaultEndingSize;
  Vec3 _pos{0};
  Vec3 _posFinal{0};
  Ref<Node> _copy;
  Ref<Camera> _camera;
  TimerHandle _timeEntry_Delay;
  TimerHandle _timeEntry_Delay2;
  TimerHandle _timeEntry_Delay3;
  TweenHandle _iupdate_CameraSizeChange;
  TweenHandle _iupdate_MoveTo;
};

// Points video players at the level's video files and starts each once it is ready.
class LoadVideoClipAction : public NormalAction {
 public:
  template <class... A>
  explicit LoadVideoClipAction(A&&... args) : NormalAction(std::forward<A>(args)...) {
    const TextList& paths = Texts(1);
    const TextList& names = Texts(2);
    // Paths and names pair up by index, and entries beyond the shorter list are ignored: three
    // paths with two names give two players.
    for (size_t i = 0; i < std::min(paths->size(), names->size()); ++i) {
      const Ref<Node> node = Find((*paths)[i]);
      const Ref<VideoPlayer> player = node ? node->Get<VideoPlayer>() : nullptr;
      if (!player) throw ActionDataError(fmt::format("no video player at \"{}\"", (*paths)[i]));
      _videoPlayerList.push_back(player);
      _vedioClipNameList.push_back((*names)[i]);
    }
    _useSD = IntText(3, 0, 0) == 1;
    _finishedTimeLineId = IntText(4, 0, 0);
  }

  // Goes through both lists by the same index, which works because the constructor pushes to them
  // together.
  void Run() override {
    const int levelId = _asmrLevel.LevelContext().LevelConfig().Id;
    for (size_t i = 0; i < _videoPlayerList.size(); ++i) {
      const Ref<VideoPlayer>& player = _videoPlayerList[i];
      if (!player) continue;
      player->SetUrl(_asmrLevel.GetVideoURL(_vedioClipNameList[i], _useSD));
      player->Prepare();
      player->prepared += Lasting(this, [weak = player](LoadVideoClipAction& self) { self.OnPrepared(weak); });
      // The aspect changes for these two levels alone, and only when the screen check also holds.
      if ((levelId == 10 || levelId == 16) && CommonUtils::IsAtMost16By10())
        player->SetAspect(VideoAspect::FitHorizontally);
    }
  }

 private:
  // The action finishes when playback starts, not when the video ends, so the follow-up timeline
  // runs while the video plays.
  void OnPrepared(const Ref<VideoPlayer>& player) {
    if (player) player->Play();
    Finish();
    if (_finishedTimeLineId > 0) RunTimeLineOnCurrentStep(_finishedTimeLineId);
  }

  std::vector<Ref<VideoPlayer>> _videoPlayerList;
  std::vector<std::string> _vedioClipNameList;
  bool _useSD = false;
  int _finishedTimeLineId = 0;
};

// What the two video kinds differ in: whether a held video shows the looping hint at its target.
struct VideoClickTraits {
  bool hintAtTarget;
};

// Plays a video up to a stop time, held, when it has a target, until the player taps it.
class VideoClickAction : public CustomerAction {
 public:
  template <class... A>
  explicit VideoClickAction(VideoClickTraits traits, A&&... args)
      : CustomerAction(std::forward<A>(args)...), _traits(traits) {
    // Column 1 holds two paths, first the video player's node and then the sound's. Both must
    // resolve or the constructor throws.
    if (const Ref<Node> node = Find(Text(1, 0))) _vedioPlayer = node->Get<VideoPlayer>();
    if (const Ref<Node> node = Find(Text(1, 1))) _audioPlayer = node->Get<AudioSource>();
    if (!_vedioPlayer || !_audioPlayer)
      throw ActionDataError(fmt::format("no video player at \"{}\" or sound at \"{}\"", Text(1, 0), Text(1, 1)));
    // With sound switched off the source is still attached to the player, just at volume 0.
    if (SettingManager::Instance().SoundClose()) _audioPlayer->SetVolume(0);
    _vedioPlayer->SetAudioSource(_audioPlayer);
    _stopTime = Float(2, 0, 0);
    // An empty column means no tap target, and Run then lets the video play without waiting.
    if (const std::string target = Text(3); !target.empty()) {
      const Ref<Node> node = Find(target);
      if (!node) throw ActionDataError(fmt::format("no tap target at \"{}\"", target));
      _clickTarget.emplace(*node, 0);
    }
    _finishedTimeLineId = IntText(4, 0, 0);
    _clickTimeLineId = IntText(5, 0, 0);
    _isUnloadVedio = IntText(6, 0, 0) == 1;
  }

  // With a target the video is paused and held until OnClick. Without one it plays at once if
  // prepared, or else from the first Update that finds it prepared.
  void Run() override {
    _input_handle.emplace(_asmrLevel.LevelCamera(), [weak = Weakly()](Vec2 pos) {
      if (const auto self = weak.lock()) self->OnClick(pos);
    });
    if (_clickTarget) {
      _clickTarget->Show();
      _held = true;
      Pause();
      if (_traits.hintAtTarget) {
        if (GuideHand* hand = _asmrLevel.Hand())
          hand->ShowGuideHand(false, _clickTarget->ClickTargetTr()->Position(), AsmrHintType::Loop);
      }
    } else if (_vedioPlayer && _vedioPlayer->IsPrepared()) {
      Resume();
    } else if (_vedioPlayer) {
      // Played as soon as it is ready.
      _playWhenPrepared = true;
    }
    if (_asmrLevel.Tweens())
      _input_UpdateCheck = _asmrLevel.Tweens()->UpdateCheck(Weak(this, [](VideoClickAction& self) { self.Update(); }));
  }

  // The player and sound references are cleared last because the steps before them still use both.
  // Clip and playback are dropped only when column 6 is 1; otherwise the video is left paused with
  // its sound detached.
  void Release() override {
    HideTarget();
    Pause();
    if (_isUnloadVedio && _vedioPlayer) {
      _vedioPlayer->SetClip(nullptr);
      _vedioPlayer->Stop();
      if (_audioPlayer) _audioPlayer->Stop();
    }
    if (_vedioPlayer) _vedioPlayer->SetAudioSource(nullptr);
    _vedioPlayer = nullptr;
    _audioPlayer = nullptr;
    StopTween(_input_UpdateCheck);
  }

  void Pause() {
    if (_vedioPlayer) _vedioPlayer->Pause();
  }
  void Resume() {
    if (_vedioPlayer) _vedioPlayer->Play();
  }
  void Stop() {
    if (_vedioPlayer) _vedioPlayer->Stop();
  }

 private:
  // Needs a shared_ptr that already owns the action, so it can't be called from the constructor;
  // Run is the earliest place to build the input handle.
  std::weak_ptr<VideoClickAction> Weakly() { return std::static_pointer_cast<VideoClickAction>(shared_from_this()); }

  // The hand is hidden only by the kind that shows it, so the other kind leaves alone a hand shown
  // by something else.
  void HideTarget() {
    if (_traits.hintAtTarget && _clickTarget) {
      if (GuideHand* hand = _asmrLevel.Hand()) hand->HideGuideHand();
    }
    if (_clickTarget) _clickTarget->Hide();
  }

  // Does nothing until the video is prepared, and taps are not polled before then either. Input
  // comes before the time check, so a tap is handled in the same pass.
  void Update() {
    if (_isFinished || !_vedioPlayer || !_vedioPlayer->IsPrepared()) return;
    // The exchange clears the flag as it reads it, so Resume is called once and a later pause is
    // not undone here.
    if (std::exchange(_playWhenPrepared, false)) Resume();
    // Whoever readied the video may have started it; a held one waits for its tap.
    if (_held && _vedioPlayer->IsPlaying()) Pause();
    if (_input_handle) _input_handle->Update();
    const float time = _vedioPlayer->PlayTime();
    // With a stop time of 5, the video stops at the first check that reads 5 or more. With 0 it
    // runs to the end: at length 12 it counts as ended from about 11.9, since the reading may not
    // reach the full length.
    const bool stopped = _stopTime > 0 ? time >= _stopTime : _vedioPlayer->Length() <= time + kEndSlackSeconds;
    if (!stopped) return;
    Finished();
    if (_finishedTimeLineId > 0) RunTimeLineOnCurrentStep(_finishedTimeLineId);
  }

  void Finished() {
    Pause();
    StopTween(_input_UpdateCheck);
    HideTarget();
    Finish();
  }

  // Takes a single tap inside the target's collider. Clearing _held matters, because Update would
  // otherwise pause the video again on its next pass.
  void OnClick(Vec2 pos) {
    if (RunPaused() || _isFinished || !_clickTarget) return;
    const Ref<Collider2D> collider = _clickTarget->Collision2D();
    if (!collider || !collider->Contains(pos)) return;
    HideTarget();
    _held = false;
    Resume();
    _input_handle->CanUpdate = false;
    if (_clickTimeLineId > 0) RunTimeLineOnCurrentStep(_clickTimeLineId);
  }

  VideoClickTraits _traits;
  TweenHandle _input_UpdateCheck;
  std::optional<InputClickHandle> _input_handle;
  Ref<VideoPlayer> _vedioPlayer;
  Ref<AudioSource> _audioPlayer;
  // Zero or less means play to the end.
  float _stopTime = 0;
  std::optional<ClickTarget> _clickTarget;
  int _finishedTimeLineId = 0;
  int _clickTimeLineId = 0;
  bool _isUnloadVedio = false;
  bool _playWhenPrepared = false;
  bool _held = false;
};

}  // namespace

namespace ActionKinds {

// The row must not be null. A null result means that its type is none of the four handled here.
std::shared_ptr<ActionBase> MakeShowAndVideo(const std::shared_ptr<ASMRCustomerTimeLineFacade>& run, ASMRLevel& level,
                                             RowPtr<ASMRAction> row, bool wait) {
  std::weak_ptr<ASMRCustomerTimeLineFacade> owner = run;
  switch (row->Type) {
    case kEndingShow: return std::make_shared<EndingShowAction>(owner, level, row, wait);
    case kLoadVideoClip: return std::make_shared<LoadVideoClipAction>(owner, level, row, wait);
    case kEasyVideoPlayerClick:
      return std::make_shared<VideoClickAction>(VideoClickTraits{false}, owner, level, row, wait);
    case kEasyVideoPlayerClickB:
      return std::make_shared<VideoClickAction>(VideoClickTraits{true}, owner, level, row, wait);
    default: return nullptr;
  }
}

}  // namespace ActionKinds
}  // namespace velmora::ASMR
