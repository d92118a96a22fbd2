/*
 * Registers pictures of the home's rooms at several stages of furnishing, of the room list, and of
 * the effects laid over a room. AddRoomExhibits only hands closures to the gallery; downloading
 * and furnishing happen when one runs with its Driver. ShowRoom fills the room's data before
 * entering it, then waits for the build, and ShowEffects needs that wait before it reaches for the
 * current room's camera.
 */
#include "app/systems/room_res_system.h"
#include "assets/downloads/download_utils.h"
#include "assets/resources_manager.h"
#include "drive/collect_room.h"
#include "drive/decorating.h"
#include "drive/gallery/exhibits.h"
#include "engine/layout/layout.h"
#include "engine/render/camera.h"
#include "home/rooms/room_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// The order matters: ShowInList furnishes the entries that stand before the room it shows.
constexpr std::pair<const char*, int> kRooms[] = {
    {"living", 79008},   {"kitchen", 70004}, {"bedroom", 70005},  {"study", 70006},
    {"bathroom", 70007}, {"terrace", 70008}, {"shellhut", 80001},
};

void Download(Driver& game, int roomId) {
  const auto isReady = [roomId] { return RoomResSystem::Instance().IsRoomResReady(roomId, false); };
  if (isReady()) return;
  DownloadUtils::DownloadRes(nullptr, {roomId});
  game.WaitUntil("the room to be downloaded", isReady);
}

// Shows the room with that share of its nodes obtained, the first in the given style and each next one `stride` on.
void ShowRoom(Driver& game, int roomId, float share, int style, int stride) {
  constexpr int kStyles = 3;
  Download(game, roomId);
  RoomManager& rooms = RoomManager::Instance();
  RoomData& data = rooms.GetRoom(roomId)->Data();
  data.InitNodeStorage();
  const Rows<TableRoomNode>& rows = data.GetRoomNodes();
  // A fraction takes in one more node: half of 5 rows gives i < 2.5, so nodes 0, 1 and 2. A share
  // of 0 obtains none.
  for (int i = 0; static_cast<float>(i) < share * static_cast<float>(rows.size()); ++i) {
    data.UnLockNextNode(rows[i]->id);
    if (rows[i]->isClear) continue;
    // Styles run from 1 to 3 and wrap: style 1 with stride 1 gives 1, 2, 3, 1, while stride 0
    // keeps one style throughout.
    data.SetSelectId(rows[i]->id, fmt::format("{}_{}", rows[i]->id, (style - 1 + i * stride) % kStyles + 1));
  }
  rooms.EnterRoom(roomId, true);
  game.WaitUntil("the room to be built", [&] { return rooms.IsRoomReady(); });
}

// The list of rooms opened from a room of the chapter, half furnished, with every room before it finished: the list
// scrolls to that room's card.
void ShowInList(Driver& game, int roomId) {
  // For 70006 this furnishes 79008, 70004 and 70005, then stops; for the first room it furnishes
  // nothing.
  for (const auto& [name, id] : kRooms) {
    if (id == roomId) break;
    Furnish(id);
  }
  Download(game, roomId);
  Furnish(roomId, 4);
  Revisit(game, roomId);
  UIManager::Instance().OpenWindow(UINameConst::UIChooseRoom);
  game.Wait(1);
}

void ShowEffects(Driver& game) {
  ShowRoom(game, kLivingRoom, 1, 1, 0);
  RoomManager::Instance().CurrentInRoom()->GetCamera()->OwnNode().Add("SafeAreaMaskEffect");
  ResourcesManager::Instance().LoadResource<Layout>("Prefabs/Room/Sampler")->Instantiate(UIRoot::Instance().mRoot);
}

}  // namespace

void AddRoomExhibits(Gallery& gallery) {
  for (const auto& [name, id] : kRooms) {
    const auto add = [&](std::string_view state, float share, int style, int stride) {
      // Copies the values, as the closure outlives this loop's variables.
      gallery.AddAlone(fmt::format("rooms-{}-{}", name, state),
                       [=](Driver& game) { ShowRoom(game, id, share, style, stride); });
    };
    add("worn", 0, 1, 0);
    add("half", 0.5f, 1, 1);
    for (const int style : {1, 2, 3}) add(fmt::format("style{}", style), 1, style, 0);
    if (id != kBeachHut)
      gallery.AddAlone(fmt::format("rooms-{}-UIChooseRoom", name), [id](Driver& game) { ShowInList(game, id); });
  }
  gallery.AddAlone("rooms-effects", ShowEffects);
}

}  // namespace velmora
