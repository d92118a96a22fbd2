#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "pack/source.h"

namespace velmora::pack {

// The sheet on which a room is drawn, with y down.
inline constexpr Vec2 kRoomStage{864, 1720};

// Where the pictures for the chooser begin on the stage, unless the room says otherwise.
inline constexpr int kPictureTop = 420;

// One line of a room's description.
struct RoomPart {
  enum class Kind { Fixture, Mess, Piece };
  static constexpr int kStyles = 3;

  bool IsNode() const { return kind != Kind::Fixture; }
  std::string OldSymbol() const { return name + "_old"; }
  // From 1.
  std::string StyleSymbol(int style) const { return name + '_' + std::to_string(style); }
  int StyleCount() const { return kind == Kind::Piece ? kStyles : 0; }

  Kind kind = Kind::Fixture;
  std::string name;
  Where where;
  int nodeId = 0;
  int price = 0;
  // For group B of the rooms' A/B test.
  int priceB = 0;
  bool isVideo = false;
  // The camera stays back from it, and its icons are a swatch from around its anchor.
  bool isSurface = false;
  Vec2 anchor{0};
  std::vector<std::string> after;
  std::vector<std::string> hides;
  std::string motion;
  std::string emoji;
};

// A room as its .room file describes it; docs/rooms.md has the format.
struct RoomPlan {
  // Throws ContentError for a faulty description, and for a room that cannot be finished.
  static RoomPlan Read(const SourceFile& file);

  // Null when there is none.
  const RoomPart* FindNode(std::string_view name) const;
  std::vector<int> NodeIds(const std::vector<std::string>& names) const;
  // The nodes, each after those that it waits for.
  std::vector<const RoomPart*> InOrderOfPlay() const;
  std::string NameKey() const { return "UI_room_" + file->name; }
  static std::string NameKey(const RoomPart& part) { return "UI_piece_" + part.name; }

  const SourceFile* file = nullptr;
  int id = 0;
  // Its rank in its chapter.
  int place = 0;
  // For a collect room, the kind of key that buys its pieces.
  int collectKey = 0;
  bool isComingSoon = false;
  // Where the square of the stage that its pictures for the chooser show begins, y down.
  int pictureTop = kPictureTop;
  // From the back to the front.
  std::vector<RoomPart> parts;
};

}  // namespace velmora::pack
