#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/core/Task.h"

/// The twelve head pictures of the leaderboards; each uid always gets the same one once all are loaded.
class HeadIconConfig {
public:
    HeadIconConfig() = delete;

    /// The pictures' addresses, in this order.
    static const std::array<std::string, 12> headIconAddress;
    /// The pictures loaded so far, in load order.
    static inline std::vector<std::shared_ptr<const eng::Texture2D>> headIconTextures;

    /// Loads the pictures one after another (a missing one is skipped).
    static eng::Task<void> LoadTextures();
    /// The picture of a uid: the sum of its UTF-16 code units modulo the pictures loaded; none before any.
    static std::shared_ptr<const eng::Texture2D> GetHeadIcon(std::string_view uid);
    /// The index GetHeadIcon picks among count pictures.
    static int IconIndex(std::string_view uid, int count);
};
