/*
 * Turns written text into dealt screw levels and the table rows that name them. ReadOutlines and
 * ReadLevelSketches parse the shapes and sketches, PackLevelList walks the sketches, and DealLevel
 * builds a board for each deal. DealLevel works backwards: it plays the board with random taps to
 * learn an order in which the screws can leave, cuts that order into boxes, and colours the screws
 * to match. The generators are seeded from the sketch, so the same text built with the same
 * standard library gives the same deals. Bad input throws SourceError with the line it was read
 * from, where one is known.
 */
#include "levels/screw_levels.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>

#include "engine/core/numbers.h"
#include "levels/screw_board.h"

namespace velmora::levels::screw {
namespace {

using ScrewScripts::EScrewShape;
using ScrewScripts::LayerData;
using ScrewScripts::PanelData;
using ScrewScripts::ScrewBoxData;
using ScrewScripts::ScrewData;

// Tries per level before it is refused, and how far the solver looks at each.
constexpr int kDealTries = 60;
// A tenth of Solve's default budget, since a level may need up to kDealTries searches. A deal that
// needs a longer search counts as lost and the next one is tried.
constexpr int kSolverBudget = 20000;

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

float Number(std::string_view text, int line) {
  const auto value = Numbers::TryParseFloat(text);
  if (!value) throw SourceError(line, fmt::format("'{}' is not a number", text));
  return *value;
}

int Whole(std::string_view text, int line) {
  const auto value = Numbers::TryParseInt(text);
  if (!value) throw SourceError(line, fmt::format("'{}' is not a whole number", text));
  return *value;
}

std::pair<float, float> Point(std::string_view text, int line) {
  const size_t comma = text.find(',');
  if (comma == text.npos) throw SourceError(line, fmt::format("'{}' is not a point x,y", text));
  return {Number(text.substr(0, comma), line), Number(text.substr(comma + 1), line)};
}

// Splits at commas: "7,12" gives 7 and 12. The last number has no comma after it, so the end of
// the text stands in for one. An empty piece, as after a trailing comma, still goes to Whole.
std::vector<int> IdList(std::string_view text, int line) {
  std::vector<int> numbers;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    numbers.push_back(Whole(text.substr(start, comma - start), line));
    start = comma + 1;
  }
  return numbers;
}

// Reads one KEY=NUMBER word. Some keys belong to the deal and others to the whole sketch, hence
// the two targets: a group B line passes a throwaway sketch, so there only the deal's keys have an
// effect.
void ReadSetting(std::string_view word, LevelSketch& sketch, Deal& deal, int line) {
  const size_t equals = word.find('=');
  if (equals == word.npos) throw SourceError(line, fmt::format("'{}' is not a setting", word));
  const std::string_view key = word.substr(0, equals);
  const int value = Whole(word.substr(equals + 1), line);
  if (key == "holes") {
    deal.holes = value;
  } else if (key == "box") {
    deal.box = value;
  } else if (key == "colors") {
    deal.colors = value;
  } else if (key == "heads") {
    deal.heads = value;
  } else if (key == "ready") {
    deal.ready = value;
  } else if (key == "seed") {
    deal.seed = value;
  } else if (key == "time") {
    sketch.time = value;
  } else if (key == "hard") {
    sketch.hard = value != 0;
  } else if (key == "random") {
    sketch.random = value;
  } else if (key == "bg") {
    sketch.bg = value;
  } else if (key == "teach") {
    sketch.teach = value;
  } else {
    throw SourceError(line, fmt::format("no setting '{}'", key));
  }
}

struct Line {
  int number;
  std::string text;
};

// Cuts each line at '#' and drops the blank ones, but counts them all, so that the numbers in
// error messages match the source text. A last line without a newline is read too.
std::vector<Line> MeaningfulLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    ++number;
    std::string line(text.substr(start, end - start));
    if (const size_t hash = line.find('#'); hash != line.npos) line.resize(hash);
    if (line.find_first_not_of(" \t\r") != line.npos) lines.push_back({number, line});
    start = end + 1;
  }
  return lines;
}

