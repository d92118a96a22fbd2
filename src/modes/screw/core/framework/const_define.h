#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/strings.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "framework/settings/reward_records.h"

namespace velmora::ScrewScripts {

// A scene object's single component, found or made on first use. Every instance hangs under one "MonoSingletonRoot"
// node that is kept across scenes; a component already in the scene is taken and its node renamed for its type.
// Main thread only.
template <class T>
class MonoSingleton : public Component {
 public:
  static T* Instance() {
    if (!_root) {
      _root = Scene::Find("/MonoSingletonRoot");
      if (!_root) {
        _root = Node::Create("MonoSingletonRoot");
        _root->KeepAcrossScenes();
      }
    }
    if (!_ins) {
      const std::string name = Strings::Replace(NameOfType(typeid(T)), "::", ".");
      _ins = Scene::FindFirst<T>();
      if (_ins) {
        _ins->GetNode()->SetName(name);
      } else {
        _ins = Node::Create(name)->template Add<T>();
      }
      _ins->GetNode()->SetParent(_root.Get());
    }
    return _ins.Get();
  }

 private:
  static inline Ref<Node> _root;
  static inline Ref<T> _ins;
};

// The mode's ad placements.
namespace ADConst {

inline constexpr auto GameWin = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAME_WIN_SCREW";
inline constexpr auto Rv_ScrewMatchGameWin = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAME_WIN_COIN_SCREW";
// The interstitials on the way back to the main home, after quitting through the settings or after a win.
inline constexpr auto BackHomeFromSetting = "SM_MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_QUIT_BACKTO_MAIN";
inline constexpr auto BackHomeFromVictory = "SM_MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_WIN_BACKTO_MAIN";

}  // namespace ADConst

// The receiver of the clip events that need no handler.
class AnimatorEventEmpty : public Component {
 public:
  FIELDS(AnimatorEventEmpty);
  METHODS(AnimatorEventEmpty, EmptyFun);

  void EmptyFun() {}
};

// The reward records are the main game's.
using velmora::Proceeds;
using velmora::RewardGiftPack;
using velmora::RewardGiftRegular;

}  // namespace velmora::ScrewScripts
