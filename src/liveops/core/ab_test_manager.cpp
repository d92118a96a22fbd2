/*
 * Decides which side of the level test and of the room test a player is on, and answers questions
 * about it from storage. Init either deals with an earlier test that is still tagged or tries to
 * assign the player to the current one. A test keeps two entries under one key: the group's id,
 * and a tag that says whether the test is in force. The side for MoreGame is worked out apart from
 * these, on each call.
 */
#include "liveops/core/ab_test_manager.h"

#include "app/ports.h"
#include "configs/core/ports.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "network/player/ab_test_manager.h"
#include "network/remote/changeable_config.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using namespace ABTestGroup;

struct ABTestData_MoreGame {
  int Quorra_ABTestData_MoreGame = 0;

  FIELDS(ABTestData_MoreGame, Quorra_ABTestData_MoreGame);
};

bool IsOfKind(const std::string& group, ABTestFuncEnum kind) {
  // Both sides are lowered, so "Level_B" is of the kind level and "Room_B" is not.
  return Strings::Contains(Strings::ToLower(group), Strings::ToLower(EnumName(kind)));
}

// The version just before the current one is not looked at.
std::optional<std::string> EarlierTest(const ABTestManager::Tags& tags, const char* prefix, int currentVersion) {
  // With currentVersion 5 this tries the keys ending in 0 to 3, and the lowest one whose tag is
  // set wins.
  for (int version = 0; version < currentVersion - 1; ++version) {
    if (const std::string key = prefix + std::to_string(version); tags.ValueOr(key)) return key;
  }
  return std::nullopt;
}

void AssignNewPlayer(ABTestManager::Groups& groups, ABTestManager::Tags& tags, const std::string& key,
                     ABTestFuncEnum kind) {
  // A player who has passed a level is never assigned, and gets no entries under the key either.
  if (configLevelProgress->GetPassedLevelCount() > 0) return;
  if (!tags.ContainsKey(key)) tags.Add(key, false);
  if (!groups.ContainsKey(key)) groups.Add(key, "");

  const std::string group = ChangeableConfig::Instance().GetGroups();
  // A group once stored is kept, so a later change of the remote config does not move the player.
  // A config group of another kind stores nothing, which leaves a later Init free to try again
  // while no level has been passed.
  if (!IsOfKind(group, kind) || !groups[key].empty()) return;
  groups.Set(key, group);
  // "Level_B" is stored with its tag set. "Level_A" is stored with the tag off, so that side
  // counts as outside the test although its group is known.
  tags.Set(key, !Strings::Contains(group, TEST_A));
}

std::string GroupOrA(const ABTestManager::Groups& groups, const std::string& key) {
  const std::string group = groups.ValueOr(key);
  return group.empty() ? TEST_A : group;
}

}  // namespace

StorageABTest& ABTestManager::Storage() { return *StorageManager::GetStorage<StorageABTest>(); }

void ABTestManager::Init() {
  // The flag is set before the work starts, so a second call returns at once.
  if (std::exchange(_isInited, true)) return;
  InitLevelAbTest();
  InitRoomAbTest();
}

void ABTestManager::InitLevelAbTest() {
  if (const auto earlier = EarlierTest(Storage().FireBaseTag(), fireBaseKey, ABTestVersion::LevelVer)) {
    // Only one earlier test is ended here, and the current one is not assigned in the same call.
    // That is left to the Init of a later run, if no level has been passed by then.
    CheckOrUpdateLevelGroupData(*earlier);
  } else {
    AssignNewPlayer(Storage().FireBaseGroup(), Storage().FireBaseTag(), _curFireBaseKey, ABTestFuncEnum::level);
  }
}

void ABTestManager::InitRoomAbTest() {
  // Rooms cannot be exchanged under a player who has begun them.
  if (const auto earlier = EarlierTest(Storage().FireBaseRoomTag(), fireBaseRoomKey, ABTestVersion::RoomVer)) {
    // Nothing stored changes: from here on the room methods simply read the earlier test's group
    // and tag. The key is not saved, so each run has to find it again.
    _curFireBaseRoomKey = *earlier;
  } else {
    AssignNewPlayer(Storage().FireBaseRoomGroup(), Storage().FireBaseRoomTag(), _curFireBaseRoomKey,
                    ABTestFuncEnum::room);
  }
}

