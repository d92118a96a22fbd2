/*
 * Turns the text form of clips into a ClipSet. Text is cut into lines, lines at semicolons into
 * statements, and statements into words; a [header] opens a clip, and the tracks and @events after
 * it go to the clip opened last. The reader therefore carries state between statements: the clips
 * so far and the length written in the latest header. Bad input throws std::invalid_argument, to
 * which ReadLine adds the statement it came from.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <span>

#include "engine/animation/clip.h"

namespace velmora {
namespace {

using Words = std::vector<std::string_view>;

// Runs of separators count as one and no empty part is given: "a,,b" yields a and b. The parts are
// views into the text, which must outlive them.
Words SplitAtAny(std::string_view text, std::string_view separators) {
  Words words;
  for (size_t start = text.find_first_not_of(separators); start != std::string_view::npos;) {
    const size_t end = text.find_first_of(separators, start);
    words.push_back(text.substr(start, end - start));
    start = text.find_first_not_of(separators, end);
  }
  return words;
}

Words WordsOf(std::string_view text) { return SplitAtAny(text, " \t\r"); }

// The whole text must be a number, so "1.5" is no int. from_chars also accepts inf and nan, which
// are turned away here.
template <class T>
std::optional<T> Number(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool whole = error == std::errc() && end == text.data() + text.size();
  return whole && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// Turning negative times away keeps them free to mark a key that has none.
float SecondsIn(std::string_view text) {
  const auto seconds = Number<float>(text);
  if (!seconds || *seconds < 0) throw std::invalid_argument(fmt::format("\"{}\" is not a time", text));
  return *seconds;
}

// Gives how many numbers the text stands for: none if it is not numeric, and all four for a single one.
int ReadValue(std::string_view text, Vec4& value) {
  if (text == "true" || text == "false") text = text == "true" ? "1" : "0";
  if (const auto color = Color::Parse(text)) {
    value = color->ToVec4();
    return 4;
  }
  const Words parts = SplitAtAny(text, ",");
  if (parts.size() > 4) return 0;
  int count = 0;
  for (const std::string_view part : parts) {
    const auto number = Number<float>(part);
    if (!number) return 0;
    value[count++] = *number;
  }
  if (count == 1) value = Vec4(value.x);
  return count == 1 ? 4 : count;
}

// Keys without a time (marked by a negative one) are spread evenly between their neighbours.
void SpreadKeys(std::vector<ClipTrack::Key>& keys, float clipLength) {
  // Done before the last key is looked at, so a lone key without a time lands at 0 and needs no
  // clip length.
  if (keys.front().time < 0) keys.front().time = 0;
  if (keys.back().time < 0) {
    if (clipLength <= 0) throw std::invalid_argument("the last key needs a time, or the clip a length");
    keys.back().time = clipLength;
  }
  for (size_t from = 0, to = 1; to < keys.size(); ++to) {
    if (keys[to].time < 0) continue;
    if (keys[to].time < keys[from].time) throw std::invalid_argument("the keys are out of order");
    // With keys at 0, none, none and 3, from is 0 and to is 3, so the middle ones get 1 and 2.
    for (size_t i = from + 1; i < to; ++i) {
      keys[i].time = Lerp(keys[from].time, keys[to].time, static_cast<float>(i - from) / static_cast<float>(to - from));
    }
    from = to;
  }
}

ClipTrack ReadTrack(const Words& words, float clipLength) {
  ClipTrack track;
  std::string_view target = words.front();
  track.optional = target.starts_with('?');
  if (track.optional) target.remove_prefix(1);
  // The last colon divides the two, so a path may hold colons. Without one, npos + 1 wraps to 0
  // and the whole word is the property.
  const size_t colon = target.rfind(':');
  if (colon != std::string_view::npos) track.path = target.substr(0, colon);
  track.property = target.substr(colon + 1);
  track.width = 4;

  std::optional<Ease> ease = Ease::Linear;
  for (std::string_view word : std::span(words).subspan(1)) {
    // An ease word holds for the keys after it, up to the next such word.
    if (const auto named = ParseEase(word); named || word == "Step") {
      ease = named;
      continue;
    }
    ClipTrack::Key& key = track.keys.emplace_back();
    const size_t equals = word.find('=');
    key.time = equals == std::string_view::npos ? -1 : SecondsIn(word.substr(0, equals));
    key.text = word.substr(equals + 1);
    key.ease = ease;
    // The narrowest key sets the width: "1,2" gives 2 and "5" gives 4, so the track drives two
    // numbers. One key of plain text makes it 0.
    track.width = std::min(track.width, ReadValue(key.text, key.value));
  }
  if (track.keys.empty()) throw std::invalid_argument("a track needs a key");
  SpreadKeys(track.keys, clipLength);
  return track;
}

ClipEvent ReadEvent(const Words& words) {
  ClipEvent event;
  event.time = SecondsIn(words.front().substr(1));
  if (words.size() > 1) event.name = words[1];
  for (size_t i = 2; i < words.size(); ++i) {
    // Whole numbers are tried first, as a float would accept them too: "@0.5 hit 3 1.5 left"
    // passes an int, a float and a text.
    if (const auto whole = Number<int>(words[i])) {
      event.args.Add(*whole);
    } else if (const auto number = Number<float>(words[i])) {
      event.args.Add(*number);
    } else {
      event.args.Add(words[i]);
    }
  }
  return event;
}

class ClipReader {
 public:
  void ReadLine(std::string_view line) {
    const Words words = WordsOf(line);
    // A # at the start silences the whole line, semicolons included; elsewhere it is ordinary
    // text.
    if (words.empty() || words.front().starts_with('#')) return;
    for (const std::string_view statement : SplitAtAny(line, ";")) {
      try {
        ReadStatement(statement);
      } catch (const std::invalid_argument& error) {
        throw std::invalid_argument(fmt::format("in \"{}\": {}", fmt::join(WordsOf(statement), " "), error.what()));
      }
    }
  }

  std::vector<Clip> Finish() { return std::move(_clips); }

 private:
  // A header may follow a statement with nothing between them: an attribute has no line breaks.
  void ReadStatement(std::string_view text) {
    const size_t open = text.find('[');
    // What stands before the [ still belongs to the previous clip: in "[a] x 0=1 [b] y 0=2" the
    // second call reads x into a, then opens b.
    ReadBody(WordsOf(text.substr(0, open)));
    if (open == std::string_view::npos) return;
    const size_t close = text.find(']', open);
    if (close == std::string_view::npos) throw std::invalid_argument("a [ is not closed");
    ReadHeader(WordsOf(text.substr(open + 1, close - open - 1)));
    ReadStatement(text.substr(close + 1));
  }

  void ReadHeader(const Words& words) {
    if (words.empty()) throw std::invalid_argument("a clip needs a name");
    Clip clip;
    clip.state = clip.name = words.front();
    if (Find(clip.state)) throw std::invalid_argument("the name is taken");
    // Cleared so that the length of the previous clip does not time this one's keys.
    _givenLength = 0;
    for (const std::string_view word : std::span(words).subspan(1)) ReadOption(word, clip);
    // Applied after the options, so that a written length beats one taken by like=, whichever
    // comes first in the header.
    if (_givenLength > 0) clip.length = _givenLength;
    _clips.push_back(std::move(clip));
  }

  void ReadOption(std::string_view word, Clip& clip) {
    static constexpr std::pair<std::string_view, bool Clip::*> kFlags[] = {
        {"loop", &Clip::loop},         {"reverse", &Clip::reverse}, {"keep", &Clip::keep},
        {"default", &Clip::isDefault}, {"skin", &Clip::isSkin},
    };
    static constexpr std::pair<std::string_view, std::string Clip::*> kNames[] = {
        {"clip=", &Clip::name}, {"then=", &Clip::then}, {"on=", &Clip::trigger}, {"when=", &Clip::condition}};

    const std::string_view value = word.substr(word.find('=') + 1);
    for (const auto& [name, flag] : kFlags) {
      if (word == name) return void(clip.*flag = true);
    }
    for (const auto& [prefix, member] : kNames) {
      if (word.starts_with(prefix)) return void(clip.*member = value);
    }
    if (word.starts_with("from=")) {
      for (const std::string_view state : SplitAtAny(value, ",")) clip.from.emplace_back(state);
    } else if (word.starts_with("like=")) {
      const Clip* model = Find(value);
      if (!model) throw std::invalid_argument(fmt::format("no clip \"{}\" comes before", value));
      // Events and flags are not taken over, and the clip's own tracks are added behind these.
      clip.tracks = model->tracks;
      clip.length = model->length;
    } else if (Number<float>(word)) {
      _givenLength = SecondsIn(word);
    } else {
      throw std::invalid_argument(fmt::format("\"{}\" is not an option of a clip", word));
    }
  }

  void ReadBody(const Words& words) {
    if (words.empty()) return;
    if (_clips.empty()) throw std::invalid_argument("a [name] must come first");
    Clip& clip = _clips.back();
    if (words.front().starts_with('@')) {
      ClipEvent event = ReadEvent(words);
      clip.length = std::max(clip.length, event.time);
      // upper_bound puts an event behind those of equal time, so they stay in the order written.
      const auto place = std::ranges::upper_bound(clip.events, event.time, {}, &ClipEvent::time);
      clip.events.insert(place, std::move(event));
    } else {
      // Passes the written length, not clip.length: a length that came from like= or from earlier
      // tracks does not time a last key.
      clip.tracks.push_back(ReadTrack(words, _givenLength));
      clip.length = std::max(clip.length, clip.tracks.back().keys.back().time);
    }
  }

  const Clip* Find(std::string_view state) const {
    const auto found = std::ranges::find(_clips, state, &Clip::state);
    return found == _clips.end() ? nullptr : &*found;
  }

  std::vector<Clip> _clips;
  float _givenLength = 0;
};

}  // namespace

std::shared_ptr<ClipSet> ClipSet::Parse(std::string_view text) {
  ClipReader reader;
  for (const std::string_view line : SplitAtAny(text, "\n")) reader.ReadLine(line);
  return std::make_shared<ClipSet>(reader.Finish());
}

}  // namespace velmora
