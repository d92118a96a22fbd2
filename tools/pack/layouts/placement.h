#pragma once

#include <optional>

#include "engine/layout/layout_data.h"
#include "pack/markup/xml_file.h"

namespace velmora::pack {

// Each takes the attributes that it reads.

// Position, scale, rotation, activity, layer and tag.
void TakePose(Attributes& attributes, LayoutData::NodeData& node);
// Anchors, pivot, size and margins. The pose must be read first.
void TakeRect(Attributes& attributes, std::optional<Vec2> spriteSize, LayoutData::NodeData& node);

bool ParseFlag(const Value& value);

}  // namespace velmora::pack
