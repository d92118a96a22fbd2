/*
 * Puts portraits on the contest's heads: each tile finds its image as it wakes, then takes a
 * sprite from the manager by portrait id, the player's own at start and a robot's whenever its
 * data is set.
 */
#include "liveops/winstreak/win_streak_views.h"

#include "engine/canvas/image.h"
#include "engine/scene/component_class.h"
#include "liveops/winstreak/win_streak_manager.h"

namespace velmora {

void UIMe_Tile::PrivateAwake() { _avatar = Find<Image>("Root/Mask/NameItemOne"); }

void UIMe_Tile::Start() {
  if (_avatar)
    _avatar->SetSprite(ActivityWinStreakManager::Instance().GetHeadSprite(ActivityWinStreakManager::selfHeadID));
}

void UIRobot_Tile::PrivateAwake() { _avatar = Find<Image>("Root/Mask/Image"); }

void UIRobot_Tile::SetData(int itemId) {
  if (_avatar) _avatar->SetSprite(ActivityWinStreakManager::Instance().GetHeadSprite(itemId));
}

void RegisterWinStreakViews() {
  RegisterWinStreakParts();
  RegisterComponents<UIMe_Tile, UIRobot_Tile>();
}

}  // namespace velmora
