/*
 * Checks the text that the analytics calls leave in the log, and the JSON that describes an item
 * and how many are left. One test goes through the service and reads the log; the other calls the
 * static text builder directly and parses its output back.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "ServiceFixture.h"

namespace {

using Analytics = ServiceTest;

TEST_F(Analytics, EachEventLogsItsLine) {
    struct Case {
        std::function<void(SDKUtil*)> report;
        const char* line;
    };
    const Case cases[] = {
        {[](SDKUtil* s) { s->UnlockStage("PRAWN", 2); }, "Unlock Level:PRAWN-2"},
        {[](SDKUtil* s) { s->startLevel("CORAL", 17); }, "Start Level:CORAL-17"},
        {[](SDKUtil* s) { s->finishLevel("SEAL", 80, 0); }, "Finish Level:SEAL-80 and Score Is 0"},
        {[](SDKUtil* s) { s->failLevel("Easy", 3, 0); }, "Fail Level:Easy-3 and Score Is 0"},
        {[](SDKUtil* s) { s->UMExit("CRAB", 1, 0); }, "Exit Level:CRAB-1 and Score Is 0"},
        {[](SDKUtil* s) { s->UMSaveProps("PointOut", 12, "reward", ""); }, R"([{"propsId":"PointOut","propsLeft":12}])"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the single line counted belongs to this call alone.
        eng::logsink::clear();
        c.report(sdk);
        EXPECT_EQ(logCount(c.line), 1) << c.line;
    }
}

TEST_F(Analytics, ItemsTextStaysWholeAndValidForAnyId) {
    struct Case {
        // A std::string rather than a C string, so an id can carry a zero byte in its middle and
        // still be compared whole.
        std::string id;
        int count;
        std::string expected;
    };
    // Far longer than a real id, to show that the text is not cut at some fixed length.
    const std::string longId(500, 'x');
    const Case cases[] = {
        {"PointOut", 0, R"([{"propsId":"PointOut","propsLeft":0}])"},
        {"PointOut", -1, R"([{"propsId":"PointOut","propsLeft":-1}])"},
        {longId, 2147483647, R"([{"propsId":")" + longId + R"(","propsLeft":2147483647}])"},
        {"a\"b\\c\n", 1, R"([{"propsId":"a\"b\\c\u000a","propsLeft":1}])"},
        // Every control character goes out as \u00XX; the space is the first plain one.
        {std::string("t\tr\rb\bnul") + '\0' + "\x01\x1f ~", 2,
         R"([{"propsId":"t\u0009r\u000db\u0008nul\u0000\u0001\u001f ~","propsLeft":2}])"},
        {"海藻", 3, R"([{"propsId":"海藻","propsLeft":3}])"},
    };
    for (const Case& c : cases) {
        std::string text = SDKUtil::propsItemsText(c.id, c.count);
        EXPECT_EQ(text, c.expected) << c.id;
        // With exceptions turned off, malformed text gives a discarded value, which the assertion
        // below reports together with the text.
        auto parsed = nlohmann::json::parse(text, nullptr, false);  // any JSON reader takes it back whole
        ASSERT_FALSE(parsed.is_discarded()) << text;
        EXPECT_EQ(parsed[0]["propsId"], c.id);
        EXPECT_EQ(parsed[0]["propsLeft"], c.count);
    }
}

}  // namespace
