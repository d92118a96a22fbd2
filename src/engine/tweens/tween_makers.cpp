/*
 * Builds tweens and hands them to the runner through Start, which records whose life each one
 * depends on. Two kinds of state do the work: a ValueTween blends between two values, and a
 * MotionTween holds a plan that yields a function of progress. Both read the node only when they
 * are prepared, not when they are made, so a tween that waits starts from wherever the node stands
 * by then. The public functions mostly pick a channel and pass it to a shared helper, and those
 * that take a setter use that setter's owner as their subject.
 */
#include <algorithm>
#include <cmath>

#include "engine/scene/rect_transform.h"
#include "engine/tweens/tween.h"
#include "engine/tweens/tween_runner.h"
#include "engine/tweens/tween_state.h"

namespace velmora::Tweens {
namespace {

using Motion = MotionTween::Motion;

// Three numbers of a node that can be tweened.
struct Channel {
  // Plain function pointers, so a channel can be a constant and is cheap to copy into the closures
  // of a tween. Both must work in the same space, since what `get` returns is blended and given
  // back to `set`.
  Vec3 (*get)(Node&);
  void (*set)(Node&, Vec3);
};

constexpr Channel kPosition{[](Node& node) { return node.Position(); },
                            [](Node& node, Vec3 v) { node.SetPosition(v); }};
constexpr Channel kLocalPosition{[](Node& node) { return node.LocalPosition(); },
                                 [](Node& node, Vec3 v) { node.SetLocalPosition(v); }};
constexpr Channel kScale{[](Node& node) { return node.LocalScale(); },
                         [](Node& node, Vec3 v) { node.SetLocalScale(v); }};
constexpr Channel kAngles{[](Node& node) { return node.EulerAngles(); },
                          [](Node& node, Vec3 v) { node.SetEulerAngles(v); }};
constexpr Channel kLocalAngles{[](Node& node) { return node.LocalEulerAngles(); },
                               [](Node& node, Vec3 v) { node.SetLocalEulerAngles(v); }};
// The rectangle is fetched on each call and used unchecked, so this channel and the next one are
// only for nodes that have one.
constexpr Channel kAnchoredPosition{[](Node& node) { return ToVec3(node.GetRect()->AnchoredPosition()); },
                                    [](Node& node, Vec3 v) { node.GetRect()->SetAnchoredPosition(v); }};
constexpr Channel kSizeDelta{[](Node& node) { return ToVec3(node.GetRect()->SizeDelta()); },
                             [](Node& node, Vec3 v) { node.GetRect()->SetSizeDelta(v); }};

// A negative length becomes 0, which Seek shows as finished at once. The runner only stores the
// tween here, so the setters chained after this call still take effect before it first plays.
Tween Start(std::shared_ptr<TweenState> state, Lifetime subject, float seconds) {
  state->subject = std::move(subject);
  state->duration = std::max(seconds, 0.f);
  return TweenRunner::Instance().Add(std::move(state));
}

// An empty setter gives a Lifetime without an owner, so the body is looked at only after the
// check.
template <class T>
Lifetime OwnerOf(const Action<T>& set) {
  return set ? set.Body()->owner : Lifetime();
}

// Three numbers travel in a Vec4, so that one ValueTween serves numbers, vectors and colours
// alike. The fourth is 0 at both ends and adds nothing to the distance that a speed-based tween is
// timed by.
std::shared_ptr<ValueTween> NewValueTween(Channel channel, Ref<Node> node, Vec3 to) {
  return std::make_shared<ValueTween>([=] { return Vec4(channel.get(*node), 0); },
                                      [=](Vec4 value) { channel.set(*node, value); }, Vec4(to, 0));
}

// Writes all three numbers at each step, so it overrides any other tween on the same channel of
// the node, unlike OneAxis.
Tween Whole(Channel channel, TweenTarget target, Vec3 to, float seconds) {
  return Start(NewValueTween(channel, target.node, to), target.node, seconds);
}

// Reads the whole vector afresh at each step and changes one number of it, so tweens of different
// axes can run on one node together. With the node at (1, 2, 3), axis 0 and value 5, it writes (5,
// 2, 3).
Tween OneAxis(Channel channel, int axis, TweenTarget target, float to, float seconds) {
  const Ref<Node> node = target.node;
  const auto set = [=](float value) {
    Vec3 whole = channel.get(*node);
    whole[axis] = value;
    channel.set(*node, whole);
  };
  // Guard ties the setter to the node, and that is how Float finds the node as the subject of the
  // tween.
  return Float([=] { return channel.get(*node)[axis]; }, Guard(node, set), to, seconds);
}

// Full sets neither flag. From 350 to 10 degrees, Shortest turns 20 forwards to 370, Full turns
// 340 backwards to 10, and Add turns 10 forwards to 360. ReadStart looks at `relative` first, so
// SetRelative on a Shortest turn makes it behave like Add.
Tween Turn(Channel channel, TweenTarget target, Vec3 degrees, float seconds, RotateMode mode) {
  const auto tween = NewValueTween(channel, target.node, degrees);
  tween->shortestTurn = mode == RotateMode::Shortest;
  tween->relative = mode == RotateMode::Add;
  return Start(tween, target.node, seconds);
}

Tween Turn(Quat (Node::*get)() const, void (Node::*set)(Quat), Ref<Node> node, Quat to, float seconds) {
  const auto plan = [=](bool relative) {
    const Quat from = (*node.*get)();
    // Multiplied on the right, the added turn is about the node's own axes as they stand at the
    // start.
    const Quat end = relative ? from * to : to;
    // The angle between two rotations is twice the arc cosine of their dot product: 0.7071 gives 2
    // * 45 = 90 degrees. The absolute value is taken because a quaternion and its negative are the
    // same rotation, and slerp also goes the shorter way. The clamp keeps a dot product rounded to
    // just above 1 from making acos return NaN.
    const float degrees = 2 * std::acos(Clamp01(std::abs(glm::dot(from, end)))) * kRadToDeg;
    return Motion{[=](float t) { (*node.*set)(glm::slerp(from, end, t)); }, degrees};
  };
  return Start(std::make_shared<MotionTween>(plan), node, seconds);
}

// Turns the points into a dense line through a cubic curve for each span. Needs at least one
// point, because the last one is always added; Follow sees to that by putting the node's own place
// first. Three points give 2 * 24 + 1 = 49 samples, and a single point comes back alone.
std::vector<Vec3> CatmullRom(const std::vector<Vec3>& points) {
  constexpr int kSamplesPerSpan = 24;
  std::vector<Vec3> line;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec3 from = points[i];
    const Vec3 to = points[i + 1];
    // The direction at an inner point is half the way between its two neighbours, and both spans
    // that meet there use it, so the curve has no corner. The first and last points lack a
    // neighbour and take the direction of their own span.
    const Vec3 leaving = i > 0 ? (to - points[i - 1]) / 2.f : to - from;
    const Vec3 arriving = i + 2 < points.size() ? (points[i + 2] - from) / 2.f : to - from;
    // Stops short of t = 1, because that point is the first sample of the next span. The end of
    // the last span is added after the loops.
    for (int sample = 0; sample < kSamplesPerSpan; ++sample) {
      const float t = static_cast<float>(sample) / kSamplesPerSpan;
      // The smooth step blends the two points, and the second part bends the line towards the
      // directions. It is 0 at both ends of the span, so the curve passes through the points
      // themselves.
      line.push_back(Lerp(from, to, SmoothStep(0, 1, t)) + t * (1 - t) * (leaving * (1 - t) - arriving * t));
    }
  }
  line.push_back(points.back());
  return line;
}

// Keeps the length of the line up to each point and looks progress up by distance, so that speed
// does not depend on how the points are spaced. For points at 0, 3 and 4 the distances are {0, 3,
// 4}; t = 0.5 means distance 2, which lies two thirds of the way along the first piece.
Motion AlongLine(Channel channel, Ref<Node> node, std::vector<Vec3> line) {
  std::vector<float> distances{0};
  for (size_t i = 1; i < line.size(); ++i) distances.push_back(distances.back() + Distance(line[i - 1], line[i]));
  const float length = distances.back();
  return {[=](float t) {
            const float distance = Clamp01(t) * length;
            // The first distance is 0 and never greater than the one sought, so `next` is at least
            // 1 and `next - 1` is valid. The distance at `next` is strictly greater, so the piece
            // found has a length to divide by.
            const size_t next = std::ranges::upper_bound(distances, distance) - distances.begin();
            // At the end of the line, or on a line of one point, no distance is greater, and the
            // last point is set exactly.
            if (next == line.size()) return channel.set(*node, line.back());
            const float within = InverseLerp(distances[next - 1], distances[next], distance);
            channel.set(*node, Lerp(line[next - 1], line[next], within));
          },
          length};
}

// The line begins where the node stands when the tween is prepared.
Tween Follow(Channel channel, Ref<Node> node, std::vector<Vec3> points, float seconds, PathType type) {
  const auto plan = [=](bool relative) {
    std::vector<Vec3> line{channel.get(*node)};
    for (Vec3 point : points) {
      // Relative points are all measured from the start, not from the point before: from 10, the
      // points 1 and 2 become 11 and 12.
      if (relative) point += line.front();
      // A point that practically repeats the last one kept is dropped, so that it adds no empty
      // span and does not distort the directions of a curve.
      if (!Approximately(1 + Distance(point, line.back()), 1)) line.push_back(point);
    }
    return AlongLine(channel, node, type == PathType::CatmullRom ? CatmullRom(line) : line);
  };
  return Start(std::make_shared<MotionTween>(plan), node, seconds);
}

// Moves straight to the end and adds a parabola for each jump to the second number. The distance
// is that of the straight line, so a speed-based jump does not count its height.
Tween Hop(Channel channel, Ref<Node> node, Vec3 to, float height, int jumps, float seconds) {
  const auto plan = [=](bool relative) {
    const Vec3 from = channel.get(*node);
    const Vec3 end = relative ? from + to : to;
    return Motion{[=](float t) {
                    // A jump count below 1 is taken as 1. With 2 jumps, t = 0.25 gives phase 0.5
                    // and a lift of 4 * height * 0.25, the full height; at t = 1 the phase is back
                    // at 0 and the node lands on `end`.
                    const float phase = Repeat(t * static_cast<float>(std::max(jumps, 1)), 1);
                    channel.set(*node, glm::mix(from, end, t) + Vec3(0, 4 * height * phase * (1 - phase), 0));
                  },
                  Distance(from, end)};
  };
  return Start(std::make_shared<MotionTween>(plan), node, seconds).SetEase(Ease::Linear);
}

// Swings through `offset(index)`, each weaker than the last, and back to rest.
Tween Swing(Channel channel, Ref<Node> node, float seconds, int vibrato, const std::function<Vec3(int)>& offset) {
  // At least one swing out and one back. A vibrato of 10 over 0.5 seconds gives 5 swings.
  const int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * seconds));
  std::vector<Vec3> offsets(swings + 1, Vec3(0));
  // The first and last offsets stay zero. With 5 swings the four between are weighted 1, 0.8, 0.6
  // and 0.4. All offsets are worked out here, before the tween is made, so `offset` may refer to
  // locals of the caller.
  for (int i = 0; i + 1 < swings; ++i) offsets[i + 1] = offset(i) * (1 - static_cast<float>(i) / swings);

  // Offsets are always added to the resting value, so it makes no difference whether the tween is
  // relative. That value is read when the plan runs.
  const auto plan = [=](bool) {
    return Motion{[=, rest = channel.get(*node)](float t) {
      const float place = Clamp01(t) * static_cast<float>(swings);
      // At t = 1 the place equals the number of swings; the limit keeps it in the last swing,
      // fully played, which is rest.
      const int swing = std::min(static_cast<int>(place), swings - 1);
      // Each swing starts fast and slows towards its far point, while the tween as a whole is
      // linear so that the swings take equal time.
      channel.set(*node, rest + Lerp(offsets[swing], offsets[swing + 1], Evaluate(Ease::OutQuad, place - swing)));
    }};
  };
  return Start(std::make_shared<MotionTween>(plan), node, seconds).SetEase(Ease::Linear);
}

