/*
 * Plays built-in clips on a room's nodes, taking them from a shared store when they were loaded
 * ahead. LoadVideoClip starts the player in Awake with its image hidden, and Start shows the image
 * a moment later.
 */
#include "home/rooms/effects/room_video.h"

#include "engine/animation/video_player.h"
#include "engine/assets/assets.h"
#include "engine/canvas/image.h"

namespace velmora {

void PreLoadVideoManager::PreLoadVideo(std::string_view videoName) {
  // The key is the whole path: "intro" is kept as "Video/intro", and a player finds it only if its
  // videoClipPath says the same.
  const std::string path = fmt::format("Video/{}", videoName);
  if (VideoClipPtr clip = LoadVideo(path)) _videoClips[path] = std::move(clip);
}

VideoClipPtr PreLoadVideoManager::LoadVideo(const std::string& videoClipPath) const {
  const auto kept = _videoClips.find(videoClipPath);
  // A clip found among the assets is returned but not kept; only PreLoadVideo adds to the store.
  return kept != _videoClips.end() ? kept->second : Assets::TryFind<VideoClip>("/" + videoClipPath);
}

void LoadVideoClip::Awake() {
  _videoPlayer = OwnNode().Get<VideoPlayer>();
  _rawImage = OwnNode().GetInChildren<RawImage>(true);
  SetRawImageActive(false);
  PlayVideo();
}

void LoadVideoClip::Start() {
  constexpr float kFirstFrameSeconds = 0.2f;
  CallLater(kFirstFrameSeconds, Bind(this, &LoadVideoClip::SetRawImageActive, true));
}

void LoadVideoClip::PlayVideo() {
  const VideoClipPtr clip = PreLoadVideoManager::Instance().LoadVideo(videoClipPath);
  if (!clip || !_videoPlayer) return;
  _videoPlayer->SetClip(clip);
  _videoPlayer->Play();
}

void LoadVideoClip::SetRawImageActive(bool active) {
  if (!_rawImage) return;
  // On this very node, hiding the node would stop the player, and this component would never start to show it again.
  if (_rawImage->GetNode() == GetNode()) return _rawImage->SetEnabled(active);
  _rawImage->OwnNode().SetActive(active);
}

}  // namespace velmora
