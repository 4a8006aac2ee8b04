#pragma once
#include <string>

namespace eng {

/// How the save store encrypts a value; AES is the one mode the game uses.
enum class SaveEncryption { Aes };

/// The setting passed with every save-store call: AES encryption under a password.
struct SaveSetting {
    SaveEncryption encryption = SaveEncryption::Aes;
    std::string password;

    /// A setting that encrypts with AES under the given password.
    static SaveSetting Aes(std::string password) {
        return SaveSetting{SaveEncryption::Aes, std::move(password)};
    }
};

}  // namespace eng
