/*
 * Shows what a save has met, and lets SaveWatch decide at each update whether to open the window
 * and when to save again. The window remembers in a static which problem the player closed it on,
 * and the watch reads that to avoid telling the same thing twice.
 */
#include "ui/dialogs/cannot_save.h"

#include <fmt/format.h>

#include "engine/core/files.h"
#include "engine/text/rich_text.h"
#include "engine/timing/time.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using Preferences::SaveProblem;

constexpr auto kTitle = "Root/TitleGroup/TitleText";
constexpr auto kReason = "Root/Reason";
constexpr auto kFolder = "Root/Folder";
constexpr auto kHint = "Root/Hint";

}  // namespace

void UIPopupCannotSaveController::Tell(SaveProblem problem) {
  const auto window = UIManager::Instance().OpenWindow<UIPopupCannotSaveController>(UINameConst::UIPopupCannotSave);
  if (window) window->Show(problem, Files::DataFolder());
}

void UIPopupCannotSaveController::PrivateAwake() {
  OnClick("Root/ButtonOk", [this] {
    // Set by the button alone, so a window that went in another way still counts as untold.
    _closedOn = _shown;
    CloseWithAnimator();
  });
}

void UIPopupCannotSaveController::Show(SaveProblem problem, const std::filesystem::path& folder) {
  _shown = problem;
  const bool failing = problem != SaveProblem::None;
  SetText(kTitle, Localized(failing ? "UI_cannot_save_title" : "UI_saved_again_title"));
  SetText(kReason, Localized(failing ? fmt::format("UI_cannot_save_{}", EnumName(problem)) : "UI_saved_again_desc"));
  SetText(kFolder, RichText::PathOnLines(folder.string()));
  Child(kHint)->SetActive(failing);
}

void SaveWatch::Update() {
  constexpr float kRetrySeconds = 5;

  const SaveProblem problem = Preferences::LastSaveProblem();
  const bool isUntold = problem != SaveProblem::None && !UIPopupCannotSaveController::HasBeenTold(problem) &&
                        !UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIPopupCannotSave);
  // The first test catches a change, recovery included; the second reopens a window that was lost
  // unread.
  if (problem != _told || isUntold) {
    _told = problem;
    UIPopupCannotSaveController::Tell(problem);
  }
  if (problem == SaveProblem::None) {
    _sinceTry = 0;
    return;
  }
  // At 0.5 seconds an update, the tenth failing update reaches 5 and saves again.
  _sinceTry += Time::UnscaledDeltaTime();
  if (_sinceTry < kRetrySeconds) return;
  _sinceTry = 0;
  Preferences::SaveNow();
}

}  // namespace velmora
