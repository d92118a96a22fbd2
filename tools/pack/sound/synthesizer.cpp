/*
 * Plays a score through FluidSynth into memory and makes a recording of 16-bit samples, which can
 * be written as a WAV file. Record has the device turn the tracks into events sorted by time and
 * render the sound between them. A loop then gets its ringing tail mixed into its beginning, while
 * a sound is trimmed and made mono, and both are scaled to the level of the score. A Synthesizer
 * keeps one device, which is reset before each score.
 */
#include "pack/sound/synthesizer.h"

#include <fluidsynth.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <span>

namespace velmora::pack {
namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kRate = Recording::kRate;
// How long the notes may ring on after the last step: four seconds for a loop, two for a sound.
constexpr int kLoopTailFrames = 4 * kRate;
constexpr int kSoundTailFrames = 2 * kRate;
constexpr int kFadeFrames = kRate / 50;
// A glide moves the pitch wheel every 5 milliseconds.
constexpr int kGlideFrames = kRate / 200;
constexpr float kSilence = 0.008f;  // Of the peak.

constexpr int kDrumBank = 128;
constexpr int kVolumeControl = 7;
constexpr int kPanControl = 10;
constexpr int kReverbControl = 91;
// The wheel has 14 bits, 0 to 16383, and rests in the middle.
constexpr int kBendCentre = 8192;
// Has to cover the longest glide that the parser lets through, or the wheel would run past its
// end.
constexpr int kBendSemitones = 24;

struct Event {
  // At the same frame a key is lifted before it is struck again.
  enum class Kind { Release, Bend, Strike };

