/*
 * Tests VeyCrypto's AES-CBC text encryption and its Base64 wrapping. The public functions take
 * their key and IV from BuildSettings, so the fixture installs a known pair before each test and a
 * test can swap it through UseKey. Failures come in two kinds: an ArgumentError names an empty
 * input, and a CipherError covers data or keys that are present but unusable. The checks run from
 * a published vector through round trips to those failures.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/crypto/Base64.h"
#include "framework/core/BuildSettings.h"
#include "framework/core/VeyCrypto.h"
#include "support/EngineFixture.h"
#include "support/TempAssetRoot.h"

// Forwards to the two functions that take key and IV as arguments, so a test can pass empty ones
// directly instead of going through BuildSettings.
struct VeyCryptoTestAccess {
    static std::vector<uint8_t> Encrypt(std::string_view plain, std::span<const uint8_t> key,
                                        std::span<const uint8_t> iv) {
        return VeyCrypto::EncryptStringToBytes_Aes(plain, key, iv);
    }
    static std::string Decrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                               std::span<const uint8_t> iv) {
        return VeyCrypto::DecryptStringFromBytes_Aes(cipher, key, iv);
    }
};

namespace {

// The AES-128-CBC example of NIST SP 800-38A, F.2.1 (first block).
constexpr const char* kNistKey = "2b7e151628aed2a6abf7158809cf4f3c";
constexpr const char* kNistIv = "000102030405060708090a0b0c0d0e0f";
// Exactly one 16-byte block. The bytes are not readable text; the tests carry them in a
// std::string purely as a byte container.
const std::vector<uint8_t> kNistPlain = {0x6b, 0xc1, 0xbe, 0xe2, 0x2e, 0x40, 0x9f, 0x96,
                                         0xe9, 0x3d, 0x7e, 0x11, 0x73, 0x93, 0x17, 0x2a};
const std::vector<uint8_t> kNistCipher = {0x76, 0x49, 0xab, 0xac, 0x81, 0x19, 0xb2, 0x46,
                                          0xce, 0xe9, 0x8e, 0x9b, 0x12, 0xe9, 0x19, 0x7d};

class VeyCryptoTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseKey(kNistKey, kNistIv);
    }
    void TearDown() override {
        BuildSettings::Reset();
        EngineFixture::TearDown();
    }
    // Rewrites the resource and drops the loaded settings. Without the Reset, a key that had
    // already been read would stay in use.
    void UseKey(const std::string& keyHex, const std::string& ivHex) {
        assets.WriteResource("BuildSettings",
                             "{\"CipherKey\":\"" + keyHex + "\",\"CipherIV\":\"" + ivHex + "\"}");
        BuildSettings::Reset();
    }
    TempAssetRoot assets;
};

TEST_F(VeyCryptoTest, MatchesTheKnownAesCbcVector) {
    std::string plain(kNistPlain.begin(), kNistPlain.end());
    auto bytes = eng::Base64::Decode(VeyCrypto::EncryptToAesBase64(plain));
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 32u) << "a whole block of PKCS#7 padding follows a full block";
    // Only the first block is compared, because the second holds nothing but padding and the
    // vector has no counterpart for it.
    EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->begin() + 16), kNistCipher);
    EXPECT_EQ(VeyCrypto::DecryptFromBase64Bytes(*bytes), plain);
}

TEST_F(VeyCryptoTest, RoundTripsAnyNonEmptyText) {
    // The lengths vary the padding: "a" needs 15 bytes of it, "exactly sixteen!" fills a block and
    // so gets a whole extra one, and the Chinese line has several bytes per character.
    for (const char* text :
         {"a", "poem", "床前明月光，疑是地上霜。", "exactly sixteen!", "{\"k\":[1,2,3]}"}) {
        auto cipher = VeyCrypto::EncryptToAesBase64(text);
        EXPECT_NE(cipher, text);
        EXPECT_EQ(VeyCrypto::DecryptFromAesBase64(cipher), text);
    }
}

TEST_F(VeyCryptoTest, ShippedKeyRoundTrips) {
    eng::Resources::SetAssetRoot(POEM_ASSET_DIR);
    // Follows the change of root so that the next key access reads the shipped settings instead of
    // the fixture's pair.
    BuildSettings::Reset();
    EXPECT_EQ(VeyCrypto::KEY().size(), 16u);
    EXPECT_EQ(VeyCrypto::IV().size(), 16u);
    EXPECT_EQ(VeyCrypto::DecryptFromAesBase64(VeyCrypto::EncryptToAesBase64("春眠不觉晓")), "春眠不觉晓");
    eng::Resources::SetAssetRoot(assets.Path());
}

TEST_F(VeyCryptoTest, DecryptDropsAByteOrderMark) {
    // The mark is encrypted along with the text and removed on decryption, so text that starts
    // with one does not come back byte for byte.
    auto cipher = VeyCrypto::EncryptToAesBase64(
        "\xEF\xBB\xBF"
        "处处闻啼鸟");
    EXPECT_EQ(VeyCrypto::DecryptFromAesBase64(cipher), "处处闻啼鸟");
    // Only a leading mark is dropped.
    auto inner = VeyCrypto::EncryptToAesBase64("x\xEF\xBB\xBF");
    EXPECT_EQ(VeyCrypto::DecryptFromAesBase64(inner), "x\xEF\xBB\xBF");
}

// Data is checked first, then the key, then the IV, and the first empty one is named. With text
// present but both others empty the answer is "Key"; with only the text empty it is "plainText".
// Decryption follows the same order with "cipherText" in first place.
TEST_F(VeyCryptoTest, ArgumentsAreCheckedInOrder) {
    std::vector<uint8_t> key(16, 1), iv(16, 2), none;
    struct Case {
        bool encrypt;
        bool hasData, hasKey, hasIv;
        const char* param;
    } cases[] = {
        {true, false, false, false, "plainText"}, {true, true, false, false, "Key"},
        {true, true, true, false, "IV"},          {true, false, true, true, "plainText"},
        {true, true, false, true, "Key"},         {false, false, false, false, "cipherText"},
        {false, true, false, false, "Key"},       {false, true, true, false, "IV"},
        {false, false, true, true, "cipherText"},
    };
    std::vector<uint8_t> cipher(16, 7);
    for (const auto& c : cases) {
        try {
            if (c.encrypt)
                VeyCryptoTestAccess::Encrypt(c.hasData ? "text" : "", c.hasKey ? key : none,
                                             c.hasIv ? iv : none);
            else
                VeyCryptoTestAccess::Decrypt(c.hasData ? cipher : none, c.hasKey ? key : none,
                                             c.hasIv ? iv : none);
            // Every case leaves at least one argument empty, so reaching this line means a check
            // was missed.
            ADD_FAILURE() << "no error for " << c.param;
        } catch (const VeyCrypto::ArgumentError& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
}

TEST_F(VeyCryptoTest, EmptyInputsFailWithTheirArgumentName) {
    try {
        VeyCrypto::EncryptToAesBase64("");
        ADD_FAILURE();
    } catch (const VeyCrypto::ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "plainText");
    }
    try {
        // An empty text is reported as a missing argument, not as damaged Base64.
        VeyCrypto::DecryptFromAesBase64("");
        ADD_FAILURE();
    } catch (const VeyCrypto::ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "cipherText");
    }
}

TEST_F(VeyCryptoTest, MissingKeySettingFailsWithKey) {
    // Only the key is blank. The IV stays valid, so the name in the error can be traced to the key
    // alone.
    UseKey("", kNistIv);
    try {
        VeyCrypto::EncryptToAesBase64("text");
        ADD_FAILURE();
    } catch (const VeyCrypto::ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "Key");
    }
}

TEST_F(VeyCryptoTest, DamagedInputOrWrongKeyFailsWithTheCipherError) {
    auto cipher = VeyCrypto::EncryptToAesBase64("a line of a poem");
    // Spaces and the exclamation mark lie outside the Base64 alphabet, and the decoding failure
    // surfaces as the same error type as a cipher failure.
    EXPECT_THROW(VeyCrypto::DecryptFromAesBase64("not base64!"), VeyCrypto::CipherError);
    EXPECT_THROW(VeyCrypto::DecryptFromBase64Bytes(std::vector<uint8_t>(15, 1)), VeyCrypto::CipherError)
        << "not a whole block";
    // A wrong key of the right length, so the failure cannot be put down to its size.
    UseKey("000102030405060708090a0b0c0d0e0f", kNistIv);
    int failures = 0, garbage = 0;
    // A wrong key almost always breaks the padding; when the padding happens to check out the text is
    // garbage.
    try {
        // Adds 1 when the decrypted text differs. If decryption throws, the addition never takes
        // place, so at most one of the two counters moves.
        garbage += VeyCrypto::DecryptFromAesBase64(cipher) != "a line of a poem";
    } catch (const VeyCrypto::CipherError&) {
        ++failures;
    }
    // A sum of 0 would mean that the wrong key had recovered the original text.
    EXPECT_EQ(failures + garbage, 1);
    // Valid hex, so it gets past the check for an empty key that the previous test relies on, and
    // is rejected only by the cipher for its length.
    UseKey("0011", kNistIv);
    EXPECT_THROW(VeyCrypto::EncryptToAesBase64("text"), VeyCrypto::CipherError) << "a 2-byte key";
}

}  // namespace
