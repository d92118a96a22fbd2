#pragma once

#include <string_view>

#include "home/sidebars/aux_item_base.h"

namespace velmora {

// The base of a contest's entry on the lobby's left side bar: a copy of its layout, and a timer of one second that runs
// while the entry shows.
class ContestEntrance : public Aux_ItemBase {
 public:
  // A copy of the layout under the parent with the entry T added; nothing when `shown` is false or there is no layout.
  template <class T>
  static Ref<Component> Create(Node* parent, std::string_view layout, bool shown) {
    const Ref<Node> copy = shown ? Instantiate(parent, layout) : nullptr;
    return copy ? Ref<Component>(copy->Add<T>()) : nullptr;
  }

 protected:
  // Ticks at once and then every second, until OnSecond answers false or the entry hides.
  void StartTicking();
  void StopTicking() { StopRoutine(_ticking); }
  virtual bool OnSecond() = 0;
  // From the entry's Awake: OnBackHome runs each time the player is back in the home, until the entry is destroyed.
  void ListenForBackHome();
  virtual void OnBackHome() {}
  void OnDestroy() override;

 private:
  static Ref<Node> Instantiate(Node* parent, std::string_view layout);
  Routine Tick();

  RoutineHandle _ticking;
};

}  // namespace velmora
