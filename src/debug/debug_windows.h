#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/routines/routine.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class CanvasGroup;
class ContentSizeFitter;
class Text;

// A scrolling text that shows a message. The debug tools open it by its path.
class DebugTmpPanel : public UIWindow {
 public:
  Action<> CloseAction;

 protected:
  void PrivateAwake() override;
  void OnCloseWindow(bool destroy) override;
  virtual void Initialize() {}
  virtual void OnHide() {}
  virtual void CloseBtnClicked() = 0;
  void CloseButtonClick();

  Ref<Text> _testText;
  Ref<CanvasGroup> _root;
};

// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class DebugTmpPanelController : public DebugTmpPanel {
 public:
  static constexpr char AssetPath[] = "Common/DebugTmpPanel";

  // The first argument is the text.
  static void Open(const Args& args);
  // Opens nothing.
  static Ref<DebugTmpPanelController> Open(Action<> closeAction, const Args& args);

  // Lays the text out again: waits half a second, then switches the fitter off and on over two frames.
  Routine RefreshText();

 protected:
  void OnOpenWindow(const Args& args) override;
  void Initialize() override;
  void OnHide() override {}
  void CloseBtnClicked() override { CloseButtonClick(); }

 private:
  Ref<ContentSizeFitter> sizefitter;
};

// Flies the main camera about while its buttons are held, and puts it back on exit.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UICameraDebugController : public UIWindowController {
 public:
  static constexpr char kPath[] = "Debug/UICameraDebug";

 protected:
  void PrivateAwake() override;

 private:
  void Move(Vec3 along);
  void Turn(float degrees);
  void Exit();

  bool _cameraActive = false;
  bool _cameraEnable = false;
  Vec3 _cameraPos{0};
  Quat _cameraRot{1, 0, 0, 0};
};

// A two-level list of buttons for debug commands; no command list is loaded, so it shows none.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIDebugPanelController : public UIWindowController {
 public:
  static constexpr char kPath[] = "Debug/UIDebugPanel";

 protected:
  void PrivateAwake() override;
  void Start() override;

 private:
  void _LoadConfig() {}
  void _ReBuildButtons();
  void _RemoveElementFrom(std::vector<Ref<Node>>& buttons, size_t from);

  Ref<Node> _goTemplLevel1, _goTemplLevel2, _goLevel2;
  Ref<Text> _txtConsole;
  Ref<Node> _inputParam1, _inputParam2;
  std::vector<std::string> _types;
  std::vector<Ref<Node>> _level1Buttons, _level2Buttons;
  uint32_t cmdCount = 0;
};

}  // namespace velmora
