/*
 * Builds the three services once and ticks the timers; _configMgr doubles as the mark that
 * start-up has run, and Update and Dispose do nothing before it.
 */
#include "modes/screw/core/framework/game_global.h"

namespace velmora::ScrewScripts {

void GameGlobal::StartGame() {
  if (_configMgr) return;
  _configMgr = std::make_unique<ScrewScripts::ConfigMgr>();
  _timer = std::make_unique<Framework::Timer>();
  _popupMgr = std::make_unique<ScrewScripts::PopupMgr>();
}

void GameGlobal::Update() {
  if (_timer) _timer->Update();
}

void GameGlobal::Dispose() {
  if (_timer) _timer->DisposeAll();
  if (_configMgr) _configMgr->Dispose();
  if (_popupMgr) _popupMgr->Dispose();
}

}  // namespace velmora::ScrewScripts
