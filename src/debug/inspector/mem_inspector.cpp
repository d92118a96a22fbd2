#include "debug/inspector/mem_inspector.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic_raycaster.h"
#include "framework/core/debug_util.h"
#include "framework/core/game_object_factory.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// In the top sorting layer and above everything in it, the tester's own overlay too.
constexpr int kAboveEverything = 32750;

GuiStyle OverlayStyle() {
  GuiStyle style;
  style.fontSize = 32;
  // A long name or value is set smaller rather than cut by its column.
  style.smallestFontSize = 16;
  style.textColor = {0, 0, 0, 1};
  return style;
}

}  // namespace

namespace Framework {
namespace {

std::unique_ptr<InGameMemInspector>& Instance() {
  static std::unique_ptr<InGameMemInspector> instance;
  return instance;
}

}  // namespace

InGameMemInspector::InGameMemInspector() {
  _go = GameObjectFactory::Create(true);
  _go->SetName("Framework.InGameMemInspector");
  _go->Add<MBCodeMemInspector>();
}

// The overlay goes with the game that it was opened in: a later start of the game in the same process finds it off.
bool InGameMemInspector::On() {
  auto& instance = Instance();
  if (instance && !instance->_go) instance.reset();
  return instance != nullptr;
}

void InGameMemInspector::SetOn(bool on) {
  if (on == On()) return;
  auto& instance = Instance();
  if (on) {
    instance.reset(new InGameMemInspector());
    return;
  }
  GameObjectFactory::Destroy(instance->_go.Get());
  instance.reset();
}

}  // namespace Framework

void MBCodeMemInspector::Awake() {
  RegisterInspectableTypes();
  const Ref<Canvas> canvas = OwnNode().GetOrAdd<Canvas>();
  canvas->SetMode(CanvasMode::Overlay);
  canvas->SetSortingLayerName("Overlay");
  canvas->SetSortingOrder(kAboveEverything);
  OwnNode().GetOrAdd<GraphicRaycaster>();
  const Ref<Node> area = Node::Create("Inspector", &OwnNode());
  area->GetRect()->Stretch();
  _surface = area->Add<GuiSurface>();
  _surface->backdrop = {1, 1, 1, 0.82f};
  _surface->onGui = Guard(this, [this](ImmediateGui& gui) { OnGUI(gui); });
}

void MBCodeMemInspector::OnGUI(ImmediateGui& gui) {
  using namespace ValueBrowser;
  GUITools::SetGui(&gui);
  const GuiStyle style = OverlayStyle();
  gui.skin = GuiSkin::AllOf(style);
  // Fields stand out from the labels they edit.
  gui.skin.textField.background = {1, 0.98f, 0.93f, 1};
  try {
    gui.BeginVertical();
    gui.BeginScrollView(scroll);
    v.Inspect("Inspector Options", "options", &v.options, &TypeOf<Inspector::Options>());
    {
      const auto row = GUITools::HorizontalScope();
      gui.Label("Input Type", nullptr, static_cast<float>(v.options.labelWidth));
      inputType = gui.TextField(inputType);
    }
    const NamedType* found = TypeRegistry::Instance().Find(inputType);
    v.Inspect(inputType, inputType, const_cast<NamedType*>(found), found ? &TypeOf<NamedType>() : nullptr);
    if (const NamedType* quality = TypeRegistry::Instance().Find("QualitySettings")) {
      v.Inspect("QualitySettings", "QualitySettings", const_cast<NamedType*>(quality), &TypeOf<NamedType>());
    }
    Ref<UIManager> manager(&UIManager::Instance());
    v.Inspect("UIManager", "UIManager", &manager, &TypeOf<Ref<UIManager>>());
    gui.EndScrollView();
    gui.EndVertical();
  } catch (const std::exception& error) {
    DebugUtil::LogError(error.what());
  }
  GUITools::SetGui(nullptr);
}

}  // namespace velmora
