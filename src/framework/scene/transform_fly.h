#pragma once

#include "engine/routines/routine.h"
#include "engine/scene/node.h"

namespace velmora {

// One node's flight along a curve, in world x and y. The callback comes a frame after the arrival, and never if the
// node is destroyed on the way. A target that goes away leaves the flight heading for where it last was.
class FlyUnit {
 public:
  static void Start(Vec2 srcPos, Node* target, Vec2 controlPos, Node* node, float totalTime, float delay,
                    Action<> callback);
  static void Start(Vec2 srcPos, Point targetPos, Vec2 controlPos, Node* node, float totalTime, float delay,
                    Action<> callback);

  static Vec2 bezier(float t, Vec2 a, Vec2 b, Vec2 c);
};

// Flies coins, keys and collected items to their counters. Each flight gives the seconds until all is over, and calls
// back with a copy's index `delayCallback` seconds after that copy has arrived, or at once if that is negative.
namespace TransformFly {

// Which way the curve bends; Custom bends it at random.
enum class ControlType { Left, Right, Custom };

struct FlyData {
  static FlyData defaultOne() { return {}; }

  int objCount = 3;
  // Of the first copy; each later one takes a little longer.
  float duration = 0.5f;
  bool scaleAnimate = false;
  float scaleTo = 1;
  ControlType controlType = ControlType::Left;
  Ref<Node> targetTF = nullptr;
};

float FlyToTargetTransform(Point srcPos, Node* target, Node* flyPrefab, Node* attachEffect, Node* parent,
                           const FlyData& data, Action<int> callback = nullptr, float delayCallback = -1);
float FlyToTargetTransform(Node* source, Node* target, Node* flyPrefab, Node* attachEffect, Node* parent,
                           const FlyData& data, Action<int> callback = nullptr);
float FlyToTargetPos(Point srcPos, Point targetPos, Node* flyPrefab, Node* attachEffect, Node* parent,
                     const FlyData& data, Action<int> callback = nullptr, float delayCallback = -1);
// Flies the node itself, not copies, and destroys it on arrival.
float FlyToTargetPosByOne(Point srcPos, Point targetPos, Node* flyer, Node* attachEffect, const FlyData& data,
                          Action<int> callback = nullptr, float delayCallback = -1);

// The curve's control point.
Vec2 getControlType(Point source, Point target, ControlType controlType);

}  // namespace TransformFly
}  // namespace velmora
