#include <gtest/gtest.h>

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
        eng::logsink::clear();
        c.report(sdk);
        EXPECT_EQ(logCount(c.line), 1) << c.line;
    }
}

TEST_F(Analytics, ItemsTextStaysWholeAndValidForAnyId) {
    struct Case {
        std::string id;
        int count;
        std::string expected;
    };
    const std::string longId(500, 'x');
    const Case cases[] = {
        {"PointOut", 0, R"([{"propsId":"PointOut","propsLeft":0}])"},
        {"PointOut", -1, R"([{"propsId":"PointOut","propsLeft":-1}])"},
        {longId, 2147483647, R"([{"propsId":")" + longId + R"(","propsLeft":2147483647}])"},
        {"a\"b\\c\n", 1, R"([{"propsId":"a\"b\\c\u000a","propsLeft":1}])"},
        {"海藻", 3, R"([{"propsId":"海藻","propsLeft":3}])"},
    };
    for (const Case& c : cases) EXPECT_EQ(SDKUtil::propsItemsText(c.id, c.count), c.expected) << c.id;
}

}  // namespace
