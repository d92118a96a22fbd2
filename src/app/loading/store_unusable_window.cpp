/*
 * Builds the window that stands between the player and the game while the data folder or its store
 * cannot be used. Show creates the canvas and the window, stores the problem and the continuation,
 * and has Describe turn them into text. Retry then either refreshes that text and stays up, or
 * destroys the window and runs the continuation. The _folderInUse flag decides which set of texts
 * Describe picks.
 */
#include "app/loading/store_unusable_window.h"

#include "engine/assets/assets.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/layout/layout.h"
#include "engine/scene/engine.h"
#include "engine/text/rich_text.h"
#include "ui/localization/locale_config_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

const char* CauseText(Preferences::Unusable cause) {
  using enum Preferences::Unusable;
  switch (cause) {
    case WrongKind: return "UI_store_unusable_wrong_kind";
    case NoPermission: return "UI_store_unusable_no_permission";
    case FileNoPermission: return "UI_store_unusable_file_no_permission";
    case ReadOnly: return "UI_store_unusable_read_only";
    case DiskFull: return "UI_store_unusable_disk_full";
    case InputOutput: return "UI_store_unusable_input_output";
    // Leaves the switch for the general text below, which also serves a value that no case names.
    case Other: break;
  }
  return "UI_store_unusable_other";
}

}  // namespace

Ref<StoreUnusableWindow> StoreUnusableWindow::ShowFolderInUse(std::filesystem::path folder, Action<> proceed) {
  // The cause Other is a placeholder: Show describes it at once, and the second Describe, with the
  // flag set, replaces that text.
  Ref<StoreUnusableWindow> window = Show({Preferences::Unusable::Other, std::move(folder), ""}, std::move(proceed));
  window->_folderInUse = true;
  window->Describe();
  return window;
}

Ref<StoreUnusableWindow> StoreUnusableWindow::Show(Preferences::OpenProblem problem, Action<> proceed) {
  // Only what comes with the program: the loading tables and the built-in pictures, in the system's language, as the
  // profile that would name another cannot be read.
  LocaleConfigManager::Instance().LoadBakLocale();
  LocalizationManager& texts = LocalizationManager::Instance();
  texts.SetCurrentLocale(texts.GetSystemLanguage());
  const LayoutPtr layout = Assets::LoadBuiltin<Layout>("Loading/UIStoreUnusable");
  if (!layout)
    throw EngineError("the window of a store that cannot be opened is not in {}", Assets::ContentFolder().string());
  Node* canvas = UIRoot::Create().mRootCanvas->GetNode();
  Ref<StoreUnusableWindow> window = layout->Instantiate(canvas)->Add<StoreUnusableWindow>();
  // Filled in only after Add, so Awake must not rely on the problem or the continuation; the text
  // waits for Describe.
  window->_problem = std::move(problem);
  window->_proceed = std::move(proceed);
  window->Describe();
  return window;
}

void StoreUnusableWindow::Awake() {
  for (const auto& [path, action] : {std::pair{"Root/ButtonRetry", &StoreUnusableWindow::Retry},
                                     std::pair{"Root/ButtonQuit", &StoreUnusableWindow::Quit}}) {
    const Ref<Button> button = Child<Button>(path);
    // The click's sound is in a bundle, which the data folder holds.
    button->SetSilent(true);
    button->onClick += Bind(this, action);
  }
}

void StoreUnusableWindow::Describe() {
  Child<LocalizeTextMeshProUGUI>("Root/Title")
      ->SetText(Localized(_folderInUse ? "UI_folder_in_use_title" : "UI_store_unusable_title"));
  Child<LocalizeTextMeshProUGUI>("Root/Folder")
      ->SetText(Localized("UI_store_unusable_folder", RichText::PathOnLines(_problem.folder.string())));
  // Only this cause names a file, and only by its last part: for "data/save.db" the text receives
  // "save.db". A folder in use takes precedence, as its problem carries an empty file.
  const bool aFile = !_folderInUse && _problem.cause == Preferences::Unusable::FileNoPermission;
  Child<LocalizeTextMeshProUGUI>("Root/Cause")
      ->SetText(aFile ? Localized(CauseText(_problem.cause), _problem.file.filename().string())
                      : Localized(_folderInUse ? "UI_folder_in_use" : CauseText(_problem.cause)));
}

void StoreUnusableWindow::Retry() {
  // The folder is held and its store opened as a start does; another copy of the game that has taken the folder
  // meanwhile keeps the window up.
  std::optional<Preferences::OpenProblem> problem;
  try {
    problem = Preferences::TryOpen();
  } catch (const FolderInUse& error) {
    Log::Error(error.what());
    // Leaves the window and its continuation as they are, so the player can press the button
    // again.
    return;
  }
  // Reaching this point means the folder is no longer held by another copy, so Describe must
  // switch to the store's own cause.
  _folderInUse = false;
  if (problem) {
    _problem = std::move(*problem);
    Describe();
    return;
  }
  // Copied out first, as the member belongs to the window that the next line destroys.
  const Action<> proceed = _proceed;
  OwnNode().Destroy();
  proceed();
}

void StoreUnusableWindow::Quit() { Engine::Instance().RequestQuit(); }

}  // namespace velmora
