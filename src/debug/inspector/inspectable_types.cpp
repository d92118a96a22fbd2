/*
 * Tells the value browser which members of the window manager to show and which static properties
 * can be reached by type name. The Described specialisations list the members of an instance,
 * while RegisterInspectableTypes ties UIManager to its description and fills the registry with the
 * named types "UIManager" and "QualitySettings".
 */
#include "debug/inspector/mem_inspector.h"
#include "debug/inspector/visualizers.h"
#include "engine/render/screen.h"
#include "engine/timing/time.h"
#include "ui/windows/ui_manager.h"

namespace velmora::ValueBrowser {

// C++ requires an explicit specialisation to be declared before the first use that would
// instantiate the template, so this one stands ahead of the manager that hands out window infos.
template <>
struct Described<UIManager::WindowInfo> {
  static void Describe(TypeBuilder<UIManager::WindowInfo>& type) {
    type.Add("windowType", &UIManager::WindowInfo::windowType).Add("windowLayer", &UIManager::WindowInfo::windowLayer);
  }
};

template <>
struct Described<UIManager> {
  static void Describe(TypeBuilder<UIManager>& type) {
    // These members are given as functions, so each is computed from the manager and has no
    // setter.
    type.ReadOnly("WindowsInfo", [](UIManager& manager) { return manager.WindowsInfo(); })
        .ReadOnly("Windows", [](UIManager& manager) { return manager.Windows(); })
        .ReadOnly("HavePopUpWindow", [](UIManager& manager) { return manager.HavePopUpWindow(); })
        .ReadOnly("PopViewEmpty", [](UIManager& manager) { return manager.PopViewEmpty(); });
  }
};

}  // namespace velmora::ValueBrowser

namespace velmora {

void RegisterInspectableTypes() {
  using namespace ValueBrowser;
  // The initialiser of a local static runs once, so further calls add no second copy of the
  // properties to the lists.
  static const bool kDone = [] {
    TypeRegistry& registry = TypeRegistry::Instance();
    DescribeComponent(typeid(UIManager), TypeOf<UIManager>());

    NamedType& manager = registry.Add("UIManager");
    manager.statics.push_back(
        TypeRegistry::StaticProperty("Instance", [] { return Ref<UIManager>(&UIManager::Instance()); }));
    manager.statics.push_back(TypeRegistry::StaticProperty("HasInstance", [] { return UIManager::HasInstance(); }));

    NamedType& quality = registry.Add("QualitySettings");
    // Settable properties pass the new value through the setter of Time instead of writing to a
    // variable.
    quality.statics.push_back(TypeRegistry::StaticProperty("targetFrameRate", &Time::TargetFrameRate,
                                                           [](const int& rate) { Time::SetTargetFrameRate(rate); }));
    quality.statics.push_back(TypeRegistry::StaticProperty("timeScale", &Time::TimeScale,
                                                           [](const float& scale) { Time::SetTimeScale(scale); }));
    quality.statics.push_back(TypeRegistry::StaticProperty("fixedDeltaTime", &Time::FixedDeltaTime,
                                                           [](const float& step) { Time::SetFixedDeltaTime(step); }));
    // The screen's values have only a getter, so they can be shown but not changed here.
    quality.statics.push_back(TypeRegistry::StaticProperty("screenWidth", &Screen::Width));
    quality.statics.push_back(TypeRegistry::StaticProperty("screenHeight", &Screen::Height));
    quality.statics.push_back(TypeRegistry::StaticProperty("dpi", &Screen::Dpi));
    return true;
  }();
  (void)kDone;
}

}  // namespace velmora
