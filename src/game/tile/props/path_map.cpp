/*
 * Moves items along a row of cutting points and computes positions on Bezier segments. InitRoot
 * must run first, because it finds the node whose children are the points and the one that will
 * hold the items. InitPathMoveItems then spreads the items over the path, and each Update moves an
 * item on by one point, wrapping at the end. The Bezier functions work from the segment's own
 * nodes and need none of this.
 */
#include "game/tile/props/path_map.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/canvas/image.h"
#include "engine/tweens/tween.h"
#include "framework/scene/node_extensions.h"

namespace velmora {
namespace {

// Reuses a child of that name, so running InitRoot again adds no second set of roots.
Ref<Node> FindOrCreateChild(Node& parent, const char* name) {
  const Ref<Node> child = parent.Find(name);
  return child ? child : Node::Create(name, &parent);
}

}  // namespace

void PathMoveItem::Init(Node* parent, int index, PathMap* pathMap) {
  _pathMap = pathMap;
  // The max keeps the remainder from dividing by zero when the path has no points.
  _firstIndex = index % std::max(pathMap->CuttingPointCount(), 1);
  _node = Node::Create(std::to_string(_firstIndex), parent);
  Rest();
}

void PathMoveItem::Rest() {
  if (!_node) return;
  _index = _firstIndex;
  _node->SetLocalScale(1);
  Place();
}

void PathMoveItem::Update() {
  if (!isUpdate) return;
  // One point per call, so the speed depends on the spacing of the points and on how often this is
  // called.
  if (++_index >= _pathMap->CuttingPointCount()) _index = 0;
  Place();
}

void PathMoveItem::Place() { _node->SetPosition(_pathMap->GetCuttingPoint(_index)); }

void PathMoveItem::AddChild(Node* child, float scale) {
  CommonUtils::AddChild(_node, child);
  child->SetLocalScale(scale);
  InitImage(child);
}

void PathMoveItem::InitImage(Node* card) {
  _card = card->Child("Card");
  _card->Require<Image>()->SetColor(Color::White());
}

void PathMoveItem::Hide(float seconds) {
  // The fade starts once only. Without a card the flag stays unset, so a later call can still fade
  // one.
  if (_card && !std::exchange(_hidden, true)) Tweens::Fade(_card->Require<Image>(), 0, seconds);
}

void PathMap::InitRoot() {
  _cutRoot = FindOrCreateChild(OwnNode(), "Cutting");
  FindOrCreateChild(OwnNode(), "Path");
  _moveRoot = FindOrCreateChild(OwnNode(), "Move");
}

void PathMap::InitPathMoveItems() {
  if (!pathMoveItems.empty()) {
    for (PathMoveItem& item : pathMoveItems) item.Rest();
    return;
  }
  // Rounded up: 10 points and 4 items give a spacing of 3 and starts at 0, 3, 6 and 9.
  // cuttingCount must not be zero.
  const int spacing = (CuttingPointCount() + cuttingCount - 1) / cuttingCount;
  for (int i = 0; i < cuttingCount; ++i) pathMoveItems.emplace_back().Init(_moveRoot, i * spacing, this);
}

Vec3 PathMap::GetCuttingPoint(int index) const {
  // Also keeps the clamp below from getting an upper bound of -1.
  if (CuttingPointCount() == 0) return OwnNode().Position();
  return _cutRoot->ChildAt(Clamp(index, 0, CuttingPointCount() - 1))->Position();
}

PathMoveItem* PathMap::GetPathMoveItem(int index) {
  // Negative indexes give the first item and large ones wrap: with 4 items, index 6 gives item 2.
  return pathMoveItems.empty() ? nullptr : &pathMoveItems[std::max(index, 0) % pathMoveItems.size()];
}

Vec3 PathMap::GetPathMovePosition(int index) {
  const PathMoveItem* item = GetPathMoveItem(index);
  return item ? item->Position() : Vec3(0);
}

Vec2 PathMap::GetBezierPoint2(Vec2 begin, Vec2 end, Vec2 control, float percent) {
  return LerpUnclamped(LerpUnclamped(begin, control, percent), LerpUnclamped(control, end, percent), percent);
}

Vec2 PathMap::GetBezierPoint3(Vec2 begin, Vec2 end, Vec2 cp1, Vec2 cp2, float percent) {
  // Blends two quadratic curves, begin to cp2 bent by cp1 and cp1 to end bent by cp2, which gives
  // the cubic. The helper takes its control point last.
  return LerpUnclamped(GetBezierPoint2(begin, cp2, cp1, percent), GetBezierPoint2(cp1, end, cp2, percent), percent);
}

Vec2 PathMap::GetBezierPoint(const PathSegment& segment, bool reverseDirection, float percent) {
  // Swaps the ends and the control points together, so 0.25 in reverse is the point at 0.75
  // forward.
  if (reverseDirection) return GetBezierPoint({segment.p2, segment.p1, segment.cp2, segment.cp1}, false, percent);
  if (!segment.p1 || !segment.p2) return Vec2(0);

  const auto at = [](const Ref<Node>& node) { return Vec2(node->Position()); };
  const Vec2 begin = at(segment.p1);
  const Vec2 end = at(segment.p2);
  if (segment.cp1 && segment.cp2) return GetBezierPoint3(begin, end, at(segment.cp1), at(segment.cp2), percent);
  // A single control point, whichever it is, gives a quadratic curve; with none, the segment is a
  // straight line.
  if (const Ref<Node> control = segment.cp1 ? segment.cp1 : segment.cp2) {
    return GetBezierPoint2(begin, end, at(control), percent);
  }
  return GetLerpPoint(begin, end, percent);
}

Vec2 PathMap::GetBezierPointWithDistance(const PathSegment& segment, Vec2 currentPos, float& percent, float distance,
                                         bool reverseDirection) {
  constexpr float kStep = 0.0005f;

  // Walks the curve in small steps of percent and adds up the lengths, since equal steps of
  // percent do not cover equal distances. It can overshoot by up to one step. The caller's percent
  // is advanced too, so the next call can go on from there, and the walk stops at the segment's
  // end even if distance is left.
  for (float gone = 0; gone < distance && percent < 1;) {
    percent = std::min(percent + kStep, 1.f);
    const Vec2 next = GetBezierPoint(segment, reverseDirection, percent);
    // The exchange yields the old position for the measurement and stores the new one. A starting
    // position off the curve adds that gap to the first step.
    gone += Distance(std::exchange(currentPos, next), next);
  }
  return currentPos;
}

}  // namespace velmora
