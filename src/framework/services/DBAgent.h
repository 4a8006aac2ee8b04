#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "framework/services/DBRecordMapping.h"

/// A small gateway to a local SQLite file in the data folder: a shipped copy is installed on first use,
/// and records are kept in tables named after their types, keyed by their integer `id`. Operations run one
/// after another on a worker and complete on the main thread.
class DBAgent {
public:
    /// Installs the shipped copy of dbName when none is installed yet, then opens the file (created when
    /// missing).
    explicit DBAgent(std::string dbName);
    /// Finishes the queued operations and closes the file.
    ~DBAgent();
    DBAgent(const DBAgent&) = delete;
    DBAgent& operator=(const DBAgent&) = delete;

    /// Full path of the opened file: data folder, "/", the file name.
    std::string dbPath;

    /// Creates T's table (0), or adds the columns of new fields to an existing one (1).
    template <class T>
    eng::Task<int> CreateTable() {
        return RunCreate(dbmap::Spec<T>());
    }
    /// Inserts the record, or replaces the row with its id; yields the rows changed.
    template <class T>
    eng::Task<int> InsertOrUpdateData(const T& dataInstance) {
        return RunInsert(dbmap::Spec<T>(), {dbmap::Row(dataInstance)});
    }
    /// The same, not awaited; the callback gets the rows changed (it is not called on a failure).
    template <class T>
    void InsertOrUpdateData(const T& dataInstance, std::function<void(int)> callback) {
        ThenCall(InsertOrUpdateData(dataInstance), std::move(callback));
    }
    /// Inserts every record in one transaction (all or none); not awaited.
    template <class T>
    void InsertDataList(const std::vector<T>& dataList) {
        std::vector<std::vector<DBValue>> rows;
        rows.reserve(dataList.size());
        for (const auto& r : dataList) rows.push_back(dbmap::Row(r));
        RunInsert(dbmap::Spec<T>(), std::move(rows));
    }
    /// The newest rows first (highest id); every row when count <= 0, else at most count.
    template <class T>
    eng::Task<std::vector<T>> GetLimitData(int count) {
        auto rows = co_await RunQuery(LimitQuery(dbmap::Spec<T>().name, count));
        std::vector<T> out;
        out.reserve(rows.size());
        for (const auto& row : rows) out.push_back(dbmap::FromRow<T>(row));
        co_return out;
    }
    /// The same, not awaited; the callback gets the list (it is not called on a failure).
    template <class T>
    void GetLimitData(int count, std::function<void(std::vector<T>)> callback) {
        ThenCall(GetLimitData<T>(count), std::move(callback));
    }
    /// Deletes the row of T with this id; not awaited.
    template <class T>
    void DeleteData(int64_t id) {
        RunDelete(dbmap::Spec<T>().name, id);
    }
    /// Starts closing the file and returns at once; later operations fail.
    void Close();

    /// The read-only folder of shipped files (the asset root's StreamingAssets).
    static std::filesystem::path StreamingAssetsDir();
    /// "SELECT * FROM {0} ORDER BY id DESC" with " LIMIT {1}" when count > 0.
    static std::string LimitQuery(const std::string& table, int count);

private:
    using Rows = std::vector<std::map<std::string, DBValue>>;

    void CopyFromStreamingAssetToPersistentAsset(const std::string& dbName);
    eng::Task<int> RunCreate(dbmap::TableSpec spec);
    eng::Task<int> RunInsert(dbmap::TableSpec spec, std::vector<std::vector<DBValue>> rows);
    eng::Task<Rows> RunQuery(std::string sql);
    eng::Task<int> RunDelete(std::string table, int64_t id);

    /// Awaits the task and hands its value on; a failure is left to the unawaited task's report.
    template <class V, class F>
    static eng::Task<void> ThenCall(eng::Task<V> task, F callback) {
        V value = co_await task;
        if (callback) callback(std::move(value));
    }

    struct Worker;
    std::unique_ptr<Worker> _connection;
};
