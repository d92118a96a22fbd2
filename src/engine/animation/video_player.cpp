/*
 * Plays a clip by a clock of its own. The public calls mostly set state, and Run does the work:
 * while there is no reader it decodes a file given by path and opens the clip once that is wanted,
 * and afterwards it adds the elapsed seconds and shows the frame for that time. Stop drops the
 * reader, so playing again goes back through Open.
 */
#include "engine/animation/video_player.h"

#include "engine/audio/audio_source.h"
#include "engine/canvas/image.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

void VideoPlayer::SetClip(VideoClipPtr clip) {
  Stop();
  _clip = std::move(clip);
}

void VideoPlayer::SetUrl(std::string path) {
  Stop();
  _clip = nullptr;
  _url = std::move(path);
}

void VideoPlayer::Play() {
  // Without a clip Length() is 0, so a player still waiting for its file also starts from 0.
  if (_time >= Length()) _time = 0;
  _playing = _wanted = true;
  if (_audio && std::exchange(_audioPaused, false)) {
    _audio->UnPause();
  } else if (_audio && !_audio->IsPlaying()) {
    _audio->Play();
  }
}

void VideoPlayer::Pause() {
  _playing = false;
  if (_audio && _audio->IsPlaying()) {
    _audio->Pause();
    _audioPaused = true;
  }
}

void VideoPlayer::Stop() {
  _playing = _wanted = false;
  _reader.reset();
  _time = 0;
  _audioPaused = false;
  if (_audio) _audio->Stop();
}

void VideoPlayer::OnEnable() {
  Playback::OnEnable();
  if (_playOnEnable && _clip) Play();
}

void VideoPlayer::Run(float seconds) {
  if (!_reader) {
    if (!_clip && !_url.empty() && _wanted) {
      try {
        _clip = VideoClip::Decode({std::filesystem::path(_url).filename().string(), Files::Read(_url)});
      } catch (const std::exception& error) {
        _wanted = false;
        return EngineErrors::Report("the video {} cannot be played: {}", _url, error.what());
      }
    }
    // This run returns without adding its seconds, so the opening frame is not skipped.
    if (_clip && std::exchange(_wanted, false)) Open();
    return;
  }
  if (_playing) _time += seconds;
  const bool ended = _playing && _time >= Length();
  if (ended) {
    _time = _loop ? Repeat(_time, Length()) : Length();
    _playing = _loop;
  }
  ShowFrame();
  // Told last, because a listener may call Stop or SetClip, which drop the reader and clip used
  // above.
  if (ended) reachedEnd();
}

void VideoPlayer::Open() {
  _reader.emplace(_clip);
  _texture = std::make_shared<Texture>(_clip->Name(), _clip->Width(), _clip->Height());
  _shownFrame = -1;
  ShowFrame();
  HandOverTexture();
  prepared();
}

void VideoPlayer::ShowFrame() {
  const int frame = _clip->FrameAt(_time);
  // A frame is uploaded once; Open's -1 forces the upload into a new texture.
  if (std::exchange(_shownFrame, frame) != frame) _texture->SetPixels(_reader->Read(frame));
}

void VideoPlayer::HandOverTexture() {
  if (const auto image = Get<RawImage>()) image->SetTexture(_texture);
  if (const auto renderer = Get<SpriteRenderer>()) {
    renderer->SetSprite(Sprite::FromTexture(_texture));
  }
  if (_aspect == VideoAspect::FitHorizontally) FitWidth();
}

void VideoPlayer::FitWidth() {
  if (!_clip || _clip->Width() <= 0) return;
  // A 1920 by 1080 clip gives 0.5625, so a node 800 wide becomes 450 high.
  const float shape = static_cast<float>(_clip->Height()) / static_cast<float>(_clip->Width());
  if (RectTransform* rect = OwnNode().RectOrNull()) {
    const Vec2 size = rect->Size();
    rect->SetSize({size.x, size.x * shape});
  }
}

}  // namespace velmora
