/*
 * Parses short scores written as text and checks the notes, the line named in a fault, and the
 * samples rendered from them. Rendered sound is judged by its level, its end and its seam.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "pack/sound/score.h"
#include "pack/sound/synthesizer.h"

namespace velmora::pack {
namespace {

TEST(NoteList, ReadsChordsHoldsRestsAndRepeatsAcrossLines) {
  // With stretch=2 a cell lasts two steps: the chord and its hold make 4, the rest fills steps 4
  // and 5, and Bb3*2 starts at 6 and at 8. The bar sign takes no time.
  const auto scores = ParseScores("# two\nsound a\n marimba stretch=2: C4+F#4! - . |\n  Bb3*2\nmusic b\n drums: kick");
  ASSERT_EQ(scores.size(), 2);
  std::vector<std::array<int, 3>> notes;
  for (const Note& note : scores[0].tracks[0].notes) notes.push_back({note.key, note.start, note.steps});
  EXPECT_EQ(notes, (std::vector<std::array<int, 3>>{{60, 0, 4}, {66, 0, 4}, {58, 6, 2}, {58, 8, 2}}));
  EXPECT_TRUE(scores[1].loop);
}

TEST(NoteList, NamesTheLineOfAFault) {
  const std::pair<std::string_view, int> cases[] = {
      {"C4", 1},
      {"sound a\n kazoo: C4", 2},
      {"sound a\n harp: C4\n H4", 3},
      {"sound a\n harp: C4+", 2},
      {"sound a level=200\n harp: C4", 1},
      {"sound a\n harp: C4\nsound a\n harp: C4", 3},
      {"\nmusic a\n harp: C4 C4 C4\n bass: C2 C2", 2},
  };
  for (const auto& [text, line] : cases) {
    try {
      ParseScores(text);
      ADD_FAILURE() << text;
    } catch (const ScoreError& error) {
      EXPECT_EQ(error.Line(), line) << text;
    }
  }
}

TEST(Synthesizer, ASoundReachesItsLevelAndDiesAway) {
  const Recording recording = Synthesizer().Record(ParseScores("sound a level=50\n marimba: C5+E5+G5!")[0]);
  const auto clip = AudioClip::FromWav("a", recording.ToWav());
  const auto [low, high] = std::ranges::minmax(clip->Samples());
  EXPECT_NEAR(std::max<int>(high, -low), INT16_MAX / 2, 2);
  EXPECT_EQ(clip->Samples().back(), 0);
  EXPECT_LT(clip->Length(), 2);
}

TEST(Synthesizer, ANoteThatRingsOverTheEndOfALoopCrossesTheSeamSmoothly) {
  const auto samples = Synthesizer().Record(ParseScores("music a step=250\n vibraphone: . . . C3")[0]).samples;
  ASSERT_EQ(samples.size(), 2 * Recording::kRate);

  constexpr size_t kNearby = 1000;
  int steepest = 0;
  // The samples of two channels alternate, so the previous value of the same channel lies two
  // back. The jump over the seam may be no steeper than the steepest of these last 500 frames.
  for (size_t i = samples.size() - kNearby; i < samples.size(); ++i) {
    steepest = std::max(steepest, std::abs(samples[i] - samples[i - 2]));
  }
  EXPECT_LE(std::abs(samples[0] - samples[samples.size() - 2]), steepest);
  // The loop opens with rests, so whatever sounds here is the tail of C3 carried round. Without
  // this check a tail cut to silence might pass.
  EXPECT_GT(*std::max_element(samples.begin(), samples.begin() + kNearby), 1000);
}

}  // namespace
}  // namespace velmora::pack