// Even swings go along the punch and odd ones against it. With an elasticity of 0 the odd ones
// only return to rest, and with 1 they swing back as far as the fading allows.
Tween Punch(Channel channel, Ref<Node> node, Vec3 punch, float seconds, int vibrato, float elasticity) {
  return Swing(channel, node, seconds, vibrato,
               [&](int index) { return index % 2 == 0 ? punch : -punch * Clamp01(elasticity); });
}

// Each swing points roughly opposite to the last, off by up to `randomness` degrees; with 0 it
// goes back and forth along one line. The third number just changes sign. All draws are made when
// the shake is created, not while it plays.
Tween Shake(Channel channel, Ref<Node> node, float seconds, Vec3 strength, int vibrato, float randomness) {
  RandomGenerator& chance = TweenRunner::Instance().Chance();
  float degrees = chance.Range(0.f, 360.f);
  return Swing(channel, node, seconds, vibrato, [&](int index) {
    degrees += 180 + chance.Range(-randomness, randomness);
    return strength * Vec3(std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad), index % 2 == 0 ? 1 : -1);
  });
}

}  // namespace

// Starts with no length and no subject: both its length and the targets it depends on come from
// its steps.
Tween Sequence() { return Start(std::make_shared<SequenceTween>(), {}, 0); }

