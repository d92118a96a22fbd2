/*
 * Parses, prints and evaluates values that vary by time and chance. Parse splits the text into
 * tracks, each with at least one key and with rising times; Evaluate relies on both, since ValueAt
 * searches a track by time and reads its first key without checking that there is one.
 */
#include "engine/render/particles/varying.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "engine/scene/scene_fields.h"

namespace velmora {
namespace {

std::string TextOf(float number) { return fmt::to_string(number); }
std::string TextOf(Color color) { return color.ToHex(); }

}  // namespace

template <class T>
auto Varying<T>::ParseTrack(std::string_view text) -> Track {
  Track track;
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    const size_t colon = word.find(':');
    // A bare value counts as a key at time 0, so it can only stand first in its track.
    const float time = colon == std::string::npos ? 0 : FromFieldText<float>(word.substr(0, colon));
    if (!track.empty() && time <= track.back().time) {
      throw std::invalid_argument(fmt::format("the keys of \"{}\" need rising times", text));
    }
    track.push_back({time, FromFieldText<T>(colon == std::string::npos ? word : word.substr(colon + 1))});
  }
  if (track.empty()) throw std::invalid_argument("a value is missing");
  return track;
}

template <class T>
Varying<T> Varying<T>::Parse(std::string_view text) {
  Varying parsed;
  parsed._tracks.clear();
  parsed._picksOne = text.find('|') != std::string_view::npos;
  const std::string_view separator = parsed._picksOne ? "|" : "..";
  // The `<=` lets an empty last part through to ParseTrack, which throws: "1.." is refused, not
  // read as 1.
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find(separator, start), text.size());
    parsed._tracks.push_back(ParseTrack(text.substr(start, end - start)));
    start = end + separator.size();
  }
  return parsed;
}

template <class T>
std::string Varying<T>::ToText() const {
  std::string text;
  for (const Track& track : _tracks) {
    if (!text.empty()) text += _picksOne ? "|" : "..";
    for (const Key& key : track) {
      if (&key != &track.front()) text += ' ';
      text += track.size() == 1 ? TextOf(key.value) : fmt::format("{}:{}", key.time, TextOf(key.value));
    }
  }
  return text;
}

template <class T>
T Varying<T>::ValueAt(const Track& track, float time) {
  // The first key after `time`; outside the keys the nearest one holds. "0:1 0.8:1 1:0" at 0.9
  // lies halfway between the last two and gives 0.5.
  const auto next = std::ranges::upper_bound(track, time, {}, &Key::time);
  if (next == track.begin()) return next->value;
  const Key& previous = *std::prev(next);
  if (next == track.end()) return previous.value;
  return Lerp(previous.value, next->value, InverseLerp(previous.time, next->time, time));
}

template <class T>
T Varying<T>::Evaluate(float time, float chance) const {
  if (_tracks.size() == 1) return ValueAt(_tracks.front(), time);
  // Equal shares: of three tracks, a chance of 0.5 picks index 1, and a chance of 1 would give 3,
  // hence the cap at 2.
  if (_picksOne) return ValueAt(_tracks[std::min<size_t>(chance * _tracks.size(), _tracks.size() - 1)], time);
  return Lerp(ValueAt(_tracks.front(), time), ValueAt(_tracks.back(), time), chance);
}

template class Varying<float>;
template class Varying<Color>;

}  // namespace velmora
