/*
 * Plays screw levels by rule, without the scene, and searches and validates them. MakeBoard turns
 * level data into a fixed Board, with the geometry worked out beforehand as lists of what may
 * cover or catch what. A Play points to that Board, which must outlive it, and holds what changes:
 * obstacles, buffer, front box and the screws left on each panel. Solve and Lose search over
 * copies of a Play, while GreedyWins plays a single one to its end. FindFaults reads the level
 * data directly and borrows the Board for its outlines.
 */
#include "levels/screw_board.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <numbers>
#include <set>
#include <unordered_set>

namespace velmora::levels::screw {
namespace {

using ScrewScripts::ScrewData;
namespace Rules = ScrewScripts::ScrewRules;

// Pieces that all but touch are taken to cover: the game measures its own rounded positions.
constexpr float kCoverMargin = 0.1f;

// Flattens one screw and its obstacles into a Piece. The panel is an index into the board's
// panels, or -1 for a screw that sits on none; the partners of ropes, keys and chains stay ids and
// are looked up with IndexOf.
Piece PieceOf(const ScrewData& data, int panel) {
  Piece piece{.id = data.id,
              .layer = data.layerIndex,
              .panel = panel,
              .color = data.colorType,
              .shape = static_cast<int>(data.screwShape),
              .x = data.worldPos.x,
              .y = data.worldPos.y};
  Rules::Obstacles& obstacles = piece.obstacles;
  for (const EAdditionalPlayType kind : data.holdAdditionalPlayTypes) {
    switch (kind) {
      case EAdditionalPlayType::Rope: piece.rope = data.connectScrewId_Rope; break;
      case EAdditionalPlayType::Ice: obstacles.ice = true; break;
      case EAdditionalPlayType::Switch:
        obstacles.switched = true;
        obstacles.switchOpen = data.switchInitState;
        break;
      case EAdditionalPlayType::Bomb: obstacles.bomb = data.bombStep; break;
      case EAdditionalPlayType::ChainLock:
        // A lock's list names its links, so three ids mean three links to take before the count is
        // 0. On a link, the same list has its lock at the front.
        obstacles.chainLinks = static_cast<int>(data.connectScrewIdList_Chain.size());
        break;
      case EAdditionalPlayType::Lock: obstacles.locked = true; break;
      case EAdditionalPlayType::LockKey: piece.keyFor = data.connectScrewId_Key2Lock; break;
      case EAdditionalPlayType::ChainLink:
        piece.chainLock = data.connectScrewIdList_Chain.empty() ? -1 : data.connectScrewIdList_Chain.front();
        break;
      case EAdditionalPlayType::SwapRope: piece.swap = data.connectScrewId_SwapRope; break;
      default: break;
    }
  }
  return piece;
}

// The holes of a box as it arrives, with none marked as taken.
std::vector<Rules::Hole> HolesOf(const BoxSlot& box) {
  std::vector<Rules::Hole> holes;
  for (const int shape : box.shapes) holes.push_back({.shape = shape});
  return holes;
}

// Projects the point onto the line and clamps to the ends. For the segment (0,0) to (10,0) and the
// point (13,4), t is 1.3, clamped to 1, and the distance is 5. A segment of no length is treated
// as its first point.
float SegmentDistance(float px, float py, std::pair<float, float> a, std::pair<float, float> b) {
  const float dx = b.first - a.first;
  const float dy = b.second - a.second;
  const float length = dx * dx + dy * dy;
  float t = length > 0 ? ((px - a.first) * dx + (py - a.second) * dy) / length : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(px - (a.first + t * dx), py - (a.second + t * dy));
}

// Depends on the order of the values, so equal states must be mixed in the same sequence to give
// the same key.
void Mix(uint64_t& hash, uint64_t value) { hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2); }

}  // namespace

// Translates an id from the level data into an index into screws, or -1 when there is none. The
// lists of covers and the buffer hold indexes; rope, swap, keyFor and chainLock hold ids.
int Board::IndexOf(int screwId) const {
  for (size_t i = 0; i < screws.size(); ++i)
    if (screws[i].id == screwId) return static_cast<int>(i);
  return -1;
}

// Whether a disc of radius reach around the point meets the outline: the centre lies inside, or an
// edge is nearer than reach. With a reach of 0 the edges add nothing and the inside test decides.
// Fewer than three points touch nothing.
bool Touches(const Outline& outline, float x, float y, float reach) {
  const auto& p = outline.points;
  if (p.size() < 3) return false;
  bool inside = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    // Counts the edges crossed to the right of the point; an odd number means inside. An edge
    // whose ends are on the same side of y is skipped, which also keeps level edges from dividing
    // by 0.
    if ((p[i].second > y) != (p[j].second > y) &&
        x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)
      inside = !inside;
  }
  if (inside) return true;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if (SegmentDistance(x, y, p[j], p[i]) < reach) return true;
  return false;
}

