/*
 * Reads a room's description line by line into a RoomPlan and refuses one that could not be played
 * to its end. Read takes the header, then a part from each further line, and only then checks the
 * whole, since a node may name one that comes later. The other methods lean on those checks: names
 * in `after` and `hides` are known to be nodes, and no ring of waiting is left.
 */
#include "pack/rooms/room_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <span>

#include "engine/core/numbers.h"
#include "home/rooms/room_data.h"

namespace velmora::pack {
namespace {

// What every shape of screen shows clear of the lobby's bars, and the room that a bubble needs.
constexpr Vec2 kLeastAnchor{110, 450};
constexpr Vec2 kMostAnchor{754, 1280};
constexpr float kAnchorGap = 90;

int ReadInt(std::string_view text, const Where& where) {
  const std::optional<int> number = Numbers::TryParseInt(text);
  if (!number) throw ContentError(where, fmt::format("'{}' is not a whole number", text));
  // The number may be negative; callers check the range where it matters.
  return *number;
}

// The "name=value" and "name" words at the end of a line.
class Settings {
 public:
  // The map keeps views of the words, so a Settings must not outlive the text of its line. When a
  // name is repeated, the last value wins.
  Settings(std::span<const std::string_view> words, Where where) : _where(where) {
    for (const std::string_view word : words) {
      const size_t mark = word.find('=');
      _values[word.substr(0, mark)] = mark == word.npos ? "" : word.substr(mark + 1);
    }
  }

  // Each reader takes its word out of the map, so that what is left at the end is a word nobody
  // asked for. A flag counts by being there, whatever its value.
  bool Flag(std::string_view name) { return _values.erase(name) > 0; }
  std::string Text(std::string_view name, std::string_view fallback = {}) {
    const auto entry = _values.extract(name);
    return std::string(entry ? entry.mapped() : fallback);
  }
  int Number(std::string_view name, int fallback = 0) { return ReadInt(Text(name, std::to_string(fallback)), _where); }
  std::vector<std::string> List(std::string_view name) { return Strings::SplitNonEmpty(Text(name), ','); }

  // Call it after the last read, or a valid word would be refused as unknown.
  void RefuseTheRest() const {
    if (!_values.empty()) throw ContentError(_where, fmt::format("'{}' means nothing here", _values.begin()->first));
  }

