#pragma once

#include "engine/canvas/canvas.h"
#include "engine/input/input.h"
#include "support/content_test.h"
#include "ui/interface.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

// The packed content and an empty interface in English, with a finger to touch it.
class InterfaceTest : public ContentTest {
 protected:
  InterfaceTest() { StartInterface("en"); }

  static UIManager& Windows() { return UIManager::Instance(); }

  // Goes to whatever is on top there. Screen pixels, y up.
  static void TapAt(Vec2 point) {
    Input::InjectPointerDown(point);
    Input::InjectPointerUp(point);
    Step(2);
  }
  static void Tap(Node* node) { TapAt(ScreenRectOf(*node).Center()); }
  // Long enough for a window to spring in or ease out.
  static void Settle() { StepSeconds(0.5); }
};

}  // namespace velmora
