#pragma once
#include <flatbuffers/flatbuffers.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "data/config/ConfigParse.h"
#include "data/config/ConfigTableError.h"
#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "framework/core/VeySingleton.h"

/// The bytes of one loaded configuration file (8-byte aligned, as the asset loader hands them out).
using ConfigBuffer = std::span<const uint8_t>;

/// Base of the configuration tables: rows of class V keyed by int id, filled once from the FlatBuffers
/// file "ConfigBytes/" + tableName(). T is the table class itself. Each table lives as a component on
/// its own persistent object named after T, made on first use of Inst().
template <class T, class V>
class VeyConfigTable : public eng::Component {
public:
    /// The table's instance; a destroyed one counts as absent and a fresh, empty table is made.
    static T* Inst() {
        if (T* live = _inst.Get()) return live;
        T* created = CreatePersistentComponent<T>();
        _inst = created;
        return created;
    }

    /// Loads the table's file and fills the rows; fails (ConfigTableError naming the file) when the
    /// file is missing, damaged or holds a row that cannot be built. Rows added before a failure stay.
    eng::Task<void> LoadConfigTable();

    /// The row stored under id, or nothing (no log).
    std::shared_ptr<const V> Get(int id) const {
        auto it = dataDict.find(id);
        if (it == dataDict.end()) return nullptr;
        return it->second;
    }

    /// Does nothing; kept for callers that only want to name the table.
    void GetInstance() {}

protected:
    /// The name of the table's file under "ConfigBytes/"; every table overrides it.
    virtual std::string tableName() const { return "UnOverride"; }
    /// Reads the file's rows; the base reads nothing.
    virtual void OnDataLoaded(ConfigBuffer buffer) {}

    /// Stores a row; a second row with an id already stored is dropped with an error log.
    void Add(int id, std::shared_ptr<V> item) {
        auto [it, inserted] = dataDict.try_emplace(id, item);
        if (!inserted) {
            eng::Log::Error("Duplicate {0} config id: {1}", SimpleTypeName(typeid(V)), id);
            return;
        }
        dataOrder.push_back(std::move(item));
    }

    /// The integers of a comma list, skipping pieces that are not numbers; nothing for an absent or
    /// empty text.
    static std::optional<std::vector<int>> ParseIntArray(const std::optional<std::string>& str) {
        if (!str || str->empty()) return std::nullopt;
        std::vector<int> out;
        std::string_view rest(*str);
        while (true) {
            auto comma = rest.find(',');
            if (auto value = ParseConfigInt(rest.substr(0, comma))) out.push_back(*value);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        return out;
    }

    /// The verified root table of a file; throws ConfigRowError when the bytes are not a valid file of
    /// that root type (truncated, damaged, empty), so nothing outside the buffer is ever read.
    template <class Root>
    static const Root* VerifiedRoot(ConfigBuffer buffer, bool (*verify)(flatbuffers::Verifier&),
                                    const Root* (*getRoot)(const void*)) {
        if (buffer.size() < sizeof(flatbuffers::uoffset_t))
            throw ConfigRowError("the file is empty or too short to be a configuration file");
        if (buffer.size() >= FLATBUFFERS_MAX_BUFFER_SIZE) throw ConfigRowError("the file is too large");
        if (reinterpret_cast<uintptr_t>(buffer.data()) % alignof(uint64_t) != 0)
            throw ConfigRowError("the file's bytes are not aligned in memory");
        flatbuffers::Verifier::Options options;
        options.max_tables = 50'000'000;
        flatbuffers::Verifier verifier(buffer.data(), buffer.size(), options);
        if (!verify(verifier))
            throw ConfigRowError("the file is damaged or is not a " + SimpleTypeName(typeid(Root)) + " file");
        return getRoot(buffer.data());
    }

    /// A string field as text, or nothing when the field is absent.
    static std::optional<std::string> Text(const flatbuffers::String* s) {
        if (!s) return std::nullopt;
        return s->str();
    }

    /// Rows by id (the first row of each id).
    std::unordered_map<int, std::shared_ptr<V>> dataDict;
    /// The same rows in the order they were added (file order).
    std::vector<std::shared_ptr<V>> dataOrder;

private:
    static inline eng::Ref<T> _inst;
};

template <class T, class V>
eng::Task<void> VeyConfigTable<T, V>::LoadConfigTable() {
    const std::string name = tableName();
    const std::string address = "ConfigBytes/" + name;
    std::optional<ConfigTableError> failure;
    try {
        std::vector<uint8_t> bytes = co_await eng::Assets::LoadBytes(address);
        OnDataLoaded(ConfigBuffer(bytes.data(), bytes.size()));
    } catch (const eng::AssetNotFound&) {
        failure.emplace(address, "no such file");
    } catch (const ConfigTableError& e) {
        failure.emplace(e);
    } catch (const std::exception& e) {
        failure.emplace(address, e.what());
    }
    if (failure) {
        eng::Log::Error("Table {0} failed to load: {1}", name, failure->what());
        throw *failure;
    }
    eng::Log::Info("Table {0} Loaded!", name);
}
