/*
 * Takes the attributes that place a node out of its list and turns them into its pose and its
 * rectangle. What is taken is gone from the list, so the caller is left with the rest. TakePose
 * has to run before TakeRect, because it sets the position to which TakeRect adds the shift from
 * the margins.
 */
#include "pack/layouts/placement.h"

#include <fmt/format.h>

#include "pack/markup/measures.h"

namespace velmora::pack {
namespace {

constexpr float kDefaultSize = 100;

// An attribute that gives no numbers yields an empty list, which callers take as leave to keep the
// node's default.
std::vector<float> TakeNumbers(Attributes& attributes, std::string_view name, size_t fewest) {
  const Value value = TakeAttribute(attributes, name);
  std::vector<float> numbers = ParseNumbers(value.text, value.where);
  if (!numbers.empty() && (numbers.size() < fewest || numbers.size() > 3)) {
    throw ContentError(value.where, fmt::format("{} takes {} to 3 numbers", name, fewest));
  }
  return numbers;
}

void SetAnchors(const Value& anchor, LayoutData::RectData& rect) {
  if (anchor.text == "stretch") {
    rect.anchorMin = Vec2(0);
    rect.anchorMax = Vec2(1);
  } else if (Words(anchor.text).size() == 4) {
    // Four numbers are the lower corner and then the upper one: "0 0 1 0.5" spans the full width
    // and half the height.
    const auto numbers = ParseNumbers(anchor.text, anchor.where);
    rect.anchorMin = {numbers[0], numbers[1]};
    rect.anchorMax = {numbers[2], numbers[3]};
  } else {
    rect.anchorMin = rect.anchorMax = ParsePoint(anchor);
  }
}

void SetSize(const Value& size, LayoutData::RectData& rect) {
  const auto words = Words(size.text);
  if (words.empty() || words.size() > 2) throw ContentError(size.where, "size takes a width and a height");
  for (const int axis : {0, 1}) {
    // A single word serves both axes, as it is the front and the back of the list.
    const std::string_view word = axis == 0 ? words.front() : words.back();
    if (word != "*") {
      // A star stretches the axis across the whole parent, unless the anchors already span a part
      // of it, which is then kept.
      rect.sizeDelta[axis] = ParseNumbers(word, size.where).front();
    } else if (rect.anchorMin[axis] == rect.anchorMax[axis]) {
      rect.anchorMin[axis] = 0;
      rect.anchorMax[axis] = 1;
    }
  }
}

}  // namespace

bool ParseFlag(const Value& value) {
  if (value.text == "true" || value.text == "1") return true;
  if (value.text == "false" || value.text == "0") return false;
  throw ContentError(value.where, fmt::format("'{}' should be true or false", value.text));
}

void TakePose(Attributes& attributes, LayoutData::NodeData& node) {
  if (const auto at = TakeNumbers(attributes, "at", 2); !at.empty()) {
    node.position = {at[0], at[1], at.size() == 3 ? at[2] : 0};
  }
  if (const auto scale = TakeNumbers(attributes, "scale", 1); !scale.empty()) {
    // One number scales all three axes; two leave z at 1.
    node.scale = scale.size() == 1 ? Vec3(scale[0]) : Vec3(scale[0], scale[1], scale.size() == 3 ? scale[2] : 1);
  }
  if (const auto turn = TakeNumbers(attributes, "rotation", 1); !turn.empty()) {
    // One number turns the node about z, which is the turn within the plane.
    node.eulerAngles = turn.size() == 1 ? Vec3(0, 0, turn[0]) : Vec3(turn[0], turn[1], turn.size() == 3 ? turn[2] : 0);
  }
  if (const auto layer = TakeNumbers(attributes, "layer", 1); !layer.empty()) node.layer = static_cast<int>(layer[0]);
  if (const Value active = TakeAttribute(attributes, "active"); !active.text.empty()) node.active = ParseFlag(active);
  node.tag = TakeAttribute(attributes, "tag").text;
}

void TakeRect(Attributes& attributes, std::optional<Vec2> spriteSize, LayoutData::NodeData& node) {
  Value anchor = TakeAttribute(attributes, "anchor");
  const Value size = TakeAttribute(attributes, "size");
  const Value margin = TakeAttribute(attributes, "margin");
  const Value pivot = TakeAttribute(attributes, "pivot");
  // Without a size, a margin means stretching, and so does the lack of both an anchor and a
  // sprite. An anchor of four numbers already spans an area and is left alone.
  if (size.text.empty() && (!margin.text.empty() || (anchor.text.empty() && !spriteSize))) {
    if (Words(anchor.text).size() != 4) anchor.text = "stretch";
  }

  LayoutData::RectData& rect = node.rect.emplace(LayoutData::RectData());
  rect.sizeDelta = spriteSize.value_or(Vec2(kDefaultSize));
  if (!anchor.text.empty()) SetAnchors(anchor, rect);
  if (!size.text.empty()) SetSize(size, rect);
  if (!pivot.text.empty()) rect.pivot = ParsePoint(pivot);

  const Vec4 insets = margin.text.empty() ? Vec4(0) : ParseInsets(margin);
  for (const int axis : {0, 1}) {
    // Where the anchors meet in a point, the size stands and the margin has no effect.
    if (rect.anchorMin[axis] == rect.anchorMax[axis]) continue;
    // On a stretched axis the size is relative to the anchored span and replaces any set before.
    // With insets of 10 and 30 and a pivot of 0.5, it becomes -40 and the position moves by 10 -
    // 20 = -10, so that both edges keep their distance.
    rect.sizeDelta[axis] = -(insets[axis] + insets[axis + 2]);
    node.position[axis] += insets[axis] + rect.sizeDelta[axis] * rect.pivot[axis];
  }
}

}  // namespace velmora::pack
