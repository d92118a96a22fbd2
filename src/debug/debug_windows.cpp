/*
 * Runs three debug windows: a message text, a camera flown by held buttons and a two-level button
 * list. Each finds its nodes by path or name in PrivateAwake(), so the layouts have to match the
 * strings here. DebugTmpPanel handles opening and closing in general and leaves the fitter and the
 * text to its subclass. The camera window saves the main camera's state on opening, and Exit()
 * puts it back. The button list hides its templates first and clones from them once Start() runs.
 */
#include "debug/debug_windows.h"

#include "engine/canvas/arrange/content_size_fitter.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/text.h"
#include "engine/render/camera.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "services/scene/camera_manager.h"
#include "ui/tools/touch_tools.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr char kTextPath[] = "Root/BaseBoard/Scroll View/Viewport/Content/TestText";

}  // namespace

void DebugTmpPanel::PrivateAwake() {
  _testText = Child<Text>(kTextPath);
  _root = OwnNode().Child("Root")->GetOrAdd<CanvasGroup>();
  OnClick("Root/BaseBoard/CloseBtn", Guard(this, [this] { CloseBtnClicked(); }));
  // Has to follow the lookup of _testText, through which the subclass's Initialize() finds the
  // fitter.
  Initialize();
}

// A window that is destroyed drops its close handlers; one that is kept gets OnHide() instead.
void DebugTmpPanel::OnCloseWindow(bool destroy) {
  if (destroy) {
    if (const auto close = OwnNode().FindDescendant("CloseBtn")) close->Require<Button>()->onClick.Clear();
  } else {
    OnHide();
  }
}

void DebugTmpPanel::CloseButtonClick() {
  // The kit's closing motion, then the manager closes the window; the action runs once, after it.
  CloseWithAnimator([closed = CloseAction] { closed(); });
}

void DebugTmpPanelController::Open(const Args& args) { UIManager::Instance().OpenHomeWindow(AssetPath, args); }

Ref<DebugTmpPanelController> DebugTmpPanelController::Open(Action<>, const Args&) { return {}; }

void DebugTmpPanelController::Initialize() {
  sizefitter = _testText->OwnNode().ParentPointer()->Get<ContentSizeFitter>();
}

void DebugTmpPanelController::OnOpenWindow(const Args& args) {
  // The window's layout plays the kit's opening motion.
  _testText->SetText(args.TryGet<std::string>(0).value_or(""));
}

Routine DebugTmpPanelController::RefreshText() {
  constexpr float kSettleSeconds = 0.5f;
  co_await Seconds(kSettleSeconds);
  if (sizefitter) sizefitter->SetEnabled(false);
  co_await EndOfFrame();
  if (sizefitter) sizefitter->SetEnabled(true);
  co_await EndOfFrame();
}

void UICameraDebugController::PrivateAwake() {
  constexpr float kTurnPerSecond = 100;
  // The state is saved before the camera is switched on, or Exit() would restore the forced
  // values. Without a main camera there is nothing to save, and Move() and Turn() return early.
  if (const Ref<Camera> camera = CameraManager::MainCamera()) {
    Node& eye = camera->OwnNode();
    _cameraActive = eye.ActiveSelf();
    _cameraEnable = camera->Enabled();
    _cameraPos = eye.Position();
    _cameraRot = eye.Rotation();
    eye.SetActive(true);
    camera->SetEnabled(true);
  }
  // Each entry either moves or turns, and a turn of 0 marks a move. Both are per second: a call in
  // a frame of 0.02 s moves 0.02 units or turns 100 * 0.02 = 2 degrees.
  const struct {
    const char* name;
    Vec3 along;
    float turn;
  } buttons[] = {
      {"ButtonLeft", {-1, 0, 0}, 0},
      {"ButtonRight", {1, 0, 0}, 0},
      {"ButtonForward", {0, 0, 1}, 0},
      {"ButtonBack", {0, 0, -1}, 0},
      {"ButtonDown", {0, -1, 0}, 0},
      {"ButtonUp", {0, 1, 0}, 0},
      {"ButtonRotateLeft", Vec3(0), -kTurnPerSecond},
      {"ButtonRotateRight", Vec3(0), kTurnPerSecond},
  };
  for (const auto& [name, along, turn] : buttons) {
    const Ref<Node> button = OwnNode().FindDescendant(name);
    if (!button) {
      DebugUtil::Log("未找到　{0}/{1}", OwnNode().Name(), name);
      continue;
    }
    const Ref<ButtonLongPress> press = button->GetOrAdd<ButtonLongPress>();
    // The entry is copied, since the table ends with this method while the handler lives on.
    press->onPress += Guard(this, [this, along = along, turn = turn] {
      if (turn != 0) return Turn(turn * Time::DeltaTime());
      Move(along * Time::DeltaTime());
    });
  }
  if (const auto exit = OwnNode().FindDescendant("ButtonExit"))
    exit->Require<Button>()->onClick += Bind(this, &UICameraDebugController::Exit);
}

