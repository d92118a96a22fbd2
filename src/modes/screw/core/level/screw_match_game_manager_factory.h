#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/core/singleton.h"
#include "modes/screw/core/level/additional_play.h"
#include "modes/screw/core/level/screw_match_data.h"

namespace velmora::ScrewScripts {

class ScrewMatchGameManagerBase;

// Where the rest of the game reaches the screw board, and what the panels share: their angular drag and the obstacle
// lists kept by screw id.
class ScrewMatchGameManagerFactory : public Singleton<ScrewMatchGameManagerFactory> {
 public:
  using AddPlayList = std::map<EAdditionalPlayType, std::shared_ptr<AdditionalPlayBase>>;

  ScrewMatchGameManagerBase* GetScrewMatchGameManager();

  // Read from the settings once they can be read; until then the default.
  float GetPanelItemAngularDrag();
  void OnInitPanelOffect();

  // The first list stored under an id stays.
  void SetAddPlayListById(int id, AddPlayList list);
  const AddPlayList* GetAddPlayById(int id) const;
  void RemoveDicById(int id) { dicAdd.erase(id); }
  // A level's lists are its own: the next level's screws may have the same ids.
  void ClearDic() { dicAdd.clear(); }
  void SetCurAddPlay(AddPlayList list) { curAdditionalPlayList = std::move(list); }
  const AddPlayList& GetCurAddPlay() const { return curAdditionalPlayList; }
  void SetHoldAddPlay(AddPlayList list) { holdAdditionalPlayList = std::move(list); }
  const AddPlayList& GetHoldAddPlay() const { return holdAdditionalPlayList; }

  ScrewMatchGameType gameType = ScrewMatchGameType::MainGame;
  bool initPanelOffect = false;
  float angularDrag = 0.05f;

 private:
  AddPlayList curAdditionalPlayList;
  AddPlayList holdAdditionalPlayList;
  std::map<int, AddPlayList> dicAdd;
};

}  // namespace velmora::ScrewScripts
