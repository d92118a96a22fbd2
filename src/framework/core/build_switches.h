#pragma once

// Switches a developer sets when making a special build. Only isFBVersion changes anything: it marks every guide as
// seen and drops the pending downloads of the loading screen.
namespace velmora::DebugCmdExecute {

inline bool OpenAllModule = false;
inline bool ShowDebugInfo = false;
inline bool isFBVersion = false;
inline bool isFBFriendVersion = true;

}  // namespace velmora::DebugCmdExecute
