/*
 * Checks that frame notes are gathered while listening is on, that equal texts merge into one
 * counted entry in order of first use, and that Take empties the list.
 */
#include "engine/core/frame_notes.h"

#include <gmock/gmock.h>

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

TEST(FrameNotes, AreKeptOnlyWhileSomeoneListensAndCountedWhenRepeated) {
  FrameNotes::Listen(true);
  FrameNotes::Note("layout {} made", "A");
  {
    const FrameNotes::Span span("glyphs drawn");
  }
  FrameNotes::Note("layout {} made", "A");
  {
    const FrameNotes::Span span("glyphs drawn");
  }
  // The time is optional in the pattern because it varies from run to run.
  EXPECT_THAT(FrameNotes::Take(), ElementsAre("layout A made x2", MatchesRegex(R"(glyphs drawn x2( \(.* ms\))?)")));
  EXPECT_THAT(FrameNotes::Take(), IsEmpty());

  FrameNotes::Listen(false);
  FrameNotes::Note("unheard");
  {
    const FrameNotes::Span span("unheard");
  }
  EXPECT_THAT(FrameNotes::Take(), IsEmpty());
}

}  // namespace
}  // namespace velmora
