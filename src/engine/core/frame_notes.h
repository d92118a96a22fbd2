#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

// What the frames did of note: a layout made, a picture handed to the renderer, a save begun, and how long each took of
// the thread's time. Notes are kept only while someone listens, so that a benchmark can tell what its slowest frame was
// busy with; otherwise a note costs a test.
namespace velmora::FrameNotes {

void Listen(bool listening);
bool Listening();
// A note made again is counted and its times added, not repeated.
void Add(std::string note, double seconds = 0);
// The notes since the last call, in order.
std::vector<std::string> Take();

template <class... Args>
void Note(fmt::format_string<Args...> format, Args&&... args) {
  if (Listening()) Add(fmt::format(format, std::forward<Args>(args)...));
}

// Notes what it stands for when it ends, with the time it took.
class Span {
 public:
  template <class... Args>
  explicit Span(fmt::format_string<Args...> format, Args&&... args) {
    if (!Listening()) return;
    _note = fmt::format(format, std::forward<Args>(args)...);
    _start = ThreadSeconds();
  }
  ~Span();
  Span(const Span&) = delete;
  Span& operator=(const Span&) = delete;

 private:
  static double ThreadSeconds();

  std::string _note;
  double _start = -1;
};

}  // namespace velmora::FrameNotes
