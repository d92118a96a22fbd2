#pragma once

#include <string>

#include "engine/render/bitmap.h"

namespace velmora::pack {

// The picture as a PNG of eight-bit RGBA whose rows are stored as they stand, with none of the format's predictions
// from the row above or the pixel before. It is a little larger than a predicted one and decodes in under half the
// time: the reader has nothing to undo, and the prediction that art such as a room's scenery draws, from the pixels
// above and before, is the dearest to undo of all.
std::string EncodePlainPng(const Bitmap& picture);

}  // namespace velmora::pack
