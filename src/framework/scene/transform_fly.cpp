/*
 * Moves nodes along quadratic curves in x and y, each flight being a coroutine that advances once
 * a frame. The TransformFly functions work out one course, and Send places a flyer, starts its
 * optional scaling and runs Fly on it. The callback given to Fly there destroys the flyer and then
 * reports its index. FlyUnit starts the same coroutine directly and leaves the node's fate to its
 * caller.
 */
#include "framework/scene/transform_fly.h"

#include "engine/core/random.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/core/coroutine_manager.h"
#include "framework/timers/time_scheduler.h"

namespace velmora {
namespace {

constexpr float kStaggerSeconds = 0.1f;

struct Course {
  Vec2 source;
  Vec2 control;
  Vec2 destination;
  Ref<Node> movingTarget;
};

// The parameters are taken by value because the coroutine outlives the call that starts it. A
// totalTime of 0 or less skips the flight loop, and the callback then comes without the node
// having moved.
Routine Fly(Course course, Ref<Node> node, float totalTime, float delay, Action<> callback) {
  for (; delay > 0; delay -= Time::DeltaTime()) co_await EndOfFrame();

  for (float elapsed = 0; node && elapsed < totalTime;) {
    elapsed += Time::DeltaTime();
    // Only the end of the curve follows the target; the control point stays as it was at the
    // start.
    if (course.movingTarget) course.destination = course.movingTarget->Position();
    const Vec2 position = FlyUnit::bezier(elapsed / totalTime, course.source, course.control, course.destination);
    node->SetPosition(ToVec3(position, node->Position().z));
    co_await EndOfFrame();
  }
  if (!node) co_return;
  // Halts tweens on the node, such as the scaling begun in Send, before the callback destroys it.
  Tweens::Pause(node);
  callback();
}

// What all copies of one launch share. The effect is a bare pointer because it is used only while
// Send runs; the flight does not capture it.
struct Launch {
  Vec3 source;
  Course course;
  Node* attachEffect;
  TransformFly::FlyData data;
  Action<int> callback;
  float delayCallback;
};

Course CourseTo(Vec3 source, Vec3 destination, Node* movingTarget, const TransformFly::FlyData& data) {
  return {source, TransformFly::getControlType(source, destination, data.controlType), destination, movingTarget};
}

void Send(const Launch& launch, Ref<Node> flyer, int index) {
  // Placed before it is switched on, so that a flyer which was off appears at the source.
  flyer->SetPosition(launch.source);
  flyer->SetActive(true);
  if (launch.attachEffect) launch.attachEffect->Clone(flyer)->SetLocalPosition(Vec3(0));

  const float seconds = launch.data.duration + kStaggerSeconds * static_cast<float>(index);
  if (launch.data.scaleAnimate) Tweens::Scale(flyer, launch.data.scaleTo, seconds);
  // The lambda copies the values it needs, since the launch may be gone when the flight ends.
  CoroutineManager::Run(
      Fly(launch.course, flyer, seconds, 0, [flyer, index, callback = launch.callback, delay = launch.delayCallback] {
        Destroy(flyer);
        if (delay < 0) {
          callback(index);
        } else if (callback) {
          TimeScheduler::Schedule(delay, [callback, index] { callback(index); });
        }
      }));
}

float SendCopies(const Launch& launch, Ref<Node> flyPrefab, Node* parent) {
  for (int index = 0; index < launch.data.objCount; ++index) {
    const Ref<Node> copy = flyPrefab->Clone(parent);
    copy->SetRotation(kNoRotation);
    Send(launch, copy, index);
  }
  // Three copies at a duration of 0.5 give 0.8, one stagger more than the last copy's flight.
  return kStaggerSeconds * static_cast<float>(launch.data.objCount) + launch.data.duration;
}

// Puts the bounds in order, since a way to the left or down makes them negative and reverses them.
float RandomBetween(float a, float b) { return Random::Range(std::min(a, b), std::max(a, b)); }

}  // namespace

void FlyUnit::Start(Vec2 srcPos, Node* target, Vec2 controlPos, Node* node, float totalTime, float delay,
                    Action<> callback) {
  const Vec2 destination = target ? Vec2(target->Position()) : Vec2(0);
  CoroutineManager::Run(Fly({srcPos, controlPos, destination, target}, node, totalTime, delay, std::move(callback)));
}

void FlyUnit::Start(Vec2 srcPos, Point targetPos, Vec2 controlPos, Node* node, float totalTime, float delay,
                    Action<> callback) {
  CoroutineManager::Run(
      Fly({srcPos, controlPos, Vec3(targetPos), nullptr}, node, totalTime, delay, std::move(callback)));
}

// Blends the two legs, then the two results: 0, 4 and 4 at t = 0.5 give 2 and 4, and so 3.
Vec2 FlyUnit::bezier(float t, Vec2 a, Vec2 b, Vec2 c) { return Lerp(Lerp(a, b, t), Lerp(b, c, t), t); }

namespace TransformFly {

float FlyToTargetTransform(Point srcPos, Node* target, Node* flyPrefab, Node* attachEffect, Node* parent,
                           const FlyData& data, Action<int> callback, float delayCallback) {
  const Course course = CourseTo(srcPos, Ref(target)->Position(), target, data);
  return SendCopies({srcPos, course, attachEffect, data, std::move(callback), delayCallback}, flyPrefab, parent);
}

float FlyToTargetTransform(Node* source, Node* target, Node* flyPrefab, Node* attachEffect, Node* parent,
                           const FlyData& data, Action<int> callback) {
  return FlyToTargetTransform(Ref(source)->Position(), target, flyPrefab, attachEffect, parent, data,
                              std::move(callback));
}

float FlyToTargetPos(Point srcPos, Point targetPos, Node* flyPrefab, Node* attachEffect, Node* parent,
                     const FlyData& data, Action<int> callback, float delayCallback) {
  const Course course = CourseTo(srcPos, targetPos, nullptr, data);
  return SendCopies({srcPos, course, attachEffect, data, std::move(callback), delayCallback}, flyPrefab, parent);
}

float FlyToTargetPosByOne(Point srcPos, Point targetPos, Node* flyer, Node* attachEffect, const FlyData& data,
                          Action<int> callback, float delayCallback) {
  const Course course = CourseTo(srcPos, targetPos, nullptr, data);
  // Index 0 adds no stagger, so the flight lasts just the duration, and objCount plays no part.
  Send({srcPos, course, attachEffect, data, std::move(callback), delayCallback}, flyer, 0);
  return data.duration;
}

Vec2 getControlType(Point source, Point target, ControlType controlType) {
  const Vec2 start = Vec3(source);
  const Vec2 way = Vec2(Vec3(target)) - start;
  if (controlType == ControlType::Custom) {
    // From (0, 0) to (6, -6), x falls between 3 and 6 and y between 2 and 3: along the way in x,
    // but against it in y.
    return {start.x + RandomBetween(way.x / 2, way.x), start.y - RandomBetween(way.y / 3, way.y / 2)};
  }

  // One unit from the middle, towards or away from the way turned by a quarter and taken as a point.
  const Vec2 middle = start + way / 2.f;
  // From (1, 2) to (1, 6) the middle is (1, 4) and this point is (4, 0), at distance 5. Left then
  // gives (1.6, 3.2) and Right (0.4, 4.8).
  const Vec2 aside(way.y, -way.x);
  const float distance = Distance(aside, middle);
  const bool left = controlType == ControlType::Left;
  // A distance of 0 would divide by zero below, and a step of one unit to the left must not go
  // past the point.
  if (distance == 0 || (left && distance <= 1)) return aside;
  return middle + (aside - middle) * ((left ? 1 : -1) / distance);
}

}  // namespace TransformFly
}  // namespace velmora