// A sequence that holds nothing but a wait. The action hangs on the end of each loop rather than
// on completion, so with 2 seconds and SetLoops(3) it runs three times.
Tween DelayedCall(float seconds, Action<> action, bool unscaled) {
  return Sequence().AppendInterval(seconds).OnStepComplete(std::move(action)).SetUnscaled(unscaled);
}

// A fixed start goes through the same path as one that is read, with a getter that returns the
// constant.
Tween Float(float from, float to, float seconds, Action<float> set) {
  return Float([from] { return from; }, std::move(set), to, seconds);
}

Tween Int(int from, int to, float seconds, Action<int> set) { return Int64(from, to, seconds, std::move(set)); }

// A long double holds every 64-bit integer exactly.
Tween Int64(int64_t from, int64_t to, float seconds, Action<int64_t> set) {
  const auto plan = [=](bool relative) {
    // Widened before subtracting, so that a span larger than an int64_t does not overflow. For a
    // relative tween `to` is itself the change.
    const long double change = static_cast<long double>(to) - (relative ? 0 : from);
    // Rounds to the nearest whole number, halves away from zero: from 0 to 3, t = 0.5 gives 2.
    return Motion{[=](float t) { set(std::llround(from + change * t)); }, static_cast<float>(std::abs(change))};
  };
  return Start(std::make_shared<MotionTween>(plan), OwnerOf(set), seconds);
}

