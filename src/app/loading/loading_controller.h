#pragma once

#include <optional>
#include <span>
#include <string>

#include "app/loading/loading_bar.h"
#include "assets/downloads/download_info.h"
#include "engine/core/ordered_map.h"
#include "engine/scene/component.h"

namespace velmora {

enum class AppUpdateResult;

// The view that shows while the app starts. It takes the five loading steps, has the player accept the privacy terms,
// and ends with LOADING_FINISH.
class LoadingController : public Component {
 public:
  // Digests by file name.
  using Files = OrderedMap<std::string, std::string>;

  // Starts decoding the title screen's backdrop, the largest picture of the first frames, on a thread of its own, so
  // that it is ready by the time the loading view shows; meanwhile the window and its renderer may open.
  static void DecodeTitleAhead();
  // There is at most one.
  static LoadingController& ShowLoading();
  static void HideLoading();

  void StartLoading();
  // Offers to try again or to go on offline.
  void TipNetworkError();

  static bool CanOfflineEnterNextScene();
  static void SaveTodayFirstLoginTime();

  // What a loading that stopped tells the player to do about it: check the connection, free some space, or reinstall.
  enum class Failure { Connection, Space, Files };
  // How long the loading waits for something other than the player before it says that it has stopped.
  static constexpr float kStallSeconds = 25;
  // Stops the loading, and shows why and the button that starts it again.
  void SayFailed(Failure failure);
  // The share of their bytes that the unfinished downloads have, or nothing while none of them knows its size. A
  // finished download leaves both sums.
  static std::optional<float> DownloadedShare(std::span<const DownloadInfoPtr> downloads);

 private:
  void Awake() override;
  void Update() override;

  Routine MainLoading();
  Routine AppVersionCheck();
  Routine OfferUpdate(AppUpdateResult result);
  void LoadConfig();
  void PassPrivacyGate();
  void OnPrivacyAccepted();
  Routine DoNext();
  void OnChooseRetry();
  void OnChooseCancel();
  void RotateTip();
  // Something the loading waits for has come, or a step has moved on: the wait for the next begins now.
  void Moved() { _lastMove = std::nullopt; }
  // Fails the loading once it has waited too long for anything but the player.
  void WatchForStall();
  bool AwaitsPlayer() const;

  // The resource step. It never ends if it fails: the network-error dialog decides what happens next.
  Routine CheckNextSceneResourceVersion(float begin, float end);
  Routine TryLoadVersionFile();
  static Files ListUpdateFiles();
  Routine Download(Files files, float begin, float end);

  LoadingBar _bar;
  Ref<Node> _barNode;
  Ref<LocalizeTextMeshProUGUI> _loadingTips;
  std::optional<float> _lastTipTime;
  float _displayProgress = 0;
  float _toProgress = 0;
  bool _goOnLoading = true;
  bool _loadResEnd = false;
  bool _awaitingConsent = false;
  // Set by a try that has succeeded.
  std::optional<Files> _needDownloadFiles;
  // When the present wait began, and what its expiry tells of.
  std::optional<float> _lastMove;
  Failure _waitingOn = Failure::Files;
  Ref<Node> _failedNode;
};

}  // namespace velmora