  int frame;
  Kind kind;
  int channel;
  // The key for Release and Strike, the place of the wheel for Bend.
  int value;
  int velocity = 0;
};

// Starts and ends both go through here, so a note that ends on the step where another begins gets
// exactly the same frame.
int FrameOf(const Score& score, int step) { return step * score.stepMilliseconds * (kRate / 1000); }

void AddNote(std::vector<Event>& events, int channel, const Note& note, int from, int to) {
  // The wheel belongs to the channel, and an earlier glide leaves it bent, so each note begins by
  // centring it.
  events.push_back({from, Event::Kind::Bend, channel, kBendCentre});
  events.push_back({from, Event::Kind::Strike, channel, note.key, note.velocity});
  events.push_back({to, Event::Kind::Release, channel, note.key});
  if (note.glide == 0) return;
  for (int frame = from + kGlideFrames; frame < to; frame += kGlideFrames) {
    const double semitones = static_cast<double>(note.glide) * (frame - from) / (to - from);
    // One less than the centre, so that 24 semitones up end at 16383 and not beyond. Halfway
    // through a glide of 12 this gives 8192 + 2047 = 10239.
    const int bend = kBendCentre + static_cast<int>(semitones / kBendSemitones * (kBendCentre - 1));
    events.push_back({frame, Event::Kind::Bend, channel, bend});
  }
}

// In a loop of 16 steps a track of 4 is written out four times; in a sound each track plays once.
// A looping track needs at least one step, or the rounds would never end; the parser sees to that.
std::vector<Event> EventsOf(const Score& score) {
  std::vector<Event> events;
  int channel = 0;
  for (const Track& track : score.tracks) {
    const int end = score.loop ? score.Steps() : track.steps;
    for (int round = 0; round < end; round += track.steps) {
      for (const Note& note : track.notes) {
        const int start = round + note.start;
        AddNote(events, channel, note, FrameOf(score, start), FrameOf(score, start + note.steps));
      }
    }
    // Channels follow the order of the tracks, as they do in Prepare.
    ++channel;
  }
  // At one frame the order of Kind decides: releases, then bends, then strikes, so a key is struck
  // with the wheel already in place.
  std::ranges::stable_sort(events, {}, [](const Event& event) { return std::pair(event.frame, event.kind); });
  return events;
}

float PeakOf(std::span<const float> samples) {
  float peak = 0;
  for (const float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

// The length counts single values, so a stereo frame takes two. The last value becomes 0, and a
// length beyond the samples is cut to fit.
void FadeOut(std::vector<float>& samples, size_t length) {
  length = std::min(length, samples.size());
  for (size_t i = 0; i < length; ++i) {
    samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(length);
  }
}

// Adds what rings on after the end to the beginning, so the loop repeats without a gap. The
// remainder wraps a tail longer than the loop as often as needed, and as the length is even, left
// stays left. The last second of the tail is faded first, so it doesn't break off.
std::vector<float> FoldedIntoLoop(std::vector<float> stereo, size_t frames) {
  FadeOut(stereo, kLoopTailFrames / 2);
  const size_t length = frames * 2;
  for (size_t i = length; i < stereo.size(); ++i) stereo[i % length] += stereo[i];
  stereo.resize(length);
  return stereo;
}

std::vector<float> TrimmedMono(const std::vector<float>& stereo) {
  std::vector<float> mono(stereo.size() / 2);
  // The sum isn't halved, because Record scales to the peak anyway.
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = stereo[2 * i] + stereo[2 * i + 1];
  // Measured against the sound's own peak, so quiet sounds aren't cut short. In complete silence
  // the floor is 0 and nothing is left, which Record then reports.
  const float floor = PeakOf(mono) * kSilence;
  while (!mono.empty() && std::abs(mono.back()) <= floor) mono.pop_back();
  // Fades the last fifth, or 20 milliseconds if that is longer.
  FadeOut(mono, std::max<size_t>(kFadeFrames, mono.size() / 5));
  return mono;
}

void AppendLittleEndian(std::string& bytes, size_t value, int width) {
  for (int i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i));
}

}  // namespace

// The FluidSynth instance, written to memory rather than to a loudspeaker.
class Synthesizer::Device {
 public:
  Device() {
    // FluidSynth sets up its shared tables on first use, without a lock.
    static std::mutex creation;
    const std::lock_guard lock(creation);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    _settings.reset(new_fluid_settings());
    fluid_settings_setnum(_settings.get(), "synth.sample-rate", kRate);
    fluid_settings_setint(_settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(_settings.get(), "synth.lock-memory", 0);
    fluid_settings_setnum(_settings.get(), "synth.reverb.room-size", 0.55);
    fluid_settings_setnum(_settings.get(), "synth.reverb.damp", 0.4);
    // The settings come first, since the synthesizer takes up its sample rate when it is created.
    _synth.reset(new_fluid_synth(_settings.get()));
    _font = fluid_synth_sfload(_synth.get(), kSoundFont, 1);
    if (_font == FLUID_FAILED) throw std::runtime_error(fmt::format("cannot read the sound font {}", kSoundFont));
  }

  std::vector<float> Play(const Score& score, int frames) {
    Prepare(score);
    std::vector<float> stereo(static_cast<size_t>(frames) * 2);
    int written = 0;
    const auto writeUntil = [&](int frame) {
      float* out = stereo.data() + static_cast<size_t>(written) * 2;
      // Left and right are written to every second place, from 0 and from 1. Events at the same
      // frame render nothing between them.
      if (frame > written) fluid_synth_write_float(_synth.get(), frame - written, out, 0, 2, out, 1, 2);
      written = frame;
    };
    for (const Event& event : EventsOf(score)) {
      writeUntil(event.frame);
      Send(event);
    }
    // Renders the tail after the last event. Record asks for more frames than the score has, so no
    // event lies beyond the buffer.
    writeUntil(frames);
    return stereo;
  }

 private:
  void Prepare(const Score& score) {
    fluid_synth_t* synth = _synth.get();
    // Has to come first: it stops the notes of the score before and clears the programs and
    // controls set below.
    fluid_synth_system_reset(synth);
    int channel = 0;
    for (const Track& track : score.tracks) {
      fluid_synth_program_select(synth, channel, _font, track.drums ? kDrumBank : 0, track.program);
      fluid_synth_pitch_wheel_sens(synth, channel, kBendSemitones);
      // Controls go from 0 to 127, so 80 per cent becomes 101. Pan has its middle at 64 and runs
      // from 1 to 127.
      fluid_synth_cc(synth, channel, kVolumeControl, track.volume * 127 / 100);
      fluid_synth_cc(synth, channel, kPanControl, 64 + track.pan * 63 / 100);
      fluid_synth_cc(synth, channel, kReverbControl, score.reverb * 127 / 100);
      ++channel;
    }
  }

  void Send(const Event& event) {
    switch (event.kind) {
      case Event::Kind::Release: fluid_synth_noteoff(_synth.get(), event.channel, event.value); break;
      case Event::Kind::Bend: fluid_synth_pitch_bend(_synth.get(), event.channel, event.value); break;
      case Event::Kind::Strike: fluid_synth_noteon(_synth.get(), event.channel, event.value, event.velocity); break;
    }
  }

  // Declared before the synthesizer so that it is destroyed after it, as the synthesizer still
  // uses its settings.
  std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> _settings{nullptr, delete_fluid_settings};
  std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> _synth{nullptr, delete_fluid_synth};
  int _font = FLUID_FAILED;
};

Synthesizer::Synthesizer() : _device(std::make_unique<Device>()) {}
// Defined here, where Device is complete, as its unique_ptr has to be able to delete it.
Synthesizer::~Synthesizer() = default;

Recording Synthesizer::Record(const Score& score) {
  const int frames = FrameOf(score, score.Steps());
  std::vector<float> mix = _device->Play(score, frames + (score.loop ? kLoopTailFrames : kSoundTailFrames));
  mix = score.loop ? FoldedIntoLoop(std::move(mix), frames) : TrimmedMono(mix);

  const float peak = PeakOf(mix);
  // Also keeps the gain below from dividing by zero.
  if (peak == 0) throw ScoreError(score.line, fmt::format("{} is out of its instruments' range", score.name));
  // Puts the loudest sample at the level: 70 per cent is about 22936 of 32767. The parser allows
  // 95 at most, so the samples fit in 16 bits.
  const float gain = static_cast<float>(score.level) / 100 * INT16_MAX / peak;
  Recording recording{.channels = score.loop ? 2 : 1, .samples = std::vector<int16_t>(mix.size())};
  for (size_t i = 0; i < mix.size(); ++i) recording.samples[i] = static_cast<int16_t>(mix[i] * gain);
  return recording;
}

std::string Recording::ToWav() const {
  // What follows the size field apart from the samples: 4 bytes for "WAVE", 24 for the format
  // chunk and 8 for the head of the data chunk.
  constexpr size_t kHeaderBytes = 36;
  constexpr size_t kFormatBytes = 16;
  constexpr size_t kLinearPcm = 1;
  const size_t dataBytes = samples.size() * sizeof(int16_t);
  const size_t frameBytes = channels * sizeof(int16_t);

  std::string wav = "RIFF";
  AppendLittleEndian(wav, kHeaderBytes + dataBytes, 4);
  wav += "WAVEfmt ";
  AppendLittleEndian(wav, kFormatBytes, 4);
  AppendLittleEndian(wav, kLinearPcm, 2);
  AppendLittleEndian(wav, channels, 2);
  AppendLittleEndian(wav, kRate, 4);
  AppendLittleEndian(wav, kRate * frameBytes, 4);
  AppendLittleEndian(wav, frameBytes, 2);
  AppendLittleEndian(wav, 8 * sizeof(int16_t), 2);
  wav += "data";
  AppendLittleEndian(wav, dataBytes, 4);
  // Copied as they lie in memory, which is the byte order of WAV on a little-endian machine.
  wav.append(reinterpret_cast<const char*>(samples.data()), dataBytes);
  return wav;
}

}  // namespace velmora::pack
