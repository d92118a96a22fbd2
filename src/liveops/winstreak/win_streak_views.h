#pragma once

#include "liveops/winstreak/core/win_streak_parts.h"

// The tile mode's heads: portraits from the challenge's avatar sheet.
namespace velmora {

class Image;

class UIMe_Tile : public UIHead_Tile {
 protected:
  void PrivateAwake() override;
  void Start() override;

 private:
  Ref<Image> _avatar;
};

class UIRobot_Tile : public UIHead_Tile {
 public:
  // A head without its image ignores it.
  void SetData(int itemId) override;

 protected:
  void PrivateAwake() override;

 private:
  Ref<Image> _avatar;
};

void RegisterWinStreakViews();

}  // namespace velmora
