#include "framework/services/scene_blur_manager.h"

#include "engine/core/files.h"
#include "engine/scene/frame_notes.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/game_events.h"
#include "framework/services/ports.h"

namespace velmora {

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

void SceneBlurManager::Listen() {
  const EventDispatcher::Listener listener = Bind(this, &SceneBlurManager::OnSaveBlurSuccess);
  EventDispatcher::Instance().RemoveEventListener(EventEnum::SaveBlurSuccess, listener);
  EventDispatcher::Instance().AddEventListener(EventEnum::SaveBlurSuccess, listener);
}

void SceneBlurManager::OnSaveBlurSuccess() {
  // Even if the picture is of no use: the home would otherwise stay blurred.
  roomBlur->TurnBlurOff();
  if (!LoadBlurSprite()) return;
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
