// libFuzzer target of the save store. The first byte picks what the rest is:
//   'S': a whole store file, read for the game's keys and then saved over (a damaged one makes a new store
//        with a new salt, so a new key derivation: the slow case);
//   'F' (and anything else): a whole store file, read for the game's keys;
//   'V': a value (MessagePack, else JSON, else text) sealed into a store and read back as each value type
//        the game loads.
// Loads must end in a value or a clean failure; a save over any file must succeed and keep its value.
// The files live in a memory file system (/dev/shm when there is one), set up once.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"

namespace {

struct Level {
    int levelId = 0;
    int duration = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Level, levelId, duration)

const eng::SaveSetting kSetting = eng::SaveSetting::Aes("fuzz-pass");

std::filesystem::path Folder() {
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto dir = base / ("poem-save-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

void Abort(const char* why) {
    std::fprintf(stderr, "save store fuzz: %s\n", why);
    std::abort();
}

void ReadEveryType(eng::SaveStore& store, const std::string& key) {
    (void)store.Load<int>(key, kSetting);
    (void)store.Load<int64_t>(key, kSetting);
    (void)store.Load<bool>(key, kSetting);
    (void)store.Load<float>(key, kSetting);
    (void)store.Load<std::string>(key, kSetting);
    (void)store.Load<std::map<int, int>>(key, kSetting);
    (void)store.Load<std::map<int, Level>>(key, kSetting);
    (void)store.Load<std::vector<std::string>>(key, kSetting);
    Level level;
    (void)store.LoadInto(key, level, kSetting);
}

nlohmann::json AsValue(const uint8_t* data, size_t size) {
    auto packed = nlohmann::json::from_msgpack(data, data + size, true, false);
    if (!packed.is_discarded()) return packed;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded()) return parsed;
    return nlohmann::json::binary(std::vector<uint8_t>(data, data + size));
}

void RemoveDamagedCopies(const std::filesystem::path& folder, const std::string& storeName) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind(storeName + ".damaged", 0) == 0)
            std::filesystem::remove(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        eng::Log::SetEnabled(false);
        auto dir = Folder();
        std::atexit([] { std::filesystem::remove_all(Folder()); });
        return dir;
    }();
    // A store object is only a path (the derived keys are cached by the store itself); one per input keeps
    // its last error from looking like a leak.
    eng::SaveStore fileStore(folder / "file.store", 1000);
    eng::SaveStore valueStore(folder / "value.store", 1000);
    if (size == 0) return 0;

    if (data[0] == 'V') {
        const nlohmann::json value = AsValue(data + 1, size - 1);
        if (!valueStore.SaveJson("Value", value, kSetting)) return 0;  // not every value can be written
        auto back = valueStore.LoadJson("Value", kSetting);
        if (!back) Abort("a saved value does not load");
        ReadEveryType(valueStore, "Value");
        return 0;
    }

    {
        std::ofstream out(fileStore.Path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    for (const char* key : {"AudioValue", "ItemsData", "SoloGameData"}) ReadEveryType(fileStore, key);
    if (data[0] != 'S') return 0;
    if (!fileStore.Save("AudioValue", 7, kSetting)) Abort("a save over a damaged file fails");
    if (fileStore.Load<int>("AudioValue", kSetting) != 7) Abort("a saved value is lost");
    // The store keeps every damaged copy beside it; each input starts without the earlier ones, so the
    // folder does not grow with the run and the next free copy name is found at once.
    RemoveDamagedCopies(folder, fileStore.Path().filename().string());
    return 0;
}
