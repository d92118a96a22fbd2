#pragma once

#include <map>
#include <string>

#include "engine/animation/video_clip.h"
#include "engine/scene/component.h"
#include "framework/core/singleton.h"

namespace velmora {

class RawImage;
class VideoPlayer;

// Keeps built-in video clips ready for the players that will ask for them.
class PreLoadVideoManager : public Singleton<PreLoadVideoManager> {
 public:
  // Keeps the clip "Video/NAME", if there is one.
  void PreLoadVideo(std::string_view videoName);
  // Null when there is no such clip.
  VideoClipPtr LoadVideo(const std::string& videoClipPath) const;

 private:
  std::map<std::string, VideoClipPtr> _videoClips;
};

// Beside a VideoPlayer: plays a built-in clip, and keeps the image hidden until it has had time for a first frame.
class LoadVideoClip : public Component {
 public:
  void PlayVideo();
  void SetRawImageActive(bool active);

  std::string videoClipPath;

  FIELDS(LoadVideoClip, videoClipPath);

 private:
  void Awake() override;
  void Start() override;

  Ref<VideoPlayer> _videoPlayer;
  Ref<RawImage> _rawImage;
};

}  // namespace velmora