Tween Vector(Point from, Point to, float seconds, Action<Vec3> set) {
  return Vector([from] { return Vec3(from); }, std::move(set), to, seconds);
}

Tween Float(Callback<float()> get, Action<float> set, float to, float seconds) {
  // The closure copies the setter instead of taking it over, because OwnerOf reads it in the same
  // call and the order in which arguments are evaluated is not fixed.
  return Start(std::make_shared<ValueTween>([get] { return Vec4(get(), 0, 0, 0); }, [set](Vec4 value) { set(value.x); },
                                            Vec4(to, 0, 0, 0)),
               OwnerOf(set), seconds);
}

Tween Vector(Callback<Vec3()> get, Action<Vec3> set, Point to, float seconds) {
  return Start(std::make_shared<ValueTween>([get] { return Vec4(get(), 0); }, [set](Vec4 value) { set(value); },
                                            Vec4(Vec3(to), 0)),
               OwnerOf(set), seconds);
}

// Alpha is blended along with the other three and counts towards the distance.
Tween Colors(Callback<Color()> get, Action<Color> set, Color to, float seconds) {
  return Start(std::make_shared<ValueTween>([get] { return get().ToVec4(); },
                                            [set](Vec4 value) { set(Color::FromVec4(value)); }, to.ToVec4()),
               OwnerOf(set), seconds);
}

Tween Move(TweenTarget target, Point to, float seconds) { return Whole(kPosition, target, to, seconds); }

Tween MoveX(TweenTarget target, float to, float seconds) { return OneAxis(kPosition, 0, target, to, seconds); }

Tween MoveY(TweenTarget target, float to, float seconds) { return OneAxis(kPosition, 1, target, to, seconds); }

Tween MoveZ(TweenTarget target, float to, float seconds) { return OneAxis(kPosition, 2, target, to, seconds); }

Tween LocalMove(TweenTarget target, Point to, float seconds) { return Whole(kLocalPosition, target, to, seconds); }

Tween LocalMoveX(TweenTarget target, float to, float seconds) {
  return OneAxis(kLocalPosition, 0, target, to, seconds);
}

