/*
 * Loads pictures, sprite frame lists and property lists from small files written for each test,
 * and checks both results and failures. An asynchronous load passes through two stages: decoding,
 * on a worker or on the calling thread, and then completion, which runs the callback from the
 * frame loop or from processAsync(). Tests therefore wait for the worker first and step a frame
 * second. The fixture points the shared Files instance at a temporary directory, which must be in
 * place before anything is loaded.
 */
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/base/Files.h"
#include "engine/base/PropertyList.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty directory as the root for file lookups, so that tests can name files by
// relative path. The base class is set up first, and it is also torn down first, before the file
// root is reset and the directory deleted.
class Textures : public StageTest {
 protected:
    void SetUp() override {
        StageTest::SetUp();
        // The process id keeps test processes running side by side out of each other's files.
        // Tests within one process reuse the same name, which is why TearDown() removes the
        // directory.
        dir = fs::temp_directory_path() / ("reef-tex-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Files::instance().reset();
        Files::instance().setRoot(dir.string());
    }
    void TearDown() override {
        StageTest::TearDown();
        Files::instance().reset();
        fs::remove_all(dir);
    }
    // Writes a w by h picture with four channels and every byte set to 200; 8 by 4 takes 128
    // bytes, with a row stride of 32. The name may contain subdirectories, which are created as
    // needed.
    void writePng(const std::string& name, int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 200);
        fs::create_directories((dir / name).parent_path());
        stbi_write_png((dir / name).string().c_str(), w, h, 4, px.data(), w * 4);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // call returns. Unlike writePng(), this creates no subdirectories.
    void writeText(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    fs::path dir;
};

TEST_F(Textures, AsyncLoadsCompleteOnTheMainThreadInALaterFrameInRequestOrder) {
    writePng("a.png", 8, 4);
    writePng("b.png", 2, 2);
    auto& cache = Stage::instance().textures();
    std::vector<std::string> done;
    cache.addImageAsync("b.png", [&](Texture* t) { done.push_back(t ? "b" : "b-null"); });
    // A failed load still gets its callback, with a null texture, and keeps its place between the
    // two good ones.
    cache.addImageAsync("missing.png", [&](Texture* t) { done.push_back(t ? "m" : "m-null"); });
    cache.addImageAsync("a.png", [&](Texture* t) { done.push_back(t ? "a:" + std::to_string(t->getPixelsWide()) : "a-null"); });
    EXPECT_TRUE(done.empty());
    cache.waitForWorker();
    EXPECT_TRUE(done.empty());  // nothing completes off the frame loop
    frames(1);
    EXPECT_EQ(done, (std::vector<std::string>{"b", "m-null", "a:8"}));
    // Loading synchronously under a name that is already cached gives back the same texture
    // object.
    EXPECT_EQ(cache.getTextureForKey("a.png"), cache.addImage("a.png"));
}

TEST_F(Textures, WithoutThreadsEachFrameDecodesOnePictureAndCompletionsKeepRequestOrder) {
    writePng("a.png", 8, 4);
    writePng("b.png", 2, 2);
    // A cache of its own, separate from the stage's, lets the test call processAsync() by hand,
    // one call standing for one frame.
    TextureCache cache;
    cache.setDecodeOnMainThread(0);
    std::vector<std::string> done;
    cache.addImageAsync("b.png", [&](Texture* t) { done.push_back(t ? "b" : "b-null"); });
    cache.addImageAsync("missing.png", [&](Texture* t) { done.push_back(t ? "m" : "m-null"); });
    cache.addImageAsync("a.png", [&](Texture* t) { done.push_back(t ? "a:" + std::to_string(t->getPixelsWide()) : "a-null"); });
    cache.addImageAsync("b.png", [&](Texture* t) { done.push_back(t ? "b again" : "b-null"); });
    EXPECT_TRUE(done.empty());
    cache.processAsync();
    // The missing file needs no decoding, so its completion follows "b" in the same step. The step
    // stops at "a.png", whose picture would be the second one decoded.
    EXPECT_EQ(done, (std::vector<std::string>{"b", "m-null"}));
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
    cache.processAsync();
    EXPECT_EQ(done, (std::vector<std::string>{"b", "m-null", "a:8"}));
    cache.processAsync();
    // The repeated request for "b.png" is neither merged with the first nor delivered early,
    // although that texture was loaded two steps before.
    EXPECT_EQ(done, (std::vector<std::string>{"b", "m-null", "a:8", "b again"}));
    EXPECT_FALSE(cache.hasPending());
}

TEST_F(Textures, WithoutThreadsWaitingDecodesEverythingAtOnce) {
    writePng("a.png", 8, 4);
    writePng("b.png", 2, 2);
    TextureCache cache;
    cache.setDecodeOnMainThread(0);
    int done = 0;
    cache.addImageAsync("a.png", [&](Texture* t) { done += t != nullptr; });
    cache.addImageAsync("b.png", [&](Texture* t) { done += t != nullptr; });
    // With no worker to wait for, this call does the decoding itself and ignores the limit of one
    // picture per step. A single processAsync() can then deliver both completions.
    cache.waitForWorker();
    EXPECT_EQ(done, 0);  // completions still wait for the frame
    cache.processAsync();
    EXPECT_EQ(done, 2);
}

// A load can outlive the sprite that asked for it: the completion still arrives, with the
// texture, and a weak handle tells it the sprite is gone (a plain pointer would be dangling).
TEST_F(Textures, AsyncCompletionForADestroyedSpriteIsSafeWithAWeakHandle) {
    writePng("a.png", 4, 4);
    Sprite* s = Sprite::create();
    scene->addChild(s);
    frames(1);  // the scene holds the only reference now
    WeakPtr<Sprite> weak(s);
    int completions = 0;
    bool gotTexture = false, foundAlive = false;
    // The weak pointer is captured by value and the results by reference, which works because the
    // completion runs before the test returns.
    Stage::instance().textures().addImageAsync("a.png", [&, weak](Texture* t) {
        ++completions;
        gotTexture = t != nullptr;
        if (Sprite* alive = weak.get()) {
            foundAlive = true;
            alive->setTexture(t);
        }
    });
    s->removeFromParent();
    // Draining the pool directly destroys the sprite without running a frame, since a frame could
    // also deliver the load and spoil the order under test.
    AutoreleasePool::instance().drain();  // as at the end of this frame
    ASSERT_FALSE(weak);  // destroyed before the load completes
    Stage::instance().textures().waitForWorker();
    frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(gotTexture);
    EXPECT_FALSE(foundAlive);
}

TEST_F(Textures, FrameListsLoadForTheirPicture) {
    writePng("sheet.png", 64, 64);
    writeText("sheet.plist", R"(<?xml version="1.0"?><plist version="1.0"><dict>
      <key>frames</key><dict>
        <key>Hexagonal.png</key><dict><key>x</key><integer>2</integer><key>y</key><integer>2</integer>
          <key>width</key><integer>30</integer><key>height</key><integer>26</integer></dict>
        <key>Outside.png</key><dict><key>x</key><integer>60</integer><key>y</key><integer>0</integer>
          <key>width</key><integer>30</integer><key>height</key><integer>26</integer></dict>
      </dict>
      <key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
    </dict></plist>)");
    // This local hides the fixture's frames() function for the rest of the test.
    auto& frames = Stage::instance().spriteFrames();
    // One bad entry does not fail the whole list: the call succeeds and only that frame is left
    // out.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    Sprite* s = Sprite::createWithSpriteFrameName("Hexagonal.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 26));
    EXPECT_EQ(s->getTextureRect(), Rect(2, 2, 30, 26));
    EXPECT_FALSE(frames.hasFrame("Outside.png"));  // a rectangle past the picture is refused
    EXPECT_TRUE(logsink::contains("Outside.png"));
}

TEST_F(Textures, BrokenFilesAreReportedAndRefused) {
    writeText("bad.png", "not a picture");
    // The text breaks off inside the dictionary, so the parser meets the end of input with
    // elements still open.
    writeText("bad.plist", "<plist><dict><key>frames</key>");
    EXPECT_EQ(Stage::instance().textures().addImage("bad.png"), nullptr);
    EXPECT_TRUE(logsink::contains("bad.png"));
    EXPECT_FALSE(Stage::instance().spriteFrames().addSpriteFramesWithFile("bad.plist"));
    EXPECT_TRUE(logsink::contains("bad.plist"));
}

TEST(PropertyLists, TypedValuesAndMissingKeys) {
    auto v = parsePlist(R"(<plist><dict><key>name</key><string>Reef</string><key>n</key><integer>42</integer>
        <key>r</key><real>0.5</real><key>on</key><true/><key>list</key><array><string>a</string><integer>2</integer></array>
        </dict></plist>)", "inline");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["name"].asString(), "Reef");
    EXPECT_EQ((*v)["n"].asInt(), 42);
    EXPECT_DOUBLE_EQ((*v)["r"].asNumber(), 0.5);
    EXPECT_TRUE((*v)["on"].asBool());
    EXPECT_EQ((*v)["list"].array().size(), 2u);
    EXPECT_EQ((*v)["absent"].type(), PlistValue::Type::none);
    // Looking up a missing key yields an empty value that can itself be indexed, so a chain of
    // lookups needs no checks and ends in the caller's default, here 7.
    EXPECT_EQ((*v)["absent"]["deeper"].asInt(7), 7);
    // A dictionary value without a preceding key makes the whole parse fail, instead of being
    // skipped.
    EXPECT_FALSE(parsePlist("<plist><dict><string>no key</string></dict></plist>", "inline"));
}

}  // namespace
