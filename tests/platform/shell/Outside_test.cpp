// The outside world's hooks: the Internet state read from a routing table, hooks restoring what
// was in force before them, and the test main's denial that every test starts under.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/shell/Desktop.h"
#include "platform/shell/Outside.h"
#include "tests/support/Fixtures.h"

using namespace plat::shell;

namespace {

TEST(InternetState, ConnectedMeansADefaultRoute) {
    const QByteArray head = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char* name;
        QByteArray table;
        bool connected;
    } cases[] = {
        {"default route", head + "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", true},
        {"default route after a local one",
         head + "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
                "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
         true},
        {"only a local network", head + "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", false},
        {"only the heading", head, false},
        {"nothing", "", false},
        {"a heading alone does not count", "00000000 00000000 00000000\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HasDefaultRoute(c.table), c.connected);
    }
}

TEST(OutsideHooks, EachRestoresTheOneBeforeIt) {
    EXPECT_FALSE(InternetConnected());
    {
        ScopedInternetConnected online([] { return true; });
        EXPECT_TRUE(InternetConnected());
        {
            ScopedInternetConnected offline([] { return false; });
            EXPECT_FALSE(InternetConnected());
        }
        EXPECT_TRUE(InternetConnected());
    }
    EXPECT_FALSE(InternetConnected());
}

// Nothing that a test has not installed reaches a program, the network, the desktop or the clock:
// a look-up finds nothing, the day is fixed, and starting, running or opening fails the test.
TEST(TestMain, DeniesTheOutsideWorld) {
    EXPECT_EQ(FindProgram("sh"), QString());
    EXPECT_FALSE(InternetConnected());
    EXPECT_EQ(ReadConfigFile("/etc/hostname"), std::nullopt);
    EXPECT_FALSE(plat::FindSpreadsheetProgram(false).Found());
    EXPECT_EQ(Today(), lgtest::kTestToday);
    static bool result = true;
    EXPECT_NONFATAL_FAILURE(result = StartDetached("/bin/true", {"x"}), "StartDetached /bin/true x");
    EXPECT_FALSE(result);
    EXPECT_NONFATAL_FAILURE(result = RunTool("/bin/true", {}).exitCode == 0, "RunTool /bin/true");
    EXPECT_FALSE(result);
    EXPECT_NONFATAL_FAILURE(result = plat::OpenWithDesktop("https://example.org/"),
                            "OpenWithDesktop https://example.org/");
    EXPECT_FALSE(result);
    const QStringList calls = lgtest::OutsideCalls();
    EXPECT_EQ(calls.mid(0, 3), QStringList({"FindProgram sh", "InternetConnected", "ReadConfigFile /etc/hostname"}));
    EXPECT_TRUE(calls.contains("FindProgram localc"));
    EXPECT_TRUE(calls.contains("StartDetached /bin/true x"));
}

}  // namespace
