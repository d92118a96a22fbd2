#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "framework/core/manager.h"

namespace velmora {

namespace proto {
class Announcement;
class SListAnnouncements;
}  // namespace proto

// The server's announcement for this player, typically of a new version: the first of its list whose filters let the
// player through, with its picture.
class NewEventModel : public Manager<NewEventModel> {
 public:
  // Fetches the list; once at each start.
  void GetUpdateInfo();
  // Whether the popup may show now. It also needs `wwwImage`.
  bool GetOpenState() const;
  // In the player's language, else in English, else the plain text. Empty without an announcement.
  std::string GetCustomizeMsg() const;
  // At most one picture is downloaded in a run.
  Routine LoadImage();

  std::shared_ptr<const proto::Announcement> Data;
  TexturePtr wwwImage;
  // When the popup last closed in this run; its cool-down counts from then.
  int64_t LastPopWindowTime = 0;

 private:
  void Choose(const proto::SListAnnouncements& list);

  bool _loadingImage = false;
};

}  // namespace velmora
