/*
 * Shows the decoration rate of a piece's room on a slider and its percent label. Both the
 * immediate change and the one-second tween end in Show, so bar and label move together.
 */
#include "home/decoration/ui_progress.h"

#include "engine/canvas/controls/slider.h"
#include "engine/tweens/tween.h"
#include "home/lobby/lobby_helpers.h"
#include "home/rooms/room_manager.h"

namespace velmora {
namespace {

constexpr auto kSlider = "TopGroup/Slider";

float RateOf(const TableRoomNode& node) { return RoomManager::Instance().GetRoomDecorationRate(node.roomId); }

}  // namespace

UIProgress::UIProgress(Node* node) : UIGameObjectWrapper(node) { Show(0); }

void UIProgress::ShowSlider(const TableRoomNode& node) { Show(RateOf(node)); }

void UIProgress::UpdateSlider(const TableRoomNode& node) {
  constexpr float kSeconds = 1;
  // Starts from the bar's present value, so a repeated update continues from where the bar stands.
  Tweens::Float(GetItem<Slider>(kSlider)->Value(), RateOf(node), kSeconds, Bind(this, &UIProgress::Show))
      .SetTarget(GameObject());
}

void UIProgress::Show(float rate) {
  GetItem<Slider>(kSlider)->SetValue(rate);
  Lobby::SetText(*GetItem(kSlider), "Label", Lobby::Percent(rate));
}

}  // namespace velmora
