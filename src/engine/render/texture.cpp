/*
 * Keeps a picture in the form it arrived in, as a source to call, a file's bytes or decoded
 * pixels, until the graphics device takes it over. Decoded pixels replace the other forms, while
 * patches queue up beside whichever is there. Reading the picture back tries these forms in turn
 * and asks the device only when none of them gives it.
 */
#include "engine/render/texture.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/render/block_picture.h"
#include "engine/render/gpu_device.h"

namespace velmora {

TexturePtr Texture::FromSource(std::string name, int width, int height, Source source) {
  auto texture = std::make_shared<Texture>(std::move(name), width, height);
  texture->_source = std::move(source);
  return texture;
}

TexturePtr Texture::FromFile(std::string name, int width, int height, std::string bytes, Source readAgain) {
  auto texture = std::make_shared<Texture>(std::move(name), width, height);
  texture->_file = std::move(bytes);
  texture->_source = std::move(readAgain);
  return texture;
}

TexturePtr Texture::FromBytes(std::string name, std::string_view bytes) {
  std::optional<Bitmap> bitmap = Bitmap::Decode(bytes);
  return bitmap ? FromBitmap(std::move(name), std::move(*bitmap)) : nullptr;
}

TexturePtr Texture::FromBitmap(std::string name, Bitmap bitmap) {
  // The size is a placeholder, as SetPixels takes the bitmap's.
  auto texture = std::make_shared<Texture>(std::move(name), 0, 0);
  texture->SetPixels(std::move(bitmap));
  return texture;
}

const TexturePtr& Texture::White() {
  static const TexturePtr white = FromBitmap("White", Bitmap(1, 1, {255, 255, 255, 255}));
  return white;
}

Texture::Texture(std::string name, int width, int height) : _name(std::move(name)), _width(width), _height(height) {}

Texture::~Texture() { GpuDevice::Release(*this); }

// Drops all that belonged to the former picture: a source or file left here would still count as
// its file, and old patches would land on the new pixels.
void Texture::SetPixels(Bitmap bitmap) {
  _width = bitmap.width;
  _height = bitmap.height;
  _opaque = bitmap.Opaque();
  _pixels = std::move(bitmap);
  _source = nullptr;
  _file = {};
  _patches.clear();
  // What was being handed over in part is outdated.
  _handing.reset();
  _stale = true;
}

bool Texture::LoadImage(std::string_view bytes) {
  std::optional<Bitmap> bitmap = Bitmap::Decode(bytes);
  if (bitmap) SetPixels(std::move(*bitmap));
  return bitmap.has_value();
}

void Texture::DecodeFile() {
  // A texture with only a source has no bytes here yet, so it is left alone and the source is not
  // called.
  if (_file.empty() || BlockPicture::IsOne(_file)) return;
  if (std::optional<Bitmap> bitmap = Bitmap::Decode(_file)) SetPixels(std::move(*bitmap));
}

std::string Texture::TakeFile() {
  // Taken even when the held bytes are the ones returned, so that HasFile() is false afterwards
  // and a second call gives an empty string.
  Source source = std::exchange(_source, nullptr);
  if (!_file.empty()) return std::exchange(_file, {});
  return source ? source() : std::string();
}

bool Texture::LetFileGo() {
  // Without a source the held bytes are the only copy, so they stay.
  if (_file.empty() || !_source) return false;
  // Swapping with a temporary frees the memory, where clear() may keep the capacity.
  std::string().swap(_file);
  return true;
}

void Texture::Patch(int x, int y, Bitmap part) {
  // Can only turn false here: opaque parts patched over clear pixels do not make it true again,
  // only new pixels do.
  _opaque = _opaque && part.Opaque();
  _patches.push_back({x, y, std::move(part)});
}

Bitmap Texture::ReadPixels() const {
  if (!_pixels.Empty()) return _pixels;
  // The device holds only some of its rows yet.
  if (_handing) {
    if (const std::optional<BlockPicture> blocks = BlockPicture::Parse(_handing->file)) return blocks->Picture();
  }
  if (HasFile()) {
    // The source is called but not taken, so the device can still read the file later. This string
    // must outlive `bytes`, which may point into it.
    const std::string fromSource = _file.empty() ? _source() : std::string();
    const std::string_view bytes = _file.empty() ? std::string_view(fromSource) : std::string_view(_file);
    if (BlockPicture::IsOne(bytes)) {
      if (const std::optional<BlockPicture> blocks = BlockPicture::Parse(bytes)) return blocks->Picture();
    } else if (std::optional<Bitmap> bitmap = Bitmap::Decode(bytes)) {
      return std::move(*bitmap);
    }
    EngineErrors::Report("The texture \"{}\" is not a picture", _name);
  }
  // Drawing it does not change it.
  if (_holdsPicture && !_stale) return GpuDevice::Instance().ReadBack(const_cast<Texture&>(*this));
  return Bitmap(_width, _height);
}

void FieldTraits<TexturePtr>::FromText(TexturePtr& texture, std::string_view reference, FieldContext&) {
  texture = reference.empty() ? nullptr : Assets::Find<Texture>(reference);
}

}  // namespace velmora