// Copies boxes, screws and panels first and relates them afterwards, because the relations are
// stored as indexes and need the complete lists. A screw's index follows the level's order: layer
// by layer, the loose screws before those on panels.
Board MakeBoard(const LevelDataNew& level) {
  Board board{.bufferHoles = level.emptyHoleInitCount};
  for (const auto& box : level.screwBoxDatas) {
    BoxSlot slot{.color = box.colorType};
    for (const auto& hole : box.screwBoxHoleDatas) slot.shapes.push_back(static_cast<int>(hole.screwShape));
    board.boxes.push_back(std::move(slot));
  }
  for (const auto& layer : level.layerDatas) {
    for (const auto& screw : layer.emptyScrewDatas) board.screws.push_back(PieceOf(screw, -1));
    for (const auto& panel : layer.panelDatas) {
      BoardPanel made{.id = panel.id, .layer = panel.layerIndex};
      const float turn = ScrewScripts::FloorRotation(panel.worldRotZ) * std::numbers::pi_v<float> / 180;
      for (const auto& [key, points] : panel.colliderPoints) {
        Outline outline;
        for (const auto& point : points) {
          // Turns the point about the panel's origin, then moves it to the panel's place: at 90
          // degrees the point (1,0) lands one unit above that origin.
          outline.points.emplace_back(panel.worldPos.x + point.x * std::cos(turn) - point.y * std::sin(turn),
                                      panel.worldPos.y + point.x * std::sin(turn) + point.y * std::cos(turn));
        }
        made.outlines.push_back(std::move(outline));
      }
      const int index = static_cast<int>(board.panels.size());
      board.panels.push_back(std::move(made));
      for (const auto& screw : panel.screwDatas) board.screws.push_back(PieceOf(screw, index));
    }
  }
  board.coveringPanels.resize(board.screws.size());
  board.coveringScrews.resize(board.screws.size());
  board.panelScrews.resize(board.panels.size());
  for (size_t s = 0; s < board.screws.size(); ++s)
    if (board.screws[s].panel >= 0) board.panelScrews[board.screws[s].panel].push_back(static_cast<int>(s));
  for (size_t s = 0; s < board.screws.size(); ++s) {
    const Piece& self = board.screws[s];
    for (size_t p = 0; p < board.panels.size(); ++p) {
      const BoardPanel& panel = board.panels[p];
      // Only a higher layer covers, so a panel does not cover screws of its own layer, its own
      // included.
      if (panel.layer <= self.layer) continue;
      Board::Cover cover{.panel = static_cast<int>(p)};
      cover.built = std::ranges::any_of(panel.outlines, [&](const Outline& outline) {
        return Touches(outline, self.x, self.y, kScrewRadius + kCoverMargin);
      });
      // Hung on one screw, a panel may turn all the way round it.
      for (const int pivot : board.panelScrews[p]) {
        // The farthest corner from the pivot gives the circle that the panel can sweep. Any screw
        // inside it, widened by a screw's radius and the margin, counts as covered while the panel
        // hangs there, whatever the actual angle. Each of the panel's screws is tried, since any
        // may be the last one left.
        float reach = 0;
        for (const Outline& outline : panel.outlines)
          for (const auto& [x, y] : outline.points)
            reach = std::max(reach, std::hypot(x - board.screws[pivot].x, y - board.screws[pivot].y));
        if (std::hypot(self.x - board.screws[pivot].x, self.y - board.screws[pivot].y) <
            reach + kScrewRadius + kCoverMargin)
          cover.swingingOn.push_back(pivot);
      }
      if (cover.built || !cover.swingingOn.empty()) board.coveringPanels[s].push_back(std::move(cover));
    }
    // Two heads overlap when their centres are nearer than two radii; the layer test also leaves
    // out the screw itself.
    for (size_t other = 0; other < board.screws.size(); ++other) {
      const Piece& piece = board.screws[other];
      if (piece.layer > self.layer && std::hypot(piece.x - self.x, piece.y - self.y) < 2 * kScrewRadius + kCoverMargin)
        board.coveringScrews[s].push_back(static_cast<int>(other));
    }
  }
  board.fallsOnto.resize(board.panels.size());
  // Measures a panel for the falling test: first the left and right limits if it turned about the
  // mean of its points, then its top, then the left and right limits as built. The guard on n
  // keeps a panel without points from dividing by 0.
  const auto extent = [&](const BoardPanel& panel) {
    float low = 1e9f, high = -1e9f, top = -1e9f, cx = 0, cy = 0, n = 0, reach = 0;
    for (const Outline& outline : panel.outlines)
      for (const auto& [x, y] : outline.points) {
        low = std::min(low, x);
        high = std::max(high, x);
        top = std::max(top, y);
        cx += x;
        cy += y;
        ++n;
      }
    cx /= std::max(n, 1.0f);
    cy /= std::max(n, 1.0f);
    for (const Outline& outline : panel.outlines)
      for (const auto& [x, y] : outline.points) reach = std::max(reach, std::hypot(x - cx, y - cy));
    return std::array{std::min(low, cx - reach), std::max(high, cx + reach), top, low, high};
  };
  for (size_t p = 0; p < board.panels.size(); ++p) {
    const auto falling = extent(board.panels[p]);
    for (size_t q = 0; q < board.panels.size(); ++q) {
      if (q == p || board.panels[q].layer != board.panels[p].layer) continue;
      const auto below = extent(board.panels[q]);
      // The falling panel counts with its turned width, the lower one as built. A turned range of
      // -2 to 2 meets a panel from 1 to 3, as 1 is below 2 and 3 above -2. Comparing the tops
      // keeps two panels from falling onto each other.
      if (below[2] < falling[2] && below[3] < falling[1] && below[4] > falling[0])
        board.fallsOnto[p].push_back(static_cast<int>(q));
    }
  }
  // The first of a swap pair by id keeps the rope; the other one trades.
  for (Piece& piece : board.screws)
    if (piece.swap >= 0) piece.swapMain = Rules::KeepsSwapRope(piece.id, piece.swap);
  return board;
}

