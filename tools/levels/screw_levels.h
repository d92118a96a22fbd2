#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "levels/shape.h"
#include "modes/screw/core/configs/screw_rows.h"
#include "modes/screw/core/level/level_data.h"

// Screw levels written short: outlines drawn once, then for each level its panels by layer, its obstacles and how its
// colours are dealt. The packer makes from them the level files and the level and loop tables.
//
//   shape bar9  -4.5,-1 4.5,-1 4.5,1 -4.5,1 | -3.5,0 0,0 3.5,0
//
//   level 7  holes=5 box=3 colors=3 ready=80 seed=2 time=0 hard=0 random=1 bg=1 teach=2
//     0: bar9 0,2 | bar9 0,-3 15
//     1: sq2 -2,0
//     ice 3 5          switch 4 +6        bomb 6:5
//     rope 1-7         swap 2-8           lock 3<9      chain 5<7,8
//     groupB ready=60 seed=4
//   loop 81-100
//
// A panel is an outline at a point, turned by degrees; each of its holes holds a screw. Screws are numbered from 1 in
// the order written, and the obstacles name them: "+6" starts open, "6:5" bursts after five moves, "3<9" is opened by
// the key on 9, "5<7,8" is chained by links on 7 and 8. `box` is the holes of a box, `colors` how many colours the
// boxes use, `heads` how many kinds of head, and `ready` the percentage of screws dealt in an order that a player can
// take straight into their box; the rest must wait in the buffer.
namespace velmora::levels::screw {

struct PanelOutline {
  std::vector<std::pair<float, float>> points;
  std::vector<std::pair<float, float>> holes;
};

using Outlines = std::map<std::string, PanelOutline, std::less<>>;

// Throws SourceError.
void ReadOutlines(std::string_view text, Outlines& outlines);

struct Deal {
  int holes = 5;
  int box = 3;
  int colors = 2;
  int heads = 1;
  int ready = 100;
  int seed = 1;
};

struct PlacedPanel {
  std::string shape;
  float x = 0;
  float y = 0;
  float turn = 0;
  int layer = 0;
};

struct LevelSketch {
  int id = 0;
  int line = 0;
  Deal deal;
  Deal groupB;
  bool hasGroupB = false;
  int time = 0;
  bool hard = false;
  int random = 0;
  int bg = 1;
  int teach = 0;  // The kind of obstacle that the level teaches.
  std::vector<PlacedPanel> panels;
  // The level's obstacles, as written, by kind.
  std::vector<std::pair<std::string, std::string>> obstacles;
};

struct LevelList {
  std::vector<LevelSketch> levels;
  std::vector<int> loop;
};

// Throws SourceError.
void ReadLevelSketches(std::string_view text, LevelList& list);

// The level file dealt from a sketch with those settings; throws SourceError when no deal of it can be won or when it
// breaks a rule of the level files.
ScrewScripts::LevelDataNew DealLevel(const LevelSketch& sketch, const Outlines& outlines, const Deal& deal);

// The files and tables of all levels: file ids to files, and the rows.
struct PackedLevels {
  std::map<int, ScrewScripts::LevelDataNew> files;
  std::vector<ScrewScripts::TableLevelConfig> rows;
  std::vector<ScrewScripts::TableLoop> loop;
};
PackedLevels PackLevelList(const LevelList& list, const Outlines& outlines);

// The file ids of a level's easier deals and of its second group's deal.
int EasierFileId(int levelId, int step);
int GroupBFileId(int levelId);

}  // namespace velmora::levels::screw
