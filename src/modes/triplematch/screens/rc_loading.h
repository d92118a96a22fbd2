#pragma once

#include "ui/triplematch/loading_layer.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class Text;

// The step between the lobby and a level. It shows nothing on the way; when open, it counts the mode's downloads and
// closes with its "disappear" state.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class RcUILoading : public LoadingLayer<UIWindowForRcOnlyController> {
 public:
  static constexpr auto kPath = "RcLoading/RcUILoading";
  enum class LoadingType { Enter, Leave };

  struct Data : UIWindowData {
    LoadingType type = LoadingType::Enter;
    bool isNeedDownLoad = false;
  };

  static void Open(int levelId, LoadingType type, Action<> onFinish);
  // Nothing, and no call, when no loading window is open.
  static void Close(Action<> onFinish);

  bool PlayRootAnimation() const override { return false; }
  bool IsUsedInTaskChokedEvent() const override { return false; }

  bool IsWaitingForDownloads() const { return isNeedDownLoad; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;

 private:
  void Update() override;
  static Routine CloseSequence(Ref<RcUILoading> window, Action<> onFinish);
  void StopWaiting();

  Ref<Text> DownloadingText;
  LoadingType _t = LoadingType::Enter;
  bool isNeedDownLoad = false;
  bool _closing = false;
};

// The curtain that covers a change of scene. Touches are off from its opening to its closing.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class RcLoadingTransMgr : public LoadingLayer<UIWindowForRcOnly> {
 public:
  static constexpr auto kPath = "RcTransition/TMatchLoadingTransition";
  static constexpr auto kAppear = "LoadingTransition_Appear";
  static constexpr auto kDisappear = "LoadingTransition_Disappear";
  enum class Status { Showing, Loading, Hiding };

  struct RcLoadingTransData : UIWindowData {
    Action<> OnShowAnimationFinished;
  };

  static Ref<RcLoadingTransMgr> Open(Action<> onShowAnimationFinished);
  // Leaves once the curtain is fully up; nothing when none is open.
  static void Hide(Action<> onAnimationFinished);

  Status CurrentStatus() const { return _status; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void Update() override;
  Routine Showing(Action<> onShown);
  static Routine Hiding(Ref<RcLoadingTransMgr> curtain);

  Ref<Animator> _animator;
  Action<> _onHideAnimationFinish;
  bool _readyToHide = false;
  Status _status = Status::Showing;
};

}  // namespace velmora