// Turns a point about the origin by an angle whose cosine and sine are worked out once. With c = 0
// and s = 1, a quarter turn, (1, 0) becomes (0, 1).
struct Rotation {
  float c;
  float s;
  std::pair<float, float> operator()(std::pair<float, float> p) const {
    return {p.first * c - p.second * s, p.first * s + p.second * c};
  }
};

// The box sizes for that many screws: all `box` but at the end, where 2 to 4 take up the rest.
std::vector<int> BoxSizes(int screws, int box, int line) {
  if (box < 2 || box > 4) throw SourceError(line, "a box has 2 to 4 holes");
  if (screws < 2) throw SourceError(line, "a level needs two screws at least");
  // The division leaves only full boxes: 11 screws in boxes of 3 give 3, 3, 3 and a rest of 2,
  // which becomes a box of its own.
  std::vector<int> sizes(screws / box, box);
  const int rest = screws % box;
  if (rest >= 2) {
    sizes.push_back(rest);
  } else if (rest == 1) {
    // A single screw left over cannot have a box to itself. With boxes of 3 the last one grows, so
    // 10 screws give 3, 3, 4. A box of 4 cannot grow, so its last five screws are split, and 9
    // screws give 4, 3, 2. A full box is sure to exist here, as there are at least two screws.
    if (box < 4) {
      sizes.back() += 1;
    } else {
      sizes.back() = 3;
      sizes.push_back(2);
    }
  }
  return sizes;
}

}  // namespace

// Level 7 gets the files 10072 and 10074 for steps 2 and 4, and 20007 for group B. The ranges stay
// apart for level numbers below 1000.
int EasierFileId(int levelId, int step) { return 10000 + levelId * 10 + step; }
int GroupBFileId(int levelId) { return 20000 + levelId; }

void ReadOutlines(std::string_view text, Outlines& outlines) {
  for (const Line& line : MeaningfulLines(text)) {
    const std::vector<std::string> words = Words(line.text);
    if (words.size() < 2 || words[0] != "shape") throw SourceError(line.number, "expected: shape NAME points | holes");
    PanelOutline outline;
    bool holes = false;
    // Points before the bar form the edge and those after it are the screw holes. A shape may have
    // no holes, and then its panels bring no screws.
    for (size_t i = 2; i < words.size(); ++i) {
      if (words[i] == "|") {
        holes = true;
        continue;
      }
      (holes ? outline.holes : outline.points).push_back(Point(words[i], line.number));
    }
    if (outline.points.size() < 3) throw SourceError(line.number, "an outline has three points at least");
    // emplace keeps the earlier shape when the name is taken and reports it through `second`.
    if (!outlines.emplace(words[1], std::move(outline)).second)
      throw SourceError(line.number, fmt::format("the shape {} is drawn twice", words[1]));
  }
}

