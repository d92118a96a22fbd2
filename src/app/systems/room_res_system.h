#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/downloads/level_res_visiter.h"
#include "engine/core/ordered_map.h"
#include "framework/core/sub_system.h"

namespace velmora {

// Knows which bundles make up a room, and which of them must still be downloaded.
class RoomResSystem : public GlobalSystem<RoomResSystem> {
 public:
  using FileInfo = LevelResVisiter::FileInfo;
  using Files = std::vector<FileInfo>;

  // Nothing for a room that the table lacks. Without `checkhash` any file that is there will do.
  std::optional<Files> GetRoomNeedDownloadRes(int roomId, bool checkhash) const;
  bool IsRoomResReady(int roomId, bool checkhash) const;
  // Takes groups by asset folder. A bundle that the server does not list is left out, and clears `remoteSuccess`.
  Files CheckNeedUpdateFile(const OrderedMap<std::string, std::string>& needCheckAbRes, bool checkHash,
                            bool& remoteSuccess) const;
  // The digests of the changed atlases, of this device's resolution only.
  OrderedMap<std::string, std::string> LocalSpriteAtlasFIles() const;

  static std::string AbName(std::string_view path) { return std::string(path.substr(0, path.rfind('/'))); }
  void TipDownLoadError() const;
  bool TryShowHomeLackRes(int /*roomId*/) const { return false; }
};

}  // namespace velmora
