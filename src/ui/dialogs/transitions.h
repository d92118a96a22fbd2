#pragma once

#include "ui/windows/ui_window.h"

namespace velmora {

class Animator;

// The curtain that covers the screen while the lobby changes its view.
class UITransitionController : public UIWindowController {
 public:
  METHODS(UITransitionController, OnAppearEnd, StartTransition, EndTransition);

  static inline Ref<UITransitionController> CurInstance;

  // Calls back once the screen is covered.
  static void Show(Action<> callback);
  // Takes the curtain away a moment from now, then calls back.
  static void TryToClose(Action<> callback);

  // These drive the curtain by its animations instead: it loops until TryClose, and closes when it has left.
  void Play();
  void PlayLoop();
  void PlayEnd();
  void TryClose(Action<> callback);
  void OnAppearEnd();
  // The curtain's animations may mark their start; nothing is owed to it.
  void StartTransition() {}
  void EndTransition() { Close(); }
  void Close();

 protected:
  void PrivateAwake() override;

 private:
  Ref<Animator> _animator;
  bool _appearEnded = false;
  bool _closeAsked = false;
  Action<> _onClosed;
};

// A curtain with a progress read-out. It blocks touches and stays until its owner says that the loading is done.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class LoadingTransitionController : public UIWindowController {
 public:
  enum class Status { Showing, Loading, Hiding };
  enum class LoadingType { Decoration, Saffrel, Dress };
  enum class UIType { Normal };

  struct LoadingTransitionPara {
    LoadingType loadingType = LoadingType::Decoration;
    int mapId = 0;
    UIType uiType = UIType::Normal;
  };

  struct Data : UIWindowData {
    Callback<float()> progressGetter;  // From 0 to 1.
    Action<> onShowAnimationFinished;
  };

  static void Show(const LoadingTransitionPara& param, Callback<float()> progressGetter,
                   Action<> onShowAnimationFinished);
  // Takes effect once the curtain has appeared.
  static void Hide(Action<> onAnimationFinished);

  // The curtain of a saffron room tells what it is preparing; the others keep their layout's words.
  void InitLoadingType(const LoadingTransitionPara& param);
  // There is only the one look.
  void setUIType(UIType uiType) {}

 protected:
  void PrivateAwake() override {}
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void FixedUpdate() override;
  Routine Appear(Action<> onShown);
  Routine Disappear();

  Callback<float()> _progressGetter;
  Action<> _onHidden;
  Status _status = Status::Showing;
  bool _readyToHide = false;
};

}  // namespace velmora
