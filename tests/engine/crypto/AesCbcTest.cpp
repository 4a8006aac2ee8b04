/*
 * Checks AES in CBC mode with PKCS#7 padding from the outside, through the two static calls
 * Encrypt and Decrypt. Published vectors pin the exact bytes for 128, 192 and 256 bit keys, round
 * trips then cover lengths around the block boundary, and the last test expects a CipherError for
 * wrong sizes or a damaged message. Keys and IVs are fixed, so a failure repeats on each run.
 */
#include <gtest/gtest.h>

#include "engine/crypto/AesCbc.h"

namespace {

std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> out;
    // Stopping at i + 1 drops a trailing odd digit instead of reading past the end: "abc" gives
    // just 0xab, and empty text gives no bytes.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(AesCbcTest, KnownVectorsForEachKeySize) {
    // NIST SP 800-38A F.2.1, F.2.3 and F.2.5, first block; PKCS#7 adds one block of padding.
    struct Case {
        const char* key;
        const char* cipher;
    } cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "4f021db243bc633d7178183a9fa071e8"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd6"},
    };
    auto iv = Hex("000102030405060708090a0b0c0d0e0f");
    auto plain = Hex("6bc1bee22e409f96e93d7e117393172a");
    for (const auto& c : cases) {
        auto cipher = eng::AesCbc::Encrypt(plain, Hex(c.key), iv);
        // The 16 plain bytes already fill a block, so padding adds a second one. The published
        // vector covers the first block, hence the comparison of 16 bytes out of 32.
        ASSERT_EQ(cipher.size(), 32u);
        EXPECT_EQ(std::vector<uint8_t>(cipher.begin(), cipher.begin() + 16), Hex(c.cipher)) << c.key;
        EXPECT_EQ(eng::AesCbc::Decrypt(cipher, Hex(c.key), iv), plain);
    }
}

TEST(AesCbcTest, PadsToWholeBlocks) {
    std::vector<uint8_t> key(16, 3), iv(16, 4);
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 100u}) {
        std::vector<uint8_t> plain(n, 0x5a);
        auto cipher = eng::AesCbc::Encrypt(plain, key, iv);
        // Padding is added even to a full block: 15 bytes give 16, but 16 bytes give 32 and empty
        // input gives 16.
        EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(eng::AesCbc::Decrypt(cipher, key, iv), plain);
    }
}

TEST(AesCbcTest, BadSizesAndDamagedDataAreCipherErrors) {
    std::vector<uint8_t> key(16, 3), iv(16, 4), data(5, 1);
    EXPECT_THROW(eng::AesCbc::Encrypt(data, std::vector<uint8_t>(15, 1), iv), eng::CipherError);
    EXPECT_THROW(eng::AesCbc::Encrypt(data, key, std::vector<uint8_t>(8, 1)), eng::CipherError);
    EXPECT_THROW(eng::AesCbc::Decrypt(std::vector<uint8_t>(17, 1), key, iv), eng::CipherError);
    auto cipher = eng::AesCbc::Encrypt(data, key, iv);
    // Five bytes make a single block, so this change garbles the whole block when decrypted.
    cipher.back() ^= 0xFF;  // breaks the padding of the last block
    EXPECT_THROW(eng::AesCbc::Decrypt(cipher, key, iv), eng::CipherError);
}

}  // namespace
