/*
 * Packs a small room again and again with one detail changed, and looks for the expected message
 * among the packer's errors. A row with an empty error must pack without any message, while the
 * others need only contain theirs.
 */
#include "assets/packed_test.h"

namespace velmora {
namespace {

using RoomFormat = PackedTest;

TEST_F(RoomFormat, RefusesARoomThatCannotBeFinishedOrShown) {
  const std::string sheet =
      R"(<svg><symbol each="shell a_old b_old" id="{item}"><rect width="9" height="9"/></symbol></svg>)";
  const struct {
    std::string a, b, error, header;
  } cases[] = {
      {"price=1", "price=1 after=a", ""},
      {"price=1 after=b", "price=1 after=a", "den.room:3: a never opens"},
      {"price=1 after=c", "price=1", "den.room:3: a names 'c'"},
      {"video", "price=1 after=a", "den.room:4: b waits for a video"},
      {"video", "video", "needs something to buy"},
      {"price=1", "price=0", "den.room:4: b must cost"},
      {"price=1", "price=1 at=320,600", "b has its anchor within"},
      {"price=1", "price=1 at=20,600", "b has its anchor too near"},
      {"price=1", "prize=1", "'prize' means nothing"},
      {"price=1", "price=1\npiece 3 c price=1 at=700,600", "den.room:5: the sheet has no symbol 'c_1'"},
      {"price=1", "price=1", "", " picture=856"},
      {"price=1", "price=1", "den.room:1: picture= runs from 0 to 856", " picture=900"},
  };
  for (const auto& [a, b, error, header] : cases) {
    const std::string room =
        fmt::format("room 7{}\nfixture shell\nmess 1 a at=300,600 {}\nmess 2 b at=500,600 {}", header, a, b);
    const std::string errors =
        Pack({{"t/den.room", room},
              {"t/den.svg", sheet},
              {"t/den.texts", "UI_room_den == Den\nUI_piece_a == A\nUI_piece_b == B\nUI_piece_c == C"}});
    EXPECT_TRUE(error.empty() ? errors.empty() : Strings::Contains(errors, error)) << room << '\n' << errors;
  }
}

}  // namespace
}  // namespace velmora
