#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace velmora {
class Animator;
class RectTransform;
class SpriteRenderer;
class Toggle;
}  // namespace velmora

// The mode's small tools: thin names over the engine's colours, cameras, nodes, clips and files.
namespace velmora::ScrewScripts {

namespace ColorUtils {

// "#RRGGBB", "#RRGGBBAA", the short forms and the colour names. Clear, logged, when the text is none of them.
Color Hex2Color(std::string_view hex);
// "RRGGBBAA" or "RRGGBB", upper case, without the number sign.
std::string Color2Hex(Color color, bool haveAlpha = true);
void Color2HSV(Color color, float& h, float& s, float& v);
// Opaque; its channels are not clamped.
Color HSV2Color(float h, float s, float v);
inline Color SetColorAlpha(Color color, float alpha) { return color.WithAlpha(alpha); }

}  // namespace ColorUtils

// Every missing camera means the scene's main camera, except that a missing interface camera means none.
namespace CTUtils {

Vec3 World2Screen(Vec3 worldPos, const Camera* camera = nullptr);
Vec3 Screen2World(Vec3 screenPos, const Camera* camera = nullptr);
Vec3 World2Viewport(Vec3 worldPos, const Camera* camera = nullptr);
Vec3 Viewport2World(Vec3 viewPos, const Camera* camera = nullptr);
Vec2 Screen2Viewport(Vec2 screenPos, const Camera* camera = nullptr);
Vec2 Viewport2Screen(Vec2 viewPos, const Camera* camera = nullptr);
Vec2 Screen2UILocal(Vec2 screenPos, const RectTransform& rect, const Camera* uiCamera = nullptr);
Vec2 World2UILocal(Vec3 worldPos, const RectTransform& rect, const Camera* worldCamera = nullptr,
                   const Camera* uiCamera = nullptr);
Vec2 UIWorld2Screen(Vec3 worldPos, const Camera* uiCamera = nullptr);
// The anchored position that puts the child's pivot on a point of its parent's rectangle.
Vec2 UILocal2UIAnchor(Vec2 localPos, const RectTransform& parentRect, const RectTransform& rect);

}  // namespace CTUtils

namespace SceneObjectExtension {

void SetPosX(Node& go, float x);
void SetPosY(Node& go, float y);
void SetPosZ(Node& go, float z);
void SetLocalPosX(Node& go, float x);
void SetLocalPosY(Node& go, float y);
void SetLocalPosZ(Node& go, float z);
void SetRotX(Node& go, float degrees);
void SetRotY(Node& go, float degrees);
void SetRotZ(Node& go, float degrees);
void SetLocalRotX(Node& go, float degrees);
void SetLocalRotY(Node& go, float degrees);
void SetLocalRotZ(Node& go, float degrees);
void SetScaleX(Node& go, float x);
void SetScaleY(Node& go, float y);
void SetScaleZ(Node& go, float z);
void SetParent(Node& go, Node* parentGo, bool worldPositionStays = true);

template <class T>
Ref<T> GetComponent(Node* go, bool forceGet = false) {
  if (!go) return nullptr;
  const Ref<T> found = go->Get<T>();
  return found || !forceGet ? found : go->Add<T>();
}
// Nothing when it already has one and may not have two.
template <class T>
Ref<T> AddComponent(Node* go, bool canRepeat = false) {
  if (!go || (!canRepeat && go->Get<T>())) return nullptr;
  return go->Add<T>();
}
bool Destroy(Node* go);
// The children before `startIndex` stay.
void DestoryAllChild(Node& go, int startIndex = 0);
void SetLayer(Node& go, int layer, bool includeChild = false);
// The mode's own layers begin at 17.
void SetLayerForSM(Node& go, int layer, bool includeChild = false);
void SetLayer(Node& go, std::string_view layerName, bool includeChild = false);
int NameToLayer(std::string_view layerName);
// One bit for each named layer.
uint32_t LayerMask(std::initializer_list<std::string_view> layerNames);

}  // namespace SceneObjectExtension

// Questions to an animator's clips, in the order in which it holds them. Misses are logged and give 0 or nothing.
namespace AnimatorUtils {

// Names compared in lower case.
ClipPtr GetClipInfo(const Animator* animator, std::string_view clipName);
ClipPtr GetClipInfo(const Animator* animator, int index);
// The whole name in lower case, or with needAllMatch off, a part of it.
float GetAnimationClipLength(const Animator* animator, std::string_view animationName, bool needAllMatch = true);
float GetAnimationClipLength(const Animator* animator, int index);
// The first event of the first clip whose name contains the text, or its length when it has none.
float GetAnimationClipEventTime(const Animator* animator, std::string_view animationClipNameMatch);
// The event at that position of the clip at that position.
float GetAnimationClipEventTime(const Animator* animator, int index);
// At the end of the frame, calls back with the state's clip if that state is playing on the animator.
Routine GetCurStateInfo(Ref<Animator> animator, std::string stateName, Action<ClipPtr> onGetCurStateInfo,
                        int layer = 0);

}  // namespace AnimatorUtils

// Files and folders, for tooling. A path with an extension is a file's, any other a folder's.
namespace IOUtils {

bool IsFilePath(std::string_view path);
bool IsFolderPath(std::string_view path);
// Backslashes become slashes, then each "//" one slash, in one pass.
std::string ReconstructPath(std::string_view path);
std::string GetDirPath(std::string_view path);
bool FileExist(std::string_view filePath);
void OpenFolder(std::string_view path);
bool WirteToFile(std::string_view filePath, std::string_view fileContent, bool overwrite = true);
bool CopyFile(std::string_view srcFilePath, std::string_view destPath, bool destroySrcFile = false,
              bool overwrite = true);
bool CopyFolder(std::string_view srcDirPath, std::string_view destDirPath, bool containRootDir = true,
                bool overwrite = true);

}  // namespace IOUtils

// Widens an orthographic camera's view on a screen narrower than the design, when asked.
class ScreenAdaptive2D : public Component {
 public:
  DERIVED_FIELDS(ScreenAdaptive2D, Component, _camera, _refResolution);

  void AdjustCameraOrthographicSize();
  void SetCamera(Ref<Camera> camera) { _camera = std::move(camera); }
  void SetRefResolution(Vec2 resolution) { _refResolution = resolution; }

 private:
  Ref<Camera> _camera;
  Vec2 _refResolution{768, 1366};
};

// Lays a rope's sprites out in a row centred on its node, one to each child.
class SpriteGridTools : public Component {
 public:
  DERIVED_FIELDS(SpriteGridTools, Component, _offectPosX);

  void RefershGrid();
  int MidIndex() const { return _midIndex; }
  void SetSpacing(float spacing) { _offectPosX = spacing; }

 protected:
  void OnEnable() override { RefershGrid(); }

 private:
  std::vector<Ref<SpriteRenderer>> _spriteArrList;
  int _midIndex = 0;
  float _offectPosX = 2.55f;
};

namespace UIExtension {

// Its handlers and looks run even when it already shows that state. An inactive panel is woken for it.
void ForceSetToggleState(Toggle& toggle, bool isOn);
void ForceSetToggleState(Toggle& toggle, bool isOn, Node* rootPanel);

}  // namespace UIExtension
}  // namespace velmora::ScrewScripts
