#pragma once

#include "app/my_game.h"
#include "engine/scene/component.h"

namespace velmora {

// The entry component. Waking builds the app; the engine's calls on it then drive the game.
class MyMain : public Component {
 public:
  // Makes the interface's root, the entry node and the node "GameRoot".
  static MyMain& LoadFirstScene();
  // Throws MissingObject before the first scene is loaded.
  static MyGame& Game();

  // For tools that want the app's services without its scenes. Call it before the first frame.
  void SkipScenes() { _startsScenes = false; }

 private:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnPause(bool paused) override;
  void OnQuit() override;
  void OnDestroy() override;

  MyGame _game;
  bool _startsScenes = true;
};

}  // namespace velmora
