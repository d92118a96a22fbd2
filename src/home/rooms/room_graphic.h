#pragma once

#include "engine/scene/node.h"

namespace velmora {

// The node layers of a room's background and of its items.
enum class RoomResLayer { Room, Item };

inline constexpr int NodeLayerOf(RoomResLayer layer) {
  constexpr int kFirstRoomLayer = 8;
  return kFirstRoomLayer + static_cast<int>(layer);
}

// Where a room or a node is parked to be out of view.
inline constexpr Vec3 kRoomParkingPlace{10000, 10000, 0};

// The root object of a room in the scene, with its background. The objects go when it does.
class RoomGraphic {
 public:
  RoomGraphic(int roomId, int resId);
  RoomGraphic(const RoomGraphic&) = delete;
  RoomGraphic& operator=(const RoomGraphic&) = delete;
  ~RoomGraphic() { Dispose(); }

  const Ref<Node>& Transform() const { return _root; }
  // The background has loaded.
  bool IsReady() const { return _hasBackground; }
  void Dispose();
  void Show();
  void Hide();

 private:
  Ref<Node> _root;
  bool _hasBackground = false;
};

}  // namespace velmora
