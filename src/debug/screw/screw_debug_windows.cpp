/*
 * Shows the screw debug panel and places the button that opens it. ScrewDebugButtons adds the
 * button to the listed windows, a press opens DebugUiController, and the controller fills a row of
 * tab cells and a grid of entry cells from DebugModel. A tab press comes back to the controller
 * through a callback with the tab's index, while an entry press runs the entry's own callback with
 * the texts of the two fields. The last chosen tab is static, so it outlives the window and
 * colours newly made tab cells.
 */
#include "debug/screw/screw_debug_windows.h"

#include "assets/resources_manager.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/text_field.h"
#include "engine/layout/layout.h"
#include "framework/core/debug_util.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr char kCellPath[] = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/DebugCellUi";
constexpr char kTabCellPath[] = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/DebugCellUi1";
constexpr char kButtonPath[] = "Prefabs/Debug/ScrewDebugButton";
constexpr char kTapSound[] = "sfx_ui_btn_tap";
constexpr float kWindowScale = 0.5f;
constexpr Color kChosen{0, 1, 0, 1};

// Where the debug button goes: the screw home's page of the lobby, and a screw level's screen.
constexpr struct {
  // The window is looked up among the open ones by this path; the parent is a path below that
  // window's own node.
  const char* window;
  const char* parent;
} kButtonPlaces[] = {
    {UINameConst::UIMainHome, "Root/Views/SMMainGroup"},
    {SMUINameConst::UIWin_Game, "Root"},
};

void PlayTap() { AudioManager::Instance().PlaySound(kTapSound); }

// The label is the text node inside an input field, so the field itself is sought on its parent
// and its text preferred. The label's own text serves when there is no such field, and a missing
// label gives an empty text.
std::string FieldText(const Ref<Text>& label) {
  if (!label) return "";
  if (const Ref<Node> field = label->OwnNode().Parent()) {
    if (const Ref<TextField> input = field->Get<TextField>()) return input->GetText();
  }
  return label->GetText();
}

// Gives null when the layout cannot be loaded, so callers must check the result before adding a
// component to it.
Ref<Node> MakeCell(const char* path, Node* parent) {
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(path);
  return layout ? layout->Instantiate(parent) : nullptr;
}

}  // namespace

Ref<UIWindow> DebugUiController::Open(const Args& data) {
  const Ref<UIWindow> window = UIManager::Instance().OpenWindow(SMUINameConst::UITMatchDebugUI, data);
  if (window) window->OwnNode().SetLocalScale(Vec3(kWindowScale));
  return window;
}

void DebugUiController::PrivateAwake() {
  CloseButton = OnClick("DebugUi/Title/close", [this] { CloseWindowWithinUIMgr(true); });
  Content = GetItem("DebugUi/MidImage/CoinsEnough/Scroll View/Viewport/Content");
  Content1 = GetItem("DebugUi/MidImage1/Scroll View/Viewport/Content");
  _scrollRect = GetItem<ScrollView>("DebugUi/MidImage1/Scroll View");
  if (_scrollRect) {
    // Listeners already on the scroll view are dropped first, leaving this handler as the only
    // one.
    _scrollRect->onValueChanged.Clear();
    _scrollRect->onValueChanged.Add(Bind(this, &DebugUiController::OnScrollValueChanged));
  }
  InputText1 = GetItem<Text>("DebugUi/GameObject/InputField1/Text");
  InputText2 = GetItem<Text>("DebugUi/GameObject/InputField2/Text");
  DebugModel& model = DebugModel::Instance();
  // Init must run before Cfg is read, or the optional may still be empty. The nodes above must be
  // found by now too, since ReloadUi uses Content and Content1 without checking them.
  model.Init();
  Cfg = model.Cfg.value_or(std::vector<DebugTabCfg>{});
  ReloadUi();
}

std::string DebugUiController::FirstInput() const { return FieldText(InputText1); }
std::string DebugUiController::SecondInput() const { return FieldText(InputText2); }

void DebugUiController::OnScrollValueChanged(Vec2) {
  if (_scrollRect) _scrollValue = _scrollRect->HorizontalNormalizedPosition();
}

// A negative position counts as none: ReloadUi(2) shows the third tab, while ReloadUi(-1) rebuilds
// the row just as ReloadUi() does.
void DebugUiController::ReloadUi(std::optional<int> tab) {
  if (tab && *tab >= 0) {
    ReloadTabUi(*tab);
    return;
  }
  Cfg = DebugModel::Instance().GetCfg();
  Content1->DestroyChildren();
  const Ref<DebugUiController> self(this);
  for (const DebugTabCfg& item : Cfg) {
    const Ref<Node> cell = MakeCell(kTabCellPath, Content1.Get());
    if (!cell) return;
    // Setup has to fill the cell before its Start runs, because Start takes the title from
    // ItemData.
    cell->Add<DebugCellUi1Controller>()->Setup(self, item, Bind(this, &DebugUiController::OnTabClick));
  }
  ReloadTabUi(0);
}

