/*
 * Reads a note list into scores, line by line. A "sound" or "music" line opens a score, words
 * before a colon open a track in the latest score, and the steps that follow are added to the
 * latest track. The order of the lines therefore matters, and the parser's state is just the line
 * number and the scores so far. Once the text is read, each score is checked as a whole. Mistakes
 * in the list are thrown as ScoreError with the line to look at.
 */
#include "pack/sound/score.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

namespace velmora::pack {
namespace {

// Velocities for steps that end in "!" and "?"; other steps keep the default of Note.
constexpr int kAccentVelocity = 122;
constexpr int kSoftVelocity = 62;
// In semitones. The synthesizer's bend range has to reach at least as far.
constexpr int kMaxGlide = 24;
// The synthesizer gives each track a MIDI channel of its own, so this has to stay within the
// channels it has.
constexpr size_t kMaxTracks = 15;

using Names = std::map<std::string_view, int>;

const Names kInstruments = {
    {"piano", 0},       {"epiano", 4},      {"celesta", 8},     {"glockenspiel", 9}, {"musicbox", 10},
    {"vibraphone", 11}, {"marimba", 12},    {"xylophone", 13},  {"bells", 14},       {"accordion", 21},
    {"guitar", 24},     {"bass", 32},       {"violin", 40},     {"cello", 42},       {"pizzicato", 45},
    {"harp", 46},       {"timpani", 47},    {"strings", 49},    {"choir", 52},       {"trumpet", 56},
    {"trombone", 57},   {"tuba", 58},       {"horn", 60},       {"brass", 61},       {"bassoon", 70},
    {"clarinet", 71},   {"flute", 73},      {"panflute", 75},   {"bottle", 76},      {"whistle", 78},
    {"ocarina", 79},    {"square", 80},     {"pad", 89},        {"banjo", 105},      {"kalimba", 108},
    {"tinkle", 112},    {"steeldrum", 114}, {"woodblock", 115}, {"taiko", 116},      {"tom", 117},
    {"swell", 119},     {"squeak", 120},    {"breath", 121},    {"waves", 122},      {"bird", 123},
    {"applause", 126},  {"bang", 127},
};

// Unlike the instruments, these are keys: each drum is a key of one kit, so a drum track can mix
// them freely.
const Names kDrums = {
    {"kick", 36},     {"stick", 37},      {"snare", 38},  {"clap", 39},    {"hat", 42},    {"openhat", 46},
    {"crash", 49},    {"tambourine", 54}, {"splash", 55}, {"cowbell", 56}, {"bongo", 60},  {"conga", 63},
    {"cabasa", 69},   {"shaker", 70},     {"guiro", 73},  {"ratchet", 74}, {"claves", 75}, {"block", 76},
    {"lowblock", 77}, {"triangle", 81},   {"sleigh", 83}, {"chimes", 84},
};

std::vector<std::string> Words(const std::string& text) {
  std::istringstream stream(text);
  return {std::istream_iterator<std::string>(stream), {}};
}

// Reads a note list line by line.
class Parser {
 public:
  // Moves the scores out at the end, so a parser is good for one text.
  std::vector<Score> Parse(std::string_view text) {
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
      ++_line;
      ReadLine(line);
    }
    // Only now are the lengths known, since a track may go on over several lines.
    for (const Score& score : _scores) Check(score);
    return std::move(_scores);
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { throw ScoreError(_line, message); }

  // A "#" starts a comment only at the head of a line; elsewhere it may be a sharp, as in "C#5". A
  // line without a colon carries on the latest track.
  void ReadLine(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0].starts_with('#')) return;
    if (words[0] == "sound" || words[0] == "music") return BeginScore(words);

    const size_t colon = line.find(':');
    if (colon != std::string::npos) BeginTrack(Words(line.substr(0, colon)));
    if (_scores.empty() || _scores.back().tracks.empty()) Fail("notes need an instrument, as in \"marimba: C5 E5\"");
    for (const std::string& step : colon == std::string::npos ? words : Words(line.substr(colon + 1))) ReadStep(step);
  }

  void BeginScore(const std::vector<std::string>& words) {
    if (words.size() < 2) Fail(fmt::format("a {} needs a name", words[0]));
    if (std::ranges::count(_scores, words[1], &Score::name) > 0) Fail(fmt::format("{} is defined twice", words[1]));
    Score& score = _scores.emplace_back();
    score.name = words[1];
    score.line = _line;
    score.loop = words[0] == "music";
    // Music has defaults of its own. They are set before the options are read, so that the options
    // win.
    if (score.loop) {
      score.stepMilliseconds = 300;
      score.level = 35;
      score.reverb = 45;
    }
    for (size_t i = 2; i < words.size(); ++i) {
      // Option returns false only for another name, so each word is tried against the names in
      // turn. A known name with a bad value throws at once.
      if (!Option(words[i], "step", 5, 4000, score.stepMilliseconds) &&
          !Option(words[i], "level", 1, 95, score.level) && !Option(words[i], "reverb", 0, 100, score.reverb)) {
        Fail(fmt::format("unknown option \"{}\"", words[i]));
      }
    }
  }

  void BeginTrack(const std::vector<std::string>& words) {
    if (_scores.empty() || words.empty()) Fail("an instrument belongs under a \"sound\" or \"music\" line");
    // Tested before the track is added, so the fifteenth is accepted and the sixteenth fails.
    if (_scores.back().tracks.size() == kMaxTracks) Fail("too many instruments");
    Track& track = _scores.back().tracks.emplace_back();
    track.drums = words[0] == "drums";
    if (!track.drums) track.program = Lookup(kInstruments, words[0], "instrument");
    for (size_t i = 1; i < words.size(); ++i) {
      if (!Option(words[i], "volume", 0, 100, track.volume) && !Option(words[i], "pan", -100, 100, track.pan) &&
          !Option(words[i], "stretch", 1, 64, track.stretch)) {
        Fail(fmt::format("unknown option \"{}\"", words[i]));
      }
    }
  }

