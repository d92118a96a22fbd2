#pragma once

#include <string>

#include "engine/core/wiring.h"

// What the rooms need from the features above them.
namespace velmora {

struct CollectRoomStatePort {
  virtual ~CollectRoomStatePort() = default;

  // The player has reached it, and it is running or handing out its rewards.
  virtual bool IsCollectRoomOpen() const { return false; }
  virtual bool IsActiveRoom(int roomId) const { return false; }
};
inline Port<CollectRoomStatePort> collectRoomState{"CollectRoomState"};

struct SignInRoomNodesPort {
  virtual ~SignInRoomNodesPort() = default;

  // Whether the sign-in calendar hands out the node. If so it says so in `lockTips`, which may be null.
  virtual bool CheckIsDailySignRoomNode(int nodeId, std::string* lockTips) const { return false; }
};
inline Port<SignInRoomNodesPort> signInRoomNodes{"SignInRoomNodes"};

}  // namespace velmora
