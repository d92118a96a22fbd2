#pragma once

#include <filesystem>

#include "engine/render/sprite.h"
#include "framework/core/singleton.h"

namespace velmora {

// Keeps a blurred picture of the current room, which many screens show behind themselves. They listen for
// UpdateBlurSprite and then ask again.
class SceneBlurManager : public Singleton<SceneBlurManager> {
 public:
  static std::filesystem::path SavePath();

  // Null while a picture is being made, as it is at the first call of a run and after a change of room.
  SpritePtr GetBlurSprite();
  // Asks the home window for a new picture.
  void CreateBlurSprite();
  // False when the room's file is missing or is no picture.
  bool LoadBlurSprite();

 private:
  void Listen();
  void OnSaveBlurSuccess();
  bool FollowRoom();
  std::filesystem::path PictureFile() const;

  SpritePtr _blurSprite;
  int _blurRoomId = -1;
};

}  // namespace velmora
