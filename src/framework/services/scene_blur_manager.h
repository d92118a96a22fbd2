#pragma once

#include <filesystem>
#include <optional>

#include "engine/render/bitmap.h"
#include "engine/render/sprite.h"
#include "framework/core/singleton.h"
#include "framework/events/event_dispatcher.h"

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
  // Takes the picture that the home window has just made for `file`, ahead of its SaveBlurSuccess. The file is written
  // on another thread, so that the frame that made the picture does not wait for the encoding and the disk; the sprite
  // is made from the picture in memory.
  void KeepPicture(const std::filesystem::path& file, Bitmap picture);

 private:
  void Listen();
  void OnSaveBlurSuccess();
  bool FollowRoom();
  std::filesystem::path PictureFile() const;

  struct Fresh {
    std::filesystem::path file;
    SpritePtr sprite;
  };

  SpritePtr _blurSprite;
  int _blurRoomId = -1;
  std::optional<Fresh> _fresh;
  EventSubscriptions _listening;
};

}  // namespace velmora
