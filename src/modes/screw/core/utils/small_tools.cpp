/*
 * Gives the mode short helpers for colours, points on screen and in the interface, nodes,
 * animation clips, files and a few components. Most calls hold no state: they read a value from
 * the engine, convert or change it, and return it or write it back to the same node. The file
 * tools tell files from folders by the path's text and build on one another, with CopyFolder
 * calling both CopyFile and itself. Only the two components keep fields between calls.
 */
#include "modes/screw/core/utils/small_tools.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <spawn.h>
#include <unistd.h>

#include "engine/animation/animator.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/core/files.h"
#include "engine/core/strings.h"
#include "engine/input/raycaster.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/rect_transform.h"
#include "framework/core/debug_util.h"

namespace velmora::ScrewScripts {
namespace fs = std::filesystem;

namespace {

// Lets the conversions below take a null camera. The scene must then have a main camera, because
// the result is dereferenced at once.
const Camera& Or(const Camera* camera) {
  if (camera) return *camera;
  return *Ref<Camera>(Camera::Main());
}

std::string Lower(std::string_view text) { return Strings::ToLower(text); }

}  // namespace

Color ColorUtils::Hex2Color(std::string_view hex) {
  if (const std::optional<Color> color = Color::Parse(hex)) return *color;
  DebugUtil::LogError("转换失败，颜色格式有误");
  return Color::Clear();
}

std::string ColorUtils::Color2Hex(Color color, bool haveAlpha) {
  // Clamping first keeps a channel to two digits: 1.2 gives FF, not a three-digit number. The
  // product is rounded, so 0.5 gives 127.5, then 128, written 80.
  const auto byte = [](float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.f, 1.f) * 255)); };
  std::string hex = fmt::format("{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b));
  if (haveAlpha) hex += fmt::format("{:02X}", byte(color.a));
  return hex;
}

// The hue is a part of a full turn, from 0 up to 1. For (0, 0.5, 1) blue is highest and the spread
// is 1, so the hue is (0 - 0.5 + 4) / 6, about 0.583, with s and v both 1.
void ColorUtils::Color2HSV(Color color, float& h, float& s, float& v) {
  const float high = std::max({color.r, color.g, color.b});
  const float low = std::min({color.r, color.g, color.b});
  const float spread = high - low;
  v = high;
  s = high > 0 ? spread / high : 0;
  // A grey has no hue, and the divisions below would be by zero.
  if (spread == 0) {
    h = 0;
  } else if (high == color.r) {
    // Adding 6 before the remainder keeps the hue from going negative when blue exceeds green: (1,
    // 0, 0.5) gives -0.5, then 5.5, then about 0.917.
    h = std::fmod((color.g - color.b) / spread + 6, 6.f) / 6;
  } else if (high == color.g) {
    h = ((color.b - color.r) / spread + 2) / 6;
  } else {
    h = ((color.r - color.g) / spread + 4) / 6;
  }
}

