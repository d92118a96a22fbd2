#include <gmock/gmock.h>
#include <sys/resource.h>
#include <zip.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "assets/asset_bundle_async_loader.h"
#include "assets/encrypt_decrypt.h"
#include "engine/assets/bundle.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/core/files.h"
#include "engine/core/frame_notes.h"
#include "engine/render/draw_list.h"
#include "engine/render/gpu_device.h"
#include "engine/render/material.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_fields.h"
#include "framework/crypto/aes.h"
#include "framework/crypto/encoding.h"
#include "framework/events/sdk_events.h"
#include "framework/settings/asset_config_controller.h"
#include "framework/settings/file_path_tools.h"
#include "packed_test.h"

namespace velmora {
namespace {

class ResourcesTest : public PackedTest {
 protected:
  ResourcesTest() {
    // x is a text and a material too, as a model's layout and its mesh share a name.
    Sources sources{{"f/Home/UI/x.txt", "x"},
                    {"f/Home/UI/x.material", "Default"},
                    {"f/Home/UI/y.txt", "y"},
                    {"f/art/dot.svg", "<svg size='8'/>"},
                    {"g/art/dot.svg", "<svg size='8'/>"},
                    {"h/art/spot.svg", "<svg size='8'><rect width='8' height='8' fill='#FF0000'/></svg>"}};
    for (int i = 0; i < 8; ++i) sources[fmt::format("f/b{}/t.txt", i)] = "t";
    Install(sources);
  }

  static bool IsOpen(const std::string& bundle) {
    return Resources().AssetBundleCache().CheckAssetBundleExists(bundle);
  }

  static void Depend(int bundle, int on) {
    auto& bundles = VersionManager::Instance().GetGroupVersion("CommonRes")->AssetBundles;
    bundles.at(fmt::format("b{}.ab", bundle)).DependenciesBundleNames.push_back(fmt::format("b{}.ab", on));
  }

  static std::string TextAsync(std::string_view path) {
    std::vector<std::string> answers;
    Resources().LoadResourceAsync<TextAsset>(
        path, [&](std::shared_ptr<TextAsset> asset) { answers.push_back(asset ? asset->text : "(none)"); });
    Step(20);
    return answers.size() == 1 ? answers.front() : fmt::format("{} answers", answers.size());
  }
};

TEST_F(ResourcesTest, FindsAssetsByPathOrGivesNull) {
  for (const char* path : {"Home/UI/X", "home\\ui\\x"}) EXPECT_EQ(TextAt(path), "x");
  for (const char* path : {"x", "Home/UI/z", "Away/x", "../android/home/ui/x"})
    EXPECT_EQ(TextAt(path), "(none)") << path;
  EXPECT_FALSE(Resources().LoadResource<Layout>("Home/UI/x"));
  EXPECT_TRUE(Resources().LoadResource<TextAsset>("Home/UI/Deep/er/y", false, true, "Deep/er/y"));
  EXPECT_FALSE(Resources().LoadResource<TextAsset>("Home/UI/y", false, true, "elsewhere"));
}

// A large asset read on another thread is taken in a later frame than a small one, so that its frame does not stand
// waiting for it, and always in the same frame.
TEST_F(ResourcesTest, ALargeAssetIsTakenAFrameLaterForEachFewMegabytesItUnpacks) {
  Install({{"f/big/small.txt", "s"}, {"f/big/large.txt", std::string(7 << 20, 'l')}});
  const auto framesToAnswer = [](std::string_view path) {
    // Its bundle is open already, so that only the reading is counted.
    EXPECT_NE(TextAt(path), "(none)");
    Resources().RemoveCacheByPath(path);
    int frames = 0;
    bool answered = false;
    Resources().LoadResourceAsync<TextAsset>(path,
                                             [&](std::shared_ptr<TextAsset> asset) { answered = asset != nullptr; });
    while (!answered && frames < 20) {
      Step();
      ++frames;
    }
    return frames;
  };
  EXPECT_EQ(framesToAnswer("big/small"), 1);
  EXPECT_EQ(framesToAnswer("big/large"), 3);
  EXPECT_EQ(framesToAnswer("big/large"), 3) << "taken in another frame the second time";
}

// A kind of asset whose decoding, on the reading thread, waits until the test lets it go on, and counts itself.
struct HeldText {
  std::string text;
};

class ReadingGate {
 public:
  static ReadingGate& Instance() {
    static ReadingGate gate;
    return gate;
  }
  void Hold() {
    const std::scoped_lock lock(_mutex);
    _open = false;
  }
  void Open() {
    {
      const std::scoped_lock lock(_mutex);
      _open = true;
    }
    _changed.notify_all();
  }
  // Gives up after a few seconds, so that a frame that waits for the reading is told rather than stuck.
  void PassThrough() {
    std::unique_lock lock(_mutex);
    if (!_changed.wait_for(lock, std::chrono::seconds(3), [this] { return _open; })) _gaveUp = true;
    ++_decoded;
  }
  bool GaveUp() const {
    const std::scoped_lock lock(_mutex);
    return _gaveUp;
  }
  int Decoded() const {
    const std::scoped_lock lock(_mutex);
    return _decoded;
  }

