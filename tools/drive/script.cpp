/*
 * Drives the game from text, one command a line: a name, then the rest of the line as its
 * argument. RunScript trims the lines, launches the game where needed and hands each line to
 * RunCommand, which finds the name in one table and calls its handler with a Call. Handlers parse
 * their own text and throw on bad input, which RunScript turns into an error line and a stop.
 * ScriptHelp reads the same table, so a new entry is both runnable and listed.
 */
#include "drive/script.h"

#include <fmt/format.h>

#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "drive/driver.h"
#include "drive/gallery/gallery.h"
#include "drive/guides.h"
#include "drive/screw_play.h"
#include "drive/tile_play.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "main/launch.h"
#include "platform/store/desktop_store.h"
#include "ui/windows/ui_manager.h"

#ifdef VELMORA_DEV
#include "debug/inspector/mem_inspector.h"
#endif

namespace velmora {
namespace {

// What a command is given: the rest of its line.
struct Call {
  Driver& game;
  std::string text;
  std::ostream& out;

  // Empty unless the whole text is numbers.
  std::vector<float> Numbers() const {
    std::istringstream words(text);
    std::vector<float> numbers;
    // Stops at the first word that does not read as a number. "10 20" runs to the end and gives
    // both numbers; "5 tiles" stops before the end, so the 5 is dropped too.
    for (float number; words >> number;) numbers.push_back(number);
    return words.eof() ? numbers : std::vector<float>{};
  }

