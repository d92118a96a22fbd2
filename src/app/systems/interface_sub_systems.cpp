/*
 * Starts the window manager and serves shop layouts from a map that other code fills, with one
 * integer tag kept in preferences.
 */
#include "app/systems/interface_sub_systems.h"

#include "engine/data/preferences.h"
#include "framework/core/debug_util.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kExceptTagKey = "PlayerPrefs_TimeLimit_ExceptTag";

}  // namespace

void UISubSystem::Init() { UIManager::Instance().Init(); }

void PreloadSubSystem::Release() {
  DebugUtil::Log("PreloadSubSystem Release");
  PreloadPrefabs.clear();
}

LayoutPtr PreloadSubSystem::GetPrefab(PrefabName resName) const {
  // Uses find, so asking for a layout that isn't there adds no empty entry to the map.
  const auto found = PreloadPrefabs.find(resName);
  return found == PreloadPrefabs.end() ? nullptr : found->second;
}

int PreloadSubSystem::ExceptTag() const { return Preferences::GetInt(kExceptTagKey); }

void PreloadSubSystem::SetExceptTag(int tag) { Preferences::SetInt(kExceptTagKey, tag); }

}  // namespace velmora
