#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/math.h"
#include "engine/data/fields.h"
#include "engine/tweens/ease.h"

namespace velmora {

// The keys of one property of one node.
struct ClipTrack {
  struct Key {
    float time = 0;
    Vec4 value{0};
    // As written; a property that is not a number reads this.
    std::string text;
    // Of the way to this key. None: the value jumps on arrival.
    std::optional<Ease> ease;
  };

  const Key& KeyAt(float time) const;
  Vec4 Sample(float time) const;

  std::string path;
  std::string property;
  bool optional = false;
  // How many of a value's four numbers are given; none when the keys are texts.
  int width = 0;
  std::vector<Key> keys;
};

struct ClipEvent {
  float time = 0;
  std::string name;
  Args args;
};

// A keyframed animation, which is also a state of an animator. docs/animation.md tells how one is written.
struct Clip {
  // The state's name, and the clip's unless it has one of its own.
  std::string state;
  std::string name;
  float length = 0;
  bool loop = false;
  bool reverse = false;
  // Leaves in place what the clip before it had changed.
  bool keep = false;
  bool isDefault = false;
  bool isSkin = false;
  std::vector<ClipTrack> tracks;
  // By time.
  std::vector<ClipEvent> events;

  // The state that follows when it ends.
  std::string then;
  // What leads to it: a trigger or a condition, in any of the states of `from` (in all, when there are none).
  std::string trigger;
  std::string condition;
  std::vector<std::string> from;
};

// Clips read from one text: a .anim file, or an attribute in a layout.
struct ClipSet {
  // Throws std::invalid_argument, which quotes the statement at fault.
  static std::shared_ptr<ClipSet> Parse(std::string_view text);

  std::vector<Clip> clips;
};

using ClipSetPtr = std::shared_ptr<const ClipSet>;
using ClipPtr = std::shared_ptr<const Clip>;

// A field whose text names a .anim asset.
struct ClipSetAsset {
  ClipSetPtr set;
};

// A field whose text is the clips themselves.
struct InlineClips {
  ClipSetPtr set;
};

template <>
struct FieldTraits<ClipSetAsset> {
  static void FromText(ClipSetAsset& value, std::string_view reference, FieldContext& context);
};

template <>
struct FieldTraits<InlineClips> {
  static void FromText(InlineClips& value, std::string_view text, FieldContext& context);
};

}  // namespace velmora
