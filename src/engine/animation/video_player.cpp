#include "engine/animation/video_player.h"

#include "engine/canvas/image.h"
#include "engine/render/sprite_renderer.h"

namespace velmora {

void VideoPlayer::SetClip(VideoClipPtr clip) {
  Stop();
  _clip = std::move(clip);
}

void VideoPlayer::Play() {
  if (_time >= Length()) _time = 0;
  _playing = _wanted = true;
}

void VideoPlayer::Stop() {
  _playing = _wanted = false;
  _reader.reset();
  _time = 0;
}

void VideoPlayer::OnEnable() {
  Playback::OnEnable();
  if (_playOnEnable && _clip) Play();
}

void VideoPlayer::Run(float seconds) {
  if (!_reader) {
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
  if (std::exchange(_shownFrame, frame) != frame) _texture->SetPixels(_reader->Read(frame));
}

void VideoPlayer::HandOverTexture() {
  if (const auto image = Get<RawImage>()) image->SetTexture(_texture);
  if (const auto renderer = Get<SpriteRenderer>()) {
    renderer->SetSprite(Sprite::FromTexture(_texture));
  }
}

}  // namespace velmora
