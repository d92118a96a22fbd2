#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace velmora {

class CanvasGroup;
class Text;

// Keeps the errors that the app logged, and the exceptions that reached the frame loop, oldest first.
class ErrorListener : public Component {
 public:
  static constexpr std::string_view FILTER_STRING = "[E]";
  static constexpr std::string_view MUST_SHOW_STRING = "Object reference not set to an instance of an object";
  // What a followed handle to a destroyed object throws here.
  static constexpr std::string_view kMissingObject = "MissingObject";
  static constexpr size_t MAX_ERRORS = 100;

  // Whether a logged error is kept: unmarked, or marked but a missing object.
  static bool Captures(std::string_view message);

  // Safe from any thread.
  void Capture(std::string_view message, std::string_view stackTrace);
  std::vector<std::string> ErrorList() const;
  size_t Count() const;
  void Clear();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable std::mutex _lock;
  std::vector<std::string> _errors;
  std::unique_ptr<Log::Listener> _listening;
};

// The badge that counts the captured errors, the list of them, one in full, and a copy of it.
class ErrorDisplay : public Component {
 public:
  void ToggleErrorPanel();
  void OnShowDetail(const std::string& text);
  void CleanErrorList();
  void CopyTextToClipboard();
  // "99+" from 100 on.
  static std::string BadgeText(size_t count);

  Ref<ErrorListener> listener;

 protected:
  void Start() override;
  void Update() override;

 private:
  void RebuildList();
  Routine Pulse();

  Ref<Text> errorCountText;
  Ref<Text> fullMessageText;
  Ref<Node> errorPanel;
  Ref<Node> detailPanel;
  Ref<Node> showCopyMessageTip;
  Ref<Node> errorContentTransform;
  Ref<Node> errorItemPrefab;
  Ref<Node> _badge;
  Ref<CanvasGroup> _canvasGroup;
  int lastErrorCount = 0;
  RoutineHandle _hideTip;
};

}  // namespace velmora