 private:
  Where _where;
  std::map<std::string_view, std::string_view> _values;
};

void ReadHeader(RoomPlan& room, const Line& line) {
  const auto words = Words(line.text);
  if (words.size() < 2 || words[0] != "room") throw ContentError(line.where, "expected: room ID place=N");
  room.id = ReadInt(words[1], line.where);
  Settings settings(std::span(words).subspan(2), line.where);
  room.place = settings.Number("place");
  room.collectKey = settings.Number("collect");
  room.isComingSoon = settings.Flag("soon");
  room.pictureTop = settings.Number("picture", kPictureTop);
  // The chooser's picture is a square as wide as the stage, so it can begin no lower than 1720 -
  // 864 = 856.
  if (room.pictureTop < 0 || static_cast<float>(room.pictureTop) > kRoomStage.y - kRoomStage.x)
    throw ContentError(line.where, fmt::format("picture= runs from 0 to {}", kRoomStage.y - kRoomStage.x));
  settings.RefuseTheRest();
}

RoomPart ReadPart(int roomId, const Line& line) {
  const auto words = Words(line.text);
  // A fixture takes no settings: a third word leads to the error below.
  if (words.size() == 2 && words[0] == "fixture") return {.name = std::string(words[1]), .where = line.where};
  if (words.size() < 3 || (words[0] != "piece" && words[0] != "mess")) {
    throw ContentError(line.where, "expected: fixture NAME, mess N NAME …, or piece N NAME …");
  }
  const int number = ReadInt(words[1], line.where);
  // The limit keeps a room's ids out of the next room's. With a ratio of 100, as the message has
  // it, node 5 of room 12 is 1205.
  if (number < 1 || number >= ROOM_RATIO) throw ContentError(line.where, "a node's number runs from 1 to 99");

  RoomPart part{.name = std::string(words[2]), .where = line.where, .nodeId = roomId * ROOM_RATIO + number};
  part.kind = words[0] == "piece" ? RoomPart::Kind::Piece : RoomPart::Kind::Mess;
  Settings settings(std::span(words).subspan(3), line.where);
  part.price = settings.Number("price");
  part.priceB = settings.Number("priceB", part.price);
  part.isVideo = settings.Flag("video");
  part.isSurface = settings.Flag("surface");
  part.after = settings.List("after");
  part.hides = settings.List("hides");
  part.emoji = settings.Text("icon");
  // A mess has its motion fixed and does not read the setting, so "motion=" on its line is refused
  // below.
  part.motion = part.kind == RoomPart::Kind::Mess ? "sweep" : settings.Text("motion", part.isSurface ? "fade" : "drop");
  const std::vector<std::string> at = settings.List("at");
  // A missing "at" gives an empty list and is refused here too.
  if (at.size() != 2) throw ContentError(line.where, "a node needs its anchor: at=X,Y");
  part.anchor = Vec2(ReadInt(at[0], line.where), ReadInt(at[1], line.where));
  settings.RefuseTheRest();
  return part;
}

void CheckNode(const RoomPlan& room, const RoomPart& node) {
  const auto refuse = [&](std::string_view why) {
    throw ContentError(node.where, fmt::format("{} {}", node.name, why));
  };
  // The lower price is tested, so neither group gets a node for nothing. A video node may have no
  // price.
  if (!node.isVideo && std::min(node.price, node.priceB) < 1) refuse("must cost at least 1");
  // Clamping changes just the points outside the box: 100,600 becomes 110,600 and is refused,
  // while 110,450 passes.
  if (glm::clamp(node.anchor, kLeastAnchor, kMostAnchor) != node.anchor) {
    refuse(fmt::format("has its anchor too near an edge: keep it between {},{} and {},{}", kLeastAnchor.x,
                       kLeastAnchor.y, kMostAnchor.x, kMostAnchor.y));
  }
  // FindNode gives null for a fixture as well, so neither list may name one. The next loop follows
  // the pointer unchecked and needs this one first.
  for (const auto* names : {&node.after, &node.hides}) {
    for (const std::string& name : *names) {
      if (!room.FindNode(name)) refuse(fmt::format("names '{}', which is no node of this room", name));
    }
  }
  for (const std::string& name : node.after) {
    // This holds along whole chains: a node that is bought waits only for nodes that are bought,
    // and so do those.
    if (room.FindNode(name)->isVideo && !node.isVideo) refuse("waits for a video, which may never come");
  }
  for (const RoomPart& other : room.parts) {
    // Only earlier lines are compared, so each pair of nodes is checked once. `node` must be an
    // element of room.parts, as the end is found by its address.
    if (&other == &node) break;
    if (other.name == node.name || other.nodeId == node.nodeId) refuse("has the name or number of an earlier line");
    // Anchors at 300,600 and 360,660 are about 85 apart and are refused.
    if (other.IsNode() && glm::distance(other.anchor, node.anchor) < kAnchorGap) {
      refuse(fmt::format("has its anchor within {} of that of {}", kAnchorGap, other.name));
    }
  }
}

void Check(const RoomPlan& room) {
  for (const RoomPart& part : room.parts) {
    if (part.IsNode()) CheckNode(room, part);
  }
  // The nodes are checked first, so a node missing from this order can only be in a ring or wait
  // for one.
  const std::vector<const RoomPart*> reached = room.InOrderOfPlay();
  for (const RoomPart& part : room.parts) {
    if (part.IsNode() && !std::ranges::count(reached, &part)) {
      throw ContentError(part.where, fmt::format("{} never opens: what it waits for goes round in a ring", part.name));
    }
  }
  // This is also true of a room without parts, which is refused here.
  if (std::ranges::all_of(room.parts, &RoomPart::IsNode)) throw ContentError({room.file}, "a room needs a fixture");
  // A room without nodes counts as all video, so it passes only when it is coming soon.
  if (!room.isComingSoon && std::ranges::all_of(reached, &RoomPart::isVideo)) {
    throw ContentError({room.file}, "a room needs something to buy");
  }
}

}  // namespace

RoomPlan RoomPlan::Read(const SourceFile& file) {
  const std::vector<Line> lines = Lines(file);
  RoomPlan room{.file = &file};
  // An empty file gets an empty header line, which ReadHeader refuses. So past this point there is
  // a first line to skip. The plan keeps a pointer to the file, which must outlive it.
  ReadHeader(room, lines.empty() ? Line{"", {&file}} : lines.front());
  for (const Line& line : std::span(lines).subspan(1)) room.parts.push_back(ReadPart(room.id, line));
  Check(room);
  return room;
}

const RoomPart* RoomPlan::FindNode(std::string_view name) const {
  const auto found = std::ranges::find(parts, name, &RoomPart::name);
  // The pointer goes into `parts`, so it does not survive a change to that list.
  return found != parts.end() && found->IsNode() ? &*found : nullptr;
}

std::vector<int> RoomPlan::NodeIds(const std::vector<std::string>& names) const {
  std::vector<int> ids;
  // Names must come from a checked plan, since an unknown one would be a null pointer here.
  for (const std::string& name : names) ids.push_back(FindNode(name)->nodeId);
  return ids;
}

// Takes the first open node in the file's order, then starts again from the top. If A waits for B
// and the lines run A, B, C, the order is B, A, C. Nodes in a ring never open and are left out,
// which is how Check finds them.
std::vector<const RoomPart*> RoomPlan::InOrderOfPlay() const {
  std::vector<const RoomPart*> order;
  const auto isDone = [&](const std::string& name) { return std::ranges::count(order, name, &RoomPart::name) > 0; };
  const auto isOpen = [&](const RoomPart& part) {
    return part.IsNode() && !isDone(part.name) && std::ranges::all_of(part.after, isDone);
  };
  for (auto next = std::ranges::find_if(parts, isOpen); next != parts.end();
       next = std::ranges::find_if(parts, isOpen)) {
    order.push_back(&*next);
  }
  return order;
}

}  // namespace velmora::pack
