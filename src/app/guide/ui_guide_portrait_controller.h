#pragma once

#include <memory>
#include <vector>

#include "engine/input/pointer_event.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class TutorialMask;
struct TableGuide;

// Shows the guide row that it is opened with: a spotlight, pointing hands, and what the guide character has to say.
class UIGuidePortraitController : public UIWindowController, public PointerClickHandler {
 public:
  void OnPointerClick(const PointerEvent& event) override;
  // A guide ends by its target, not by the back key.
  bool OnBack() override { return true; }

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnRectChanged() override;
  void LateUpdate() override;

  Vec2 PlaceOf(Node& target);
  void PlaceArrows();
  Rect ShortenBesideWords(Node& arrow, Node& target);
  void PlaceTip();
  float ClearOfWords(Node& box, Node& target, float y, float away, float topMargin);

  Ref<TutorialMask> _mask;
  std::shared_ptr<const TableGuide> _config;
  // Where each arrow's picture reaches over its swing, in this window's space.
  std::vector<Rect> _swings;
  // The window has been resized: its targets stand elsewhere once the frame has laid the screen out for its new shape.
  bool _resized = false;
};

}  // namespace velmora
