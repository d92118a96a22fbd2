/*
 * Packs each .room file together with the .svg of the same name beside it. The rooms' tables are
 * made here from all rooms at once, while the scenery is made by one job a room. Pictures are
 * returned to the caller and the other assets go to the packer.
 */
#include <fmt/format.h>

#include <algorithm>

#include "pack/rooms/room_scenery.h"
#include "pack/rooms/room_tables.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

constexpr int kVersion = 1;

// Reports each missing text at the room or part that needs it, and goes on, so one run shows them
// all.
void CheckNames(Packer& packer, const RoomPlan& room) {
  const auto require = [&](const std::string& key, const Where& where) {
    if (!packer.textKeys.contains(key)) packer.Error(where, fmt::format("there is no text '{}'", key));
  };
  require(room.NameKey(), {room.file});
  for (const RoomPart* node : room.InOrderOfPlay()) require(RoomPlan::NameKey(*node), node->where);
}

// Taken by exact path: "a/hall.room" needs "a/hall.svg". Null means that the error has been
// reported.
const SourceFile* TakeSheet(Packer& packer, const SourceFile& description) {
  const auto path = std::filesystem::path(description.path).replace_extension(".svg");
  const auto found = packer.Take([&](const SourceFile& file) { return file.path == path; });
  if (found.empty()) packer.Error({&description}, fmt::format("{} is missing", path.filename().string()));
  return found.empty() ? nullptr : found.front();
}

}  // namespace

AssetList PackRooms(Packer& packer) {
  std::vector<RoomPlan> rooms;
  std::vector<Job> jobs;
  for (const SourceFile* file : packer.Take(".room")) {
    const SourceFile* sheet = TakeSheet(packer, *file);
    if (!sheet || !packer.Try(file, [&] { rooms.push_back(RoomPlan::Read(*file)); })) continue;
    CheckNames(packer, rooms.back());
    // The job keeps its own copy of the room, since the vector may move its elements as it grows
    // and is sorted before the jobs run.
    jobs.push_back({sheet, fmt::format("room {}\n{}\n{}", kVersion, file->text, sheet->text),
                    [room = rooms.back(), sheet](Facts&) { return MakeRoomScenery(room, *sheet); }});
  }
  if (rooms.empty()) return {};

  // Stable, so rooms with an equal place keep the order in which they were taken.
  std::ranges::stable_sort(rooms, {}, &RoomPlan::place);
  packer.Try(rooms.front().file, [&] {
    for (Asset& table : MakeRoomTables(rooms)) {
      table.origin = rooms.front().file;
      packer.Add(std::move(table));
    }
  });

  AssetList pictures;
  for (AssetList& assets : packer.Run(jobs)) {
    for (Asset& asset : assets) {
      if (asset.extension == "picture") {
        pictures.push_back(std::move(asset));
      } else {
        packer.Add(std::move(asset));
      }
    }
  }
  return pictures;
}

}  // namespace velmora::pack
