#pragma once

#include <string>

#include "configs/rows/level_rows.h"
#include "engine/data/enum_names.h"
#include "framework/core/manager.h"
#include "storage/records/storage_ab_test.h"

namespace velmora {

// Raising one starts a new test under a new key.
namespace ABTestVersion {
inline constexpr int LevelVer = 5, RoomVer = 5;
}

// A group id such as "Level_B" holds the name of its kind of test, in any case, and one of these.
namespace ABTestGroup {
inline constexpr char TEST_A[] = "_A", TEST_B[] = "_B", TEST_C[] = "_C", TEST_D[] = "_D";
inline constexpr char TEST_E[] = "_E", TEST_F[] = "_F", TEST_G[] = "_G", TEST_H[] = "_H";
}  // namespace ABTestGroup

NAMED_ENUM(ABTestFuncEnum, None, level, room, ui);

namespace LevelABGroupDebug {
inline constexpr char DEBUG_TEST_A[] = "Level_A", DEBUG_TEST_B[] = "Level_B";
inline constexpr char DEBUG_TEST_C[] = "Level_C", DEBUG_TEST_D[] = "Level_D";
}  // namespace LevelABGroupDebug

namespace RoomABGroupDebug {
inline constexpr char DEBUG_TEST_A[] = "Room_A", DEBUG_TEST_B[] = "Room_B";
inline constexpr char DEBUG_TEST_C[] = "Room_C", DEBUG_TEST_D[] = "Room_D";
}  // namespace RoomABGroupDebug

// Places a new player in the current level test and room test, by the group of the remote config, for good.
class ABTestManager : public Manager<ABTestManager> {
 public:
  using Groups = StorageDictionary<std::string, std::string>;
  using Tags = StorageDictionary<std::string, bool>;

  static constexpr char fireBaseKey[] = "FireBaseKey_";
  static constexpr char fireBaseRoomKey[] = "FireBaseRoomKey_";

  // Only the first call of a run does anything.
  void Init();
  void InitABTest() { Init(); }
  bool IsInited() const { return _isInited; }

  static bool IsABTestEnable(const Groups& groups, const Tags& tags, const std::string& key, ABTestFuncEnum kind);
  // The row's level group for the player's side of the test; 0 for no row, and outside the test.
  int GetAbTestLevelGroupId(const RowPtr<TableLevelCount>& levelCount) const;
  // "B", "C", "D" or nothing.
  std::string GetABTestGroup(const RowPtr<TableLevelCount>& levelCount) const;
  bool IsRoomTestB() const;
  // "_A" for a player who has no group.
  std::string LevelGroup() const;
  std::string RoomABGroup() const;
  int ABTestMoreGameGroup() const;

  void DebugSetLevelGrouup(const std::string& groupId);
  void DebugSetRoomABGrouup(const std::string& groupId);
  // Takes the player out of an earlier level test.
  void CheckOrUpdateLevelGroupData(const std::string& key);
  static StorageABTest& Storage();

 private:
  void InitLevelAbTest();
  void InitRoomAbTest();
  bool IsInLevelGroup(const char* letter) const;

  bool _isInited = false;
  std::string _curFireBaseKey = fireBaseKey + std::to_string(ABTestVersion::LevelVer);
  std::string _curFireBaseRoomKey = fireBaseRoomKey + std::to_string(ABTestVersion::RoomVer);
};

}  // namespace velmora
