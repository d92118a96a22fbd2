#pragma once

#include <string_view>

#include "pack/art/drawings.h"
#include "pack/packer.h"
#include "pack/rooms/room_plan.h"

namespace velmora::pack {

// The square of a room's stage that its two pictures for the chooser show.
inline constexpr SheetBox PortraitView(const RoomPlan& room) {
  return {{0, static_cast<float>(room.pictureTop)}, {kRoomStage.x, kRoomStage.x}};
}

// All that comes of a room's sheet: its sprites and icons, as pictures in the folders of their atlases, the layouts of
// its background and items, and its view config.
AssetList MakeRoomScenery(const RoomPlan& room, const SourceFile& sheet);

// Whether a sprite of a room's scenery shows before any of its pieces is bought: a fixture, a mess or a piece as it
// was, rather than one of a piece's styles.
bool IsSceneryBeforePurchases(std::string_view sprite);

}  // namespace velmora::pack