// Play

Play::Play(const Board& board)
    : _board(&board),
      _pieces(board.screws),
      _onBoard(board.screws.size(), 1),
      _panelScrews(board.panels.size(), 0),
      _buffer(std::max(board.bufferHoles, 0), -1) {
  // Counts the screws that hold each panel. Covered and Takeable read this count: with two or more
  // the panel stays as built, with one it swings, with none it has fallen.
  for (const Piece& piece : _pieces)
    if (piece.panel >= 0) ++_panelScrews[piece.panel];
  if (!board.boxes.empty()) _frontHoles = HolesOf(board.boxes.front());
  // Asked here as well because RunBoxes, which asks it later, first runs after a tap.
  if (Rules::Won(0, static_cast<int>(board.boxes.size()))) _ending = Ending::Won;
}

// Whether something still lies over the screw. Panels are judged by the screws they have left,
// higher screws by whether they are still on the board.
bool Play::Covered(int screw) const {
  for (const Board::Cover& cover : _board->coveringPanels[screw]) {
    const int left = _panelScrews[cover.panel];
    if (left > 1 && cover.built) return true;
    // The last screw is looked for among the pivots noted for this cover. A panel hanging on a
    // screw too far away to reach this one does not cover it, even if it did as built.
    if (left == 1)
      for (const int pivot : cover.swingingOn)
        if (_onBoard[pivot]) return true;
  }
  for (const int other : _board->coveringScrews[screw])
    if (_onBoard[other]) return true;
  return false;
}

bool Play::Top(int screw) const { return _onBoard[screw] && !Covered(screw); }

// What the obstacles let go; ropes and swap ropes ask about their partner.
bool Play::Free(int screw, bool withRopes) const {
  const Piece& piece = _pieces[screw];
  if (!Rules::LetGo(piece.obstacles)) return false;
  if (!withRopes) return true;
  // A partner that does not exist or has already gone holds nothing back.
  const auto partnerUncovered = [&](int id) {
    const int other = _board->IndexOf(id);
    return other < 0 || !_onBoard[other] || !Covered(other);
  };
  if (piece.rope >= 0 && !partnerUncovered(piece.rope)) return false;
  if (piece.swap >= 0 && !partnerUncovered(piece.swap)) return false;
  return true;
}

// The buffer in the form that the rules ask about. Shape is left unset, since what matters for the
// buffer is whether a hole is taken.
std::vector<Rules::Hole> Play::Buffer() const {
  std::vector<Rules::Hole> holes;
  for (const int screw : _buffer) holes.push_back({.taken = screw >= 0});
  return holes;
}

