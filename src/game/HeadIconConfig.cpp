/*
 * Loads a fixed list of pictures one by one and picks one for a uid by arithmetic on its
 * characters, so no assignment has to be stored. The pick depends on how many pictures are loaded,
 * so it can change while loading is still going on.
 */
#include "game/HeadIconConfig.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"
#include "framework/assets/VeyResManager.h"

const std::array<std::string, 12> HeadIconConfig::headIconAddress = {
    "HeadIcon/tobrin-01", "HeadIcon/tobrin-02", "HeadIcon/tobrin-03", "HeadIcon/tobrin-04",
    "HeadIcon/tobrin-05", "HeadIcon/tobrin-06", "HeadIcon/tobrin-07", "HeadIcon/tobrin-08",
    "HeadIcon/tobrin-09", "HeadIcon/tobrin-10", "HeadIcon/tobrin-11", "HeadIcon/tobrin-12",
};

eng::Task<void> HeadIconConfig::LoadTextures() {
    for (const std::string& address : headIconAddress) {
        std::shared_ptr<eng::Texture2D> texture;
        try {
            texture = co_await VeyResManager::Inst()->LoadAssetAsync<eng::Texture2D>(address);
        } catch (const std::exception& e) {
            eng::Log::Warning("Head icon {0} is missing: {1}", address, std::string(e.what()));
            // A picture that fails leaves no gap: the next one that loads takes its index.
            continue;
        }
        if (!texture) continue;
        eng::Log::Info("Texture: {0} Loaded!", address);
        headIconTextures.push_back(std::move(texture));
    }
}

int HeadIconConfig::IconIndex(std::string_view uid, int count) {
    if (count <= 0) return -1;
    // Sum the UTF-16 code units with 32-bit wrap-around; a negative sum still maps into range.
    uint32_t sum = 0;
    size_t pos = 0;
    while (pos < uid.size()) {
        char32_t cp = eng::Utf8::Next(uid, pos);
        if (cp >= 0x10000) {
            // Characters above 0xFFFF count as two surrogates: 0x1F600 adds 0xD83D and 0xDE00.
            cp -= 0x10000;
            sum += 0xD800u + (cp >> 10);
            sum += 0xDC00u + (cp & 0x3FF);
        } else {
            sum += cp;
        }
    }
    int32_t signedSum = static_cast<int32_t>(sum);
    int index = signedSum % count;
    // The remainder takes the sign of the sum: with 12 pictures, -5 stays -5 and is moved to 7.
    return index < 0 ? index + count : index;
}

std::shared_ptr<const eng::Texture2D> HeadIconConfig::GetHeadIcon(std::string_view uid) {
    int index = IconIndex(uid, static_cast<int>(headIconTextures.size()));
    return index < 0 ? nullptr : headIconTextures[index];
}