void ReadLevelSketches(std::string_view text, LevelList& list) {
  // Points at the level whose lines are being read, and stays null until the first 'level' line.
  // It points into list.levels, so it must be set anew after every push_back, which may move the
  // elements.
  LevelSketch* level = nullptr;
  static const std::vector<std::string> kinds = {"ice", "switch", "bomb", "rope", "swap", "lock", "chain"};
  for (const Line& line : MeaningfulLines(text)) {
    const std::vector<std::string> words = Words(line.text);
    if (words[0] == "level") {
      if (words.size() < 2) throw SourceError(line.number, "a level needs its number");
      list.levels.push_back({.id = Whole(words[1], line.number), .line = line.number});
      level = &list.levels.back();
      // Only the step from the level before is checked, so the first level may have any number.
      if (list.levels.size() > 1 && level->id != list.levels[list.levels.size() - 2].id + 1)
        throw SourceError(line.number, "levels are numbered in turn");
      for (size_t i = 2; i < words.size(); ++i) ReadSetting(words[i], *level, level->deal, line.number);
      // Copied once the level's own settings are read, so a groupB line needs to name only what
      // differs from them.
      level->groupB = level->deal;
      continue;
    }
    if (words[0] == "loop") {
      if (words.size() != 2 || words[1].find('-') == std::string::npos)
        throw SourceError(line.number, "loop FIRST-LAST");
      const size_t dash = words[1].find('-');
      const int first = Whole(std::string_view(words[1]).substr(0, dash), line.number);
      const int last = Whole(std::string_view(words[1]).substr(dash + 1), line.number);
      // Both ends are included, and a range whose end is below its start adds nothing. Loop lines
      // can stand before the first level, and their levels are checked only in PackLevelList.
      for (int id = first; id <= last; ++id) list.loop.push_back(id);
      continue;
    }
    if (!level) throw SourceError(line.number, "a level's lines come after its 'level' line");
    if (words[0] == "groupB") {
      level->hasGroupB = true;
      LevelSketch ignored;
      for (size_t i = 1; i < words.size(); ++i) ReadSetting(words[i], ignored, level->groupB, line.number);
      continue;
    }
    // A layer line such as "2: plate 0,1.5 90 | disc 1,0" places two panels on layer 2, the second
    // without a turn. Flush runs at each bar and once more at the end, because no bar follows the
    // last panel. Empty stretches between bars are skipped.
    if (words[0].ends_with(':')) {
      const int layer = Whole(std::string_view(words[0]).substr(0, words[0].size() - 1), line.number);
      std::vector<std::string> panel;
      const auto flush = [&] {
        if (panel.empty()) return;
        if (panel.size() < 2 || panel.size() > 3) throw SourceError(line.number, "a panel is: SHAPE x,y [degrees]");
        const auto [x, y] = Point(panel[1], line.number);
        level->panels.push_back({.shape = panel[0],
                                 .x = x,
                                 .y = y,
                                 .turn = panel.size() == 3 ? Number(panel[2], line.number) : 0,
                                 .layer = layer});
        panel.clear();
      };
      for (size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "|") {
          flush();
        } else {
          panel.push_back(words[i]);
        }
      }
      flush();
      continue;
    }
    // Obstacle lines: KIND ARGS... [KIND ARGS...]
    std::string kind;
    // A kind holds until the next one is named: "ice 3 5 bomb 7:4" stores ice 3, ice 5 and bomb
    // 7:4. The arguments stay as text here, since the screws they name are numbered only when
    // DealLevel builds the board.
    for (const std::string& word : words) {
      if (std::ranges::find(kinds, word) != kinds.end()) {
        kind = word;
      } else if (kind.empty()) {
        throw SourceError(line.number, fmt::format("'{}' is no obstacle", word));
      } else {
        level->obstacles.emplace_back(kind, word);
      }
    }
  }
}