// Lists the screws that a tap would really move, by index in rising order; nothing once the play
// has ended. The tests run from the screw itself to its rope partner, the room for it and the fall
// of its panel.
std::vector<int> Play::Takeable() const {
  std::vector<int> takeable;
  if (_ending != Ending::Playing) return takeable;
  const bool bufferFree = Rules::BufferHoleFor(Buffer()) >= 0;
  for (size_t i = 0; i < _pieces.size(); ++i) {
    const int s = static_cast<int>(i);
    if (!_onBoard[s] || Covered(s) || !Free(s, false)) continue;
    // Roped screws leave together, so a partner still on the board must be uncovered and free too.
    if (const int partner = _pieces[s].rope >= 0 ? _board->IndexOf(_pieces[s].rope) : -1;
        partner >= 0 && _onBoard[partner] && (Covered(partner) || !Free(partner, true)))
      continue;
    if (!bufferFree && !FitsBox(s)) continue;
    // Taking the last screw lets the panel fall. The tap is ruled out while a panel in its way
    // still hangs on at least one screw.
    if (const int panel = _pieces[s].panel;
        panel >= 0 && _panelScrews[panel] == 1 &&
        std::ranges::any_of(_board->fallsOnto[panel], [&](int below) { return _panelScrews[below] > 0; }))
      continue;
    takeable.push_back(s);
  }
  return takeable;
}

// False after the last box, when there is no front box to index.
bool Play::FitsBox(int screw) const {
  if (_front >= static_cast<int>(_board->boxes.size())) return false;
  const Piece& piece = _pieces[screw];
  return Rules::BoxHoleFor(_board->boxes[_front].color, _frontHoles, piece.color, piece.shape) >= 0;
}

// The front box comes before the buffer. With neither open, the buffer index is negative and Any
// tells the caller that there is no room.
Play::Place Play::PlaceOf(int screw) const {
  if (_front < static_cast<int>(_board->boxes.size()))
    if (const int hole =
            Rules::BoxHoleFor(_board->boxes[_front].color, _frontHoles, _pieces[screw].color, _pieces[screw].shape);
        hole >= 0)
      return {.box = hole};
  return {.buffer = Rules::BufferHoleFor(Buffer())};
}

// Marks the hole as filled and the screw as gone. The panel's count is left alone here, because
// Take lowers it after the obstacles have stepped.
void Play::Leave(int screw, Place place) {
  _onBoard[screw] = 0;
  if (place.box >= 0) _frontHoles[place.box].taken = true;
  if (place.buffer >= 0) _buffer[place.buffer] = screw;
}

// Plays one tap to its end: the screw and its rope partner leave, obstacles step, panels and
// partners let go, swap pairs trade, boxes move up and the outcome is judged. It does not test for
// covers or obstacles, so the screw should come from Takeable. Nothing changes when the play is
// over, the screw has gone or there is no room.
Ending Play::Take(int screw) {
  if (_ending != Ending::Playing || !_onBoard[screw]) return _ending;
  std::vector<int> moving{screw};
  const int partner = _pieces[screw].rope >= 0 ? _board->IndexOf(_pieces[screw].rope) : -1;
  const Place first = PlaceOf(screw);
  if (!first.Any()) return _ending;
  Leave(screw, first);
  if (partner >= 0 && _onBoard[partner]) {
    // Asked after the first screw has been placed, so the two cannot get the same hole. If one
    // hole was free, the partner stays on the board and its rope is cut.
    if (const Place second = PlaceOf(partner); second.Any()) {
      Leave(partner, second);
      moving.push_back(partner);
    } else {
      _pieces[partner].rope = -1;
    }
  }
  // The obstacles step with the panels just emptied still in place.
  StepObstacles();
  for (const int gone : moving) {
    const Piece& piece = _pieces[gone];
    if (piece.panel >= 0) --_panelScrews[piece.panel];
    // What it held lets go as it lands.
    if (piece.keyFor >= 0)
      if (const int lock = _board->IndexOf(piece.keyFor); lock >= 0) _pieces[lock].obstacles.locked = false;
    // The count stops at 0, so a further link cannot push it below.
    if (piece.chainLock >= 0)
      if (const int lock = _board->IndexOf(piece.chainLock); lock >= 0 && _pieces[lock].obstacles.chainLinks > 0)
        --_pieces[lock].obstacles.chainLinks;
    if (piece.rope >= 0)
      if (const int other = _board->IndexOf(piece.rope); other >= 0) _pieces[other].rope = -1;
    if (piece.swap >= 0)
      if (const int other = _board->IndexOf(piece.swap); other >= 0) _pieces[other].swap = -1;
  }
  // Comes after the loop that clears the swap of a partner whose other half has gone; what is left
  // to trade is on the board.
  TradeSwapPairs(_pieces[screw].id);
  // A burst bomb ends the play before the boxes move. Without this test RunBoxes could replace the
  // loss with a win.
  if (_ending == Ending::Playing) RunBoxes();
  if (_ending == Ending::Playing) _ending = Test();
  return _ending;
}

