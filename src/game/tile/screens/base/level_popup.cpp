/*
 * Takes a level's popup off the screen: one call latches the close, covers the window, plays an
 * animation state and hands the rest to the UI manager.
 */
#include "game/tile/screens/base/level_popup.h"

#include "engine/canvas/graphic.h"
#include "engine/scene/rect_transform.h"
#include "game/tile/screens/base/level_screens.h"
#include "ui/windows/common_animation.h"

namespace velmora {

void LevelPopup::Close(Action<> followUp, std::string state) {
  // The first call wins; a later one returns here and its `followUp` is dropped.
  if (std::exchange(_closing, true)) return;

  const auto blocker = Node::Create("Blocker", GetNode());
  blocker->GetRect()->Stretch();
  blocker->Add<Graphic>();
  PlayThen(std::move(state), [this, followUp = std::move(followUp)] { CloseWindowWithinUIMgr(true, followUp); });
}

void LevelPopup::PlayThen(std::string state, Action<> then) {
  StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), std::move(state), "", std::move(then)));
}

void LevelPopup::CloseWithOtherPopups() {
  LevelScreens::UiEvents().AddEvent(Game::M3GameEvent::M3_UIPOPUP_CLOSE, Guard(this, [this] {
                                      // A window that is inactive when the event comes ignores it.
                                      if (OwnNode().ActiveInHierarchy()) Close();
                                    }));
}

}  // namespace velmora
