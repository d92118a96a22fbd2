#pragma once

#include <string>
#include <vector>

#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/text.h"
#include "framework/settings/version_info.h"

namespace velmora {

class Bundle;

// Two hidden buttons that start the asset check, when each has been tapped `entryCount` times, `loopTime` times over.
class EnterAssetCheck : public Component {
 public:
  FIELDS(EnterAssetCheck, _entryCount, _loopTime);
  METHODS(EnterAssetCheck, LeftOnClick, RightOnClick);

  void LeftOnClick() { Count(_leftCnt); }
  void RightOnClick() { Count(_rightCnt); }

 private:
  void Count(int& taps);

  int _entryCount = 5;
  int _loopTime = 2;
  int _leftCnt = 0;
  int _rightCnt = 0;
  bool _enter = false;
};

// A tester's tool in a scene of its own: it rebuilds the download folder from the initial package and the server, loads
// every asset, makes every layout, and writes what it finds on the screen.
class AssetCheck : public Component {
 public:
  FIELDS(AssetCheck, _scrollControl, _text);

  static void CheckStart();

  // A line that may be refreshed replaces the one before it, if that was such a line too.
  void Log(const std::string& line, bool refreshEndLine = false);
  void Fail(const std::string& line);
  void Warning(const std::string& line);
  void Result();

 private:
  void Start() override { StartRoutine(Check()); }

  Routine Check();
  Routine InitVersion();
  Routine CheckInitPackage();
  Routine DownLoadAllAsset();
  Routine CheckAsset(std::vector<std::string> bundleNames);
  Routine ScrollToEnd();
  void CopyAndVerify(const std::string& groupName, const std::string& bundleName);
  void CheckObjects(Bundle& bundle);
  void Progress(std::string_view what, size_t done, size_t total);

  Ref<ScrollView> _scrollControl;
  Ref<Text> _text;
  std::string _logValue;
  size_t _lastIndex = 0;
  bool _lastRefreshEndLine = false;
  bool _fail = false;
  VersionInfoPtr _localVersion;
  VersionInfoPtr _remoteVersion;
};

// Makes the two components known to the layouts.
void RegisterAssetCheck();

}  // namespace velmora