ScrewScripts::LevelDataNew DealLevel(const LevelSketch& sketch, const Outlines& outlines, const Deal& deal) {
  using K = EAdditionalPlayType;
  const int line = sketch.line;
  ScrewScripts::LevelDataNew level{
      .levelId = sketch.id,
      .emptyHoleInitCount = deal.holes,
      .difficulty = sketch.hard ? ScrewScripts::EGameDifficulty::Difficult : ScrewScripts::EGameDifficulty::Normal,
      .gameMode = sketch.time > 0 ? ScrewScripts::EGameMode::TimeLimit : ScrewScripts::EGameMode::Normal,
      .limitTime = sketch.time};
  // This generator colours only the panels and is apart from the one used for each try. Deals of a
  // sketch that share a seed, such as the easier ones, therefore keep the same panel colours.
  std::mt19937 colours(static_cast<unsigned>(deal.seed));
  std::vector<int> panelColours{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::ranges::shuffle(panelColours, colours);

  // The board: panels by layer, screws numbered as written.
  std::map<int, LayerData> layers;
  std::vector<ScrewData*> screws;
  int nextScrew = 1;
  for (size_t p = 0; p < sketch.panels.size(); ++p) {
    const PlacedPanel& placed = sketch.panels[p];
    const auto outline = outlines.find(placed.shape);
    if (outline == outlines.end()) throw SourceError(line, fmt::format("no shape {}", placed.shape));
    PanelData panel{.id = static_cast<int>(p) + 1,
                    .layerIndex = placed.layer,
                    .colorType = panelColours[p % panelColours.size()],
                    .worldPos = {placed.x, placed.y},
                    .worldRotZ = placed.turn,
                    .panelShapeSpriteName = placed.shape};
    // The outline is stored as drawn, next to the panel's position and turn. The screws have world
    // positions instead, so each hole is turned and then moved: the hole (1, 0) on a panel at (2,
    // 3) with a quarter turn lands on (2, 4). Rounding to hundredths removes the small errors of
    // the sine and cosine.
    auto& points = panel.colliderPoints[0];
    for (const auto& [x, y] : outline->second.points) points.push_back({x, y});
    const float radians = ScrewScripts::FloorRotation(placed.turn) * std::numbers::pi_v<float> / 180;
    const Rotation turn{std::cos(radians), std::sin(radians)};
    for (const auto& hole : outline->second.holes) {
      const auto [x, y] = turn(hole);
      panel.screwDatas.push_back(
          {.id = nextScrew++,
           .layerIndex = placed.layer,
           .worldPos = {std::round((placed.x + x) * 100) / 100, std::round((placed.y + y) * 100) / 100}});
    }
    LayerData& layer = layers[placed.layer];
    layer.layerIndex = placed.layer;
    layer.panelDatas.push_back(std::move(panel));
  }
  // The map hands the layers over from the lowest index up, whatever order the sketch names them
  // in.
  for (auto& [index, layer] : layers) level.layerDatas.push_back(std::move(layer));
  // The pointers are taken only once all layers, panels and screws are in place. Adding to those
  // vectors after this point could leave them dangling.
  for (auto& layer : level.layerDatas)
    for (auto& panel : layer.panelDatas)
      for (auto& screw : panel.screwDatas) screws.push_back(&screw);
  // Screws are numbered in the order the panels are written, which need not be layer order. Sorted
  // by id, and with ids running from 1 to n without gaps, screw k sits at index k - 1, which the
  // lookup below relies on.
  std::ranges::sort(screws, {}, &ScrewData::id);
  const int n = static_cast<int>(screws.size());
  const auto screw = [&](int id) -> ScrewData& {
    if (id < 1 || id > n) throw SourceError(line, fmt::format("there is no screw {}", id));
    return *screws[id - 1];
  };
  // Splits at the first mark: "7:4" gives the screw number 7 and the rest "4". The rest is a view
  // into the sketch's own text, so it must not outlive it.
  const auto pair = [&](const std::string& text, char mark) {
    const size_t at = text.find(mark);
    if (at == text.npos) throw SourceError(line, fmt::format("'{}' needs '{}'", text, mark));
    return std::pair{Whole(std::string_view(text).substr(0, at), line), std::string_view(text).substr(at + 1)};
  };
  for (const auto& [kind, text] : sketch.obstacles) {
    if (kind == "ice") {
      screw(Whole(text, line)).holdAdditionalPlayTypes.push_back(K::Ice);
    } else if (kind == "switch") {
      // "+5" makes screw 5 a switch that starts open, and "5" one that starts closed.
      const bool open = text.starts_with('+');
      ScrewData& s = screw(Whole(open ? std::string_view(text).substr(1) : std::string_view(text), line));
      s.holdAdditionalPlayTypes.push_back(K::Switch);
      s.switchInitState = open;
    } else if (kind == "bomb") {
      const auto [id, moves] = pair(text, ':');
      screw(id).holdAdditionalPlayTypes.push_back(K::Bomb);
      screw(id).bombStep = Whole(moves, line);
    } else if (kind == "rope" || kind == "swap") {
      const auto [a, rest] = pair(text, '-');
      // Both ends get the obstacle and each other's id, so "3-8" and "8-3" link the screws alike.
      const int b = Whole(rest, line);
      const K type = kind == "rope" ? K::Rope : K::SwapRope;
      screw(a).holdAdditionalPlayTypes.push_back(type);
      screw(b).holdAdditionalPlayTypes.push_back(type);
      (kind == "rope" ? screw(a).connectScrewId_Rope : screw(a).connectScrewId_SwapRope) = b;
      (kind == "rope" ? screw(b).connectScrewId_Rope : screw(b).connectScrewId_SwapRope) = a;
    } else if (kind == "lock") {
      // "5<9" locks screw 5 and puts its key on screw 9. Each end stores the id of the other.
      const auto [locked, rest] = pair(text, '<');
      const int key = Whole(rest, line);
      screw(locked).holdAdditionalPlayTypes.push_back(K::Lock);
      screw(locked).connectScrewId_Lock2Key = key;
      screw(key).holdAdditionalPlayTypes.push_back(K::LockKey);
      screw(key).connectScrewId_Key2Lock = locked;
    } else if (kind == "chain") {
      const auto [locked, rest] = pair(text, '<');
      screw(locked).holdAdditionalPlayTypes.push_back(K::ChainLock);
      // "5<7,8" chains screw 5 to the links 7 and 8. The locked screw collects all its links,
      // while a link's list is assigned and so holds just the one lock it leads to.
      for (const int link : IdList(rest, line)) {
        screw(locked).connectScrewIdList_Chain.push_back(link);
        screw(link).holdAdditionalPlayTypes.push_back(K::ChainLink);
        screw(link).connectScrewIdList_Chain = {locked};
      }
    }
  }
  const std::vector<int> sizes = BoxSizes(n, deal.box, line);
  if (deal.colors < 1 || deal.colors > 10) throw SourceError(line, "1 to 10 colours");
  if (deal.heads < 1 || deal.heads > 4) throw SourceError(line, "1 to 4 heads");

  // Deals until the solver wins: an order in which every screw could go straight into its box, some of it shuffled
  // between neighbouring boxes so that those screws must wait.
  ScrewScripts::LevelDataNew blank = level;
  // This copy is made before any screw is dealt a colour, and its boxes have the right sizes but
  // all the same colour. It serves only to find an order of leaving. The pointers in `screws`
  // still lead into `level`, so the colours dealt later do not touch it.
  for (const int size : sizes) {
    blank.screwBoxDatas.push_back({.colorType = 0});
    blank.screwBoxDatas.back().screwBoxHoleDatas.resize(size);
  }
  blank.emptyHoleInitCount = std::max(deal.holes, 1);
  const Board open = MakeBoard(blank);
  std::string lastFault = "no order takes every screw";
  for (int attempt = 0; attempt < kDealTries; ++attempt) {
    // Each try gets its own seed. With seed 1 the tries use 7919 to 7978 and with seed 2 they
    // start at 15838, so neighbouring seeds share no try.
    std::mt19937 random(static_cast<unsigned>(deal.seed * 7919 + attempt));
    Play play(open);
    // token[i] is the token that screw i holds now, and at the start it is the screw's own index.
    // It follows the trades of swap pairs, so that a colour can later be given to the screw where
    // it must start.
    std::vector<int> token(n);
    for (int i = 0; i < n; ++i) token[i] = i;
    std::vector<int> leftOrder;  // Screw indices as they leave.
    while (play.Status() == Ending::Playing) {
      std::vector<int> takeable = play.Takeable();
      if (takeable.empty()) break;
      // A bomb is taken before it bursts.
      std::vector<int> bombs;
      std::ranges::copy_if(takeable, std::back_inserter(bombs),
                           [&](int s) { return open.screws[s].obstacles.bomb > 0; });
      // When bombs can be taken, about two picks in three come from them alone. The remaining
      // third keeps the orders varied, and a try that ends in a burst is dropped below.
      const std::vector<int>& from = !bombs.empty() && random() % 3 != 0 ? bombs : takeable;
      const int tapped = from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
      // One tap can take a roped partner as well, so the screws that left are found by comparing
      // the board before and after. Those that leave together are listed by index.
      std::vector<char> before(n);
      for (int i = 0; i < n; ++i) before[i] = play.OnBoard(i);
      play.Take(tapped);
      for (int i = 0; i < n; ++i)
        if (before[i] && !play.OnBoard(i)) leftOrder.push_back(i);
      // The swap pairs that stay trade what they hold.
      for (int i = 0; i < n; ++i) {
        const Piece& piece = open.screws[i];
        // Only one screw of each pair is handled, as trading from both sides would undo the trade.
        // A tap on either of the two brings no trade, and both must still be on the board after
        // the tap.
        if (piece.swap < 0 || piece.swapMain) continue;
        const int other = open.IndexOf(piece.swap);
        if (tapped == i || tapped == other) continue;
        if (before[i] && before[other] && play.OnBoard(i) && play.OnBoard(other)) std::swap(token[i], token[other]);
      }
    }
    // The order must hold every screw exactly once, since each slot in it hands out one colour.
    if (play.Status() != Ending::Won || static_cast<int>(leftOrder.size()) != n) continue;
    // Slots to boxes.
    std::vector<int> boxOf;
    // For sizes 3 and 4 this gives 0 0 0 1 1 1 1: the first three screws to leave belong to box 0
    // and the next four to box 1.
    for (size_t b = 0; b < sizes.size(); ++b) boxOf.insert(boxOf.end(), sizes[b], static_cast<int>(b));
    for (int j = 0; j < n; ++j) {
      // `ready` is the percentage of slots that start no exchange, so at 100 the order stays as it
      // was. Another slot trades boxes with a later one at most two boxes' worth ahead: with boxes
      // of 3, slot 4 trades with one of 5 to 10. Exchanging entries leaves the number of screws
      // per box unchanged.
      if (static_cast<int>(random() % 100) < deal.ready) continue;
      const int reach = std::min(n - 1, j + 2 * deal.box);
      if (reach <= j) continue;
      std::swap(boxOf[j], boxOf[std::uniform_int_distribution<int>(j + 1, reach)(random)]);
    }
    std::vector<int> boxColour(sizes.size());
    std::vector<int> palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::ranges::shuffle(palette, random);
    // The earlier check for 1 to 10 colours makes sure that this only shortens the palette.
    palette.resize(deal.colors);
    for (size_t b = 0; b < sizes.size(); ++b) {
      // Rolls again while a box has the colour of the one before it. With a single colour that
      // could never end, hence the test for more than one.
      do {
        boxColour[b] = palette[random() % palette.size()];
      } while (deal.colors > 1 && b > 0 && boxColour[b] == boxColour[b - 1]);
    }
    // The screw that left in slot j held a token; the token's first owner gets the slot's colour and head.
    std::vector<ScrewBoxData> boxes(sizes.size());
    for (size_t b = 0; b < sizes.size(); ++b) boxes[b] = {.index = static_cast<int>(b), .colorType = boxColour[b]};
    std::vector<int> heldBy(n);  // token -> the screw that started with it, which is the token's number.
    for (int j = 0; j < n; ++j) {
      const int b = boxOf[j];
      const auto head = static_cast<EScrewShape>(random() % deal.heads);
      // If screws 0 and 1 traded once before screw 0 left in slot j, it held token 1, so screw 1
      // is given the colour of that slot and passes it on in the trade. The board's index is
      // turned into an id first, because `screws` is ordered by id.
      ScrewData& owner = *screws[open.screws[token[leftOrder[j]]].id - 1];
      owner.colorType = boxColour[b];
      owner.screwShape = head;
      // The hole gets the same head as the screw, so every screw dealt to a box has a matching
      // hole there.
      boxes[b].screwBoxHoleDatas.push_back({.screwShape = head});
    }
    level.screwBoxDatas = boxes;
    // A fault ends the whole deal at once, while a deal that is merely not won leads to the next
    // try. Each try overwrites the boxes and every screw's colour and head, so nothing is left
    // over from the one before.
    if (const auto faults = FindFaults(level); !faults.empty()) throw SourceError(line, faults.front());
    if (Solve(MakeBoard(level), kSolverBudget)) return level;
    lastFault = "the solver wins no deal";
  }
  throw SourceError(line, fmt::format("level {}: {}", sketch.id, lastFault));
}

PackedLevels PackLevelList(const LevelList& list, const Outlines& outlines) {
  PackedLevels packed;
  for (const LevelSketch& sketch : list.levels) {
    ScrewScripts::TableLevelConfig row;
    row.id = sketch.id;
    row.LevelID_Android = row.LevelID_IOS = sketch.id;
    row.Limit_time = sketch.time;
    row.randomTrigger = sketch.random;
    row.Level_teach = sketch.teach > 0 ? 1 : 0;
    row.AdditionalPlayId = sketch.teach;
    row.difficultyLevel = sketch.hard ? 2 : 1;
    row.Bg = sketch.bg;
    // A sketch without panels names a file written by hand.
    if (!sketch.panels.empty()) {
      packed.files[sketch.id] = DealLevel(sketch, outlines, sketch.deal);
      if (sketch.hard) {
        // Easier deals after two and four plays: more of the order straight into the boxes, and a hole more.
        for (const int step : {2, 4}) {
          // With ready at 60 and 5 holes, step 2 deals with 80 and 6 holes, and step 4 with 100
          // and 7. The cap keeps ready a percentage.
          Deal easier = sketch.deal;
          easier.ready = std::min(100, easier.ready + 10 * step);
          easier.holes += step / 2;
          packed.files[EasierFileId(sketch.id, step)] = DealLevel(sketch, outlines, easier);
          row.dynamicTrigger_num.push_back(step);
          row.dynamicLevelId.push_back(EasierFileId(sketch.id, step));
        }
      }
    }
    // Group B plays the same file unless the sketch has a deal for it.
    row.LevelID_Android_GroupB = row.LevelID_IOS_GroupB = row.LevelID_Android;
    if (sketch.hasGroupB && !sketch.panels.empty()) {
      packed.files[GroupBFileId(sketch.id)] = DealLevel(sketch, outlines, sketch.groupB);
      row.LevelID_Android_GroupB = row.LevelID_IOS_GroupB = GroupBFileId(sketch.id);
    }
    row.Limit_time_GroupB = row.Limit_time;
    row.randomTrigger_GroupB = row.randomTrigger;
    // Copied only after the steps above have filled the lists, so group B shares the easier files
    // of the main deal.
    row.dynamicTrigger_num_GroupB = row.dynamicTrigger_num;
    row.dynamicLevelId_GroupB = row.dynamicLevelId;
    row.difficultyLevel_GroupB = row.difficultyLevel;
    packed.rows.push_back(std::move(row));
  }
  int loopId = 0;
  for (const int level : list.loop) {
    // The check goes by the number of levels, which fits a list whose ids start at 1. The loop
    // keeps no line numbers, so the error is reported with 0.
    if (level < 1 || level > static_cast<int>(list.levels.size()))
      throw SourceError(0, fmt::format("the loop names level {}, which is not there", level));
    packed.loop.push_back({});
    packed.loop.back().id = ++loopId;
    packed.loop.back().LevelID = level;
  }
  return packed;
}

}  // namespace velmora::levels::screw