// Cuts the turn into six sectors; in each, one channel stays at v, one at p and one moves between
// them. Hue 0.583 gives sector 3.5, so f is 0.5 and case 3 returns about (0, 0.5, 1), the colour
// traced in Color2HSV.
Color ColorUtils::HSV2Color(float h, float s, float v) {
  const float sector = std::fmod(h * 6, 6.f);
  const float f = sector - std::floor(sector);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (static_cast<int>(std::floor(sector))) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

Vec3 CTUtils::World2Screen(Vec3 worldPos, const Camera* camera) { return Or(camera).WorldToScreenPoint(worldPos); }
Vec3 CTUtils::Screen2World(Vec3 screenPos, const Camera* camera) { return Or(camera).ScreenToWorldPoint(screenPos); }
Vec3 CTUtils::World2Viewport(Vec3 worldPos, const Camera* camera) { return Or(camera).WorldToViewportPoint(worldPos); }
Vec3 CTUtils::Viewport2World(Vec3 viewPos, const Camera* camera) { return Or(camera).ViewportToWorldPoint(viewPos); }
Vec2 CTUtils::Screen2Viewport(Vec2 screenPos, const Camera* camera) {
  return Vec2(Or(camera).ScreenToViewportPoint(ToVec3(screenPos)));
}
Vec2 CTUtils::Viewport2Screen(Vec2 viewPos, const Camera* camera) {
  return Vec2(Or(camera).ViewportToScreenPoint(ToVec3(viewPos)));
}

Vec2 CTUtils::Screen2UILocal(Vec2 screenPos, const RectTransform& rect, const Camera* uiCamera) {
  return ScreenToLocalPoint(rect.OwnNode(), screenPos, uiCamera);
}

// Goes by way of the screen: the world camera projects the point, its depth is dropped, and the
// result is placed in the rectangle. Only the world camera falls back to the main one.
Vec2 CTUtils::World2UILocal(Vec3 worldPos, const RectTransform& rect, const Camera* worldCamera,
                            const Camera* uiCamera) {
  return Screen2UILocal(Vec2(World2Screen(worldPos, worldCamera)), rect, uiCamera);
}

Vec2 CTUtils::UIWorld2Screen(Vec3 worldPos, const Camera* uiCamera) { return WorldToScreenPoint(worldPos, uiCamera); }

// Finds where the child's corners would lie with its pivot on localPos, measures each from its own
// anchor in the parent, and blends the two offsets by the pivot. With a parent from -50 to 50,
// both anchors at 0 and a child 20 wide with its pivot at 0.5, localPos 0 gives offsets 40 and 60,
// so the answer is 50.
Vec2 CTUtils::UILocal2UIAnchor(Vec2 localPos, const RectTransform& parentRect, const RectTransform& rect) {
  const Rect parent = parentRect.LocalRect(), own = rect.LocalRect();
  const Vec2 low = localPos + own.Min() - (parent.Min() + rect.AnchorMin() * parent.Size());
  const Vec2 high = localPos + own.Max() - (parent.Min() + rect.AnchorMax() * parent.Size());
  return low + rect.Pivot() * (high - low);
}

namespace SceneObjectExtension {
namespace {

template <int Axis>
Vec3 With(Vec3 v, float value) {
  v[Axis] = value;
  return v;
}

}  // namespace

void SetPosX(Node& go, float x) { go.SetPosition(With<0>(go.Position(), x)); }
void SetPosY(Node& go, float y) { go.SetPosition(With<1>(go.Position(), y)); }
void SetPosZ(Node& go, float z) { go.SetPosition(With<2>(go.Position(), z)); }
void SetLocalPosX(Node& go, float x) { go.SetLocalPosition(With<0>(go.LocalPosition(), x)); }
void SetLocalPosY(Node& go, float y) { go.SetLocalPosition(With<1>(go.LocalPosition(), y)); }
void SetLocalPosZ(Node& go, float z) { go.SetLocalPosition(With<2>(go.LocalPosition(), z)); }
void SetRotX(Node& go, float degrees) { go.SetEulerAngles(With<0>(go.EulerAngles(), degrees)); }
void SetRotY(Node& go, float degrees) { go.SetEulerAngles(With<1>(go.EulerAngles(), degrees)); }
void SetRotZ(Node& go, float degrees) { go.SetEulerAngles(With<2>(go.EulerAngles(), degrees)); }
void SetLocalRotX(Node& go, float degrees) { go.SetLocalEulerAngles(With<0>(go.LocalEulerAngles(), degrees)); }
void SetLocalRotY(Node& go, float degrees) { go.SetLocalEulerAngles(With<1>(go.LocalEulerAngles(), degrees)); }
void SetLocalRotZ(Node& go, float degrees) { go.SetLocalEulerAngles(With<2>(go.LocalEulerAngles(), degrees)); }
void SetScaleX(Node& go, float x) { go.SetLocalScale(With<0>(go.LocalScale(), x)); }
void SetScaleY(Node& go, float y) { go.SetLocalScale(With<1>(go.LocalScale(), y)); }
void SetScaleZ(Node& go, float z) { go.SetLocalScale(With<2>(go.LocalScale(), z)); }
void SetParent(Node& go, Node* parentGo, bool worldPositionStays) { go.SetParent(parentGo, worldPositionStays); }

bool Destroy(Node* go) {
  if (!go) return false;
  go->Destroy();
  return true;
}

// The index moves on after each Destroy, so the loop counts on a destroyed child keeping its place
// until the loop ends. A negative start is taken as 0.
void DestoryAllChild(Node& go, int startIndex) {
  for (int i = std::max(startIndex, 0); i < go.ChildCount(); ++i) go.ChildAt(i)->Destroy();
}

void SetLayer(Node& go, int layer, bool includeChild) {
  if (includeChild) return go.SetLayerRecursively(layer);
  go.SetLayer(layer);
}

void SetLayerForSM(Node& go, int layer, bool includeChild) {
  constexpr int kFirstScrewLayer = 17;
  SetLayer(go, layer + kFirstScrewLayer, includeChild);
}

}  // namespace SceneObjectExtension

namespace AnimatorUtils {
namespace {

// An absent animator looks like one without clips, so the searches below simply find nothing.
std::vector<ClipPtr> ClipsOf(const Animator* animator) { return animator ? animator->Clips() : std::vector<ClipPtr>(); }

}  // namespace

ClipPtr GetClipInfo(const Animator* animator, std::string_view clipName) {
  for (const ClipPtr& clip : ClipsOf(animator)) {
    if (Lower(clip->name) == Lower(clipName)) return clip;
  }
  return nullptr;
}

ClipPtr GetClipInfo(const Animator* animator, int index) {
  const std::vector<ClipPtr> clips = ClipsOf(animator);
  return index >= 0 && index < static_cast<int>(clips.size()) ? clips[index] : nullptr;
}

float GetAnimationClipLength(const Animator* animator, std::string_view animationName, bool needAllMatch) {
  if (!animator) {
    DebugUtil::LogError("动画状态机组件为null");
    return 0;
  }
  if (!animator->HasClips()) {
    DebugUtil::LogError("动画状态机为null");
    return 0;
  }
  const std::string wanted = Lower(animationName);
  for (const ClipPtr& clip : animator->Clips()) {
    const std::string name = Lower(clip->name);
    // With needAllMatch off, "open" finds "Box_Open", the first such clip wins, and an empty name
    // matches the first clip there is.
    if (needAllMatch ? name == wanted : name.find(wanted) != std::string::npos) return clip->length;
  }
  DebugUtil::LogError("找不到此动画片段，animator挂载的物体：" + animator->OwnNode().Name() + "，animationName：" +
                      wanted);
  return 0;
}

float GetAnimationClipLength(const Animator* animator, int index) {
  if (!animator || !animator->HasClips()) {
    DebugUtil::LogError("动画状态机为null");
    return 0;
  }
  const ClipPtr clip = GetClipInfo(animator, index);
  if (!clip) {
    DebugUtil::LogError("动画片段下标超出数组索引，animator挂载的物体：{0}，index：{1}", animator->OwnNode().Name(),
                        index);
    return 0;
  }
  return clip->length;
}

// Compares case as written, unlike the searches by name above. When no clip matches, the answer is
// 0 without a log line.
float GetAnimationClipEventTime(const Animator* animator, std::string_view animationClipNameMatch) {
  if (!animator) {
    DebugUtil::LogError("动画状态机组件为null");
    return 0;
  }
  for (const ClipPtr& clip : ClipsOf(animator)) {
    if (clip->name.find(animationClipNameMatch) == std::string::npos) continue;
    return clip->events.empty() ? clip->length : clip->events.front().time;
  }
  return 0;
}

float GetAnimationClipEventTime(const Animator* animator, int index) {
  const ClipPtr clip = GetClipInfo(animator, index);
  return clip && index >= 0 && index < static_cast<int>(clip->events.size()) ? clip->events[index].time : 0;
}

// The name and the animator are taken by value because the coroutine reads them after its wait,
// when the caller's own may be gone. A failed check ends it without calling back.
Routine GetCurStateInfo(Ref<Animator> animator, std::string stateName, Action<ClipPtr> onGetCurStateInfo, int layer) {
  if (!animator) {
    DebugUtil::LogError("动画状态机组件为null");
    co_return;
  }
  if (stateName.empty()) {
    DebugUtil::LogError(animator->OwnNode().Name() + "动画机中的状态名不能为空");
    co_return;
  }
  co_await EndOfFrame();
  // The engine's animators play one layer.
  if (layer != 0 || !animator || !animator->IsInState(stateName)) co_return;
  if (onGetCurStateInfo) onGetCurStateInfo(animator->CurrentClip());
}

}  // namespace AnimatorUtils

namespace IOUtils {

// Judges the text alone and never looks at the disk. "a/b.txt" is a file; "a/b" and "a/.cfg" are
// folders, since a leading dot starts no extension.
bool IsFilePath(std::string_view path) { return fs::path(path).has_extension(); }
bool IsFolderPath(std::string_view path) { return !IsFilePath(path); }

std::string ReconstructPath(std::string_view path) {
  std::string slashed(path);
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  return Strings::Replace(slashed, "//", "/");
}

std::string GetDirPath(std::string_view path) { return fs::path(path).parent_path().string(); }

bool FileExist(std::string_view filePath) { return fs::is_regular_file(fs::path(filePath)); }

// A tool's convenience on the desktop. The path goes to the opener as one argument, never through a shell.
void OpenFolder(std::string_view path) {
  // posix_spawnp takes writable, null-terminated strings, which a string_view does not promise,
  // hence the local copies.
  std::string opener = "xdg-open", target(path);
  char* arguments[] = {opener.data(), target.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, arguments, environ) != 0)
    DebugUtil::LogError("could not open " + target);
}

bool WirteToFile(std::string_view filePath, std::string_view fileContent, bool overwrite) {
  const fs::path file(filePath);
  if (!IsFilePath(filePath)) return false;
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  if (!overwrite && fs::exists(file)) return false;
  Files::Write(file, fileContent);
  return true;
}

bool CopyFile(std::string_view srcFilePath, std::string_view destPath, bool destroySrcFile, bool overwrite) {
  if (!IsFilePath(srcFilePath)) {
    DebugUtil::LogError("原始文件路径有误，srcFilePath：" + std::string(srcFilePath));
    return false;
  }
  if (!FileExist(srcFilePath)) {
    DebugUtil::LogError("原始文件不存在，srcFilePath：" + std::string(srcFilePath));
    return false;
  }
  const fs::path source(srcFilePath);
  fs::path target(destPath);
  if (IsFolderPath(destPath)) {
    fs::create_directories(target);
    target /= source.filename();
  } else if (target.has_parent_path()) {
    fs::create_directories(target.parent_path());
  }
  // With overwrite off, an existing target makes copy_file throw. The source is removed only after
  // the copy has succeeded, so a failed one leaves it in place.
  fs::copy_file(source, target, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none);
  if (destroySrcFile) fs::remove(source);
  return true;
}

bool CopyFolder(std::string_view srcDirPath, std::string_view destDirPath, bool containRootDir, bool overwrite) {
  if (IsFilePath(srcDirPath)) {
    DebugUtil::LogError("原始路径有误，不是文件夹路径，srcDirPath：" + std::string(srcDirPath));
    return false;
  }
  if (IsFilePath(destDirPath)) {
    DebugUtil::LogError("目标路径有误，不是文件夹路径，destDirPath：" + std::string(destDirPath));
    return false;
  }
  if (!fs::is_directory(fs::path(srcDirPath))) {
    DebugUtil::LogError("原始路径不存在，srcDirPath：" + std::string(srcDirPath));
    return false;
  }
  const fs::path source(srcDirPath);
  fs::path target(destDirPath);
  // "a/b" copied to "out" becomes "out/b". The source must not end in a slash for this, as
  // filename() would then be empty.
  if (containRootDir) target /= source.filename();
  fs::create_directories(target);
  // Sorted, so that a copy goes the same way each time.
  std::vector<fs::path> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(source)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  for (const fs::path& entry : entries) {
    // A file gets its full target path, while a subfolder gets only the parent, since the nested
    // call adds the folder's name itself.
    if (IsFilePath(entry.string())) {
      CopyFile(entry.string(), (target / entry.filename()).string(), false, overwrite);
    } else {
      CopyFolder(entry.string(), target.string(), true, true);
    }
  }
  return true;
}

}  // namespace IOUtils