void UICameraDebugController::Move(Vec3 along) {
  const Ref<Camera> camera = CameraManager::MainCamera();
  if (!camera) return;
  Node& eye = camera->OwnNode();
  // Rotated into the camera's own directions: turned 90 degrees about y from no rotation,
  // ButtonForward moves along +x.
  eye.SetPosition(eye.Position() + eye.Rotation() * along);
}

void UICameraDebugController::Turn(float degrees) {
  const Ref<Camera> camera = CameraManager::MainCamera();
  if (!camera) return;
  Node& eye = camera->OwnNode();
  // Multiplied on the right, so the turn is about the camera's own y axis, even when it is tilted.
  eye.SetRotation(eye.Rotation() * AngleAxis(degrees, {0, 1, 0}));
}

void UICameraDebugController::Exit() {
  if (const Ref<Camera> camera = CameraManager::MainCamera()) {
    Node& eye = camera->OwnNode();
    eye.SetPosition(_cameraPos);
    eye.SetRotation(_cameraRot);
    eye.SetActive(_cameraActive);
    camera->SetEnabled(_cameraEnable);
  }
  CloseWindowWithinUIMgr();
}

void UIDebugPanelController::PrivateAwake() {
  _goTemplLevel1 = OwnNode().Child("ButtonList/Scroll View1/Viewport/Content/Button");
  _goTemplLevel2 = OwnNode().Child("ButtonList/Scroll View2/Viewport/Content/Button");
  _goLevel2 = OwnNode().Child("ButtonList/Scroll View2");
  _txtConsole = Child<Text>("Console/Text");
  _inputParam1 = OwnNode().Child("ButtonList/Scroll View2/InputField1");
  _inputParam2 = OwnNode().Child("ButtonList/Scroll View2/InputField2");
  // The templates are copied, never shown.
  _goTemplLevel1->SetActive(false);
  _goTemplLevel2->SetActive(false);
  _goLevel2->SetActive(false);
  _txtConsole->SetText("");
  OnClick("ButtonClose", Guard(this, [this] { CloseWindowWithinUIMgr(); }));
}

void UIDebugPanelController::Start() {
  // Comes first, as the rebuild makes one button for each entry of _types.
  _LoadConfig();
  _ReBuildButtons();
}

// Reuses the buttons of an earlier call: with 3 buttons and 5 types it clones 2 more, with 3
// buttons and 2 types it destroys the last.
void UIDebugPanelController::_ReBuildButtons() {
  for (size_t i = 0; i < _types.size(); ++i) {
    if (i >= _level1Buttons.size()) {
      const Ref<Node> button = _goTemplLevel1->Clone(_goTemplLevel1->ParentPointer());
      button->SetActive(true);
      _level1Buttons.push_back(button);
    }
    const Ref<Node>& button = _level1Buttons[i];
    button->Child<Text>("Text")->SetText(_types[i]);
    Multicast<>& clicked = button->Require<Button>()->onClick;
    // A reused button would otherwise gather a handler at each rebuild.
    clicked.Clear();
    clicked += [] {};
  }
  _RemoveElementFrom(_level1Buttons, _types.size());
}

void UIDebugPanelController::_RemoveElementFrom(std::vector<Ref<Node>>& buttons, size_t from) {
  for (size_t i = from; i < buttons.size(); ++i) Destroy(buttons[i].Get());
  if (from < buttons.size()) buttons.resize(from);
}

}  // namespace velmora
