#pragma once

#include <optional>
#include <string>
#include <vector>

#include "debug/screw/screw_debug_model.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "ui/windows/ui_window.h"

namespace velmora {
class ScrollView;
class TextField;
}  // namespace velmora

namespace velmora::ScrewScripts {

// The screw debug panel: two input fields, a row of tabs and a grid of entry buttons. It is shown at half its size.
class DebugUiController : public UIWindowController {
 public:
  static Ref<UIWindow> Open(const Args& data = {});

  // A tab's position shows that tab; without one the tabs are made again and the first is shown.
  void ReloadUi(std::optional<int> tab = std::nullopt);
  void ReloadTabUi(int index);
  void ReloadUiToAll();
  void OnScrollValueChanged(Vec2 position);

  // The texts of the two input fields.
  std::string FirstInput() const;
  std::string SecondInput() const;

  Ref<Node> Content;
  Ref<Node> Content1;
  Ref<Text> InputText1;
  Ref<Text> InputText2;
  std::vector<DebugTabCfg> Cfg;

  // The tab row's horizontal place and the last tab chosen, kept while the window is closed.
  static inline float _scrollValue = 0;
  static inline int _lastSelectValue = 0;

 private:
  void PrivateAwake() override;
  void OnTabClick(int index);

  Ref<Button> CloseButton;
  Ref<ScrollView> _scrollRect;
};

// One entry of the grid.
class DebugCellUiController : public Component {
 public:
  void Setup(Ref<DebugUiController> parent, DebugCfg item);

  Ref<Text> Label;
  Ref<Button> RootButton;
  Ref<DebugUiController> Parent;
  DebugCfg ItemData;

 protected:
  void Start() override;

 private:
  void OnClick();
};

// One tab of the row; its picture is green while it is chosen.
class DebugCellUi1Controller : public Component {
 public:
  void Setup(Ref<DebugUiController> parent, DebugTabCfg item, std::function<void(int)> onClick);
  // Green for the tab at that position, white for the others.
  void UpdateState(int selected);

  Ref<Image> _image;
  Ref<Text> Label;
  Ref<Button> RootButton;
  Ref<DebugUiController> Parent;
  DebugTabCfg ItemData;
  std::function<void(int)> ClickCallBack;

 protected:
  void Start() override;

 private:
  void OnClick();
};

// The button that opens the panel, on the screw home and on a level's screen of a tester's build.
class DebugButtonController : public Component {
 public:
  Ref<Button> RootButton;

 protected:
  void Start() override;

 private:
  void OnClick();
};

// Puts the debug button on the screw home and on the screw level's screen whenever they show without one.
class ScrewDebugButtons : public Component {
 public:
  static constexpr const char* kButtonName = "ScrewDebugButton";

 protected:
  void LateUpdate() override;
};

void RegisterScrewDebugPanel();

}  // namespace velmora::ScrewScripts
