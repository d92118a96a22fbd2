/*
 * Runs routines on a component of a node made for the purpose. Init adds that host and Release
 * clears it, so nothing starts through StartCoroutine before the one or after the other.
 */
#include "framework/core/coroutine_manager.h"

#include "framework/core/game_object_factory.h"

namespace velmora {

CoroutineManager::CoroutineManager() : _node(GameObjectFactory::Create(true)) {}

void CoroutineManager::Init() {
  _node->SetName(NameOfType(typeid(*this)));
  _host = _node->Add<MBCoroutine>();
}

void CoroutineManager::Release() {
  // Later starts and stops find no host and do nothing.
  _host = nullptr;
  Destroy(_node);
}

RoutineHandle CoroutineManager::StartCoroutine(Routine routine) {
  if (!routine || !_host) return nullptr;
  return _host->StartRoutine(std::move(routine));
}

void CoroutineManager::StopCoroutine(const RoutineHandle& handle) {
  if (_host) handle.Stop();
}

void CoroutineManager::StopAllCoroutines() {
  if (_host) _host->StopAllRoutines();
}

RoutineHandle CoroutineManager::Run(Routine routine) {
  return HasInstance() ? Instance().StartCoroutine(std::move(routine)) : StartGlobalRoutine(std::move(routine));
}

}  // namespace velmora
