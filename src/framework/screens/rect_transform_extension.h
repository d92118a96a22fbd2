#pragma once

#include "engine/scene/rect_transform.h"

namespace velmora {

enum class AnchorType { BOTTOM = 1, RIGHT_TOP, LEFT, LEFT_TOP, MIDDLE, RIGHT_BOTTOM, RIGHT, LEFT_BOTTOM, TOP };

// Places rectangles within their parents.
namespace RectTransformExtension {

void CopyPositionFrom(RectTransform* to, RectTransform* from);
// An unknown type changes nothing.
void SetRectTransformAnchor(RectTransform* rect, AnchorType anchorType);
// To the middle of the parent, with a depth scale of 0.
void MoveOrigin(RectTransform* rect);
void SetFullRect(RectTransform* rect);
void SetLocalPositionZ(Node* node, float z);
// Moves a rectangle to a margin from the parent's edges, and leaves its anchors.
void SetMargin(RectTransform* rect, AnchorType type, Vec2 margin);
// Anchors it to those edges. An axis on which the type names no edge is left alone.
void SetAnchorWithMarginAndSize(RectTransform* rect, AnchorType type, Vec2 margin, Vec2 size);
void SetAnchorWithMargin(RectTransform* rect, AnchorType type, Vec2 margin);
void ReSetSize(RectTransform* rect, Vec2 size);

}  // namespace RectTransformExtension
}  // namespace velmora
