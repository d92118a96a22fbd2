/*
 * Computes colour, rectangle, box, angle and rotation maths without keeping state between calls:
 * the spring's state lives in the caller's `velocity`. The float and vector overloads of
 * MoveTowards and SmoothDamp share one template each, so a change there reaches them all. Rotation
 * code treats a zero result from Normalized as an input without a direction.
 */
#include "engine/core/math.h"

#include <fmt/format.h>

#include <charconv>

namespace velmora {
namespace {

constexpr float kShortestVector = 1e-5f;

template <class V>
V StepTowards(V current, V target, float maxStep) {
  const float distance = glm::length(target - current);
  // The zero test keeps the division below from 0 / 0. A negative `maxStep` skips the arrival test
  // and moves away: from 0 towards 10, 3 gives 3 and -3 gives -3.
  if (distance == 0 || (maxStep >= 0 && distance <= maxStep)) return target;
  return current + (target - current) / distance * maxStep;
}

template <class V>
V Damp(V current, V target, V& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  constexpr float kShortestSmoothTime = 1e-4f;
  if (deltaTime <= 0) return current;

  // Must come before both uses: a zero time would divide by zero and turn an unlimited `maxSpeed`
  // into infinity * 0, a NaN.
  smoothTime = std::max(smoothTime, kShortestSmoothTime);
  const float stiffness = 2 / smoothTime;
  const float decay = std::exp(-stiffness * deltaTime);
  const V goal = StepTowards(current, target, maxSpeed * smoothTime);
  const V offset = current - goal;
  // `drift` needs the old velocity, so it comes first. From rest at 0 towards 10 with smoothTime 1
  // and deltaTime 0.5, stiffness is 2, decay 0.368, drift -10, the new velocity 7.36 and the
  // result 10 - 20 * 0.368 = 2.64.
  const V drift = (velocity + stiffness * offset) * deltaTime;
  velocity = (velocity - stiffness * drift) * decay;
  const V next = goal + (offset + drift) * decay;
  if (glm::dot(target - current, next - target) <= 0) return next;
  velocity = V(0);
  return target;
}

// Rounding noise just below zero must not read as a whole turn.
float ToPositiveDegrees(float radians) {
  constexpr float kNoise = 1e-3f;
  const float degrees = radians * kRadToDeg;
  return degrees < -kNoise ? degrees + 360 : std::max(0.f, degrees);
}

std::optional<Color> ParseHex(std::string_view digits) {
  const size_t length = digits.size();
  if (length != 3 && length != 4 && length != 6 && length != 8) return std::nullopt;
  const size_t width = length > 4 ? 2 : 1;
  int channels[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * width < length; ++i) {
    const char* first = digits.data() + i * width;
    unsigned value = 0;
    if (std::from_chars(first, first + width, value, 16).ptr != first + width) return std::nullopt;
    // A single digit is doubled: f gives 15 * 17 = 255 and 8 gives 0x88.
    channels[i] = static_cast<int>(width == 1 ? value * 0x11 : value);
  }
  return Color::Bytes(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  static constexpr std::pair<std::string_view, Color> kNamed[] = {
      {"white", White()}, {"black", Black()}, {"clear", Clear()}, {"grey", Grey()},     {"gray", Grey()},
      {"red", Red()},     {"green", Green()}, {"blue", Blue()},   {"yellow", Yellow()}, {"orange", Rgb(0xFFA500)},
  };
  if (text.starts_with('#')) return ParseHex(text.substr(1));
  for (const auto& [name, color] : kNamed) {
    if (name == text) return color;
  }
  return std::nullopt;
}

std::string Color::ToHex() const {
  const auto byte = [](float channel) { return std::lround(Clamp01(channel) * 255); };
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b), byte(a));
}

Rect Rect::Intersection(const Rect& other) const {
  const Vec2 min = glm::max(Min(), other.Min());
  // Raising the upper corner to `min` prevents a negative size: spans 0 to 2 and 5 to 6 give 5 to
  // 5.
  return FromMinMax(min, glm::max(min, glm::min(Max(), other.Max())));
}

Rect Rect::Union(const Rect& other) const {
  return FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(Vec3 point) const { return glm::all(glm::lessThanEqual(glm::abs(point - center), Extents())); }

// Boxes meet when, on each axis, their centres lie no further apart than half the summed sizes.
// Sizes 2 and 4 with centres 3 apart just touch, which counts.
bool Bounds::Intersects(const Bounds& other) const { return Bounds{center, size + other.size}.Contains(other.center); }

void Bounds::Encapsulate(Vec3 point) {
  // Both corners are taken before `center` changes, since Min and Max are worked out from it.
  const Vec3 min = glm::min(Min(), point);
  const Vec3 max = glm::max(Max(), point);
  center = (min + max) * 0.5f;
  size = max - min;
}

void Bounds::Encapsulate(const Bounds& other) {
  Encapsulate(other.Min());
  Encapsulate(other.Max());
}

float SmoothStep(float from, float to, float t) { return LerpUnclamped(from, to, glm::smoothstep(0.f, 1.f, t)); }

float Repeat(float value, float length) {
  // Floor wraps negatives upwards: -30 over 360 gives -30 + 360 = 330. Rounding can still yield
  // `length` itself for a tiny negative value.
  return length <= 0 ? 0 : Clamp(value - std::floor(value / length) * length, 0, length);
}

float PingPong(float value, float length) { return length - std::abs(Repeat(value, length * 2) - length); }

float DeltaAngle(float from, float to) {
  // From 350 to 10, -340 wraps to 20. From 10 to 350, 340 becomes -20.
  const float turn = Repeat(to - from, 360);
  return turn > 180 ? turn - 360 : turn;
}

float LerpAngle(float from, float to, float t) { return from + DeltaAngle(from, to) * Clamp01(t); }

bool Approximately(float a, float b) {
  constexpr float kTolerance = 1e-6f;
  // The tolerance grows with the values, about 0.001 at 1000, so 1e-5 does not pass for zero.
  return std::abs(a - b) <=
         std::max(kTolerance * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::min());
}

float MoveTowards(float current, float target, float maxStep) { return StepTowards(current, target, maxStep); }
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxStep) { return StepTowards(current, target, maxStep); }
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) { return StepTowards(current, target, maxStep); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  return Damp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  return Damp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  return Damp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec2 Normalized(Vec2 v) { return Length(v) > kShortestVector ? v / Length(v) : Vec2(0); }
Vec3 Normalized(Vec3 v) { return Length(v) > kShortestVector ? v / Length(v) : Vec3(0); }
Vec3 ClampLength(Vec3 v, float maxLength) { return Length(v) > maxLength ? Normalized(v) * maxLength : v; }

// Both atan2 arguments scale with the two lengths, so the inputs need not be unit vectors, and
// small angles keep precision that acos would lose.
float Angle(Vec3 from, Vec3 to) { return std::atan2(Length(glm::cross(from, to)), glm::dot(from, to)) * kRadToDeg; }

float SignedAngle(Vec2 from, Vec2 to) {
  return std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)) * kRadToDeg;
}

