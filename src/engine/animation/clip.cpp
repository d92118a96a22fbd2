/*
 * Samples keyed tracks by time, and reads the fields that refer to clip sets or carry them as
 * text.
 */
#include "engine/animation/clip.h"

#include <algorithm>
#include <map>

#include "engine/assets/assets.h"

namespace velmora {

// Needs at least one key, sorted by time. With keys at 0, 1, 1 and 2, time 1 gives the second of
// the pair; a time before the first key gives the first.
const ClipTrack::Key& ClipTrack::KeyAt(float time) const {
  const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
  return next == keys.begin() ? *next : *std::prev(next);
}

Vec4 ClipTrack::Sample(float time) const {
  const Key& last = KeyAt(time);
  if (time <= last.time || &last == &keys.back()) return last.value;
  const Key& next = *(&last + 1);
  // The ease belongs to the key being approached; without one, the earlier value holds until that
  // key.
  if (!next.ease) return last.value;
  return LerpUnclamped(last.value, next.value, Evaluate(*next.ease, InverseLerp(last.time, next.time, time)));
}

void FieldTraits<ClipSetAsset>::FromText(ClipSetAsset& value, std::string_view reference, FieldContext&) {
  value.set = reference.empty() ? nullptr : Assets::Find<ClipSet>(reference);
}

// Every instance of a layout brings the same text, which is read once.
void FieldTraits<InlineClips>::FromText(InlineClips& value, std::string_view text, FieldContext&) {
  thread_local std::map<std::string, ClipSetPtr, std::less<>> parsed;
  auto found = parsed.find(text);
  if (found == parsed.end()) found = parsed.emplace(text, ClipSet::Parse(text)).first;
  value.set = found->second;
}

}  // namespace velmora