Tween LocalMoveY(TweenTarget target, float to, float seconds) {
  return OneAxis(kLocalPosition, 1, target, to, seconds);
}

Tween LocalMoveZ(TweenTarget target, float to, float seconds) {
  return OneAxis(kLocalPosition, 2, target, to, seconds);
}

Tween AnchorMove(TweenTarget target, Vec2 to, float seconds) {
  return Whole(kAnchoredPosition, target, ToVec3(to), seconds);
}

Tween AnchorMoveX(TweenTarget target, float to, float seconds) {
  return OneAxis(kAnchoredPosition, 0, target, to, seconds);
}

Tween AnchorMoveY(TweenTarget target, float to, float seconds) {
  return OneAxis(kAnchoredPosition, 1, target, to, seconds);
}

Tween SizeDelta(TweenTarget target, Vec2 to, float seconds) { return Whole(kSizeDelta, target, ToVec3(to), seconds); }

Tween Scale(TweenTarget target, Vec3 to, float seconds) { return Whole(kScale, target, to, seconds); }

Tween ScaleX(TweenTarget target, float to, float seconds) { return OneAxis(kScale, 0, target, to, seconds); }

Tween ScaleY(TweenTarget target, float to, float seconds) { return OneAxis(kScale, 1, target, to, seconds); }

// Sets all three axes to the same scale, the third one too.
Tween Scale(TweenTarget target, float to, float seconds) { return Scale(target, Vec3(to), seconds); }

Tween Rotate(TweenTarget target, Vec3 degrees, float seconds, RotateMode mode) {
  return Turn(kAngles, target, degrees, seconds, mode);
}

// Blends rotations directly, so it never turns more than half a circle, whereas the overload with
// degrees blends three angles.
Tween Rotate(TweenTarget target, Quat to, float seconds) {
  return Turn(&Node::Rotation, &Node::SetRotation, target.node, to, seconds);
}

Tween Path(TweenTarget target, std::vector<Vec3> points, float seconds, PathType type) {
  return Follow(kPosition, target.node, std::move(points), seconds, type);
}

Tween Jump(TweenTarget target, Point to, float height, int jumps, float seconds) {
  return Hop(kPosition, target.node, to, height, jumps, seconds);
}

Tween LocalRotate(TweenTarget target, Vec3 degrees, float seconds, RotateMode mode) {
  return Turn(kLocalAngles, target, degrees, seconds, mode);
}

Tween LocalRotate(TweenTarget target, Quat to, float seconds) {
  return Turn(&Node::LocalRotation, &Node::SetLocalRotation, target.node, to, seconds);
}

Tween LocalPath(TweenTarget target, std::vector<Vec3> points, float seconds, PathType type) {
  return Follow(kLocalPosition, target.node, std::move(points), seconds, type);
}

Tween LocalJump(TweenTarget target, Point to, float height, int jumps, float seconds) {
  return Hop(kLocalPosition, target.node, to, height, jumps, seconds);
}

Tween PunchPosition(TweenTarget target, Point punch, float seconds, int vibrato, float elasticity) {
  return Punch(kLocalPosition, target.node, punch, seconds, vibrato, elasticity);
}

Tween ShakePosition(TweenTarget target, float seconds, Vec3 strength, int vibrato, float randomness) {
  return Shake(kLocalPosition, target.node, seconds, strength, vibrato, randomness);
}

Tween PunchScale(TweenTarget target, Vec3 punch, float seconds, int vibrato, float elasticity) {
  return Punch(kScale, target.node, punch, seconds, vibrato, elasticity);
}

Tween ShakeScale(TweenTarget target, float seconds, Vec3 strength, int vibrato, float randomness) {
  return Shake(kScale, target.node, seconds, strength, vibrato, randomness);
}

// The punch is in degrees and is added to the local Euler angles, number by number.
Tween PunchRotation(TweenTarget target, Vec3 punch, float seconds, int vibrato, float elasticity) {
  return Punch(kLocalAngles, target.node, punch, seconds, vibrato, elasticity);
}

Tween ShakeRotation(TweenTarget target, float seconds, Vec3 strength, int vibrato, float randomness) {
  return Shake(kLocalAngles, target.node, seconds, strength, vibrato, randomness);
}

}  // namespace velmora::Tweens