  float Number() const {
    const auto numbers = Numbers();
    // Blank text gives no numbers and so throws, instead of passing for zero.
    if (numbers.size() != 1) throw DriveError("expected a number");
    return numbers[0];
  }
};

void Tap(const Call& call) {
  const auto numbers = call.Numbers();
  // Only exactly two numbers are a position; any other text, a single number included, goes on
  // whole as a path or =TEXT.
  if (numbers.size() == 2) return call.game.TapAt({numbers[0], numbers[1]});
  call.game.Tap(call.text);
}

void Drag(const Call& call) {
  constexpr float kDefaultSeconds = 0.25f;
  const auto numbers = call.Numbers();
  if (numbers.size() != 4 && numbers.size() != 5) throw DriveError("expected X1 Y1 X2 Y2 [SECONDS]");
  call.game.Drag({numbers[0], numbers[1]}, {numbers[2], numbers[3]},
                 numbers.size() == 5 ? numbers[4] : kDefaultSeconds);
}

// How the simulated store answers from now on: with its sheet, paid at once, or refused for a reason.
void Store(const Call& call) {
  DesktopStore& store = storeService.StandIn();
  std::istringstream words(call.text);
  std::string answer, reason;
  // A word that is missing leaves its string empty, which is how a bare "fail" is told from one
  // with a reason.
  words >> answer >> reason;
  if (answer == "ask" || answer == "pay") {
    store.answer = answer == "ask" ? DesktopStore::Answer::Ask : DesktopStore::Answer::Pay;
    return;
  }
  if (answer != "fail") throw DriveError("expected ask, pay or fail [REASON]");
  store.answer = DesktopStore::Answer::Fail;
  store.failure = reason.empty() ? PurchaseFailureReason::PaymentDeclined
                                 : ParseEnum<PurchaseFailureReason>(reason, /*ignoreCase=*/true);
}

// The device's clock, moved alone by a number of seconds or set to a date ("1970-01-01" or "2027-01-01 12:00").
void DeviceClock(const Call& c) {
  // A date falls through to the parser below because it is not exactly one number: "2027-01-01"
  // reads as 2027, -1 and -1, and a time after it stops at the colon and gives none.
  if (const auto seconds = c.Numbers(); seconds.size() == 1) return c.game.MoveDeviceClock(seconds.front());
  const std::optional<DateTime> date = DateTime::TryParse(c.text);
  if (!date) throw DriveError("expected SECONDS or a date");
  c.game.SetDeviceClock(*date);
}

// The window, resized as its owner drags its corner.
void Resize(const Call& c) {
  const auto [width, height] = ParseScreenSize(c.text);
  Screen::SetSize(width, height);
}

// The inspector overlay, which no flow of the game opens.
void Inspector(const Call& c) {
  // Checked ahead of the build switch, so a wrong word gives the same error in every build.
  if (c.text != "on" && c.text != "off") throw DriveError("expected on or off");
#ifdef VELMORA_DEV
  Framework::InGameMemInspector::SetOn(c.text == "on");
  c.game.Wait(0.1);
#else
  // The command stays in the table and the help of a build without VELMORA_DEV, but refuses to
  // run.
  throw DriveError("only a tester's build has the inspector");
#endif
}

struct Command {
  std::string_view name;
  std::string_view help;
  // A plain function pointer, so a lambda in the table can capture nothing and gets all it needs
  // through the Call.
  void (*run)(const Call&);
};

// The order here is the order of the help. A name must hold no space, since the first space of a
// line ends the name.
constexpr Command kCommands[] = {
    {"lobby", "first line only: go to the lobby with the guides seen", [](const Call& c) { c.game.EnterLobby(); }},
    {"show", "NAME, first line only: start from a picture of the gallery",
     [](const Call& c) { Gallery::Whole().Named(c.text).Stage(c.game); }},
    {"tap", "PATH, =TEXT or X Y", Tap},
    {"drag", "X1 Y1 X2 Y2 [SECONDS]", Drag},
    {"type", "TEXT", [](const Call& c) { c.game.Type(c.text); }},
    {"back", "press the back key", [](const Call& c) { c.game.Back(); }},
    {"guide", "do what the guide on screen asks",
     [](const Call& c) {
       // The second follower is tried only when the first finds nothing to do, so one command does
       // not follow two guides.
       if (!FollowGuide(c.game) && !TMatchLobby::FollowGuide(c.game)) throw DriveError("no guide shows");
     }},
    {"solve", "clear the level that is being played",
     [](const Call& c) {
       // The two modes that can tell whether a level of theirs is in play are asked first; the
       // plain SolveLevel is what remains when neither has one.
       if (TMatchPlayer::InLevel()) return TMatchPlayer::SolveLevel(c.game);
       if (PlayingScrewLevel() != 0) return SolveScrewLevel(c.game);
       SolveLevel(c.game);
     }},
    {"lose", "fill its tray, or a screw level's spare holes, up to the offer of a revive",
     [](const Call& c) {
       if (TMatchPlayer::InLevel()) return TMatchPlayer::LoseLevel(c.game);
       if (PlayingScrewLevel() != 0) return FailScrewLevel(c.game);
       LoseLevel(c.game);
     }},
    {"wait", "SECONDS", [](const Call& c) { c.game.Wait(c.Number()); }},
    {"wait-for", "PATH", [](const Call& c) { c.game.WaitFor(c.text); }},
    {"store", "ask, pay or fail [REASON]: how the simulated store answers a purchase", Store},
    {"skip", "SECONDS: move the game's and the server's clocks", [](const Call& c) { c.game.Skip(c.Number()); }},
    {"device-clock", "SECONDS or DATE: move the device's clock alone, as its owner can", DeviceClock},
    {"open", "PATH: open a window by its path, as no flow of the game may",
     [](const Call& c) {
       if (!UIManager::Instance().OpenWindow(c.text)) throw DriveError("no window opened");
     }},
    {"resize", "WxH: the window's new size", Resize},
    {"shot", "FILE.png", [](const Call& c) { c.game.Shot(c.text); }},
    {"dump", "list the visible nodes", [](const Call& c) { c.out << c.game.Dump(); }},
    {"inspector", "on or off: the object inspector over the game", Inspector},
};

// Without a space, `find` gives npos and the whole line is the word.
std::string_view FirstWord(std::string_view line) { return line.substr(0, line.find(' ')); }

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  // For text of blanks alone the search gives npos, which the minimum cuts to the text's size, as
  // remove_prefix must not go past the end.
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  // On empty text the search gives npos, and adding 1 wraps it to 0, so the result is empty as
  // well.
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

}  // namespace

void RunCommand(Driver& game, std::string_view line, std::ostream& out) {
  // The line must begin with its command: a leading blank would make the name empty, and no
  // command matches that.
  const std::string_view name = FirstWord(line);
  const auto* command = std::ranges::find(kCommands, name, &Command::name);
  if (command == std::end(kCommands)) throw DriveError("no such command");
  command->run({game, std::string(Trimmed(line.substr(name.size()))), out});
}

bool RunScript(Driver& game, std::istream& script, std::ostream& out, std::ostream& errors) {
  bool started = false;
  std::string text;
  // Blank and comment lines are counted too, so the number in an error is the line's place in the
  // script.
  for (int number = 1; std::getline(script, text); ++number) {
    const std::string_view line = Trimmed(text);
    if (line.empty() || line.starts_with('#')) continue;
    try {
      const bool starts = FirstWord(line) == "lobby" || FirstWord(line) == "show";
      if (starts && started) throw DriveError("the game has already started");
      // `lobby` and `show` bring the game up in their own way, so only another first command needs
      // the launch.
      if (!starts && !started) game.Launch();
      started = true;
      RunCommand(game, line, out);
      // Looked at after each command, so that an engine error is reported against the command that
      // ran before it, even when that command itself succeeded.
      if (const auto caught = EngineErrors::Take(); !caught.empty())
        throw DriveError("engine error: " + caught.front());
    } catch (const std::exception& error) {
      // Catches every standard exception, not only DriveError, so a failure from a library call
      // also names its line.
      errors << fmt::format("line {}: {}: {}\n", number, line, error.what());
      return false;
    }
  }
  // A script with no commands also ends here, without having launched the game.
  return true;
}

std::string ScriptHelp() {
  // The helps in a column, two spaces clear of the longest name.
  const size_t width =
      std::ranges::max(kCommands, {}, [](const Command& command) { return command.name.size(); }).name.size() + 2;
  std::string help = "Commands:\n";
  // The nested braces take `width`: the longest name, "device-clock", has 12 letters, so names are
  // padded to 14.
  for (const Command& command : kCommands) help += fmt::format("  {:<{}}{}\n", command.name, width, command.help);
  return help;
}

}  // namespace velmora
