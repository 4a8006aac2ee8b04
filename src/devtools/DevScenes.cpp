/*
 * Holds the table of developer scenes and starts one of them by name. Listing, lookup and start
 * all go through the same table, so a scene missing from it cannot be started. A new scene needs
 * an entry here, a scene file of the same name and registration of any new component types it
 * uses.
 */
#include "devtools/DevScenes.h"

#include "devtools/DevComponentTypes.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"

const std::vector<DevScenes::Entry>& DevScenes::All() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Entry> all = {
        {"DataFilter", "poem-table export tool (new_poem.csv; the export is started by hand)"},
        {"DataCleaner", "number statistics of a draw history, shown as a table"},
        {"RobotDataGenerator", "robot player records from a nickname list (nickname_en.csv)"},
        {"WebsocketTest", "WebSocket console: connect, disconnect, send a text"},
        {"ProtoTest", "builds one match-message envelope"},
        {"AsyncTest", "Space: 100 text downloads in a row while the square turns"},
        {"DBAsyncTest", "Space: packs a record with MessagePack while the square turns"},
        {"SaveStoreTest", "S saves two fortune-pack counts, L loads and logs them"},
        {"JsonTest", "makes GUIDs and reports repeats"},
        {"StringTest", "one line of a poem shown in its place"},
        {"DateTest", "logs 2021-04-30 plus two days"},
        {"AssetLoadTest", "downloads remote assets, then loads a layout and a texture by address"},
        {"MonsterPPT", "a picture slideshow"},
        {"Nucleon", "balls pulled to the centre by rigid-body physics"},
        {"Placeholders", "the empty compression, ad and border test components"},
    };
    return all;
}

std::string DevScenes::ListText() {
    std::string out;
    for (const auto& e : All())
        out += e.name + std::string(e.name.size() < 20 ? 20 - e.name.size() : 1, ' ') + e.summary + "\n";
    return out;
}

bool DevScenes::Has(const std::string& name) {
    for (const auto& e : All())
        if (e.name == name) return true;
    return false;
}

bool DevScenes::Show(const std::string& name) {
    if (!Has(name)) {
        eng::Log::Error("No developer scene named {0}", name);
        return false;
    }
    // Must come before the scene is built, since the scene file names these component types.
    DevComponentTypes::RegisterAll();
    // Turns an exception thrown while building into a log entry and false, so the caller needs no
    // handler.
    try {
        eng::LayoutLoader::InstantiateNow("Scenes/Dev/" + name);
        return true;
    } catch (const std::exception& e) {
        eng::Log::Error("The developer scene {0} cannot be built: {1}", name, e.what());
        return false;
    }
}