 private:
  mutable std::mutex _mutex;
  std::condition_variable _changed;
  bool _open = true;
  bool _gaveUp = false;
  int _decoded = 0;
};

std::shared_ptr<HeldText> DecodeHeldText(AssetData data) {
  ReadingGate::Instance().PassThrough();
  return std::make_shared<HeldText>(HeldText{std::move(data.bytes)});
}

// A load that wants an asset while another thread reads it waits for that reading rather than read it a second time,
// and the load that started the reading is given the same asset.
TEST_F(ResourcesTest, ALoadWantingAnAssetAtOnceTakesTheReadingOnItsWay) {
  AssetKinds::Register<HeldText>("text", &DecodeHeldText, /*decodesOnAnyThread=*/true);
  ReadingGate& gate = ReadingGate::Instance();
  EXPECT_EQ(TextAt("b1/t"), "t") << "its bundle open";
  const int decodedBefore = gate.Decoded();

  std::shared_ptr<HeldText> later;
  gate.Hold();
  Resources().LoadResourceAsync<HeldText>("b1/t", [&](std::shared_ptr<HeldText> asset) { later = asset; });
  std::thread opener([&gate] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gate.Open();
  });
  const std::shared_ptr<HeldText> now = Resources().LoadResource<HeldText>("b1/t");
  opener.join();
  ASSERT_TRUE(now);
  EXPECT_EQ(now->text, "t");
  Step(3);
  EXPECT_EQ(later, now) << "the load that started the reading is given what it read";
  EXPECT_EQ(gate.Decoded() - decodedBefore, 1) << "read again on the game's thread";
  EXPECT_FALSE(gate.GaveUp());
}

TEST_F(ResourcesTest, CachesExpire) {
  const std::weak_ptr<TextAsset> first = Resources().LoadResource<TextAsset>("Home/UI/x");
  for (int i = 0; i < 3; ++i) Resources().LoadResource<TextAsset>("b0/t", false, false);
  StepSeconds(19);
  EXPECT_TRUE(IsOpen("home/ui.ab"));
  StepSeconds(102);
  EXPECT_FALSE(IsOpen("home/ui.ab"));
  EXPECT_TRUE(IsOpen("b0.ab")) << "fetched twice more";

  EXPECT_EQ(Resources().LoadResource<TextAsset>("Home/UI/x"), first.lock());
  TextAt("b1/t");
  EXPECT_TRUE(first.expired());

  EventManager::Instance().Trigger<DownloadFileEvent>().Data("b0.ab", "finish", 0, "").Trigger();
  EXPECT_FALSE(IsOpen("b0.ab"));
}

TEST_F(ResourcesTest, AssetsOfTwoKindsUnderOneNameAreKeptApart) {
  const std::weak_ptr<TextAsset> text = Resources().LoadResource<TextAsset>("Home/UI/x");
  const std::weak_ptr<Material> material = Resources().LoadResource<Material>("Home/UI/x");
  ASSERT_FALSE(text.expired());
  ASSERT_FALSE(material.expired());
  EXPECT_EQ(Resources().LoadResource<TextAsset>("Home/UI/x"), text.lock()) << "the text was let go";

  std::vector<std::shared_ptr<Material>> answers;
  Resources().LoadResourceAsync<Material>("Home/UI/x",
                                          [&](std::shared_ptr<Material> found) { answers.push_back(found); });
  Resources().RemoveCacheByPath("Home/UI/x");
  Resources().LoadResourceAsync<TextAsset>("Home/UI/x", [](std::shared_ptr<TextAsset>) {});
  Resources().LoadResourceAsync<Material>("Home/UI/x",
                                          [&](std::shared_ptr<Material> found) { answers.push_back(found); });
  Step(20);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], material.lock()) << "kept";
  EXPECT_TRUE(answers[1]) << "read in the background beside the text";
}