void DebugUiController::OnTabClick(int index) {
  const std::string tabName = index >= 0 && index < static_cast<int>(Cfg.size()) ? Cfg[index].tabName : "";
  // The choice is recorded before the tab is shown, because a named tab rebuilds the row and the
  // new cells read this value when they start. The tab called "all" counts as the first.
  _lastSelectValue = tabName == "all" ? 0 : index;
  ReloadTabUi(index);
}

void DebugUiController::ReloadTabUi(int index) {
  // The list is built afresh on each call and `tab` points into it, so this local copy must last
  // until the entries have been handed out.
  const std::vector<DebugTabCfg> tabs = DebugModel::Instance().GetCfg();
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  const DebugTabCfg& tab = tabs[index];
  // A named tab stores its group and rebuilds the row, which calls this method again with 0. The
  // recursion ends because the first tab has no name.
  if (!tab.tabName.empty()) {
    DebugModel::Instance().TabName = tab.tabName;
    ReloadUi();
    return;
  }
  // A tab without a list leaves the grid and the tab colours as they were; one with an empty list
  // clears the grid.
  if (!tab.Cfg) return;
  for (const Ref<DebugCellUi1Controller>& cell : Content1->GetAllInChildren<DebugCellUi1Controller>()) {
    cell->UpdateState(index);
  }
  Content->DestroyChildren();
  const Ref<DebugUiController> self(this);
  for (const DebugCfg& entry : *tab.Cfg) {
    const Ref<Node> cell = MakeCell(kCellPath, Content.Get());
    if (!cell) return;
    cell->Add<DebugCellUiController>()->Setup(self, entry);
  }
}

void DebugUiController::ReloadUiToAll() {
  DebugModel& model = DebugModel::Instance();
  if (model.TabName == "all") return;
  model.TabName = "all";
  ReloadUi();
}

void DebugCellUiController::Setup(Ref<DebugUiController> parent, DebugCfg item) {
  Parent = std::move(parent);
  ItemData = std::move(item);
}

void DebugCellUiController::Start() {
  Label = Find<Text>("Text");
  RootButton = Get<Button>();
  if (RootButton) RootButton->onClick.Add(Bind(this, &DebugCellUiController::OnClick));
  if (Label) Label->SetText(ItemData.TitleStr);
}

// The sound plays even if the entry has no callback. The fields are read at the moment of the
// press, so one entry can be pressed repeatedly with different texts.
void DebugCellUiController::OnClick() {
  PlayTap();
  if (!Parent || !ItemData.ClickCallBack) return;
  try {
    ItemData.ClickCallBack(Parent->FirstInput(), Parent->SecondInput());
  } catch (const std::exception& error) {
    // A field that should hold a number does not: nothing is done, and the panel stays.
    DebugUtil::LogError("{0}: {1}", ItemData.TitleStr, error.what());
  }
}

void DebugCellUi1Controller::Setup(Ref<DebugUiController> parent, DebugTabCfg item, std::function<void(int)> onClick) {
  Parent = std::move(parent);
  ItemData = std::move(item);
  ClickCallBack = std::move(onClick);
}

void DebugCellUi1Controller::Start() {
  Label = Find<Text>("Text");
  _image = Find<Image>("Image");
  RootButton = Get<Button>();
  if (RootButton) RootButton->onClick.Add(Bind(this, &DebugCellUi1Controller::OnClick));
  if (Label) Label->SetText(ItemData.TitleStr);
  UpdateState(DebugUiController::_lastSelectValue);
}

void DebugCellUi1Controller::UpdateState(int selected) {
  // ReloadTabUi may call this on a cell it has just made, before Start has found the picture, so
  // the lookup is repeated here when needed.
  if (!_image) _image = Find<Image>("Image");
  if (_image) _image->SetColor(ItemData.Idx == selected ? kChosen : Color::White());
}

void DebugCellUi1Controller::OnClick() {
  PlayTap();
  if (ClickCallBack) ClickCallBack(ItemData.Idx);
}

void DebugButtonController::Start() {
  RootButton = Get<Button>();
  if (RootButton) RootButton->onClick.Add(Bind(this, &DebugButtonController::OnClick));
  // Decided once, at the start: setting CloseDebug later does not hide a button that is already
  // showing.
  SetActive(DebugUtil::kDebugBuild && !DebugModel::Instance().CloseDebug);
}

void DebugButtonController::OnClick() {
  PlayTap();
  DebugUiController::Open();
}

// Runs every frame, so a window that opens later, or opens again without the button, gets one on
// the next pass. Windows that are not open and parents that cannot be found are skipped.
void ScrewDebugButtons::LateUpdate() {
  for (const auto& [window, parentPath] : kButtonPlaces) {
    const Ref<UIWindow> shown = UIManager::Instance().GetOpenedWindowByPath(window);
    if (!shown) continue;
    const Ref<Node> parent = shown->OwnNode().Find(parentPath);
    if (!parent || parent->Find(kButtonName)) continue;
    if (const Ref<Node> button = MakeCell(kButtonPath, parent.Get())) {
      // The name is what the check above looks for; without it another button would be added every
      // frame.
      button->SetName(kButtonName);
      button->Add<DebugButtonController>();
    }
  }
}

void RegisterScrewDebugPanel() { RegisterScrewWindows<DebugUiController>(); }

}  // namespace velmora::ScrewScripts