// Ice, switches and bombs step on the uncovered screws.
void Play::StepObstacles() {
  // The screws just taken are already off the board, so they do not step, and a screw that lay
  // under one of them does. One that lay under their panel waits for the next tap.
  std::vector<char> top(_pieces.size());
  for (size_t i = 0; i < _pieces.size(); ++i) top[i] = Top(static_cast<int>(i));
  for (size_t i = 0; i < _pieces.size(); ++i)
    if (top[i] && Rules::Step(_pieces[i].obstacles)) _ending = Ending::Burst;
}

// The screws of a swap pair trade their heads and their obstacles, each keeping its own swap rope; a key, a chain link
// or a rope that led to one of them follows what it led to.
void Play::TradeSwapPairs(int tapped) {
  for (size_t i = 0; i < _pieces.size(); ++i) {
    Piece& piece = _pieces[i];
    // Skipping the main screw handles each pair once, from its other end.
    if (piece.swap < 0 || piece.swapMain || !Rules::SwapTrades(piece.id, piece.swap, tapped)) continue;
    const int other = _board->IndexOf(piece.swap);
    if (other < 0 || !_onBoard[i] || !_onBoard[other]) continue;
    Piece& partner = _pieces[other];
    // Place, id, panel and swap rope stay where they are, so the covers worked out for each index
    // remain valid; what a tap sees and must undo changes sides.
    std::swap(piece.color, partner.color);
    std::swap(piece.shape, partner.shape);
    std::swap(piece.obstacles, partner.obstacles);
    std::swap(piece.keyFor, partner.keyFor);
    std::swap(piece.chainLock, partner.chainLock);
    std::swap(piece.rope, partner.rope);
    // What led to one of the pair leads to the one that holds it now.
    for (Piece& other : _pieces)
      for (int* end : {&other.keyFor, &other.chainLock, &other.rope})
        if (*end >= 0) *end = Rules::TradedEnd(*end, piece.id, partner.id);
  }
}

// Sends full boxes away and lets the next one draw from the buffer. This repeats because a new box
// can fill up at once: if it has two holes and both screws wait in the buffer, the one after it
// follows in the same tap.
void Play::RunBoxes() {
  const int boxes = static_cast<int>(_board->boxes.size());
  while (_front < boxes && Rules::BoxFull(_frontHoles)) {
    ++_front;
    // Leaves the last box's holes as they were; FitsBox and PlaceOf compare _front with the number
    // of boxes before they read them.
    if (_front >= boxes) break;
    _frontHoles = HolesOf(_board->boxes[_front]);
    // The buffer's screws that the new box takes go into it, hole by hole.
    for (int& held : _buffer) {
      if (held < 0) continue;
      const int hole =
          Rules::BoxHoleFor(_board->boxes[_front].color, _frontHoles, _pieces[held].color, _pieces[held].shape);
      if (hole < 0) continue;
      _frontHoles[hole].taken = true;
      // Frees the buffer hole in place, so the other screws keep theirs.
      held = -1;
    }
  }
  if (Rules::Won(_front, boxes)) _ending = Ending::Won;
}

// Judges a position that is neither won nor burst. The game's own reasons for failing come first;
// Stuck is what remains when none applies and yet no tap is possible.
Ending Play::Test() const {
  std::vector<Rules::Buffered> buffer;
  for (const int held : _buffer)
    buffer.push_back(held < 0        ? Rules::Buffered::Empty
                     : FitsBox(held) ? Rules::Buffered::Fits
                                     : Rules::Buffered::Waits);
  std::vector<Rules::OnBoard> screws;
  for (size_t i = 0; i < _pieces.size(); ++i) {
    if (!_onBoard[i]) continue;
    const bool uncovered = !Covered(static_cast<int>(i));
    // Free is asked for uncovered screws alone; a covered one is reported as not free whatever its
    // obstacles.
    screws.push_back({.uncovered = uncovered,
                      .free = uncovered && Free(static_cast<int>(i), true),
                      .obstacles = _pieces[i].obstacles});
  }
  switch (Rules::FailOf(buffer, screws)) {
    case ScrewScripts::EGameFailReason::EmptyHoleIsFull: return Ending::BufferFull;
    case ScrewScripts::EGameFailReason::AllFreeze: return Ending::AllFrozen;
    case ScrewScripts::EGameFailReason::AllLockSwitch: return Ending::AllSwitchedOff;
    default: break;
  }
  if (Takeable().empty()) return Ending::Stuck;
  return Ending::Playing;
}

int Play::OnBoard() const { return static_cast<int>(std::ranges::count(_onBoard, 1)); }

