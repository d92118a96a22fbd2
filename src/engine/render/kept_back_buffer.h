#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bitmap.h"
#include "engine/render/draw_list.h"

namespace velmora {

// Whether the window's surface still holds its picture after a swap, where the next frame may be drawn over it only
// where it changed. Nothing promises it, so the first frame that could be drawn in part is drawn whole and its pixels
// within the largest box of what changed are read, as the surface held them before it was drawn and as drawn, before
// the swap; the next such frame reads them again from the surface, and is drawn whole and read within the same box in
// its turn, and so on, one frame after another. Where a driver swaps two or more buffers in turn, the surface then
// holds an older frame, and one that differs from the one drawn there is told at once. But the frame before may show
// the same pixels there, as where what changed moved by less than a step, and two buffers in turn then hand them back
// as if kept: so the surface is taken to keep its picture only where a frame is read back as drawn whose pixels there
// differ, and are not all of one colour, from those that the surface was read as holding before it was drawn, itself
// read back as the frame before drew them. Two buffers in turn can hand back no such frame: each frame read back as
// drawn would show the pixels of the one before the last.
class KeptBackBuffer {
 public:
  using PixelBox = DrawList::PixelBox;
  // The surface's pixels within a box, counted from the bottom left, as they stand.
  using Reader = std::function<std::vector<Color32>(const PixelBox&)>;

  // At a frame of a surface of `size` that could be drawn within `boxes`, before anything is drawn: whether it may be.
  bool MayDrawInPart(std::span<const PixelBox> boxes, Vec2Int size, const Reader& read) {
    if (_verdict == Verdict::Unknown && !_drawn.empty()) {
      std::vector<Color32> shown = read(_probe);
      if (shown != _drawn) {
        _verdict = Verdict::Loses;
      } else if (_readBack && _drawnChanged) {
        _verdict = Verdict::Keeps;
      } else {
        // Drawn whole and read again within the same box, over what it was read as now.
        _readBack = true;
        _drawn.clear();
        _before = std::move(shown);
        _probing = true;
        return false;
      }
    }
    Pass();
    _probing = _verdict == Verdict::Unknown && !boxes.empty();
    if (_probing) {
      _probe = *std::ranges::max_element(
          boxes, {}, [](const PixelBox& box) { return int64_t{box.right - box.left} * (box.top - box.bottom); });
      _probe = {std::max(_probe.left, 0), std::max(_probe.bottom, 0), std::min(_probe.right, size.x),
                std::min(_probe.top, size.y)};
      _probing = !_probe.Empty();
    }
    if (_probing) _before = read(_probe);
    return _verdict == Verdict::Keeps;
  }
  // At a frame that is not to be drawn in part.
  void Pass() {
    _before.clear();
    _drawn.clear();
    _probing = false;
    _readBack = false;
    _drawnChanged = false;
  }
  // After the frame is drawn, before its swap.
  void Drawn(const Reader& read) {
    if (!std::exchange(_probing, false)) return;
    _drawn = read(_probe);
    _drawnChanged =
        _drawn != _before && !std::ranges::all_of(_drawn, [&](Color32 pixel) { return pixel == _drawn[0]; });
    _before.clear();
  }
  // At a surface made anew, as at a resize: it is told again.
  void Forget() {
    Pass();
    _verdict = Verdict::Unknown;
  }
  bool Keeps() const { return _verdict == Verdict::Keeps; }
  // Whether the surface was found to lose its picture, so that it must be given a whole frame at each swap.
  bool Loses() const { return _verdict == Verdict::Loses; }

 private:
  enum class Verdict { Unknown, Keeps, Loses };

  Verdict _verdict = Verdict::Unknown;
  bool _probing = false;
  // What the surface held before this probe's frame was drawn was read back as the frame before drew it.
  bool _readBack = false;
  // The probe's frame drew pixels there other than those it was drawn over, not all of one colour.
  bool _drawnChanged = false;
  PixelBox _probe;
  std::vector<Color32> _before, _drawn;
};

}  // namespace velmora
