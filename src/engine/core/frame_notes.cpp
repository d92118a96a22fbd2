/*
 * Gathers notes by their text into one list and turns them into lines when they are taken. A Span
 * adds its note as it is destroyed, with the processor time its thread spent in between.
 */
#include "engine/core/frame_notes.h"

#include <time.h>

#include <algorithm>
#include <utility>

namespace velmora::FrameNotes {
namespace {

struct Kept {
  std::string note;
  int times = 0;
  double seconds = 0;
};

bool listening = false;
std::vector<Kept> notes;

}  // namespace

void Listen(bool on) {
  listening = on;
  notes.clear();
}

bool Listening() { return listening; }

void Add(std::string note, double seconds) {
  // A new note goes to the end and a repeated one keeps its place, so Take gives them in the order
  // first made.
  auto same = std::ranges::find(notes, note, &Kept::note);
  if (same == notes.end()) same = notes.insert(notes.end(), Kept{std::move(note)});
  ++same->times;
  same->seconds += seconds;
}

std::vector<std::string> Take() {
  std::vector<std::string> taken;
  for (Kept& kept : std::exchange(notes, {})) {
    std::string text = std::move(kept.note);
    // Three notes "save" of 0.002 seconds each come out as "save x3 (6.00 ms)".
    if (kept.times > 1) text += fmt::format(" x{}", kept.times);
    if (kept.seconds > 0) text += fmt::format(" ({:.2f} ms)", kept.seconds * 1e3);
    taken.push_back(std::move(text));
  }
  return taken;
}

Span::~Span() {
  // The start is still -1 if nobody listened when the span was made.
  if (_start >= 0 && Listening()) Add(std::move(_note), ThreadSeconds() - _start);
}

double Span::ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace velmora::FrameNotes
