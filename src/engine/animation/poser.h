#pragma once

#include <optional>
#include <vector>

#include "engine/animation/animated_property.h"
#include "engine/animation/clip.h"

namespace velmora {

// Writes one clip at a time onto a tree of nodes, and puts back what a clip had changed when another takes over.
class Poser {
 public:
  // Null only puts things back. A track whose node or property is missing is an engine error.
  void Use(Node& root, const ClipPtr& clip);
  void Pose(float time);

 private:
  struct Binding {
    // Whether the value is still the one that a clip left, rather than one that code has set since.
    bool IsUntouched() const;
    void Write(float time);

    AnimatedProperty property;
    // Points into its clip, which it keeps alive.
    std::shared_ptr<const ClipTrack> track;
    Vec4 rest{0};
    std::optional<Vec4> written;
    const ClipTrack::Key* writtenKey = nullptr;
  };

  static std::vector<Binding> BindTracks(Node& root, const ClipPtr& clip);

  ClipPtr _clip;
  // Shared, so that posing outlives a change of clip made by a hook that it sets off.
  std::shared_ptr<std::vector<Binding>> _driven;
  // Left by earlier clips for one that keeps them.
  std::vector<Binding> _kept;
};

}  // namespace velmora