Quat FromEuler(Vec3 degrees) {
  const Quat roll = glm::angleAxis(degrees.z * kDegToRad, Vec3(0, 0, 1));
  if (degrees.x == 0 && degrees.y == 0) return roll;
  return glm::angleAxis(degrees.y * kDegToRad, Vec3(0, 1, 0)) * glm::angleAxis(degrees.x * kDegToRad, Vec3(1, 0, 0)) *
         roll;
}

Vec3 ToEuler(Quat rotation) {
  constexpr float kPole = 0.999999f;
  const glm::mat3 m = glm::mat3_cast(rotation);
  const float sinPitch = Clamp(-m[2][1], -1, 1);
  // Looking straight up or down, yaw and roll turn about one axis: it all counts as yaw.
  const bool atPole = std::abs(sinPitch) > kPole;
  // Near the pole the usual terms both shrink towards zero with the cosine of pitch, so yaw is
  // read from the x axis instead.
  const float yaw = atPole ? std::atan2(-m[0][2], m[0][0]) : std::atan2(m[2][0], m[2][2]);
  const float roll = atPole ? 0 : std::atan2(m[0][1], m[1][1]);
  // asin limits pitch to 90 degrees either way, so a pitch of 120 comes back as (60, 180, 180),
  // the same rotation.
  return {ToPositiveDegrees(std::asin(sinPitch)), ToPositiveDegrees(yaw), ToPositiveDegrees(roll)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
  const Vec3 unit = Normalized(axis);
  return unit == Vec3(0) ? kNoRotation : glm::angleAxis(degrees * kDegToRad, unit);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 z = Normalized(forward);
  if (z == Vec3(0)) return kNoRotation;
  Vec3 x = Normalized(glm::cross(up, z));
  // Here `up` is zero or parallel to `forward`, so a world axis well away from z replaces it: (0,
  // 0, 1) when looking straight up.
  if (x == Vec3(0)) x = Normalized(glm::cross(std::abs(z.z) < 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0), z));
  return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Quat Slerp(Quat from, Quat to, float t) { return glm::normalize(glm::slerp(from, to, Clamp01(t))); }

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale) {
  const glm::mat3 axes = glm::mat3_cast(rotation);
  // Scaling the rotated axes equals translation * rotation * scale, so a point is scaled first and
  // moved last.
  return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0), Vec4(position, 1)};
}

}  // namespace velmora
