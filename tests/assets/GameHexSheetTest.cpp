// The built resource tree holds the board's pictures at the size the layout assumes.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

#include "tools/assets/Picture.h"

namespace {

const tinyxml2::XMLElement* valueOf(const tinyxml2::XMLElement* dict, const std::string& key) {
    // A null dict is accepted, so the result of a failed lookup can be passed straight on and
    // gives null again.
    for (auto* e = dict ? dict->FirstChildElement("key") : nullptr; e; e = e->NextSiblingElement("key"))
        if (e->GetText() && key == e->GetText()) return e->NextSiblingElement();
    return nullptr;
}

// Yields -1 for a missing key or a value that is no number. No real size or position is negative,
// so the comparisons in the test fail on it.
int integerOf(const tinyxml2::XMLElement* dict, const std::string& key) {
    auto* value = valueOf(dict, key);
    return value ? value->IntText(-1) : -1;
}

TEST(GameHexSheet, HoldsEveryCellFrameAtTheBoardSize) {
    const std::string res = REEF_RES_DIR;
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile((res + "/GameHex.plist").c_str()), tinyxml2::XML_SUCCESS);
    auto* top = doc.FirstChildElement("plist")->FirstChildElement("dict");
    auto* frames = valueOf(top, "frames");
    auto* metadata = valueOf(top, "metadata");
    ASSERT_TRUE(frames && metadata);
    ASSERT_STREQ(valueOf(metadata, "textureFileName")->GetText(), "GameHex.png");

    assets::Picture sheet;
    std::string error;
    // The picture must be loaded before the frames are examined: their bounds and pixels are
    // checked against it, not against the size the metadata claims.
    ASSERT_TRUE(assets::loadPng(res + "/GameHex.png", sheet, error)) << error;
    EXPECT_EQ(sheet.width, integerOf(metadata, "width"));
    EXPECT_EQ(sheet.height, integerOf(metadata, "height"));

    std::vector<std::string> names{"Hexagonal.png", "Hexagonal_Bottom.png", "MoveBox_Bottom.png"};
    // Adds HexColor1.png to HexColor13.png to the three fixed names, 16 frames in all.
    for (int colour = 1; colour <= 13; ++colour) names.push_back("HexColor" + std::to_string(colour) + ".png");
    for (const std::string& name : names) {
        auto* frame = valueOf(frames, name);
        ASSERT_TRUE(frame) << name;
        EXPECT_EQ(integerOf(frame, "width"), 92) << name;
        EXPECT_EQ(integerOf(frame, "height"), 80) << name;
        int x = integerOf(frame, "x"), y = integerOf(frame, "y");
        // Must stop the test when it fails, since the pixel reads below rely on the whole 92 by 80
        // box lying inside the sheet.
        ASSERT_TRUE(x >= 0 && y >= 0 && x + 92 <= sheet.width && y + 80 <= sheet.height) << name;
        // Drawn to the middle, and the corners of the box stay clear of the hexagon.
        EXPECT_GT(sheet.at(x + 46, y + 40)[3], 0) << name;
        EXPECT_EQ(sheet.at(x, y)[3], 0) << name;
        // The last pixel of the box: 92 columns and 80 rows end at offsets 91 and 79.
        EXPECT_EQ(sheet.at(x + 91, y + 79)[3], 0) << name;
    }
}

TEST(GameHexSheet, TutorialFingerIsItsOwnPicture) {
    assets::Picture finger;
    std::string error;
    ASSERT_TRUE(assets::loadPng(std::string(REEF_RES_DIR) + "/finger.png", finger, error)) << error;
    EXPECT_EQ(finger.width, 90);
    EXPECT_EQ(finger.height, 110);
}

}  // namespace