TEST_F(ResourcesTest, FollowsSixLevelsOfDependencies) {
  for (int i = 0; i < 7; ++i) Depend(i, i + 1);
  EXPECT_EQ(TextAt("b0/t"), "t");
  EXPECT_TRUE(IsOpen("b6.ab"));
  EXPECT_FALSE(IsOpen("b7.ab"));
}

TEST_F(ResourcesTest, AsyncLoadsAnswerOnceAndSurviveClearsAndCycles) {
  EXPECT_EQ(TextAsync("Home/UI/x"), "x");
  Resources().Clear();
  EXPECT_EQ(TextAsync("Home/UI/y"), "y");
  for (const char* path : {"Home/UI/z", "Away/x"}) EXPECT_EQ(TextAsync(path), "(none)");

  Depend(0, 1);
  Depend(1, 2);
  Depend(2, 0);
  EXPECT_EQ(TextAsync("b0/t"), "t");
  EXPECT_TRUE(IsOpen("b2.ab"));

  // Without its downloaded copy a bundle is read from the package, and without both it answers nothing.
  const std::string file = FilePathTools::GetBundleLoadPath("b3.ab");
  const std::string shipped = FilePathTools::StreamingAssetsPathPlatform() + "/b3.ab";
  std::filesystem::rename(file, file + ".away");
  EXPECT_EQ(TextAsync("b3/t"), "t");
  Resources().Clear();
  std::filesystem::rename(shipped, shipped + ".away");
  EXPECT_EQ(TextAsync("b3/t"), "(none)");
  std::filesystem::rename(file + ".away", file);
  std::filesystem::rename(shipped + ".away", shipped);
  EXPECT_EQ(TextAsync("b3/t"), "t");
}

// Cut short or flipped anywhere, a downloaded bundle gives way to the one that came with the game.
TEST_F(ResourcesTest, ADamagedBundleGivesWayToTheOneThatCameWithTheGame) {
  const std::string file = FilePathTools::GetBundleLoadPath("home/ui.ab");
  const std::string whole = Files::Read(file);
  for (size_t i = 0; i < whole.size(); ++i) {
    std::string flipped = whole;
    flipped[i] ^= 0x55;
    for (const std::string& bytes : {flipped, whole.substr(0, i)}) {
      pack::WriteFile(file, bytes);
      Resources().Clear();
      EXPECT_EQ(TextAt("Home/UI/x"), "x") << i;
    }
  }
  pack::WriteFile(file, whole.substr(0, whole.size() / 2));
  Resources().Clear();
  EXPECT_EQ(TextAsync("Home/UI/y"), "y");
  EXPECT_TRUE(Files::Read(file) == whole);
}

// The record follows the copy put back, so that a newer one on the server is fetched again; a bundle that did not come
// with the game is removed, to be fetched as a missing one.
TEST_F(ResourcesTest, ADamagedBundleIsFetchedAgain) {
  VersionManager& versions = VersionManager::Instance();
  auto& bundles = versions.GetGroupVersion("CommonRes")->AssetBundles;
  bundles.at("b0.ab").Md5 = bundles.at("b0.ab").HashString = "newer";
  const std::string file = FilePathTools::GetBundleLoadPath("b0.ab");
  pack::WriteFile(file, "damaged");
  Resources().Clear();
  EXPECT_EQ(TextAt("b0/t"), "t");
  EXPECT_NE(versions.GetAssetBundleInfo("b0.ab").HashString, "newer");
  EXPECT_NE(VersionManager::LoadVersionFileInDownloadPath()->FindBundle("b0.ab")->HashString, "newer");

  std::filesystem::remove(FilePathTools::StreamingAssetsPathPlatform() + "/b1.ab");
  pack::WriteFile(FilePathTools::GetBundleLoadPath("b1.ab"), "damaged");
  EXPECT_EQ(TextAt("b1/t"), "(none)");
  EXPECT_FALSE(FilePathTools::IsFileExists("b1.ab"));
}