  // "C5*4" strikes four times and "-*3" holds for three more steps. A bar line takes no time.
  void ReadStep(std::string_view step) {
    if (step == "|") return;
    int repeats = 1;
    if (const size_t star = step.find('*'); star != std::string_view::npos) {
      repeats = Number(step.substr(star + 1), 1, 256);
      step = step.substr(0, star);
    }
    Track& track = _scores.back().tracks.back();
    for (int i = 0; i < repeats; ++i) {
      if (step == "-") {
        Hold(track);
      } else if (step != ".") {
        Strike(track, step);
      }
      // Rests move time on too. With stretch=2, "C5 - . E5" gives C5 from 0 for 4 steps, and E5
      // from 6.
      track.steps += track.stretch;
    }
  }

  // Lengthens the notes that end exactly now, so a whole chord is held together. After a rest none
  // do, and "-" is then one more rest.
  static void Hold(Track& track) {
    for (Note& note : track.notes) {
      if (note.start + note.steps == track.steps) note.steps += track.stretch;
    }
  }

  // Peels the step from the outside in: first the accent, then the glide, then the keys of the
  // chord. "C5+E5+G5!" becomes three notes with the same start and velocity 122.
  void Strike(Track& track, std::string_view chord) const {
    Note note{.start = track.steps, .steps = track.stretch};
    if (chord.ends_with('!') || chord.ends_with('?')) {
      note.velocity = chord.back() == '!' ? kAccentVelocity : kSoftVelocity;
      chord.remove_suffix(1);
    }
    if (const size_t arrow = chord.find('>'); arrow != std::string_view::npos) {
      // "C5>E5" is 76 - 72 = 4 semitones up. Key has to read all the text on each side as one
      // name, so a glide can't be joined with a chord.
      note.glide = Key(track, chord.substr(arrow + 1)) - Key(track, chord.substr(0, arrow));
      if (std::abs(note.glide) > kMaxGlide) Fail("a glide spans two octaves at most");
      chord = chord.substr(0, arrow);
    }
    // Runs on while from equals the size, so that an empty name, as in "C5+" or a bare "!",
    // reaches Key and is refused.
    for (size_t from = 0; from <= chord.size();) {
      const size_t plus = std::min(chord.find('+', from), chord.size());
      note.key = Key(track, chord.substr(from, plus - from));
      track.notes.push_back(note);
      from = plus + 1;
    }
  }

  int Key(const Track& track, std::string_view name) const {
    if (track.drums) return Lookup(kDrums, name, "drum");
    // A letter's place in this string is its distance from C in semitones, and the blanks are the
    // black keys. "Bb4" is (4 + 1) * 12 + 11 - 1 = 70, and "C4" is 60.
    constexpr std::string_view kOctave = "C D EF G A B";
    const size_t letter = name.size() < 2 ? std::string_view::npos : kOctave.find(name[0]);
    if (letter == std::string_view::npos) Fail(fmt::format("\"{}\" is not a note", name));
    // The second character is there, as names shorter than two were refused above.
    const int accidental = name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 0;
    const int octave = Number(name.substr(accidental == 0 ? 1 : 2), 0, 8);
    return (octave + 1) * static_cast<int>(kOctave.size()) + static_cast<int>(letter) + accidental;
  }

  int Lookup(const Names& names, std::string_view name, std::string_view what) const {
    const auto found = names.find(name);
    if (found == names.end()) Fail(fmt::format("unknown {} \"{}\"", what, name));
    return found->second;
  }

  // Leaves the value alone and returns false when the word isn't this option, so that the caller
  // can try the next.
  bool Option(std::string_view word, std::string_view name, int low, int high, int& value) const {
    const size_t equals = word.find('=');
    if (equals == std::string_view::npos || word.substr(0, equals) != name) return false;
    value = Number(word.substr(equals + 1), low, high);
    return true;
  }

  // The whole text has to be a number: an empty text, "5x" and a number too large for an int all
  // fail, as does one outside the range.
  int Number(std::string_view text, int low, int high) const {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
      Fail(fmt::format("\"{}\" is not a number from {} to {}", text, low, high));
    }
    return value;
  }

  // Reports the line where the score begins, as the parser has reached the end of the text by now.
  static void Check(const Score& score) {
    if (score.tracks.empty()) throw ScoreError(score.line, fmt::format("{} has no notes", score.name));
    for (const Track& track : score.tracks) {
      // Comes before the division below: a track with a note has at least one step, so the
      // remainder is never taken by zero.
      if (track.notes.empty()) throw ScoreError(score.line, fmt::format("an instrument of {} is silent", score.name));
      // The synthesizer repeats shorter tracks until the loop is full. Beside a track of 16 steps
      // one of 8 fits, but one of 6 would be cut off in the middle.
      if (score.loop && score.Steps() % track.steps != 0) {
        throw ScoreError(score.line, fmt::format("a track of {} steps does not fit the {} steps of {}", track.steps,
                                                 score.Steps(), score.name));
      }
    }
  }

  int _line = 0;
  std::vector<Score> _scores;
};

}  // namespace

// The longest track sets the length; without tracks it is 0.
int Score::Steps() const {
  int steps = 0;
  for (const Track& track : tracks) steps = std::max(steps, track.steps);
  return steps;
}

std::vector<Score> ParseScores(std::string_view text) { return Parser().Parse(text); }

}  // namespace velmora::pack
