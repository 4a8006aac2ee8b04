/*
 * Checks how web and mail addresses are built, screened and handed to the program that opens them.
 * A replaceable opener records what it is given and decides whether it counts as handled, while a
 * log capture counts the complaints. The last test installs no opener and so reaches the desktop
 * lookup.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/ExternalApps.h"
#include "support/TempDir.h"

namespace {

using eng::ExternalApps;

class ExternalAppsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetConsoleEnabled(false); }
    void TearDown() override {
        // The opener is shared by the whole process and the tests' lambdas capture locals by
        // reference, so it must not outlive the test.
        ExternalApps::SetOpener(nullptr);
        eng::Log::SetConsoleEnabled(true);
    }
    int NoHandlerLines(const eng::LogCapture& log) {
        int n = 0;
        for (auto& r : log.Records())
            n += r.text.find("No program on this system opens") != std::string::npos;
        return n;
    }
};

TEST_F(ExternalAppsTest, MailAddressesCarryTheRecipientAndTheEncodedSubject) {
    // The subject is encoded byte by byte from UTF-8, and a space becomes %20, not a plus sign.
    EXPECT_EQ(ExternalApps::MailtoUrl("feedback@poemquiz.example", "诗词 反馈"),
              "mailto:feedback@poemquiz.example?subject=%E8%AF%97%E8%AF%8D%20%E5%8F%8D%E9%A6%88");
    EXPECT_EQ(ExternalApps::MailtoUrl("a@b.c", "x&y=z?", "line\n2"),
              "mailto:a@b.c?subject=x%26y%3Dz%3F&body=line%0A2");
    EXPECT_EQ(ExternalApps::MailtoUrl("a@b.c", ""), "mailto:a@b.c");
}

TEST_F(ExternalAppsTest, AddressesGoToTheHandlerAndUnhandledOnesAreOneLogLine) {
    std::vector<std::string> seen;
    ExternalApps::SetOpener([&](const std::string& url) {
        seen.push_back(url);
        // Returning false means unhandled, so the mail address is passed on and still yields a log
        // line.
        return url.starts_with("https:");
    });
    eng::LogCapture log;
    ExternalApps::OpenUrl("https://www.poemquiz.example/terms.html");
    EXPECT_EQ(NoHandlerLines(log), 0);
    ExternalApps::ComposeMail("feedback@poemquiz.example", "反馈");
    EXPECT_EQ(NoHandlerLines(log), 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].starts_with("mailto:feedback@poemquiz.example?subject="));
}

TEST_F(ExternalAppsTest, TextsThatAreNotAddressesNeverReachTheHandler) {
    int calls = 0;
    ExternalApps::SetOpener([&](const std::string&) { return ++calls, true; });
    eng::LogCapture log;
    for (const char* bad : {"", "--help", "no scheme", "https://a b", "1http://x", ":x", "https://x\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ExternalApps::IsOpenableUrl(bad));
        ExternalApps::OpenUrl(bad);
    }
    EXPECT_EQ(calls, 0);
    // One line for each of the seven texts, with the opener never called.
    EXPECT_EQ(NoHandlerLines(log), 7);
    EXPECT_TRUE(ExternalApps::IsOpenableUrl("market://details?id=com.poemquiz.idioms"));
}

TEST_F(ExternalAppsTest, WithoutADesktopOpenerOnThePathOpeningIsOneLogLine) {
    TempDir empty("no_programs");
    std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH belongs to the whole process, so it is put back before the assertion.
    setenv("PATH", empty.Path().c_str(), 1);
    eng::LogCapture log;
    ExternalApps::OpenUrl("https://www.poemquiz.example/privacy.html");
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(NoHandlerLines(log), 1);
}

}  // namespace
