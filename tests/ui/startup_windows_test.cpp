#include "ui/windows/startup_windows.h"

#include "drive/gallery/gallery.h"
#include "engine/core/strings.h"
#include "support/interface_test.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/ui_window.h"

namespace velmora {
namespace {

using StartupWindowsTest = InterfaceTest;

// The gallery's own test opens each exhibit, which also proves the layouts that have to be downloaded first.
TEST_F(StartupWindowsTest, AWindowThatExistsHasItsClassAndAnExhibit) {
  for (const StartupWindow& window : StartupWindows()) {
    const std::string name(window.path.substr(window.path.rfind('/') + 1));
    // A few preloaded layouts are elements placed inside windows: their class is the component of their own name.
    const bool hasClass = FindComponentClass(UIRoot::ControllerName(window.path)) != nullptr ||
                          FindComponentClass(name) != nullptr || FindComponentClass(ScrewClassName(name)) != nullptr;
    if (!hasClass && !UIRoot::LoadPrefab(window.path)) continue;
    EXPECT_TRUE(hasClass) << window.path << " has no class";

    const auto shows = [&](const Exhibit& exhibit) { return Strings::Contains(exhibit.name + "-", "-" + name + "-"); };
    EXPECT_TRUE(std::ranges::any_of(Gallery::Whole().Exhibits(), shows)) << window.path << " is not in the gallery";
  }
}

}  // namespace
}  // namespace velmora
