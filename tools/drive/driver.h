#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "drive/stall_watch.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/timing/date_time.h"
#include "framework/settings/configuration_controller.h"

namespace velmora {

class LocalServer;
class Node;
class ScriptedDevice;
struct LaunchOptions;
struct RoomBlurPort;

// A step that could not be taken. The message says what was in the way.
class DriveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole number that a shown amount spells in the reader's marks: "1,250", "1.250" and "1 250" are all 1250. Throws
// DriveError for any other text.
int AmountIn(std::string_view shown);

struct DriveOptions {
  // Empty keeps the data folder that the process already has.
  std::filesystem::path data;
  // Seeds chance and sets the starting time.
  int64_t seed = 1;
  int width = 768;
  int height = 1366;
  // No network, and so no server.
  bool offline = false;
  // False leaves the network reachable with nobody answering.
  bool server = true;
  // Whether the server keeps each request for a test to look at. A long run would grow by all that it sent.
  bool serverRemembers = true;
  // The device's language at a first start: "en", "de", "ja", "zh-TW".
  std::string locale = "en";
  std::string deepLink;
  // Blurring the room starts the graphics driver, which doubles the cost of a start. Otherwise a flat colour stands in.
  bool blursRoom = false;
  // Starts the tester's tools on the beta configuration, as --tester does.
  bool tester = false;
  // Draws each frame as the window would show it, into a picture of the screen's size, with all that the device keeps
  // from frame to frame. Needs the graphics driver, and the software renderer's milliseconds a frame.
  bool draws = false;
};

// Plays the real game with no display, on a hand-stepped clock, as a finger would. One to a process.
//
// A node is named by its own name, after as many of its ancestors' names as it takes to tell it from others; ancestors
// may be skipped: "UIPopupPause/ButtonContinue". "=Play" names the node that shows that text.
class Driver {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;
  static constexpr double kPatience = 20;

  explicit Driver(DriveOptions options = {});
  ~Driver();

  // Starts the game as the program does.
  void Launch();
  // Launches with the terms accepted, and goes through loading and login. Unless told to keep them, the guides count as
  // seen and the arrival's popups are passed over,
  // the server's mails among them: they count as read.
  void EnterLobby(bool withGuides = false);
  // Brings up content, profile, tables and an empty interface, but none of the game's scenes.
  void StartInterface();

  void Step(int frames = 1);
  // Run just before and just after every frame from now on, once the network is idle.
  void BeforeEachFrame(std::function<void()> hook) { _beforeEachFrame = std::move(hook); }
  void AfterEachFrame(std::function<void()> hook) { _afterEachFrame = std::move(hook); }
  // Every frame is watched for a stall that no finger could end, reported as an engine error (see StallWatch).
  const StallWatch& Stalls() const { return _stalls; }
  // Notes where the clock stands, for the next start on this data folder. The end of a run does it too.
  void NoteTheTime() const;
  void Wait(double seconds);
  // False if patience ran out, where WaitUntil throws.
  bool StepUntil(const std::function<bool()>& done, double patience = kPatience);
  void WaitUntil(std::string_view what, const std::function<bool()>& done, double patience = kPatience);
  // Until the node is visible, or no longer is.
  Ref<Node> WaitFor(std::string_view path, double patience = kPatience);
  void WaitForGone(std::string_view path, double patience = kPatience);
  // Plays on until the game, on its own timer, has handed every change of the profile so far to the preferences, then
  // writes what they hold, as their writer would a moment later: a kill from then on loses none of it, however long
  // the writer would have taken on a busy machine. Throws if the writing fails.
  void WaitForTheSave(double patience = kPatience);
  // Moves the game's and the server's clocks on together, without the frames in between.
  void Skip(double seconds);
  // Moves the device's clock alone, as a player can in the phone's settings: the server's time goes on as it was.
  void MoveDeviceClock(double seconds);
  void SetDeviceClock(DateTime utc);
  // How far the device's clock stands ahead of the server's (behind, when negative).
  double DeviceClockAhead() const { return _deviceAheadSeconds; }
  // The server's time, by which it lists the activities, however the device's clock stands.
  int64_t ServerMilliseconds() const;

  // These wait up to `patience` for the target to be visible, at rest and uncovered.
  void Tap(std::string_view path, double patience = 5);
  void Tap(const Ref<Node>& target, double patience = 5);
  // Pixels from the top left corner, as in a screenshot.
  void TapAt(Vec2 pixel);
  void Drag(Vec2 fromPixel, Vec2 toPixel, double seconds = 0.25);
  // One finger down on the point, back and forth `span` pixels to each side `strokes` times, then lifted.
  void Rub(Vec2 centrePixel, float span, int strokes, double seconds = 1);
  // Two fingers about the point, from `fromGap` pixels apart to `toGap`, moving together each frame, then lifted.
  void Pinch(Vec2 centrePixel, float fromGap, float toGap, double seconds = 0.5);
  void Type(std::string_view text);
  void Back();
  // Minimises or restores the game.
  void SetPaused(bool paused);
  void SetOnline(bool online);

  // The topmost visible match, or nothing.
  Ref<Node> Find(std::string_view path) const;
  bool Sees(std::string_view path) const { return static_cast<bool>(Find(path)); }
  // Whether a tap would reach it now.
  bool CanTap(std::string_view path) const;
  // The text on the node or the first one below it. Throws if there is none.
  std::string TextOf(std::string_view path) const;
  // The amount that that text shows, as AmountIn reads it.
  int AmountOf(std::string_view path) const { return AmountIn(TextOf(path)); }
  Vec2 PixelOf(const Ref<Node>& node) const;

  void Shot(const std::filesystem::path& file);
  // The visible nodes, with their texts and rectangles.
  std::string Dump() const;

  // Waits for every answer of the network to be handed over, then lets the network's, the server's and the helpers'
  // threads go and writes and closes the files that the game keeps open: a process forked now finds the game whole,
  // on this data folder, and goes on after Resume(). Throws if a thread is left that a fork would lose.
  void Hold();
  void Resume();

  // Throws when there is no server.
  LocalServer& Server();
  bool HasServer() const { return _server != nullptr; }
  ScriptedDevice& Phone() { return *_device; }

 private:
  LaunchOptions AsLaunchOptions() const;
  void TapFirstOf(std::string_view what, const std::function<std::vector<Ref<Node>>()>& candidates, double patience);

  DriveOptions _options;
  // The game's own room photographs, put back as this goes when it stood a flat one in for them.
  std::optional<std::shared_ptr<RoomBlurPort>> _gameRoomBlur;
  // What a tester's start changes for the whole process, put back when this goes.
  VersionStatus _versionFound = VersionStatus::RELEASE;
  // The ad network lasts the process: how its ads are watched, filled and shown, as this drive found it.
  std::function<void()> _putBackAdNetwork;
  // And so does the simulated store: how it answers a purchase and a start.
  std::function<void()> _putBackStore;
  ScriptedDevice* _device = nullptr;
  std::unique_ptr<LocalServer> _server;
  double _deviceAheadSeconds = 0;
  std::function<void()> _beforeEachFrame;
  std::function<void()> _afterEachFrame;
  StallWatch _stalls;
};

}  // namespace velmora