// Keeps the design's visible width by scaling the height. The design ratio 768 / 1366 is about
// 0.562; a 1080 x 2400 screen has 0.45, so size 10 becomes about 12.5. Each call starts from the
// camera's current size, so calling twice on one screen scales twice.
void ScreenAdaptive2D::AdjustCameraOrthographicSize() {
  if (!_camera || _refResolution.y == 0 || Screen::Height() == 0) return;
  const float design = _refResolution.x / _refResolution.y;
  const float screen = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
  _camera->SetOrthographicSize(_camera->OrthographicSize() * design / screen);
}

// Has to run again after children are added or removed or the spacing is set, as SetSpacing moves
// nothing itself.
void SpriteGridTools::RefershGrid() {
  _spriteArrList.clear();
  for (int i = 0; i < OwnNode().ChildCount(); ++i)
    _spriteArrList.push_back(OwnNode().ChildAt(i)->Get<SpriteRenderer>());
  const int count = static_cast<int>(_spriteArrList.size());
  // Five children give 2, and four give 1, the left of the middle pair. An empty row gives 0,
  // because -1 / 2 rounds towards zero.
  _midIndex = (count - 1) / 2;
  for (int i = 0; i < count; ++i) {
    // Three children at 2.55 stand at -2.55, 0 and 2.55; four stand at -3.825, -1.275, 1.275 and
    // 3.825.
    const float x = _offectPosX * (static_cast<float>(i) - static_cast<float>(count - 1) / 2);
    OwnNode().ChildAt(i)->SetLocalPosition({x, 0, 0});
  }
}

// Setting the opposite first makes the second call a real change whatever the toggle showed
// before. Handlers may therefore see the opposite value for a moment.
void UIExtension::ForceSetToggleState(Toggle& toggle, bool isOn) {
  toggle.SetIsOn(!isOn);
  toggle.SetIsOn(isOn);
}

void UIExtension::ForceSetToggleState(Toggle& toggle, bool isOn, Node* rootPanel) {
  // Remembers whether the panel was asleep, so that only a panel woken here is put back to sleep.
  // A null panel leaves just the plain call.
  const bool wake = rootPanel && !rootPanel->ActiveSelf();
  if (wake) rootPanel->SetActive(true);
  ForceSetToggleState(toggle, isOn);
  if (wake) rootPanel->SetActive(false);
}

}  // namespace velmora::ScrewScripts