void ABTestManager::CheckOrUpdateLevelGroupData(const std::string& key) {
  // The current test's tag is left alone even if its own key is passed in.
  if (key != _curFireBaseKey) Storage().FireBaseTag().Set(key, false);
}

bool ABTestManager::IsABTestEnable(const Groups& groups, const Tags& tags, const std::string& key,
                                   ABTestFuncEnum kind) {
  // The tag alone is not enough: the stored group must also name this kind of test.
  return tags.ValueOr(key) && IsOfKind(groups.ValueOr(key), kind);
}

bool ABTestManager::IsInLevelGroup(const char* letter) const {
  return IsABTestEnable(Storage().FireBaseGroup(), Storage().FireBaseTag(), _curFireBaseKey, ABTestFuncEnum::level) &&
         Strings::Contains(LevelGroup(), letter);
}

int ABTestManager::GetAbTestLevelGroupId(const RowPtr<TableLevelCount>& levelCount) const {
  if (!levelCount) return 0;
  // Gives the column as it stands, so a row without a group for the player's side yields 0, as for
  // a player outside the test.
  if (IsInLevelGroup(TEST_B)) return levelCount->levelGroupB;
  if (IsInLevelGroup(TEST_C)) return levelCount->levelGroupC;
  return IsInLevelGroup(TEST_D) ? levelCount->levelGroupD : 0;
}

std::string ABTestManager::GetABTestGroup(const RowPtr<TableLevelCount>& levelCount) const {
  if (!levelCount) return {};
  // Unlike GetAbTestLevelGroupId, this needs a group above 0 in the row. For a player in
  // "Level_B", levelGroupB 7 gives "B" and levelGroupB 0 gives an empty string.
  if (IsInLevelGroup(TEST_B) && levelCount->levelGroupB > 0) return "B";
  if (IsInLevelGroup(TEST_C) && levelCount->levelGroupC > 0) return "C";
  return IsInLevelGroup(TEST_D) && levelCount->levelGroupD > 0 ? "D" : "";
}

bool ABTestManager::IsRoomTestB() const {
  return IsABTestEnable(Storage().FireBaseRoomGroup(), Storage().FireBaseRoomTag(), _curFireBaseRoomKey,
                        ABTestFuncEnum::room) &&
         Strings::Contains(RoomABGroup(), TEST_B);
}

// Gives the whole stored id, such as "Level_B", and does not look at the tag, so it can name a
// group even when the test is not in force.
std::string ABTestManager::LevelGroup() const { return GroupOrA(Storage().FireBaseGroup(), _curFireBaseKey); }

std::string ABTestManager::RoomABGroup() const { return GroupOrA(Storage().FireBaseRoomGroup(), _curFireBaseRoomKey); }

int ABTestManager::ABTestMoreGameGroup() const {
  constexpr char kTest[] = "MoreGamesABtest";
  const std::string side = StorageManager::GetStorage<StorageCommon>()->Abtests().ValueOr(kTest);
  // A stored side of "0" or "1" wins over the remote config; any other value falls through to it.
  if (side == "0" || side == "1") return side == "1" ? 1 : 0;

  const std::string payload = ABTest::ABTestManager::Instance().GetConfig(kTest);
  if (payload.empty()) return 0;
  try {
    // The number comes back as the config gives it, not limited to 0 and 1. Text that cannot be
    // parsed is logged and counts as 0, the same as no config.
    return FromJsonText<ABTestData_MoreGame>(payload).Quorra_ABTestData_MoreGame;
  } catch (const JsonError&) {
    DebugUtil::Log("服务器下发的分组数据本地无法解析，返回默认分组。str:" + payload);
    return 0;
  }
}

void ABTestManager::DebugSetLevelGrouup(const std::string& groupId) {
  // The tag is set for any group, even an A, where AssignNewPlayer would leave it off.
  // IsInLevelGroup still answers by the letter.
  Storage().FireBaseTag().Set(_curFireBaseKey, true);
  Storage().FireBaseGroup().Set(_curFireBaseKey, groupId);
}

void ABTestManager::DebugSetRoomABGrouup(const std::string& groupId) {
  // The key may be that of an earlier test, if InitRoomAbTest found one, so the change lands on
  // the test that the room methods read.
  Storage().FireBaseRoomTag().Set(_curFireBaseRoomKey, true);
  Storage().FireBaseRoomGroup().Set(_curFireBaseRoomKey, groupId);
  homeRoom->DebugUpdateRoomChapterStorage();
}

}  // namespace velmora
