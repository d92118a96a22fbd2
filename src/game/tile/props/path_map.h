#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace velmora {

// A stretch of a path: straight, or bent by one or two control points.
struct PathSegment {
  Ref<Node> p1;
  Ref<Node> p2;
  Ref<Node> cp1;
  Ref<Node> cp2;
};

class PathMap;

// A point that goes round the path, by one cutting point a frame.
class PathMoveItem {
 public:
  void Init(Node* parent, int index, PathMap* pathMap);
  void Rest();
  void Update();
  Vec3 Position() const { return _node->Position(); }

  // For a card that rides on the point: a node with an image named "Card".
  void AddChild(Node* child, float scale);
  void InitImage(Node* card);
  void Hide(float seconds);

  bool isUpdate = true;

 private:
  void Place();

  Ref<Node> _node;
  Ref<PathMap> _pathMap;
  Ref<Node> _card;
  int _index = 0;
  int _firstIndex = 0;
  bool _hidden = false;
};

// The closed path that the tiles circle during a shuffle. The children of its node "Cutting" trace it.
class PathMap : public Component {
 public:
  static constexpr int cuttingCount = 52;

  FIELDS(PathMap, flySpeed, flyStep, showTime, hideTime);

  void InitRoot();
  void InitPathMoveItems();
  int CuttingPointCount() const { return _cutRoot->ChildCount(); }
  Vec3 GetCuttingPoint(int index) const;
  // Null until there are points.
  PathMoveItem* GetPathMoveItem(int index);
  Vec3 GetPathMovePosition(int index);

  static Vec2 GetLerpPoint(Vec2 begin, Vec2 end, float percent) { return Lerp(begin, end, percent); }
  static Vec2 GetBezierPoint2(Vec2 begin, Vec2 end, Vec2 control, float percent);
  static Vec2 GetBezierPoint3(Vec2 begin, Vec2 end, Vec2 cp1, Vec2 cp2, float percent);
  static Vec2 GetBezierPoint(const PathSegment& segment, bool reverseDirection, float percent);
  // Goes that far on along the segment, or to its end, and moves `percent` with it.
  static Vec2 GetBezierPointWithDistance(const PathSegment& segment, Vec2 currentPos, float& percent, float distance,
                                         bool reverseDirection);

  std::vector<PathMoveItem> pathMoveItems;
  // How fast the tiles chase their points, and how much that grows in a second.
  float flySpeed = 20;
  float flyStep = 0.1f;
  // Seconds of circling, and of flying back.
  float showTime = 3;
  float hideTime = 0.5f;

 protected:
  void Awake() override { InitRoot(); }

 private:
  Ref<Node> _cutRoot;
  Ref<Node> _moveRoot;
};

}  // namespace velmora
