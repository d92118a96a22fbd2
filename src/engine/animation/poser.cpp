/*
 * Binds a clip's tracks to node properties and writes their values at a given time. A binding
 * remembers the value to go back to (rest) and the one last written. When the clip changes, Use
 * hands these on, puts the rest back or keeps the binding for later; a property that code has set
 * since is left as it is.
 */
#include "engine/animation/poser.h"

#include "engine/core/log.h"
#include "engine/scene/component.h"

namespace velmora {

bool Poser::Binding::IsUntouched() const { return property.owner && written && property.get() == *written; }

void Poser::Binding::Write(float time) {
  if (!property.owner) return;
  if (property.setText) {
    const ClipTrack::Key* key = &track->KeyAt(time);
    if (std::exchange(writtenKey, key) != key) property.setText(key->text);
    return;
  }

  Vec4 value = property.stepped ? track->KeyAt(time).value : track->Sample(time);
  if (property.blend == AnimatedProperty::Blend::Add) value += rest;
  if (property.blend == AnimatedProperty::Blend::Multiply) value *= rest;
  // Follows the blending, or Add would count rest twice here. Without blending, width 2 and a
  // value of 5, 6 over a rest of 1, 1, 1, 0.5 give 5, 6, 1, 0.5.
  for (int i = track->width; i < 4; ++i) value[i] = rest[i];
  property.set(value);
  // Read back, because the property may round what it is given.
  if (property.owner) written = property.get();
}

std::vector<Poser::Binding> Poser::BindTracks(Node& root, const ClipPtr& clip) {
  std::vector<Binding> bindings;
  for (const ClipTrack& track : clip->tracks) {
    const Ref<Node> node = root.Find(track.path);
    const size_t before = bindings.size();
    for (AnimatedProperty& property :
         node ? AnimatedProperty::Find(*node, track.property) : std::vector<AnimatedProperty>()) {
      if (!property.setText && track.width == 0) continue;
      Binding& binding = bindings.emplace_back();
      binding.property = std::move(property);
      binding.track = {clip, &track};
    }
    if (bindings.size() == before && !track.optional) {
      EngineErrors::Report("the clip {} on {} cannot drive {}:{}", clip->state, root.Path(), track.path,
                           track.property);
    }
  }
  return bindings;
}

void Poser::Use(Node& root, const ClipPtr& clip) {
  _clip = clip;
  std::vector<Binding> old = std::exchange(_kept, {});
  if (_driven) old.insert(old.end(), _driven->begin(), _driven->end());
  const auto driven = std::make_shared<std::vector<Binding>>(clip ? BindTracks(root, clip) : std::vector<Binding>());
  _driven = driven;

  // The newest first, so that of two that overlap the oldest has the last word.
  for (auto binding = old.rbegin(); binding != old.rend(); ++binding) {
    if (!binding->IsUntouched()) continue;
    const auto heir = std::ranges::find_if(*driven, [&](const Binding& next) {
      return next.property.owner == binding->property.owner && next.track->property == binding->track->property;
    });
    if (heir != driven->end()) {
      // If rest was 10 and the old clip left 25, the new binding takes both: it can still go back
      // to 10, and the property does not jump there in between.
      heir->rest = binding->rest;
      heir->written = binding->written;
    } else if (clip && clip->keep) {
      // Put in front because the walk runs backwards, which keeps the list oldest first.
      _kept.insert(_kept.begin(), *binding);
    } else {
      binding->property.set(binding->rest);
    }
  }
  // Read after the old values are put back; earlier, the last pose of the old clip would pass for
  // the rest.
  for (Binding& binding : *driven) {
    if (!binding.written && binding.property.owner && binding.property.get) binding.rest = binding.property.get();
  }
}

void Poser::Pose(float time) {
  if (!_clip) return;
  if (_clip->reverse) time = _clip->length - time;
  const auto driven = _driven;
  // Setting a property may lead to another Use; the local copy keeps these bindings alive and the
  // comparison ends the loop.
  for (size_t i = 0; i < driven->size() && driven == _driven; ++i) (*driven)[i].Write(time);
}

}  // namespace velmora
