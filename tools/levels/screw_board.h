#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "modes/screw/core/level/level_data.h"
#include "modes/screw/core/rules/screw_rules.h"

// A screw level played by the game's rules without pictures or physics. What covers a screw is told from the pieces'
// outlines: a panel stays where it was built while it holds a screw, may swing round its last one, and is gone once it
// holds none.
namespace velmora::levels::screw {

using ScrewScripts::EAdditionalPlayType;
using ScrewScripts::LevelDataNew;

// The touch circle of a screw.
inline constexpr float kScrewRadius = 0.45f;

struct Piece {
  int id = 0;
  int layer = 0;
  int panel = -1;  // Its index in Board::panels; -1 for a screw on no panel.
  int color = 0;
  int shape = 0;
  float x = 0;
  float y = 0;
  ScrewScripts::ScrewRules::Obstacles obstacles;
  // The screws that its key, chain link, rope and swap rope lead to, with -1 where absent.
  int keyFor = -1;
  int chainLock = -1;
  int rope = -1;
  int swap = -1;
  bool swapMain = false;  // The one of the pair that keeps the rope.
};

struct Outline {
  std::vector<std::pair<float, float>> points;  // In world units.
};

struct BoardPanel {
  int id = 0;
  int layer = 0;
  std::vector<Outline> outlines;
};

struct BoxSlot {
  int color = 0;
  std::vector<int> shapes;
};

// A level as its rules see it.
struct Board {
  int bufferHoles = 0;
  std::vector<Piece> screws;
  std::vector<BoardPanel> panels;
  std::vector<BoxSlot> boxes;
  // What may cover each screw: the panels of higher layers that touch its circle where they were built, or that
  // could while they swing on one of their screws, and the screws of higher layers that touch it.
  struct Cover {
    int panel = 0;
    bool built = false;
    std::vector<int> swingingOn;
  };
  std::vector<std::vector<Cover>> coveringPanels;
  std::vector<std::vector<int>> coveringScrews;
  std::vector<std::vector<int>> panelScrews;
  // The panels of the same layer that a panel could land on as it falls: it is let go only once they have gone, for a
  // panel at rest on another would cover what lies under it.
  std::vector<std::vector<int>> fallsOnto;
  int IndexOf(int screwId) const;
};

Board MakeBoard(const LevelDataNew& level);

// Whether the point lies inside the outline or within `reach` of it.
bool Touches(const Outline& outline, float x, float y, float reach);

enum class Ending { Playing, Won, BufferFull, AllFrozen, AllSwitchedOff, Burst, Stuck };

// A level being played. Moves are screw indices of the board.
class Play {
 public:
  explicit Play(const Board& board);

  // The screws a tap would take now.
  std::vector<int> Takeable() const;
  // Whether that screw would go straight into the box, and not to the buffer.
  bool FitsBox(int screw) const;
  // Takes the screw (and its roped partner) and runs the boxes; the ending after it.
  Ending Take(int screw);
  Ending Status() const { return _ending; }
  // The screws left on the board.
  int OnBoard() const;
  int FrontBox() const { return _front; }
  bool OnBoard(int screw) const { return _onBoard[screw] != 0; }
  // Identifies the state, for the search.
  uint64_t Key() const;

 private:
  // Where a taken screw goes: a hole of the box in front, else a hole of the buffer, else nowhere.
  struct Place {
    int box = -1;
    int buffer = -1;
    bool Any() const { return box >= 0 || buffer >= 0; }
  };

  bool Covered(int screw) const;
  bool Free(int screw, bool withRopes) const;
  bool Top(int screw) const;
  Place PlaceOf(int screw) const;
  void Leave(int screw, Place place);
  void RunBoxes();
  void StepObstacles();
  void TradeSwapPairs(int tapped);
  Ending Test() const;
  std::vector<ScrewScripts::ScrewRules::Hole> Buffer() const;

  const Board* _board;
  std::vector<Piece> _pieces;
  std::vector<char> _onBoard;
  std::vector<int> _panelScrews;  // Screws left per panel.
  std::vector<int> _buffer;       // The screw in each hole, -1 in an empty one.
  int _front = 0;
  std::vector<ScrewScripts::ScrewRules::Hole> _frontHoles;
  Ending _ending = Ending::Playing;
};

// The taps that win, found by a search that gives up after that many positions.
std::optional<std::vector<int>> Solve(const Board& board, int budget = 200000);
// The taps that make the level fail, found the same way.
std::optional<std::vector<int>> Lose(const Board& board, int budget = 200000);
// Whether a player who takes at random among what fits the box, else among what is takeable, wins.
bool GreedyWins(const Board& board, std::mt19937& random);

// What the packer refuses in a level file, each as a sentence; empty when it is sound.
std::vector<std::string> FindFaults(const LevelDataNew& level);

}  // namespace velmora::levels::screw
