#pragma once

#include "configs/rows/room_rows.h"
#include "framework/core/manager.h"

namespace velmora {

// Plays the closing show of a finished room: it falls back to its old furniture, and the new pieces return one by one.
class RoomTimeLineManager : public Manager<RoomTimeLineManager> {
 public:
  // `callBack` runs once, when the show ends or is stopped. A show that is playing is stopped first.
  void PlayRoomAnim(int roomId, Action<> callBack);
  // With `isRest`, every piece of the show is in its place at once.
  void StopRoomAnim(bool isRest);
  void InitData();
  bool IsPlayAnim() const { return _tableConfig != nullptr; }

  // The burst of stars over the lobby.
  void PlayRoomEffect(float delay);
  Routine DelayFunction(float time, Action<> action);

 private:
  Routine Show(RowPtr<TableRoomAnimTimeLine> row);
  void PlayShowSound(int soundId);
  void OnShowSoundEnd();
  void Finish();

  RowPtr<TableRoomAnimTimeLine> _tableConfig;
  Action<> _animCallAction;
  // Of the show's sound while it plays.
  std::optional<int> _soundChannel;
};

}  // namespace velmora
