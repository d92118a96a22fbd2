#pragma once

#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "drive/clock_bounds.h"
#include "drive/driver.h"
#include "drive/listed_runs_watch.h"
#include "engine/core/random.h"
#include "engine/render/bitmap.h"

namespace velmora {

// The game that a monkey keeps to. It heads for that mode's tab and its levels whenever it finds itself elsewhere;
// with Any it goes where its taps take it.
enum class MonkeyMode { Any, Tile, Screw, TripleMatch, Care };
// "any", "tile", "screw", "3d" or "care".
std::optional<MonkeyMode> MonkeyModeNamed(std::string_view name);

// The last screw level won, 0 before the first.
int ScrewLevel();
// Of the creature's care levels.
int CareLevelsFinished();

// Plays at random from a clean start, or on from the saved game of its driver's data folder: taps, drags, types,
// presses back, pauses, jumps the clock (often just past the end of an activity or of its rewards; keeping to no mode,
// it may stay at a home after a jump) and drops the network. It favours what claims or buys. The same seed, given to it
// and to its driver, repeats a run.
class Monkey {
 public:
  Monkey(Driver& game, int64_t seed, MonkeyMode mode = MonkeyMode::Any) : _game(game), _chance(seed), _mode(mode) {}

  // Launches the game. Ends early at an engine error (the driver's stalls among them: input switched off with nothing
  // on the screen to account for it, a frame's work that grows without end), a negative balance, an activity that the
  // server lists missing from the game for a minute of play at a home (ListedRunsWatch), a minute of play
  // with nothing to touch and nothing in flight, with only a guide to touch whose target a finger cannot get to, or
  // with a guide that stays for three minutes while it taps where the guide points, and gives that with the moves that
  // led to it.
  std::optional<std::string> Play(int frames);
  // The same, on the game as it stands, for that many frames more.
  std::optional<std::string> PlayOn(int frames);
  // How far it got, and the memory that the process held after each tenth of the run, with the atlases that the game
  // kept loaded: a room or a theme left behind shows there first.
  std::string Summary() const;
  // The frames drawn again with nothing kept, and of them those that showed a kept layer and the lit things' kept
  // picture, those left as the frame before, those drawn only where they changed and those drawn over the kept
  // picture of what stood still beneath what changed.
  struct Comparisons {
    int frames = 0;
    int withLayer = 0;
    int withKeptSolids = 0;
    int leftAsItWas = 0;
    int inPart = 0;
    int overGround = 0;
    int fromHiding = 0;
    int fromPlainCopies = 0;
    // Of those compared, the ones alike in every pixel.
    int alikeToTheBit = 0;
  };
  Comparisons PicturesCompared() const { return _compared; }
  // Its jumps of the clock also set the device's clock alone, as its owner can: back an hour or a day, to 1970, on a
  // week, or right again.
  void SetsTheDeviceClock(bool sets) { _setsTheDeviceClock = sets; }
  // Sums up every move and the frame it was made in: two runs that played alike give the same value.
  uint64_t PathDigest() const { return _pathDigest; }
  // By kind ("tile", "item", "screw", "care tap", ...), the pieces taken and the care levels' gestures made so far.
  const std::map<std::string, int>& PiecesTaken() const { return _piecesTaken; }
  // Where each move goes as it is made, a line each, or nowhere.
  void WriteMovesTo(std::ostream* moves) { _moves = moves; }
  // Every that many frames, a line of the memory held: the frame, the seconds since play began, and the megabytes
  // resident (and of those, the anonymous ones: what no file backs), in the heap's small and large blocks and free but
  // kept by the heap (under the address sanitizer, its live blocks and what its allocator holds beyond them), with the
  // atlases held; and a line of what the game's caches and scene hold.
  void WriteMemoryTo(std::ostream* memory, int everyFrames) {
    _memory = memory;
    _memoryEvery = everyFrames;
  }
  // The last frame of the first move whose frames end that many or more after the frame checked before is drawn as the
  // game draws it, with what the device keeps from the frames before, and again with nothing kept: a move is followed
  // by 1 to 19 frames, one in ten by up to 119, so at 5 about one frame in 21 is checked. Pictures apart by a step in
  // one pixel end the run (FrameApart), and so does a run that compared none. For a driver that draws each frame, so
  // that what is kept is what a window would have kept. Both pictures go to files whose names begin with `pictures`,
  // where given.
  void ComparePicturesEvery(int everyFrames, std::string pictures = {}) {
    _compareEvery = everyFrames;
    _pictures = std::move(pictures);
  }

  // In megabytes, but for the atlases.
  struct MemoryReading {
    int64_t resident = 0;
    int64_t anonymous = 0;
    int64_t smallBlocks = 0;
    int64_t largeBlocks = 0;
    int64_t freeKept = 0;
    int64_t atlases = 0;
  };

 private:
  void Move();
  // Taps the next step into the mode's play, when one can be reached; false otherwise.
  bool HeadForTheMode(const std::vector<Ref<Node>>& controls);
  void TapControl(const std::vector<Ref<Node>>& controls);
  void JumpTheClock();
  void SetTheDeviceClock();
  void SetOnline(bool online);
  void Note(std::string move);
  void Track(std::string_view move);
  std::optional<std::string> FindFault();
  std::optional<std::string> ComparePictures();
  bool Rolls(int percent) { return _chance.Range(0, 100) < percent; }
  Vec2 AnyPixel();

  Driver& _game;
  RandomGenerator _chance;
  MonkeyMode _mode;
  bool _setsTheDeviceClock = false;
  CountsAndWaitsWatch _countsAndWaits;
  ListedRunsWatch _listedRuns;
  // The pieces taken in each mode's play, and the care levels' gestures.
  std::map<std::string, int> _piecesTaken;
  std::deque<std::string> _lastMoves;
  std::set<std::string> _controlsTapped;
  int _lastFreeFrame = 0;
  // The guide that held the screen at the last move, with why its targets could not be reached, or empty.
  std::string _heldByGuide;
  // The guide on screen at the last move, since which frame, and the taps made where it points since.
  std::string _guideShown;
  int64_t _guideShownSince = 0;
  int _tapsWhereTheGuidePoints = 0;
  std::vector<MemoryReading> _memoryAtTenths;
  uint64_t _pathDigest = 0;
  std::ostream* _moves = nullptr;
  std::ostream* _memory = nullptr;
  int _memoryEvery = 0;
  int _compareEvery = 0;
  int64_t _nextComparison = 0;
  std::string _pictures;
  std::vector<std::string> _lastFrameNotes;
  // What the last frames noted, by frame, the compared one last.
  static constexpr int kFramesNotedBeforeApart = 150;
  std::deque<std::pair<int64_t, std::vector<std::string>>> _framesNoted;
  bool _lastFrameLeft = false;
  Comparisons _compared;
};

// Where a frame drawn with what the device kept is apart from it drawn afresh with nothing kept, in any pixel by any
// step: where and by how much; none where they are alike.
std::optional<std::string> FrameApart(const Bitmap& kept, const Bitmap& fresh);

}  // namespace velmora
