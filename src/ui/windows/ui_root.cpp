#include "ui/windows/ui_root.h"

#include "assets/resources_manager.h"
#include "engine/assets/assets.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/layout/layout.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "framework/screens/shield_button.h"
#include "framework/utils/common_screen.h"
#include "ui/windows/camera_port.h"
#include "ui/windows/make_window.h"
#include "ui/windows/ui_window.h"

namespace velmora {
namespace {

constexpr auto kRootScene = "Scenes/Root";
constexpr int kFirstOrder = 5;
constexpr int kOrderStep = 10;
// A window above this has chosen its own place.
constexpr int kHighestAssignedOrder = 999;
constexpr float kTabletPopupScale = 0.8f;

Ref<UIRoot> instance;

LayoutPtr LoadShaped(const std::string& path, LayoutPtr (*load)(const std::string&)) {
  const LayoutPtr tablet = CommonUtils::TakesTabletLayouts() ? load(path + "_Pad") : nullptr;
  return tablet ? tablet : load(path);
}

// Only the limit on the side where the element lies applies.
bool ClampToSide(float& position, float room, float lowMargin, float highMargin) {
  // With room 300 and a high margin of 20, a position of 350 becomes 280 and gives true, and so
  // does exactly 280. A position of 0 or less is held against the low limit instead.
  const float limit = position > 0 ? room - highMargin : lowMargin - room;
  const bool reached = position > 0 ? position >= limit : position <= limit;
  if (reached) position = limit;
  return reached;
}

}  // namespace

void UIRoot::DescribeFields(FieldBuilder<UIRoot> fields) {
  fields.Add("rootCanvas", &UIRoot::mRootCanvas).Add("root", &UIRoot::mRoot).Add("camera", &UIRoot::mUICamera);
  fields.Add("eventSystem", &UIRoot::mEventSystem).Add("touchBlock", &UIRoot::_touchBlock);
}

UIRoot& UIRoot::Create() {
  if (!instance) {
    const LayoutPtr scene = Assets::LoadBuiltin<Layout>(kRootScene);
    if (!scene) throw EngineError("the root scene is not in {}", Assets::ContentFolder().string());
    // Awake runs within the instantiation and sets `instance`, which the return below relies on.
    scene->Instantiate()->KeepAcrossScenes();
  }
  return *instance;
}

UIRoot& UIRoot::Instance() { return *instance; }

bool UIRoot::HasInstance() { return instance != nullptr; }

void UIRoot::Awake() {
  instance = this;
  uiCameraUser->BindUICamera(mUICamera);
}

LayoutPtr UIRoot::LoadObj(std::string_view windowName) {
  constexpr std::string_view kWholePaths[] = {"UI/", "Asmr/", "ScrewExport/", "Public/System/"};
  // The parts are looked for anywhere in the path, not just at its start. "UIGame/UIRevive" has
  // none of them and becomes "Prefabs/UIGame/UIRevive", while
  // "UI/Activities/FirstPayPack/Prefabs/FirstPayPack" is used as it is.
  const bool whole = std::ranges::any_of(kWholePaths, [&](auto part) { return Strings::Contains(windowName, part); });
  const std::string path = fmt::format("{}{}", whole ? "" : "Prefabs/", windowName);
  return ResourcesManager::Instance().LoadResource<Layout>(path, /*forceBundle=*/false, /*addToCache=*/false);
}

LayoutPtr UIRoot::LoadPrefab(std::string_view windowName) {
  return LoadShaped(std::string(windowName), [](const std::string& name) {
    // The built-in "Loading/" folder is tried for each shape in turn, so on a tablet a built-in
    // "_Pad" layout wins over a plain one from the resources.
    const LayoutPtr layout = LoadObj(name);
    return layout ? layout : Assets::LoadBuiltin<Layout>("Loading/" + name);
  });
}

LayoutPtr UIRoot::LoadPrefab3(std::string_view windowName) {
  const auto load = [](const std::string& path) { return ResourcesManager::Instance().LoadResource<Layout>(path); };
  // This one lower-case path stands for a fixed layout and takes no tablet variant.
  if (windowName == "item/prefabs/uiitemtop") return load("ZoderurAzedozo/RcSystem/Item/Prefabs/UIItemTop");
  // The first folder that has the layout wins, and the built-in one after the loop is the last
  // resort.
  for (const auto* folder : {"", "RcSystem/", "RcBusiness/", "RcMain/"}) {
    if (LayoutPtr layout = LoadShaped(fmt::format("ZoderurAzedozo/{}{}", folder, windowName), load)) return layout;
  }
  return Assets::LoadBuiltin<Layout>(fmt::format("Prefabs/UI/{}", windowName));
}

std::string UIRoot::ControllerName(std::string_view windowName) {
  // "Home/UIPopupNoPigCoin" gives "UIPopupNoPigCoinController". For a path without a slash rfind
  // gives npos, and adding 1 wraps to 0, so the whole path is taken.
  const std::string name = fmt::format("{}Controller", windowName.substr(windowName.rfind('/') + 1));
  return Strings::Contains(windowName, "ScrewExport") ? ScrewClassName(name) : name;
}

Ref<UIWindow> UIRoot::CreateWindow(std::string_view windowName) {
  const std::string className = ControllerName(windowName);
  const auto window =
      MakeWindow<UIWindow>(windowName, LoadPrefab(windowName), mRoot, FindComponentClass(className), className);
  if (!window) return nullptr;
  // A tablet's variant goes by the same name.
  window->OwnNode().SetName(std::string(windowName.substr(windowName.rfind('/') + 1)));
  ScaleForTablet(window->OwnNode(), windowName);
  for (const auto& button : window->GetAllInChildren<Button>(true)) button->OwnNode().GetOrAdd<ShieldButtonOnClick>();
  return window;
}

Ref<Node> UIRoot::CreateStandIn(std::string_view windowName, LayoutLoader load) {
  const LayoutPtr layout = load(windowName);
  if (!layout) return nullptr;
  const Ref<Node> node = layout->Instantiate(mRoot);
  // Not the window's name, which finding the window by its path would meet.
  node->SetName("StandIn");
  ScaleForTablet(*node, windowName);
  const Ref<Canvas> canvas = node->GetOrAdd<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetEnabled(false);
  UIWindowBase::LocalizePlainTexts(*node);
  return node;
}

void UIRoot::ScaleForTablet(Node& window, std::string_view windowName) {
  if (CommonUtils::TakesTabletLayouts() && Strings::Contains(windowName, "UIPopup"))
    window.SetLocalScale(kTabletPopupScale);
}

void UIRoot::LayerListInsertWindow(UIWindowBase* window) {
  if (!window) return;
  // Taking the window out first keeps it from being listed twice, and brings one that is listed
  // already to the top of its layer.
  LayerListRemoveWindow(window);
  _layers[window->WindowLayer()].emplace_back(window);
  RenumberWindows();
}

void UIRoot::LayerListRemoveWindow(UIWindowBase* window) {
  // Every layer is searched, so the window is found even if its layer has changed since it was
  // filed. Entries whose window is gone are cleared on the way. The other windows keep their
  // numbers until the next insertion.
  for (auto& [layer, windows] : _layers) {
    std::erase_if(windows, [window](const Ref<UIWindowBase>& listed) { return !listed || listed == window; });
  }
}

// Layers are walked in the order of their enum values, and within a layer from the oldest
// insertion to the newest. Three ordinary windows get 5, 15 and 25, which leaves room between them
// for canvases of their own parts.
void UIRoot::RenumberWindows() {
  int order = kFirstOrder;
  for (const auto& [layer, windows] : _layers) {
    for (const auto& window : windows) {
      if (!window->canvas) window->InitCanvas();
      const Ref<Canvas> canvas = window->canvas;
      if (!canvas) continue;
      // A canvas above the limit keeps its order, but still uses up a step of the numbering.
      if (canvas->SortingOrder() <= kHighestAssignedOrder) canvas->SetSortingOrder(order);
      order += kOrderStep;
      if (!window->isForRC) continue;
      canvas->SetSortingLayerName(window->UseFixedSort() ? window->FixedSortName() : "Default");
      canvas->SetSortingOrder(window->UseFixedSort() ? window->FixedSortOrder() : order);
    }
  }
}

// The first call adds 10 to the orders, the second 20. The offset goes on top of the present
// order, so a second call for the same node lifts it further.
void UIRoot::SetCanvasOrder(Node* node) {
  for (const auto& canvas : node->GetAllInChildren<Canvas>(true)) {
    canvas->SetSortingOrder(canvas->SortingOrder() + _canvasOrder);
  }
  _canvasOrder += kOrderStep;
}

void UIRoot::EnableTouch(bool enable) {
  const auto group = mRootCanvas->OwnNode().GetOrAdd<CanvasGroup>();
  group->SetInteractable(enable);
  group->SetBlocksTouches(enable);
}

bool UIRoot::EnableEventSystem() const { return mEventSystem && mEventSystem->ActiveSelf(); }

void UIRoot::SetEnableEventSystem(bool enable) {
  if (mEventSystem) mEventSystem->SetActive(enable);
}

void UIRoot::AddTouchBlock() { _touchBlock->SetActive(true); }

void UIRoot::RemoveTouchBlock() { _touchBlock->SetActive(false); }

bool UIRoot::IsInputDisable() const { return _touchBlock && _touchBlock->ActiveSelf(); }

void UIRoot::SwitchCanvasScaler(ECanvasScaler scaler) {
  if (const auto canvasScaler = mRootCanvas->Get<CanvasScaler>()) {
    canvasScaler->SetReferenceResolution(scaler == ECanvasScaler::S1365_768 ? Vec2(1365, 768) : Vec2(1334, 750));
  }
}

void UIRoot::SetScaleMode(bool baseOnHeight) {
  mRoot->Require<CanvasScaler>()->SetMatchWidthOrHeight(baseOnHeight && CommonUtils::IsAtMost16By10() ? 1 : 0);
}

Vec2 UIRoot::GetScreenCanvasScale() const { return Screen::Size() / mRoot->GetRect()->Size(); }

bool UIRoot::FitUIPos(RectTransform* ui, float marginTop, float marginBottom, float marginLeft,
                      float marginRight) const {
  if (!ui) return false;
  // Half of the free space is how far the element's position may lie from the middle, taking that
  // position as its centre. A root 1334 wide and an element 134 wide leave 600 to each side.
  const Vec2 room = (mRoot->GetRect()->Size() - ui->Size()) / 2.0f;
  Vec3 position = mRoot->InverseTransformPoint(ui->OwnNode().Position());
  // Both sides are worked out before the || below, which would otherwise skip the vertical clamp
  // after a horizontal hit.
  const bool sideways = ClampToSide(position.x, room.x, marginLeft, marginRight);
  const bool upright = ClampToSide(position.y, room.y, marginBottom, marginTop);
  ui->OwnNode().SetPosition(mRoot->TransformPoint(position));
  return sideways || upright;
}

bool UIRoot::FitUIPos(RectTransform* ui, RectTransform* safeArea) const {
  if (!safeArea) return FitUIPos(ui, 0, 0, 0, 0);
  const Vec2 centre = mRoot->InverseTransformPoint(safeArea->OwnNode().Position());
  const Vec2 slack = glm::abs(safeArea->Size() - mRoot->GetRect()->Size());
  // An axis where the sizes differ by no more than one unit gets the factor 0 and so no margins.
  const Vec2 applies = glm::greaterThan(slack, Vec2(1));
  // For a root 1334 wide and a safe area 1234 wide whose centre lies 20 to the right, the slack is
  // 100, the left margin 50 + 20 = 70 and the right one 50 - 20 = 30.
  const Vec2 low = (slack / 2.0f + centre) * applies;
  const Vec2 high = (slack / 2.0f - centre) * applies;
  return FitUIPos(ui, high.y, low.y, low.x, high.x);
}

std::array<Vec4, 6> UIRoot::CameraPlanes() const {
  // glm indexes a matrix by column, so the transposed matrix gives the rows of the original by
  // index.
  const Mat4 rows = glm::transpose(mUICamera->WorldToClip());
  std::array<Vec4, 6> planes;
  for (int side = 0; side < std::ssize(planes); ++side) {
    // A clip point is inside while w + x and w - x are both at least 0, and likewise for y and z.
    // Sides 0 and 1 are the pair for x, 2 and 3 for y, 4 and 5 for z.
    const Vec4 plane = side % 2 == 0 ? rows[3] + rows[side / 2] : rows[3] - rows[side / 2];
    // Dividing by the length of the normal makes the dot product a distance in world units.
    planes[side] = plane / Length(Vec3(plane));
  }
  return planes;
}

}  // namespace velmora
