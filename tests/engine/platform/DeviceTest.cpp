/*
 * Checks the installation identifier, which is created on first request, stored in the data folder
 * and read back later. Switching the data folder stands in for another installation or a new run,
 * and a spoiled file tests replacement.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/DataDirectory.h"
#include "engine/platform/Device.h"
#include "support/EngineFixture.h"

namespace {

using DeviceTest = EngineFixture;

// Returns the first line without its line break, or an empty string if the file cannot be read.
std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::string s;
    std::getline(in, s);
    return s;
}

TEST_F(DeviceTest, TheIdentifierIsMadeOnceAndKeptPerInstallation) {
    const std::string id = eng::Device::UniqueIdentifier();
    EXPECT_TRUE(eng::Device::IsValidIdentifier(id)) << id;
    EXPECT_EQ(eng::Device::UniqueIdentifier(), id);
    EXPECT_EQ(FileText(dataDir() / "device-id"), id);

    TempDir other("data2");  // another installation has its own
    eng::DataDirectory::Set(other.Path());
    const std::string otherId = eng::Device::UniqueIdentifier();
    EXPECT_TRUE(eng::Device::IsValidIdentifier(otherId));
    EXPECT_NE(otherId, id);

    eng::DataDirectory::Set(dataDir());  // read back from the file, as a new run does
    EXPECT_EQ(eng::Device::UniqueIdentifier(), id);
}

TEST_F(DeviceTest, ADamagedIdentifierIsReplacedByAValidOne) {
    { std::ofstream(dataDir() / "device-id") << "not_an_id"; }
    // The bad content must be overwritten on disk too, or the next run would get yet another
    // identifier.
    const std::string id = eng::Device::UniqueIdentifier();
    EXPECT_TRUE(eng::Device::IsValidIdentifier(id));
    EXPECT_EQ(FileText(dataDir() / "device-id"), id);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "damaged"));
}

TEST(DeviceIdentifier, FormIsThirtyTwoLowerCaseHexDigits) {
    EXPECT_TRUE(eng::Device::IsValidIdentifier("0123456789abcdef0123456789abcdef"));
    // Covers an empty text, 31 digits, upper case, a letter beyond f, and an underscore within the
    // right length.
    for (const char* bad : {"", "0123456789abcdef0123456789abcde", "0123456789ABCDEF0123456789ABCDEF",
                            "0123456789abcdef0123456789abcdeg", "01234567_9abcdef0123456789abcdef"}) {
        EXPECT_FALSE(eng::Device::IsValidIdentifier(bad)) << bad;
    }
}

}  // namespace
