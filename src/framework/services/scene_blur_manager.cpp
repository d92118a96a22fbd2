#include "framework/services/scene_blur_manager.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/core/files.h"
#include "engine/core/frame_notes.h"
#include "engine/core/log.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/game_events.h"
#include "framework/services/ports.h"
#include "framework/threads/async.h"

namespace velmora {
namespace {

// Writes pictures on the workers, at most one at a time, and for each file only the newest: two workers may run
// pictures of one room out of their order.
class PictureWriter {
 public:
  static PictureWriter& Shared() {
    // Never destroyed, because a worker may still be writing as the game ends.
    static auto* writer = new PictureWriter;
    return *writer;
  }

  void Write(const std::filesystem::path& file, Bitmap picture) {
    uint64_t turn = 0;
    {
      const std::lock_guard lock(_mutex);
      turn = ++_newest[file];
    }
    Async::RunOnAsyncThread([this, file, turn, picture = std::make_shared<const Bitmap>(std::move(picture))] {
      const std::string bytes = picture->EncodePng();
      const std::lock_guard lock(_mutex);
      if (_newest[file] != turn) return;
      try {
        Files::Write(file, bytes);
      } catch (const std::exception& error) {
        // The sprite is made already; only the next run's first look at this room goes without.
        Log::Warning(error.what());
      }
    });
  }

 private:
  std::mutex _mutex;
  std::map<std::filesystem::path, uint64_t> _newest;
};

}  // namespace

std::filesystem::path SceneBlurManager::SavePath() { return Files::DataFolder() / "ImageCache"; }

SpritePtr SceneBlurManager::GetBlurSprite() {
  Listen();
  if (FollowRoom() || (!_blurSprite && !LoadBlurSprite())) CreateBlurSprite();
  return _blurSprite;
}

void SceneBlurManager::CreateBlurSprite() {
  Listen();
  // The picture is of the room on the screen, so it must not go into the file of the one before.
  FollowRoom();
  roomBlur->SaveNextFrame(PictureFile());
}

bool SceneBlurManager::LoadBlurSprite() {
  const FrameNotes::Span note("room's blurred picture read");
  const std::optional<std::string> bytes = Files::TryRead(PictureFile());
  const TexturePtr texture = bytes ? Texture::FromBytes("RoomBlur", *bytes) : nullptr;
  if (texture) _blurSprite = Sprite::FromTexture(texture);
  return texture != nullptr;
}

void SceneBlurManager::KeepPicture(const std::filesystem::path& file, Bitmap picture) {
  _fresh = Fresh{file, Sprite::FromTexture(Texture::FromBitmap("RoomBlur", picture))};
  PictureWriter::Shared().Write(file, std::move(picture));
}

void SceneBlurManager::Listen() {
  _listening.Clear();
  _listening.Add(EventEnum::SaveBlurSuccess, Bind(this, &SceneBlurManager::OnSaveBlurSuccess));
}

void SceneBlurManager::OnSaveBlurSuccess() {
  // Even if the picture is of no use: the home would otherwise stay blurred.
  roomBlur->TurnBlurOff();
  std::optional<Fresh> fresh = std::exchange(_fresh, std::nullopt);
  if (fresh && fresh->file == PictureFile()) {
    _blurSprite = std::move(fresh->sprite);
  } else if (!LoadBlurSprite()) {
    return;
  }
  EventDispatcher::Instance().DispatchEvent(EventEnum::UpdateBlurSprite);
  Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(EventEnum::UpdateBlurSprite);
}

// True, with the old picture dropped, when the room has changed.
bool SceneBlurManager::FollowRoom() {
  const int roomId = roomBlur->CurRoomId();
  if (std::exchange(_blurRoomId, roomId) == roomId) return false;
  _blurSprite = nullptr;
  return true;
}

std::filesystem::path SceneBlurManager::PictureFile() const {
  return SavePath() / (std::to_string(_blurRoomId) + ".png");
}

}  // namespace velmora
