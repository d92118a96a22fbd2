#pragma once

#include <memory>
#include <string>

#include "debug/inspector/inspector.h"
#include "engine/immediate/gui_surface.h"
#include "engine/scene/component.h"

namespace velmora::Framework {

// Switches the in-game inspector overlay on and off. No game flow does; it is there for the debug tools.
class InGameMemInspector {
 public:
  static bool On();
  // Turning it on twice makes one overlay; off destroys it.
  static void SetOn(bool on);

 private:
  InGameMemInspector();

  Ref<Node> _go;
};

}  // namespace velmora::Framework

namespace velmora {

// Draws the inspector across the screen in every GUI pass: its own options, the statics of a type named in a box,
// the quality settings and the live window manager.
class MBCodeMemInspector : public Component {
 public:
  ValueBrowser::Inspector v;
  Vec2 scroll{0};
  std::string inputType = "Framework.Main";

  Ref<GuiSurface> Surface() const { return _surface; }
  // One GUI pass; what goes wrong is logged and the next pass starts afresh.
  void OnGUI(ImmediateGui& gui);

 protected:
  void Awake() override;

 private:
  Ref<GuiSurface> _surface;
};

// Makes the game's own types known by name to the inspector's type box.
void RegisterInspectableTypes();

}  // namespace velmora
