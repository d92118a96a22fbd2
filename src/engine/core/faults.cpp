/*
 * Holds the faults a driver has chosen in process-wide state that the checks read back. Each
 * setter also arms the layer, and nothing here disarms it, Clear included.
 */
#include "engine/core/faults.h"

#include <atomic>
#include <mutex>

namespace velmora::Faults {
namespace {

std::atomic<bool> armed = false;
std::atomic<Disk> disk = Disk::Sound;
std::atomic<Reply> reply = Reply::Whole;
std::mutex routeMutex;
std::string replyRoute;
std::function<void(Step, std::string_view)> stepHook;

}  // namespace

bool Armed() { return armed; }

void SetDisk(Disk fault) {
  armed = true;
  disk = fault;
}

Disk DiskNow() { return disk; }

void SetReply(Reply fault, std::string route) {
  armed = true;
  const std::lock_guard lock(routeMutex);
  replyRoute = std::move(route);
  reply = fault;
}

Reply ReplyTo(std::string_view url) {
  if (reply == Reply::Whole) return Reply::Whole;
  const std::lock_guard lock(routeMutex);
  // The fault is loaded again under the lock, so that it is the one set with the route just
  // compared, even if SetReply ran after the first test.
  return url.find(replyRoute) == std::string_view::npos ? Reply::Whole : reply.load();
}

void OnStep(std::function<void(Step, std::string_view)> hook) {
  armed = true;
  stepHook = std::move(hook);
}

void Reach(Step step, std::string_view what) {
  if (armed && stepHook) stepHook(step, what);
}

void Clear() {
  SetDisk(Disk::Sound);
  SetReply(Reply::Whole);
}

}  // namespace velmora::Faults
