/*
 * Gives the plugin layer its helpers for delimited native text, for numbers and ids, and for
 * deferring work or stopping the game's time. Records are joined and split with the same struct
 * delimiter, so encoding and decoding must change together. RunSoon depends on NewGuid for its
 * keys.
 */
#include "sdk/plugins/core/util.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "engine/timing/clock.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/timers/delay_action_manager.h"
#include "platform/device.h"
#include "sdk/plugins/core/collection_extensions.h"
#include "sdk/plugins/core/constants.h"

namespace velmora::Nexlet::Util {
namespace {

// Empty text is answered before Split is called, so that it gives an empty list.
std::vector<std::string> SplitAt(char delimiter, std::string_view text) {
  return text.empty() ? std::vector<std::string>() : Strings::Split(text, delimiter);
}

}  // namespace

std::vector<std::string> DecodeKestrelMessage(std::string_view msg) {
  return SplitAt(Constants::kKestrelSendMessageDelimiter, msg);
}

std::vector<std::string> DecodeStructString(std::string_view text) {
  return SplitAt(Constants::kStructDelimiter, text);
}

std::string EncodeStructString(const std::vector<std::string>& fields) {
  using IEnumerableExtensions::ToStringEx;
  DebugUtil::Log("EncodeStructString:{0}", ToStringEx(fields, "struct"));
  // The delimiter is a single char with no terminator, hence the explicit length of 1.
  std::string text = Strings::Join(fields, {&Constants::kStructDelimiter, 1});
  DebugUtil::Log("After EncodeStructString:{0}", ToStringEx(DecodeStructString(text), "struct"));
  return text;
}

int Float01MapToInteger(float value01, int aInclude, int bInclude) {
  // The bounds may come in either order. For 1 and 6, a value of 0 gives 1, and 0.5 gives 1 +
  // ceil(2.5) = 4; the min holds a value above 1 at 6.
  const auto [low, high] = std::minmax(aInclude, bInclude);
  return std::min(high, low + Numbers::CeilToInt(static_cast<float>(high - low) * value01));
}

std::string RemoveEmojiFromString(std::string_view text) {
  // Those characters are the ones that take four bytes.
  constexpr unsigned char kFourByteLead = 0xF0;
  std::string kept;
  for (size_t i = 0; i < text.size();) {
    // In UTF-8 only the first byte of a four-byte character is this high, so shorter characters
    // are copied whole, byte by byte.
    if (static_cast<unsigned char>(text[i]) >= kFourByteLead) {
      // This may step past the end when the text is cut off inside a character; the loop's
      // condition then ends it.
      i += 4;
    } else {
      kept += text[i++];
    }
  }
  return kept;
}

std::string NewGuid() {
  // Seeded once, at the first call. The device's id is mixed in so that devices starting in the
  // same millisecond are likely to differ.
  static RandomGenerator chance(Clock::UnixMilliseconds() ^
                                static_cast<int64_t>(std::hash<std::string>()(thisDevice->Info().id)));
  // The 4 and the a stay as they are: they mark a random UUID's version and variant. The 30 places
  // with an x are filled in.
  std::string guid = "xxxxxxxx-xxxx-4xxx-axxx-xxxxxxxxxxxx";
  for (char& digit : guid) {
    if (digit == 'x') digit = "0123456789abcdef"[chance.Range(0, 16)];
  }
  return guid;
}

// A new key for each call keeps the debounce from treating two actions as one.
void RunSoon(Action<> action) { DelayActionManager::Instance().DebounceInMainThread(NewGuid(), 1, std::move(action)); }

void TimeScaleKeeper::OnHideGame(bool hidden) {
  // Must come before the scale is set to 0, or there would be nothing to return to. A show with no
  // hide before it sets the initial 1.
  if (hidden) _lastTimeScale = Time::TimeScale();
  Time::SetTimeScale(hidden ? 0 : _lastTimeScale);
}

}  // namespace velmora::Nexlet::Util