// An open that fails for a reason of the moment damages nothing: a downloaded bundle that came without a copy in the
// game stays, to be opened when files can be opened again.
TEST_F(ResourcesTest, ABundleThatCannotBeOpenedForTheMomentStays) {
  std::filesystem::remove(FilePathTools::StreamingAssetsPathPlatform() + "/b1.ab");
  const std::string file = FilePathTools::GetBundleLoadPath("b1.ab");
  const std::string whole = Files::Read(file);
  rlimit files{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
  rlimit none = files;
  none.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  const std::string shut = TextAt("b1/t");
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
  EXPECT_EQ(shut, "(none)");
  EXPECT_EQ(Files::TryRead(file), whole);
  // Asked to put back a file that reads whole with its record's digest, it leaves it too.
  EXPECT_FALSE(VersionManager::Instance().RestoreBundle("b1.ab"));
  EXPECT_EQ(Files::TryRead(file), whole);
  EXPECT_EQ(TextAt("b1/t"), "t");
}

// An archive of the one entry, with "text" for its bytes.
std::string ArchiveOf(const std::string& file, const char* entry) {
  int error = 0;
  zip* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  zip_source_t* text = zip_source_buffer(archive, "text", 4, 0);
  zip_file_add(archive, entry, text, ZIP_FL_ENC_UTF_8);
  zip_close(archive);
  return Files::Read(file);
}

TEST_F(ResourcesTest, OnlyAWholeArchiveOfAssetsPassesForABundle) {
  const std::string file = FilePathTools::GetBundleLoadPath("home/ui.ab");
  const std::string packed = Files::Read(file);
  EXPECT_EQ(Bundle::Inspect(file), "");
  EXPECT_EQ(Bundle::Inspect(FilePathTools::GetBundleLoadPath("nowhere.ab")), "it is no whole archive (No such file)");

  const std::string probe = (TestFolder() / "probe.ab").string();
  EXPECT_EQ((ArchiveOf(probe, "x.text"), Bundle::Inspect(probe)), "");
  const std::string faults[] = {packed.substr(0, packed.size() - 10),
                                packed.substr(0, packed.size() / 2),
                                "<html>Moved</html>",
                                ArchiveOf(probe, "../../x.text"),
                                ArchiveOf(probe, "/x.text"),
                                ArchiveOf(probe, "x.exe"),
                                ArchiveOf(probe, "x")};
  for (const std::string& bytes : faults) {
    pack::WriteFile(file, bytes);
    EXPECT_NE(Bundle::Inspect(file), "") << bytes.size();
  }
}

TEST_F(ResourcesTest, FallsBackOnTheReducedAtlasAndReportsMissingSprites) {
  const SpriteAtlasPtr atlas = Resources().LoadSpriteAtlasVariant("f");
  EXPECT_EQ(Resources().GetExistingSpriteAtlasPath("f"), "SpriteAtlas/f/Hd/f");
  Resources().UnloadSpriteAtlasImmediateVariant("f");
  EXPECT_NE(Resources().LoadSpriteAtlasVariant("f"), atlas);

  Resources().UnloadSpriteAtlasImmediateVariant("f");
  std::filesystem::remove(FilePathTools::GetBundleLoadPath(Resources().GetNormalSpriteAtlasPath("f")));
  EXPECT_EQ(Resources().GetExistingSpriteAtlasPath("f"), "SpriteAtlas/f/Sd/f");
  EXPECT_TRUE(Resources().GetSpriteVariant("f", "dot"));

  EXPECT_FALSE(Resources().GetSpriteVariant("f", "dash", false, true));
  EXPECT_FALSE(Resources().GetSpriteVariant("f", "dash"));
  EXPECT_TRUE(TookEngineError("sprite name : dash"));
}

TEST_F(ResourcesTest, APreloadedAtlasIsReadOnAnotherThreadAndKept) {
  FrameNotes::Listen(true);
  Resources().PreloadSpriteAtlas("f");
  Resources().PreloadSpriteAtlas("f");
  Resources().PreloadSpriteAtlas("no such atlas");
  Step(20);
  FrameNotes::Take();
  const SpriteAtlasPtr atlas = Resources().LoadSpriteAtlasVariant("f");
  EXPECT_TRUE(atlas && atlas->GetSprite("dot"));
  EXPECT_THAT(FrameNotes::Take(), testing::IsEmpty()) << "read again when it was wanted";
  EXPECT_THAT(Resources().GetAllCachedAtlasName(), testing::Contains(testing::HasSubstr("f")));
  FrameNotes::Listen(false);
}

bool AtlasLoaded(std::string_view name) {
  const std::vector<std::string> held = ResourcesManager::Instance().GetAllCachedAtlasName();
  return std::ranges::find(held, name) != held.end();
}

// A caller that needs a preloaded atlas no sooner gives its reading more frames than its size asks for, however
// quickly they follow one another; it is taken in the last of them.
TEST_F(ResourcesTest, AnAtlasPreloadedWithFramesToSpareIsTakenInTheLastOfThem) {
  const auto framesToTake = [](std::string_view name, int frames) {
    Resources().PreloadSpriteAtlas(name, frames);
    int stepped = 0;
    while (!AtlasLoaded(name) && stepped < 40) {
      Step();
      ++stepped;
    }
    return stepped;
  };
  const int asked = framesToTake("g", 0);
  const int spared = framesToTake("h", 24);
  EXPECT_LT(asked, 24);
  EXPECT_GE(spared, 24);
  EXPECT_LE(spared, 24 + asked) << "given more than it was to have";
}

// An atlas stays while anything holds it, and for a while after it was last asked for; then the next clearing lets it
// go, memory and all, and it is read again when it is wanted.
TEST_F(ResourcesTest, AnAtlasNothingHoldsGoesWhenTheCacheIsClearedLongAfterItWasLastAskedFor) {
  Resources().SetUnshownAtlasBudget(0);
  const auto loaded = [] { return AtlasLoaded("f"); };
  struct Holder {
    const char* name;
    std::function<std::shared_ptr<const void>(const SpriteAtlasPtr&)> take;
  };
  const Holder holders[] = {
      {"nothing", [](const SpriteAtlasPtr&) { return nullptr; }},
      {"a picture on the screen", [](const SpriteAtlasPtr& atlas) { return atlas->GetSprite("dot"); }},
      {"a page", [](const SpriteAtlasPtr& atlas) { return atlas->Pages().at(0); }},
      {"the atlas", [](const SpriteAtlasPtr& atlas) { return atlas; }},
  };
  for (const Holder& holder : holders) {
    SCOPED_TRACE(holder.name);
    std::weak_ptr<SpriteAtlas> first;
    std::shared_ptr<const void> held;
    {
      const SpriteAtlasPtr atlas = Resources().LoadSpriteAtlasVariant("f");
      ASSERT_TRUE(atlas && atlas->GetSprite("dot"));
      first = atlas;
      held = holder.take(atlas);
    }
    const int letGo = Resources().AtlasesLetGo();
    StepSeconds(100);
    {
      // What the long runs' memory figures say keeps it.
      const auto described = Resources().LoadedAtlases();
      const auto f =
          std::ranges::find(described, "f", [](const auto& each) { return FilePathTools::GetFileName(each.path); });
      ASSERT_NE(f, described.end());
      EXPECT_EQ(f->inUse, held != nullptr);
      EXPECT_NEAR(f->secondsSinceAsked, 100, 1);
      int64_t pixels = 0;
      for (const TexturePtr& page : f->atlas->Pages()) pixels += int64_t{page->Width()} * page->Height();
      EXPECT_EQ(f->pixels, pixels);
      EXPECT_GT(pixels, 0);
    }
    Resources().UnLoadAllCache();
    EXPECT_TRUE(loaded()) << "asked for lately";

    StepSeconds(30);
    Resources().UnLoadAllCache();
    EXPECT_EQ(loaded(), held != nullptr);
    EXPECT_EQ(first.expired(), held == nullptr);
    EXPECT_EQ(Resources().AtlasesLetGo(), letGo + (held ? 0 : 1));

    held.reset();
    StepSeconds(130);
    Resources().UnLoadAllCache();
    EXPECT_FALSE(loaded());
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(Resources().GetSpriteVariant("f", "dot")) << "read again";
    EXPECT_TRUE(loaded());
  }
}

// Of the atlases that nothing shows any more, those asked for last stay within the budget.
TEST_F(ResourcesTest, TheAtlasesLastAskedForStayWithinTheBudget) {
  const auto pixelsOf = [](std::string_view name) {
    int64_t pixels = 0;
    for (const TexturePtr& page : Resources().LoadSpriteAtlasVariant(name)->Pages())
      pixels += int64_t{page->Width()} * page->Height();
    return pixels;
  };
  const int64_t first = pixelsOf("f");
  StepSeconds(10);
  const int64_t last = pixelsOf("g");
  ASSERT_GT(first, 0);
  StepSeconds(200);

  Resources().SetUnshownAtlasBudget(first + last);
  Resources().UnLoadAllCache();
  EXPECT_TRUE(AtlasLoaded("f") && AtlasLoaded("g")) << "both within the budget";
  Resources().SetUnshownAtlasBudget(first + last - 1);
  Resources().UnLoadAllCache();
  EXPECT_FALSE(AtlasLoaded("f")) << "asked for first";
  EXPECT_TRUE(AtlasLoaded("g"));
  Resources().SetUnshownAtlasBudget(0);
  Resources().UnLoadAllCache();
  EXPECT_FALSE(AtlasLoaded("g"));
}

// A window of its own canvas, with an entrance in it showing the sprite as its icon, 100 units square.
struct EntranceInWindow {
  Ref<Node> window, entrance;
  Ref<Image> icon;
};

EntranceInWindow IconInWindow(SpritePtr sprite) {
  const Ref<Node> window = Node::Create("Window");
  window->Add<Canvas>()->SetMode(CanvasMode::Overlay);
  const Ref<Node> entrance = Node::Create("Entrance", window.Get());
  const Ref<Image> icon = Node::Create("Icon", entrance.Get())->Add<Image>();
  icon->GetRect()->SetSizeDelta(Vec2(100));
  icon->SetSprite(std::move(sprite));
  return {window, entrance, icon};
}

// A picture switched off inside its window holds no atlas: after a clearing the atlas can go, and the picture has its
// sprite again, read anew, as it is switched on, before anything is drawn. A window hidden whole keeps its atlases, so
// that it shows again at once, unless a part of it is switched off inside it.
TEST_F(ResourcesTest, APictureSwitchedOffInsideItsWindowLetsItsAtlasGoAndShowsItAgainWhenSwitchedOn) {
  constexpr int kScreen = 400;
  Screen::SetSize(kScreen, kScreen);
  Resources().SetUnshownAtlasBudget(0);
  const struct {
    const char* name;
    bool windowOn, entranceOn, letsGo;
  } cases[] = {
      {"shown", true, true, false},
      {"switched off inside a shown window", true, false, true},
      {"in a window hidden whole", false, true, false},
      {"switched off inside a hidden window", false, false, true},
  };
  for (const auto& [name, windowOn, entranceOn, letsGo] : cases) {
    SCOPED_TRACE(name);
    const auto [window, entrance, icon] = IconInWindow(Resources().GetSpriteVariant("f", "dot"));
    std::weak_ptr<const Sprite> first = icon->GetSprite();
    ASSERT_FALSE(first.expired());
    entrance->SetActive(entranceOn);
    window->SetActive(windowOn);

    StepSeconds(130);
    Resources().UnLoadAllCache();
    EXPECT_EQ(AtlasLoaded("f"), !letsGo);
    EXPECT_EQ(first.expired(), letsGo);
    EXPECT_EQ(icon->HeldSprite() == nullptr, letsGo);
    // A copy of a template that let its sprite go shows it too.
    const Ref<Node> copy = entrance->Clone(window.Get());

    window->SetActive(true);
    entrance->SetActive(true);
    copy->SetActive(true);
    for (const Image* shown : {icon.Get(), copy->Child<Image>("Icon").Get()}) {
      const Sprite* sprite = shown->HeldSprite();
      ASSERT_TRUE(sprite && sprite->texture);
      EXPECT_EQ(sprite->name, "dot");
      EXPECT_EQ(sprite == first.lock().get(), !letsGo) << "the same sprite, unless its atlas was read anew";
    }
    EXPECT_TRUE(AtlasLoaded("f"));
    DrawList list;
    Mat4 toClip(1);
    toClip[0][0] = toClip[1][1] = 2.f / kScreen;
    toClip[3] = Vec4(-1, -1, 0, 1);
    list.Begin(toClip, kScreen, kScreen);
    window->Get<Canvas>()->Draw(list, nullptr);
    const auto batches = list.Batches();
    EXPECT_TRUE(std::ranges::any_of(batches, [&](const DrawList::Batch& batch) {
      return batch.state.texture == icon->HeldSprite()->texture.get();
    })) << "drawn in the first frame it is on";

    // Asked for while switched off, it gives its sprite all the same.
    entrance->SetActive(false);
    copy->SetActive(false);
    StepSeconds(130);
    Resources().UnLoadAllCache();
    EXPECT_FALSE(AtlasLoaded("f"));
    ASSERT_TRUE(icon->GetSprite());
    EXPECT_EQ(icon->GetSprite()->name, "dot");
    window->Destroy();
    Step();
  }
  Screen::Reset();
}

// A page that no frame has shown keeps nothing of its file after a clearing, and a picture switched off keeps nothing
// of its atlas; the first frame that shows either reads it again from the very file it came from, even once a newer
// download has replaced that file or it is gone with the copy that came with the game.
TEST_F(ResourcesTest, WhatIsLetGoIsReadAgainFromItsOwnFileByTheFirstFrameThatShowsIt) {
  constexpr int kScreen = 400;
  Screen::SetSize(kScreen, kScreen);
  Resources().SetUnshownAtlasBudget(0);
  const std::vector<std::string> files = {
      FilePathTools::GetBundleLoadPath("spriteatlas/h/hd.ab"),
      FilePathTools::GetBundleLoadPath("spriteatlas/h/sd.ab"),
      FilePathTools::StreamingAssetsPathPlatform() + "/spriteatlas/h/hd.ab",
      FilePathTools::StreamingAssetsPathPlatform() + "/spriteatlas/h/sd.ab",
  };
  std::vector<std::string> packed;
  for (const std::string& file : files) packed.push_back(Files::Read(file));
  ASSERT_TRUE(std::ranges::none_of(packed, &std::string::empty));
  enum class Change { Kept, Replaced, Gone };
  const struct {
    const char* name;
    bool pictureOn;  // Else it is switched off inside its window, and lets its atlas go.
    Change files;
  } cases[] = {
      {"a page kept unshown", true, Change::Kept},
      {"a page kept unshown, its file replaced by another", true, Change::Replaced},
      {"a page kept unshown, its files gone", true, Change::Gone},
      {"a picture let go, its files gone", false, Change::Gone},
  };
  for (const auto& [name, pictureOn, change] : cases) {
    SCOPED_TRACE(name);
    const auto [window, entrance, icon] = IconInWindow(Resources().GetSpriteVariant("h", "spot"));
    ASSERT_TRUE(icon->HeldSprite());
    const std::weak_ptr<Texture> page = icon->HeldSprite()->texture;
    EXPECT_GT(page.lock()->HeldFileBytes(), 0u);
    // A window hidden whole keeps its pictures and their atlas.
    window->SetActive(false);
    entrance->SetActive(pictureOn);

    StepSeconds(130);
    Resources().UnLoadAllCache();
    EXPECT_EQ(AtlasLoaded("h"), pictureOn);
    if (pictureOn) {
      ASSERT_FALSE(page.expired());
      EXPECT_EQ(page.lock()->HeldFileBytes(), 0u);
      EXPECT_FALSE(GpuDevice::Holds(*page.lock()));
    } else {
      EXPECT_TRUE(page.expired());
    }
    if (change == Change::Replaced) {
      FilePathTools::CopyFile(FilePathTools::GetBundleLoadPath("spriteatlas/g/hd.ab"), files[0]);
    } else if (change == Change::Gone) {
      for (const std::string& file : files) std::filesystem::remove(file);
    }

    window->SetActive(true);
    entrance->SetActive(true);
    const Bitmap shown = Rendering::Screenshot();
    EXPECT_EQ(shown.At(kScreen / 2, kScreen / 2), (Color32{255, 0, 0, 255})) << "drawn in the first frame it is on";
    ASSERT_TRUE(icon->HeldSprite());
    EXPECT_TRUE(GpuDevice::Holds(*icon->HeldSprite()->texture));

    window->Destroy();
    Step();
    StepSeconds(130);
    Resources().UnLoadAllCache();
    for (size_t i = 0; i < files.size(); ++i) pack::WriteFile(files[i], packed[i]);
  }
  Screen::Reset();
}

// A sprite set while the image is switched off, by a layout or an animation, is the one it shows, not the one let go.
TEST_F(ResourcesTest, TheNewestSpriteSetOnAnImageThatLetGoIsTheOneItShows) {
  Resources().SetUnshownAtlasBudget(0);
  const struct {
    const char* reference;
    const char* shown;
  } cases[] = {{"g:dot", "dot"}, {"", nullptr}};
  for (const auto& [reference, shown] : cases) {
    SCOPED_TRACE(reference);
    const Ref<Node> window = Node::Create("Window");
    window->Add<Canvas>();
    const Ref<Image> icon = Node::Create("Icon", window.Get())->Add<Image>();
    icon->SetSprite(Resources().GetSpriteVariant("f", "dot"));
    icon->OwnNode().SetActive(false);
    StepSeconds(130);
    Resources().UnLoadAllCache();
    ASSERT_FALSE(icon->HeldSprite());

    NodeContext context(&icon->OwnNode());
    ASSERT_TRUE(icon->Class().fields->SetFromText(icon->WholeObject(), "sprite", reference, context));
    icon->OwnNode().SetActive(true);
    if (shown) {
      ASSERT_TRUE(icon->GetSprite());
      EXPECT_EQ(icon->GetSprite(), Resources().GetSpriteVariant("g", shown));
    } else {
      EXPECT_FALSE(icon->GetSprite());
    }
    window->Destroy();
    Step();
  }
}

TEST_F(PackedTest, EncipheredBundlesNeedTheirSecret) {
  Install({{"f/builtin/Settings/AssetConfigController.json", R"({"EnhancedEncryptionSecret": "sesame"})"},
           {"f/A/x.txt", "x"}});
  EXPECT_EQ(TextAt("A/x"), "x");
  Resources().Clear();
  Bundle::SetDecryptionKey("barley");
  EXPECT_EQ(TextAt("A/x"), "(none)");
}

TEST(EncryptDecrypt, IsAesInEcbModeWithPadding) {
  EncryptDecrypt::Init(std::string(16, '\0'));
  const std::string cipher = EncryptDecrypt::EncryptBytes(std::string(16, '\0'));
  EXPECT_EQ(cipher.size(), 32u);
  EXPECT_EQ(ToHex(cipher.substr(0, 16)), "66e94bd4ef8a2c3b884cfa59ca342b2e");
  EXPECT_EQ(EncryptDecrypt::Decrypt(*EncryptDecrypt::Encrypt("héllo")), "héllo");
  EXPECT_FALSE(EncryptDecrypt::Encrypt(""));
  EXPECT_THROW(EncryptDecrypt::Decrypt("not Base64!"), CryptographicError);
  // The key lasts the process: the next to read an enciphered file reads with the game's own.
  EncryptDecrypt::Init({});
}

TEST(AssetConfigPrototype, ExpandsPatternsIntoFolders) {
  const std::string root = (TestFolder() / "Export/").string();
  for (const char* file : {"UI/Common/a", "UI/Shop/a", "UI/Event/a", "UI/Bare/.keep", "Lib/One/Hd/a"})
    Files::Write(root + file, "");
  const AssetConfigPrototype prototype{
      {{.GroupName = "UI",
        .Paths = {{"UI/common", true},
                  {"UI/.*"},
                  {.Path = R"(Lib/.*\/Hd)", .FromOutside = true, .PathOutside = "far/{0}"}}}}};
  AssetConfigController settings{.ActivityResPaths = {"UI/Event"}};
  prototype.Modify(settings, true, root);

  const BundleGroup& group = settings.Groups.at(0);
  EXPECT_THAT(group.GetBundlePaths(true), testing::ElementsAre("UI/Common", "UI/Shop"));
  EXPECT_THAT(settings.GetInInitialPacketPaths(), testing::ElementsAre("ui/common"));
  ASSERT_TRUE(group.GetBundleByPathOutside("far/one/hd.ab"));
}

}  // namespace
}  // namespace velmora
