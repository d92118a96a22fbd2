#pragma once

#include <functional>
#include <string>
#include <string_view>

// Faults that the saved game's writes and the game's requests can be made to meet, as a full disk, a store that cannot
// be written, or a connection that breaks once the server has acted do, and the moments at which a tester's driver may
// cut the game short. Nothing here does anything until a driver switches it on; until then each check is a load of a
// flag.
namespace velmora::Faults {

enum class Disk {
  Sound,
  // Every write of the saved game is refused for want of space.
  Full,
  // The saved game's files open for reading only, and what is already open takes no more writes.
  ReadOnly,
};

enum class Reply {
  Whole,
  // The request reaches the server, which acts on it, and the connection breaks before the answer.
  Lost,
  // The answer breaks off half-way through its body.
  Cut,
  // The request reaches the server twice, as a network that sends it again does, and the second answer is the one
  // that comes.
  Doubled,
};

// The moments that a driver hears of, on the thread that reaches them.
enum class Step {
  // A write of the saved game is about to begin, and has just been committed.
  Saving,
  Saved,
  // An answer has come whole from the server and is about to be handed to the game. With the address asked.
  Answered,
  // A file of an update is in place in the download folder, or an earlier one removed from it. With its name.
  Updated,
};

// Once anything here has been switched on in this process. The saved game's store, opened after, goes through the
// layer; one opened before does not.
bool Armed();

void SetDisk(Disk disk);
Disk DiskNow();

// For answers to requests whose address holds `route`; an empty route is every request.
void SetReply(Reply reply, std::string route = {});
Reply ReplyTo(std::string_view url);

// Set before the game starts, and left in place while it runs.
void OnStep(std::function<void(Step, std::string_view)> hook);
void Reach(Step step, std::string_view what = {});

// The disk sound and every answer whole again; the hook stays.
void Clear();

}  // namespace velmora::Faults