// Sums up a position so that Search can drop one it has met before. Two positions with the same
// key count as the same, so new state in Play that affects later taps has to be mixed in here too.
uint64_t Play::Key() const {
  uint64_t hash = 1469598103934665603ull;
  for (size_t i = 0; i < _pieces.size(); ++i) {
    const Piece& p = _pieces[i];
    const Rules::Obstacles& o = p.obstacles;
    const bool iced = o.ice && Rules::IceHolds(o.iceCracks);
    // Packs one screw into a word. On the board, with colour 3, shape 1, a bomb value of 0 and
    // nothing else set, it is 1 + 48 + 256 + 4096 = 4401. Adding 1 to the bomb makes a value of -1
    // pack as 0 instead of filling the upper bits.
    Mix(hash, _onBoard[i] | (iced << 1) | (o.switchOpen << 2) | (o.locked << 3) | (p.color << 4) | (p.shape << 8) |
                  (static_cast<uint64_t>(o.bomb + 1) << 12) | (static_cast<uint64_t>(o.chainLinks) << 20) |
                  (static_cast<uint64_t>(o.ice ? o.iceCracks : 0) << 26));
  }
  std::vector<int> buffer;
  std::ranges::copy_if(_buffer, std::back_inserter(buffer), [](int held) { return held >= 0; });
  // Sorted because it makes no difference which hole a waiting screw is in; without this, the same
  // position reached in another order would be searched again.
  std::ranges::sort(buffer);
  for (const int s : buffer) Mix(hash, 0x10000 + s);
  Mix(hash, _front);
  for (const Rules::Hole& hole : _frontHoles) Mix(hash, hole.taken);
  return hash;
}

}  // namespace velmora::levels::screw

namespace velmora::levels::screw {
namespace {

// How far a rope reaches, and the view that a board must fit at 9:16 and at 3:4, less a margin.
constexpr float kLongestRope = 9;
// Measured from x = 0 to either side.
constexpr float kHalfWidth = 7.4f;
// Below that lies the booster bar.
constexpr float kBottom = -6.5f;
constexpr float kTop = 5.2f;

// Stuck is not among them, so Lose does not accept a position merely because no tap is left.
bool IsLoss(Ending ending) {
  return ending == Ending::BufferFull || ending == Ending::AllFrozen || ending == Ending::AllSwitchedOff ||
         ending == Ending::Burst;
}

// Looks for taps that win, or with `losing` for taps that make the level fail.
struct Search {
  const Board& board;
  // How many positions may still be opened in the whole search, not how deep it may go.
  int budget;
  bool losing = false;
  std::unordered_set<uint64_t> seen;
  // The taps from the start to the current position; after a success it is the answer.
  std::vector<int> path;

  // Searches depth first and stops at the first hit. The goal is tested before the budget, so a
  // win reached as the budget runs out still counts. A position met before is dropped, but it has
  // used up budget too.
  bool Run(const Play& play) {
    if (losing ? IsLoss(play.Status()) : play.Status() == Ending::Won) return true;
    if (play.Status() != Ending::Playing || --budget < 0 || !seen.insert(play.Key()).second) return false;
    std::vector<int> moves = play.Takeable();
    // Into the box first; then those whose colour the next boxes want soonest. A loss takes them the other way round.
    const auto wanted = [&](int s) {
      // Ranks a tap: -1 if it fits now, else the index of the next box in its colour, else a
      // number beyond any likely box count. With box 2 in front, a colour next wanted by box 5
      // ranks 5.
      if (play.FitsBox(s)) return -1;
      for (int b = play.FrontBox(); b < static_cast<int>(board.boxes.size()); ++b)
        if (board.boxes[b].color == board.screws[s].color) return b;
      return 1 << 20;
    };
    // A stable sort keeps ties in index order, so the same board and budget give the same answer.
    std::ranges::stable_sort(moves, {}, wanted);
    if (losing) std::ranges::reverse(moves);
    for (const int move : moves) {
      // Each branch plays on its own copy, so going back needs no undoing.
      Play next = play;
      next.Take(move);
      path.push_back(move);
      if (Run(next)) return true;
      path.pop_back();
      // With the budget gone, the whole recursion unwinds instead of trying the remaining taps.
      if (budget < 0) return false;
    }
    return false;
  }
};

}  // namespace

// No value means that no win was found within the budget, which does not prove that there is none.
// A board that starts out won gives an empty list.
std::optional<std::vector<int>> Solve(const Board& board, int budget) {
  Search search{.board = board, .budget = budget};
  if (!search.Run(Play(board))) return std::nullopt;
  return search.path;
}

// Finds taps that end in one of the failures of IsLoss; as with Solve, no value may simply mean
// that the budget ran out.
std::optional<std::vector<int>> Lose(const Board& board, int budget) {
  Search search{.board = board, .budget = budget, .losing = true};
  if (!search.Run(Play(board))) return std::nullopt;
  return search.path;
}

// Plays one game without looking ahead: a random screw that fits the front box, or any random one
// if none fits. The generator is the caller's and moves on with each tap, so the same starting
// state repeats the game.
bool GreedyWins(const Board& board, std::mt19937& random) {
  Play play(board);
  while (play.Status() == Ending::Playing) {
    const std::vector<int> takeable = play.Takeable();
    // Take reports Stuck by itself, but the opening position has not been through Test and may
    // have no taps.
    if (takeable.empty()) return false;
    std::vector<int> fitting;
    std::ranges::copy_if(takeable, std::back_inserter(fitting), [&](int s) { return play.FitsBox(s); });
    const std::vector<int>& from = fitting.empty() ? takeable : fitting;
    play.Take(from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)]);
  }
  return play.Status() == Ending::Won;
}

