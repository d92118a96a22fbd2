#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/fields.h"
#include "engine/render/bitmap.h"

namespace velmora {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

// A rectangle of a picture's pixels: its columns from `left` to `right` and its rows from `bottom` to `top`, both ends
// within it, counted from the picture's bottom left.
struct PictureArea {
  int left = 0, right = -1, bottom = 0, top = -1;
  bool operator==(const PictureArea&) const = default;
};

// Such an area that frames drawn within boxes sampled, and the last of those frames.
struct SampledArea {
  PictureArea area;
  int64_t frame = -1;
};

// A picture to draw with. Texture coordinates run from (0, 0) at the bottom left to (1, 1) at the top right.
// Nothing is decoded or sent to the graphics device before the first frame that shows it. Once the device holds the
// picture, it is kept nowhere else.
class Texture {
 public:
  // Gives the bytes of a PNG, JPEG or WebP file, or of a BlockPicture.
  using Source = std::function<std::string()>;

  static TexturePtr FromSource(std::string name, int width, int height, Source source);
  // The same with the file's bytes held by the texture itself, handed to the device without a copy. With `readAgain`,
  // the bytes may be let go before that (LetFileGo), and are read again by the first frame that shows it.
  static TexturePtr FromFile(std::string name, int width, int height, std::string bytes, Source readAgain = {});
  // Decodes at once, to learn the size; null if the bytes are no picture.
  static TexturePtr FromBytes(std::string name, std::string_view bytes);
  static TexturePtr FromBitmap(std::string name, Bitmap bitmap);
  static const TexturePtr& White();

  // Transparent until it is given pixels.
  Texture(std::string name, int width, int height);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  virtual ~Texture();

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  int Width() const { return _width; }
  int Height() const { return _height; }
  Vec2 Size() const { return Vec2(_width, _height); }
  // Whether every pixel of the picture is known to be fully opaque: learnt from its pixels once they are decoded, and
  // never so for a picture in blocks or one that is drawn into.
  bool Opaque() const { return _opaque; }

  // Whether coordinates beyond 0..1 tile the picture; otherwise its edge is stretched.
  bool Repeats() const { return _repeats; }
  void SetRepeats(bool repeats) { _repeats = repeats; }

  // Replaces the picture and takes its size.
  void SetPixels(Bitmap bitmap);
  bool LoadImage(std::string_view bytes);
  // Decodes the picture's file now, so that handing it to the device later only copies its pixels; a picture in blocks
  // stays as it is. Any thread may do it while no other one uses the texture.
  void DecodeFile();
  // Forgets the bytes of its file that it holds while the device does not, if it can read them again: true if it did.
  bool LetFileGo();
  // The bytes of its file that it holds now.
  size_t HeldFileBytes() const { return _file.size(); }
  // Overwrites the part whose top left corner is at (x, y), counted from the top left. Only drawing sees the change.
  void Patch(int x, int y, Bitmap part);
  virtual Bitmap ReadPixels() const;

 protected:
  friend class GpuDevice;

  struct PendingPatch {
    int x, y;
    Bitmap part;
  };
  // A box of its pixels, from its top left.
  struct PatchedBox {
    int left, top, right, bottom;
  };
  // A picture in blocks that the device is being handed a band of rows at a time: its file and the next rows.
  struct Handing {
    std::string file;
    int level = 0;
    int blockRow = 0;
  };

  std::string _name;
  int _width;
  int _height;
  bool _repeats = false;
  bool _opaque = false;
  // The picture's file, held or from a source (the held bytes first), until the device has it; taking it forgets both.
  bool HasFile() const { return _source || !_file.empty(); }
  std::string TakeFile();
  Source _source;
  std::string _file;
  Bitmap _pixels;
  std::vector<PendingPatch> _patches;

  // What the graphics device holds of it.
  unsigned _handle = 0;
  bool _stale = true;
  std::optional<Handing> _handing;
  bool _deviceRepeats = false;
  // What the device holds of it, in bytes.
  size_t _deviceBytes = 0;
  bool _hasMipmaps = false;
  // The device was given a picture, rather than being drawn into or patched.
  bool _holdsPicture = false;
  // Its smaller copies may be made from what the device holds: not so for blocks.
  bool _canMakeMipmaps = false;
  // New whenever what the device holds of it may have changed: each upload, patch, band, set of smaller copies and
  // drawing into it. Never the same for two textures.
  uint64_t _deviceVersion = 0;
  // A texture given no picture that patches alone fill, each into pixels that none wrote before and with a clear rim,
  // as a page of letters is: a shape that samples only within one of them is drawn as before whatever is patched beside
  // it. The boxes of those patches by their tops and then their lefts, and the version that such shapes are told by
  // while the device's is the one that the last of those patches made.
  bool _onlyPatched = false;
  std::map<int, std::map<int, PatchedBox>> _patchedBoxes;
  uint64_t _toldBeforePatches = 0, _patchedInto = 0;
  // Whether the device samples its picture as blocks.
  bool _sampledAsBlocks = false;
  // A picture in blocks that frames drawn in part draw again within their boxes: the frames in a row that did, about
  // how many pixels they drew of it there, and the last of them, counted in the device's frames.
  int _framesInBoxes = 0;
  int64_t _pixelsInBoxes = 0;
  int64_t _lastFrameInBoxes = -1;
  // The last frame that sampled its plain copy; past every frame while a copy earned ahead of a window waits for it.
  int64_t _lastFrameCopySampled = -1;
  // The rows of its picture that those frames' batches may sample there, a bit for each row, and whether one of them
  // reached to its edge, where the picture clamps: only then can a copy hold fewer rows than the picture.
  std::vector<uint64_t> _rowsInBoxes;
  bool _rowsReachEdge = false;
  // The same as the areas that their triangles may sample, none within another, so that rows that meet when folded
  // may share the copy's rows where their columns lie apart; none are weighed once they pass a number, and the rows
  // alone tell then.
  std::vector<SampledArea> _areasInBoxes;
  bool _tooManyAreas = false;
  // The rows and the columns, a bit for each, of a sprite about to be shown over much of the screen that the copy
  // earned ahead of its showing holds alone; empty where that copy holds every row or every column.
  std::vector<uint64_t> _rowsAhead, _columnsAhead;
  // Its picture as plain pixels, unpacked by the device from the blocks of that version, while it has one.
  unsigned _plainCopy = 0;
  uint64_t _plainCopyOf = 0;
  // Whether that copy was made ahead of a window that will show the picture.
  bool _plainCopyAhead = false;
  // The copy's rows: the picture's, or fewer where it holds only some rows, each at its row modulo their count, which
  // the copy repeats; then `_plainCopyHolds` marks those rows, a bit for each.
  int _plainCopyRows = 0;
  std::vector<uint64_t> _plainCopyHolds;
  // Or, where it holds only areas of those rows, each in its own columns, those areas; `_plainCopyHolds` is empty then.
  std::vector<PictureArea> _plainCopyHoldsAreas;
  // The same of its columns, where one earned ahead of a sprite holds only the sprite's.
  int _plainCopyColumns = 0;
  std::vector<uint64_t> _plainCopyHoldsColumns;
};

// In a layout: an asset's reference, or nothing.
template <>
struct FieldTraits<TexturePtr> {
  static void FromText(TexturePtr& texture, std::string_view reference, FieldContext& context);
};

}  // namespace velmora
