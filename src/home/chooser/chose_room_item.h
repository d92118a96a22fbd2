#pragma once

#include <array>

#include "assets/downloads/download_utils.h"
#include "engine/scene/component.h"

namespace velmora {

enum class RoomGroupType { None = -1, Normal, Finsh, Lock, ComingSoon };

// One of the four looks of a room's entry.
class RoomItemData {
 public:
  void InitData(Node* groupObj, RoomGroupType type, const Action<>& onEnterClick);
  void InitRoomId(int roomId);
  void UpdateUI(RoomGroupType shownType);
  // Those that give way to the download's button and bar.
  void ShowNormalParts(bool isShow);

 private:
  Ref<Node> _groupObj;
  RoomGroupType _groupType = RoomGroupType::None;
  int _roomId = -1;
};

// A room in a list of rooms: its state and progress, its download, and the way in. The download goes on without it.
class ChoseRoomItem : public Component, public DownloadingListener {
 public:
  static constexpr int kNoDownload = -1;

  // Copies the template once for each room, so that the last room stands at the top.
  static std::vector<Ref<ChoseRoomItem>> MakeList(const Node& entryTemplate, const std::vector<int>& roomIds,
                                                  int downLoadRoomId);

  // When the two are the same room, it is downloaded if need be, and entered.
  void InitData(int roomId, int downLoadRoomId);
  void UpdateUI();
  int RoomId() const { return _roomId; }
  RoomGroupType GroupType() const { return _groupType; }

  void OnDownloadVersionFileFailed() override { OnDownloadResFailed(); }
  void OnDownloadResFailed() override;
  void OnDownloadFinished() override;
  void OnDownloading(float rate) override;

 private:
  enum class Files { Missing, Downloading, Ready };

  void Awake() override;
  void OnDestroy() override { DownloadUtils::RemoveDownloadListeners(this); }

  RoomGroupType CurrentState() const;
  bool IsDownloaded() const;
  void ShowFiles(Files files);
  void OnClickDownLoad();
  void OnEnterClick();
  void OnHelpClick();
  void ShowRoomView();

  int _roomId = -1;
  // By RoomGroupType.
  std::array<RoomItemData, 4> _itemGroup;
  RoomGroupType _groupType = RoomGroupType::None;
};

}  // namespace velmora