// Collects the faults as text and goes on after each, so one run shows them together; an empty
// list means that none was found. Counts come first, then the links between screws, then the
// geometry.
std::vector<std::string> FindFaults(const LevelDataNew& level) {
  std::vector<std::string> faults;
  const auto fault = [&](std::string text) { faults.push_back(std::move(text)); };
  if (level.emptyHoleInitCount < 0) fault("the buffer has fewer than no holes");
  if (level.limitTime < 0) fault("the time limit is below 0");
  if (level.screwBoxDatas.empty()) fault("there are no boxes");
  // Counted by colour and head shape together, as a hole takes a screw that matches in both.
  std::map<std::pair<int, int>, int> holes;
  for (const auto& box : level.screwBoxDatas) {
    const size_t n = box.screwBoxHoleDatas.size();
    if (n < 2 || n > 4) fault(fmt::format("a box of colour {} has {} holes, not 2 to 4", box.colorType, n));
    for (const auto& hole : box.screwBoxHoleDatas) ++holes[{box.colorType, static_cast<int>(hole.screwShape)}];
  }
  std::map<int, const ScrewData*> screws;
  std::map<int, const ScrewScripts::PanelData*> owner;
  std::set<int> panelIds;
  std::map<std::pair<int, int>, int> heads;
  const auto add = [&](const ScrewData& screw, const ScrewScripts::PanelData* panel) {
    if (!screws.emplace(screw.id, &screw).second) fault(fmt::format("screw {} is there twice", screw.id));
    owner[screw.id] = panel;
    ++heads[{screw.colorType, static_cast<int>(screw.screwShape)}];
  };
  for (const auto& layer : level.layerDatas) {
    for (const auto& screw : layer.emptyScrewDatas) add(screw, nullptr);
    for (const auto& panel : layer.panelDatas) {
      if (!panelIds.insert(panel.id).second) fault(fmt::format("panel {} is there twice", panel.id));
      for (const auto& screw : panel.screwDatas) add(screw, &panel);
    }
  }
  std::set<std::pair<int, int>> kinds;
  for (const auto& [key, count] : heads) kinds.insert(key);
  for (const auto& [key, count] : holes) kinds.insert(key);
  // Goes through the kinds of both sides, so a colour with screws but no holes is found as well as
  // the reverse. Four screws for three holes is a fault, and so is three for four.
  for (const auto& key : kinds) {
    const int s = heads.contains(key) ? heads.at(key) : 0;
    const int h = holes.contains(key) ? holes.at(key) : 0;
    if (s != h) fault(fmt::format("colour {} head {}: {} screws for {} box holes", key.first, key.second, s, h));
  }
  // Built for its outlines, which are already turned and moved into the same coordinates as the
  // screws.
  const Board board = MakeBoard(level);
  const auto find = [&](int id) { return screws.contains(id) ? screws.at(id) : nullptr; };
  const auto distance = [](const ScrewData& a, const ScrewData& b) {
    return std::hypot(a.worldPos.x - b.worldPos.x, a.worldPos.y - b.worldPos.y);
  };
  using K = EAdditionalPlayType;
  for (const auto& [id, screw] : screws) {
    std::set<K> once;
    for (const K kind : screw->holdAdditionalPlayTypes)
      if (!once.insert(kind).second) fault(fmt::format("screw {} has one kind of obstacle twice", id));
    // Looks up the other end of a link and reports a missing screw or one without the matching
    // obstacle. In the second case it still returns the screw, so the caller can test the way back
    // and the distance as well.
    const auto partner = [&](K kind, int other, const char* what) -> const ScrewData* {
      const ScrewData* found = find(other);
      if (!found) fault(fmt::format("screw {}'s {} leads to no screw ({})", id, what, other));
      if (found && !found->Holds(kind))
        fault(fmt::format("screw {}'s {} leads to screw {} without one", id, what, other));
      return found;
    };
    if (screw->Holds(K::Rope)) {
      if (const ScrewData* other = partner(K::Rope, screw->connectScrewId_Rope, "rope")) {
        // Both ends must name each other. The check runs from either end, so one bad pair can be
        // reported twice.
        if (other->connectScrewId_Rope != id) fault(fmt::format("the rope of screw {} does not come back", id));
        if (distance(*screw, *other) < 2 * kScrewRadius) fault(fmt::format("the roped screws {} lie together", id));
        if (distance(*screw, *other) > kLongestRope) fault(fmt::format("the rope of screw {} is too long", id));
      }
    }
    if (screw->Holds(K::SwapRope)) {
      if (const ScrewData* other = partner(K::SwapRope, screw->connectScrewId_SwapRope, "swap rope")) {
        if (other->connectScrewId_SwapRope != id)
          fault(fmt::format("the swap rope of screw {} does not come back", id));
        if (distance(*screw, *other) < 2 * kScrewRadius) fault(fmt::format("the swapped screws {} lie together", id));
        if (distance(*screw, *other) > kLongestRope) fault(fmt::format("the swap rope of screw {} is too long", id));
      }
    }
    if (screw->Holds(K::Lock))
      if (const ScrewData* key = partner(K::LockKey, screw->connectScrewId_Lock2Key, "lock"))
        if (key->connectScrewId_Key2Lock != id) fault(fmt::format("the key of screw {}'s lock opens another", id));
    if (screw->Holds(K::LockKey))
      if (const ScrewData* lock = partner(K::Lock, screw->connectScrewId_Key2Lock, "key"))
        if (lock->connectScrewId_Lock2Key != id) fault(fmt::format("the lock of screw {}'s key wants another", id));
    if (screw->Holds(K::ChainLock)) {
      if (screw->connectScrewIdList_Chain.empty()) fault(fmt::format("the chain lock of screw {} has no links", id));
      // The lock lists its links and each link names the lock first in its own list. This side
      // checks the links of a lock; the ChainLink branch below checks the way back.
      for (const int link : screw->connectScrewIdList_Chain) {
        const ScrewData* found = partner(K::ChainLink, link, "chain lock");
        if (!found) continue;
        if (found->connectScrewIdList_Chain.empty() || found->connectScrewIdList_Chain.front() != id)
          fault(fmt::format("link {} of screw {}'s chain belongs to another lock", link, id));
        // A chain reaches no farther than a rope, or it hangs off the board.
        if (distance(*screw, *found) > kLongestRope)
          fault(fmt::format("the chain from screw {} to link {} is too long", id, link));
      }
    }
    if (screw->Holds(K::ChainLink)) {
      if (screw->connectScrewIdList_Chain.empty()) {
        fault(fmt::format("the chain link on screw {} names no lock", id));
      } else if (const ScrewData* lock = partner(K::ChainLock, screw->connectScrewIdList_Chain.front(), "chain link")) {
        if (std::ranges::find(lock->connectScrewIdList_Chain, id) == lock->connectScrewIdList_Chain.end())
          fault(fmt::format("the lock of link {} does not list it", id));
      }
    }
    if (screw->Holds(K::Bomb) && screw->bombStep < 1) fault(fmt::format("the bomb on screw {} has no moves", id));
    if (const ScrewScripts::PanelData* panel = owner.at(id)) {
      // Finds the panel's index by its id, since the owner is known as a pointer into the level
      // data.
      const int index = [&] {
        for (size_t p = 0; p < board.panels.size(); ++p)
          if (board.panels[p].id == panel->id) return static_cast<int>(p);
        return -1;
      }();
      // A reach of 0 asks for the screw's centre to be inside one of the outlines; merely
      // overlapping the edge is not enough.
      const bool inside = index >= 0 && std::ranges::any_of(board.panels[index].outlines, [&](const Outline& o) {
                            return Touches(o, screw->worldPos.x, screw->worldPos.y, 0);
                          });
      if (!inside) fault(fmt::format("screw {} lies outside its panel {}", id, panel->id));
    }
    if (std::abs(screw->worldPos.x) > kHalfWidth || screw->worldPos.y < kBottom || screw->worldPos.y > kTop)
      fault(fmt::format("screw {} lies outside the view", id));
  }
  for (const BoardPanel& panel : board.panels) {
    const bool outside = std::ranges::any_of(panel.outlines, [](const Outline& outline) {
      return std::ranges::any_of(outline.points, [](const auto& point) {
        // Panels may reach a little farther than screws: 7.7 to either side, down to -7.5 and up
        // to 5.7. The corners are tested as built, not as the panel swings.
        return std::abs(point.first) > kHalfWidth + 0.3f || point.second < kBottom - 1 || point.second > kTop + 0.5f;
      });
    });
    if (outside) fault(fmt::format("panel {} reaches outside the view", panel.id));
  }
  return faults;
}

}  // namespace velmora::levels::screw
