#pragma once

#include <optional>
#include <string>

#include "engine/animation/playback.h"
#include "engine/animation/video_clip.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"

namespace velmora {

class AudioSource;

// How the picture is sized on its node: as the node is, or as wide as the node with the clip's own shape.
NAMED_ENUM(VideoAspect, Stretch, FitHorizontally);

// Plays a video clip into a texture, which it hands to the RawImage or SpriteRenderer on its node.
class VideoPlayer : public Playback {
 public:
  DERIVED_FIELDS(VideoPlayer, Playback, _clip, _loop, _playOnEnable, _aspect);

  const VideoClipPtr& GetClip() const { return _clip; }
  // Stops what was playing.
  void SetClip(VideoClipPtr clip);
  // A video file on the disk, read when the player is next prepared; it stops what was playing. A file that cannot be
  // read or decoded is an engine error, and the player stays unprepared.
  void SetUrl(std::string path);
  const std::string& Url() const { return _url; }
  VideoAspect Aspect() const { return _aspect; }
  void SetAspect(VideoAspect aspect) { _aspect = aspect; }
  // Plays, pauses and stops along with the picture.
  void SetAudioSource(Ref<AudioSource> audio) { _audio = std::move(audio); }
  bool IsLooping() const { return _loop; }
  void SetLooping(bool loop) { _loop = loop; }

  // Readies the first frame in the next animators' phase, and then tells `prepared`.
  void Prepare() { _wanted = true; }
  bool IsPrepared() const { return _reader.has_value(); }
  // Prepares if need be. A clip that has ended starts again.
  void Play();
  void Pause();
  // Back to the start and unprepared; the last picture stays.
  void Stop();
  bool IsPlaying() const { return _playing && IsPrepared(); }

  float PlayTime() const { return _time; }
  void SetPlayTime(float seconds) { _time = Clamp(seconds, 0, Length()); }
  float Length() const { return _clip ? _clip->Length() : 0; }
  // Null until it is first prepared.
  const TexturePtr& GetTexture() const { return _texture; }

  Multicast<> prepared;
  // At the end of the clip, or of each loop.
  Multicast<> reachedEnd;

 protected:
  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  void Run(float seconds) override;
  void Open();
  void ShowFrame();
  void HandOverTexture();
  void FitWidth();

  VideoClipPtr _clip;
  bool _loop = false;
  bool _playOnEnable = true;
  std::optional<VideoReader> _reader;
  TexturePtr _texture;
  float _time = 0;
  int _shownFrame = -1;
  bool _wanted = false;
  bool _playing = false;
  std::string _url;
  VideoAspect _aspect = VideoAspect::Stretch;
  Ref<AudioSource> _audio;
  bool _audioPaused = false;
};

}  // namespace velmora
