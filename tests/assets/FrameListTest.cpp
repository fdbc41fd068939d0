/*
 * Checks assets::writeFrameList from two sides, each starting from a SheetLayout built by hand.
 * The round-trip test turns the text back into a layout through parse, which looks up entries with
 * valueOf and integerOf, and compares it field by field with what was written. The literal test
 * compares the whole text, so it also catches changes in indentation, key order or header that a
 * parser would accept. An intended change of format therefore has to be made in the literal as
 * well.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "tools/assets/FrameList.h"

namespace {

using assets::FramePlace;
using assets::SheetLayout;

// The next element sibling after `key` must be the value of that key.
const tinyxml2::XMLElement* valueOf(const tinyxml2::XMLElement* dict, const std::string& key) {
    // Keys and values are siblings in a dict, so the loop visits key elements only and steps from
    // the match to whatever follows it. A key without text is skipped before the comparison, and
    // the first of two equal keys wins.
    for (auto* e = dict->FirstChildElement("key"); e; e = e->NextSiblingElement("key"))
        if (e->GetText() && key == e->GetText()) return e->NextSiblingElement();
    return nullptr;
}

// A missing key and a value that is not a number both come back as -1. A missing key or a wrong
// element name fails here with the key as message; an unreadable number shows up in the caller's
// comparison.
int integerOf(const tinyxml2::XMLElement* dict, const std::string& key) {
    auto* value = valueOf(dict, key);
    EXPECT_TRUE(value && std::string(value->Name()) == "integer") << key;
    return value ? value->IntText(-1) : -1;
}

// Reads a frame list back as the sprite-frame cache will.
SheetLayout parse(const std::string& text, std::string& textureFileName) {
    tinyxml2::XMLDocument doc;
    EXPECT_EQ(doc.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
    SheetLayout layout;
    auto* root = doc.FirstChildElement("plist");
    // Without the root or one of the two sections the layout comes back with no frames, which the
    // caller's size check turns into a failure.
    if (!root) return layout;
    EXPECT_STREQ(root->Attribute("version"), "1.0");
    auto* top = root->FirstChildElement("dict");
    auto* frames = valueOf(top, "frames");
    auto* metadata = valueOf(top, "metadata");
    if (!frames || !metadata) return layout;
    for (auto* key = frames->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        // Only the direct children of the frames dict are walked, so the x, y, width and height
        // keys nested one level deeper are not taken for frame names.
        auto* dict = key->NextSiblingElement("dict");
        layout.frames.push_back({key->GetText(), integerOf(dict, "x"), integerOf(dict, "y"),
                                 integerOf(dict, "width"), integerOf(dict, "height")});
    }
    auto* texture = valueOf(metadata, "textureFileName");
    textureFileName = texture && texture->GetText() ? texture->GetText() : "";
    layout.width = integerOf(metadata, "width");
    layout.height = integerOf(metadata, "height");
    return layout;
}

TEST(FrameList, ReadsBackAsWritten) {
    // The & and < in the third name and the & in the texture name must be escaped by the writer,
    // or the parser would reject or change them. The names are not sorted, so the index-wise
    // comparison below also requires the writer to keep the given order.
    SheetLayout written{512, 256,
                        {{"HexColor1.png", 0, 0, 92, 80},
                         {"HexColor10.png", 94, 0, 92, 80},
                         {"Fish & <Chips>.png", 0, 82, 3, 1},
                         {"finger.png", 188, 0, 90, 110}}};
    std::string texture;
    SheetLayout read = parse(assets::writeFrameList(written, "Game&Hex.png"), texture);
    EXPECT_EQ(texture, "Game&Hex.png");
    EXPECT_EQ(read.width, 512);
    EXPECT_EQ(read.height, 256);
    // Stops the test on a mismatch, because the loop indexes both vectors by the same k.
    ASSERT_EQ(read.frames.size(), written.frames.size());
    for (std::size_t k = 0; k < written.frames.size(); ++k) {
        const FramePlace& a = written.frames[k];
        const FramePlace& b = read.frames[k];
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.x, a.x) << a.name;
        EXPECT_EQ(b.y, a.y) << a.name;
        EXPECT_EQ(b.width, a.width) << a.name;
        EXPECT_EQ(b.height, a.height) << a.name;
    }
}

TEST(FrameList, KeepsTheAgreedLayout) {
    SheetLayout layout{128, 128, {{"Hexagonal.png", 0, 0, 92, 80}}};
    EXPECT_EQ(assets::writeFrameList(layout, "GameHex.png"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "  <key>frames</key>\n"
              "  <dict>\n"
              "    <key>Hexagonal.png</key>\n"
              "    <dict>\n"
              "      <key>x</key><integer>0</integer>\n"
              "      <key>y</key><integer>0</integer>\n"
              "      <key>width</key><integer>92</integer>\n"
              "      <key>height</key><integer>80</integer>\n"
              "    </dict>\n"
              "  </dict>\n"
              "  <key>metadata</key>\n"
              "  <dict>\n"
              "    <key>textureFileName</key><string>GameHex.png</string>\n"
              "    <key>width</key><integer>128</integer>\n"
              "    <key>height</key><integer>128</integer>\n"
              "  </dict>\n"
              "</dict>\n"
              "</plist>\n");
}

}  // namespace
