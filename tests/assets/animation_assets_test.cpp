/*
 * Packs layouts, clips and films written inline, plays them on live nodes and reads back what a
 * player would see: alpha, sprite, size or pixels. The base fixture installs the contents and
 * steps the frames, so clips and films advance only as far as a test steps them.
 */
#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/animation/video_clip.h"
#include "engine/animation/video_player.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/core/files.h"
#include "engine/scene/rect_transform.h"
#include "packed_test.h"

namespace velmora {
namespace {

using AnimationAssetsTest = PackedTest;

TEST_F(AnimationAssetsTest, ALayoutPlaysSharedClipsAndItsOwn) {
  // Both the shared file and the layout define "blink". The shared one lasts 9 seconds and moves
  // nothing, so the sprite change checked below can only come from the layout's own.
  Install({
      {"kit/art/dots.svg", R"(<svg><symbol each="on off" id="{item}" size="8"><circle r="4"/></symbol></svg>)"},
      {"kit/popup.anim", "# Shared by all windows.\n[appear 1 default]\nalpha 0 1\n[blink 9]"},
      {"demo/demo.xml", R"(<Layout path="Prefabs/Demo" Animator.set="popup"
                                   Animator.clips="[blink 0.2]
                                                   Dot:sprite kit:on kit:off">
                             <Image name="Dot" sprite="on"/>
                           </Layout>)"},
  });
  const auto window = Assets::Find<Layout>("Prefabs/Demo")->Instantiate();
  StepSeconds(0.5);
  // Nothing has asked for "appear": as the default it starts by itself, and half of its one second
  // gives half the alpha.
  EXPECT_NEAR(window->Require<CanvasGroup>()->Alpha(), 0.5f, 1e-3f);

  window->Require<Animator>()->Play("blink");
  StepSeconds(0.2);
  // "blink" does not touch the alpha. A fade left where it was would show 0.5, and one still
  // running 0.7.
  EXPECT_EQ(window->Require<CanvasGroup>()->Alpha(), 1);
  EXPECT_EQ(window->Child<Image>("Dot")->GetSprite(), Assets::Find<Sprite>("kit:off"));
}

TEST_F(AnimationAssetsTest, AMalformedClipIsRejectedWithItsLine) {
  // The clip stands on the layout's second line, and the message must name both that line and the
  // word it could not read.
  EXPECT_THAT(Pack({{"demo/demo.xml", "<Layout path='Prefabs/Demo'>\n<Node Animator.clips='[a lop]'/></Layout>"}}),
              testing::AllOf(testing::HasSubstr("demo.xml:2"), testing::HasSubstr("lop")));
}

TEST_F(AnimationAssetsTest, AFilmPlaysIntoARawImage) {
  Install({
      {"demo/Video/Lights.film", R"(<svg fps="2"><symbol each="red blue" id="{item}" size="16">
                                      <rect width="16" height="16" fill="{item}"/></symbol></svg>)"},
      {"demo/demo.xml", R"(<Layout path="Prefabs/Demo" from="RawImage" VideoPlayer.clip="Lights"/>)"},
  });
  const auto screen = Assets::Find<Layout>("Prefabs/Demo")->Instantiate();
  const auto player = screen->Require<VideoPlayer>();
  // Samples the middle of the 16-pixel picture, where red has a full red channel and blue has
  // none.
  const auto showsRed = [&] { return screen->Require<RawImage>()->GetTexture()->ReadPixels().At(8, 8).r > 128; };
  int ends = 0;
  player->reachedEnd += [&] { ++ends; };

  Step();
  EXPECT_TRUE(showsRed());
  // Two pictures at 2 a second last one second. The film stops on its blue one, reports its end
  // once and keeps its time at 1.
  StepSeconds(2);
  EXPECT_FALSE(showsRed());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(player->PlayTime(), 1);

  // Playing after the end begins again from the first picture.
  player->Play();
  Step();
  EXPECT_TRUE(showsRed());
}

TEST_F(AnimationAssetsTest, AVideoFileIsPlayedByItsPathAsWideAsItsImageWithItsSound) {
  Install({
      {"demo/Video/Wide.film", R"(<svg fps="2"><symbol each="red blue" id="{item}" size="32 16">
                                    <rect width="32" height="16" fill="{item}"/></symbol></svg>)"},
  });
  const std::filesystem::path file = Files::DataFolder() / "wide.webp";
  // Writes the packed film out as a plain file, so that the player reaches it by path and not as
  // an asset.
  Files::Write(file, Assets::Find<VideoFile>("Video/Wide")->bytes);
  const auto screen = Node::Create("Screen");
  screen->Add<RawImage>()->GetRect()->SetSize({200, 200});
  const auto player = screen->Add<VideoPlayer>();
  const auto sound = screen->Add<AudioSource>();
  player->SetAspect(VideoAspect::FitHorizontally);
  player->SetAudioSource(sound);
  player->SetUrl(file.string());
  player->Prepare();
  Step(2);
  ASSERT_TRUE(player->IsPrepared());
  // The width stays 200 and the height follows the film's 32 by 16: 200 * 16 / 32 = 100.
  EXPECT_EQ(screen->GetRect()->Size(), Vec2(200, 100));
  // The player is still prepared from the first file, so a failed Prepare has to take that state
  // back.
  player->SetUrl((Files::DataFolder() / "missing.webp").string());
  player->Prepare();
  Step(2);
  EXPECT_FALSE(player->IsPrepared());
  EXPECT_TRUE(TookEngineError("missing.webp"));
}

}  // namespace
}  // namespace velmora
