#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::pack {

// One key of an instrument, held for a number of steps.
struct Note {
  int start = 0;
  int steps = 1;
  int key = 60;
  int velocity = 96;
  int glide = 0;  // Semitones that the pitch slides while the key is held.
};

// What one instrument plays.
struct Track {
  int program = 0;  // General MIDI, counted from 0.
  bool drums = false;
  int volume = 80;  // Per cent.
  int pan = 0;      // -100 (left) to 100.
  int stretch = 1;  // Steps of the score that one written step takes.
  int steps = 0;
  std::vector<Note> notes;
};

// A sound or a music loop as written in a note list (docs/content.md).
struct Score {
  std::string name;
  int line = 0;
  bool loop = false;
  int stepMilliseconds = 70;
  int level = 70;   // The peak, in per cent of full scale.
  int reverb = 20;  // Per cent.
  std::vector<Track> tracks;

  int Steps() const;
};

class ScoreError : public std::runtime_error {
 public:
  ScoreError(int line, const std::string& message) : std::runtime_error(message), _line(line) {}
  int Line() const { return _line; }

 private:
  int _line;
};

// Every score of a note list. Throws ScoreError.
std::vector<Score> ParseScores(std::string_view text);

}  // namespace velmora::pack
