#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/ordered_map.h"
#include "home/rooms/room_camera.h"
#include "home/rooms/room_data.h"
#include "home/rooms/room_graphic.h"
#include "home/rooms/room_node.h"

namespace velmora {

class HomeViewConfig;

// One room as the scene shows it. It is made once; its graphics are built at each entry and cleared on leaving.
class Room : public Object {
 public:
  static constexpr int QUEUE_BASE_BG = 0;
  static constexpr int QUEUE_BASE_ITEM = 10;
  static constexpr int GRAPHIC_BASE_Z = 10;

  // The states of an item's animator and figures.
  static constexpr std::string_view ANI_FIRST_CONFIRM = "first_confirm";
  static constexpr std::string_view ANI_TAP = "Tap";
  static constexpr std::string_view ANI_ONETIME = "oneTimeClean";
  static constexpr std::string_view ANI_CHOICE = "choice";
  static constexpr std::string_view ANI_CONFIRM = "confirm";
  static constexpr std::string_view ANI_TRANSPORT = "transport";
  static constexpr std::string_view ANI_NORMAL = "Normal";
  static constexpr std::string_view ANI_CLEAN = "clean";

  // `resId` is the room whose art and view config this one uses.
  Room(int roomId, int resId);
  ~Room() override;

  int Id() const { return _data.RoomId(); }
  int ResId() const { return _roomResId; }
  RoomData& Data() { return _data; }
  const RoomData& Data() const { return _data; }
  Ref<Camera> GetCamera() const { return _camera.Get(); }
  void SetCamera(Camera* camera) { _camera.Set(camera); }
  // The parent of every node's object; empty while there are no graphics.
  Ref<Node> Transform() const { return _graphic ? _graphic->Transform() : nullptr; }

  // With `isInit` the nodes show their saved styles, and otherwise their old items.
  void InitGraphic(bool isInit);
  bool IsCurrentRoomReady() const;
  // The background is missing, so it will never be ready.
  bool HasFailed() const { return _graphic && !_graphic->IsReady(); }
  void ClearGraphic();
  void Show();
  void Hide();

  // Empty, and logged, when there is none.
  Ref<RoomNode> GetNode(int64_t nodeId) const;
  // In a room with another's art, a node is in here under both its ids.
  const OrderedMap<int64_t, Ref<RoomNode>>& AllNodesDic() const { return _nodeDic; }
  int NodeCount() const { return static_cast<int>(_nodeDic.size()); }

  // Shows the node's saved style, if it has one.
  void GetItem(int64_t nodeId, bool change, bool playEffect);
  void SetItem(int64_t nodeId, const std::string& itemId, bool change, bool playEffect);
  void SetNodeActive(int64_t id, bool active);
  // Plays the confirm animation of the node's first style.
  void PlayAnim(int64_t nodeId);
  // `animEnd` is called exactly once, whatever the node.
  void PlayCleanRoomAnim(const TableRoomNode& row, Action<> animEnd);
  // These two leave the cleaning nodes alone.
  void ClearAllGraphic();
  void ShowAllOldItem();
  void PlayEffect();
  void StopEffect();
  // Has the nodes whose anchors depend on this node's style take them anew.
  void UpdateNodeIfParentIs(int64_t nodeId);
  Vec3 GetRoomNodeScreenPos(int64_t nodeId) const;
  // The frontmost node whose style lies under the point, or none.
  Ref<RoomNode> TapNode(Point screenPos);

  // These two ignore a node without a record.
  void BuyNode(int64_t nodeId);
  void UpdateNodeSelect(int64_t nodeId, std::string selectId);

  void FocusOn(int64_t nodeId);
  void FocusOff() { _camera.FocusOff(); }
  float CalculateOrthographicSize(float width, float height) {
    return _camera.CalculateOrthographicSize(width, height);
  }

 private:
  Routine BuildGraphic(bool isInit);
  void BuildNodes();
  void ShowStoredItems();

  int _roomResId;
  RoomData _data;
  RoomCamera _camera;
  std::optional<RoomGraphic> _graphic;
  std::shared_ptr<HomeViewConfig> _viewConfig;
  std::vector<std::unique_ptr<RoomNode>> _nodes;
  OrderedMap<int64_t, Ref<RoomNode>> _nodeDic;
  // The nodes whose dependants are being shown anew.
  std::vector<int64_t> _updatingParents;
  bool _initedGraphic = false;
  RoutineHandle _initingGraphicCoroutine;
};

}  // namespace velmora
