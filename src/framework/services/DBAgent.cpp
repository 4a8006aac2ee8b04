/*
 * Each public operation becomes a job on a queue that one worker thread empties in order, so the
 * SQLite handle needs no lock of its own. A job prepares its statements, runs them to the end and
 * finalises them before the next job starts. Its value or exception then travels back through a
 * task, by way of the engine's main-thread queue when there is one. Installing the shipped file is
 * the exception: it runs on the constructing thread, before the database is opened.
 */
#include "framework/services/DBAgent.h"

#include <sqlite3.h>

#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

/// Failure of a database operation, with SQLite's message.
class DBError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Table and column names come from record types; anything but a plain identifier is refused.
void CheckIdentifier(const std::string& name) {
    // "level_2" passes, while "2level" and the empty string are refused. The casts matter because
    // isalpha and isalnum are undefined for negative char values.
    bool ok = !name.empty() && (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_');
    for (char c : name) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!ok) throw DBError("not a table or column name: " + name);
}

std::string Quoted(const std::string& name) {
    CheckIdentifier(name);
    return "\"" + name + "\"";
}

/// One prepared statement, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        // When preparation fails, SQLite leaves stmt_ null, so throwing here leaks nothing even
        // though the destructor will not run.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
            throw DBError(std::string(sqlite3_errmsg(db)) + " (" + sql + ")");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the text during the call,
    // so the bound value need not outlive it.
    void Bind(int index, const DBValue& v) {
        int rc = std::visit(
            [&](const auto& x) {
                using V = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<V, std::nullptr_t>)
                    return sqlite3_bind_null(stmt_, index);
                else if constexpr (std::is_same_v<V, int64_t>)
                    return sqlite3_bind_int64(stmt_, index, x);
                else if constexpr (std::is_same_v<V, double>)
                    return sqlite3_bind_double(stmt_, index, x);
                else
                    return sqlite3_bind_text(stmt_, index, x.data(), static_cast<int>(x.size()),
                                             SQLITE_TRANSIENT);
            },
            v);
        if (rc != SQLITE_OK) throw DBError(sqlite3_errmsg(db_));
    }
    /// Makes the statement ready to run again with new values.
    void Reset() {
        // A reset alone keeps the old bindings, so they are cleared separately and a parameter
        // left unbound becomes NULL.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    /// Steps once: true while a row is there.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw DBError(sqlite3_errmsg(db_));
    }
    std::map<std::string, DBValue> RowValues() const {
        std::map<std::string, DBValue> row;
        for (int i = 0, n = sqlite3_column_count(stmt_); i < n; ++i) {
            // A NULL column keeps this nullptr, which FromValue later treats as "leave the field's
            // default".
            DBValue v = nullptr;
            switch (sqlite3_column_type(stmt_, i)) {
                case SQLITE_INTEGER:
                    v = static_cast<int64_t>(sqlite3_column_int64(stmt_, i));
                    break;
                case SQLITE_FLOAT:
                    v = sqlite3_column_double(stmt_, i);
                    break;
                case SQLITE_TEXT:
                case SQLITE_BLOB: {
                    auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
                    // SQLite returns a null pointer for a zero-length blob, hence the fallback.
                    // The explicit length preserves embedded zero bytes.
                    v = std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, i)));
                    break;
                }
                default:
                    break;
            }
            // If two result columns share a name, emplace keeps the first.
            row.emplace(sqlite3_column_name(stmt_, i), std::move(v));
        }
        return row;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Steps until done and discards any rows; a failing step throws from Step.
void Exec(sqlite3* db, const std::string& sql) {
    Statement s(db, sql);
    while (s.Step()) {
    }
}

}  // namespace

/// The connection and the one thread that runs its operations in order.
struct DBAgent::Worker {
    using Job = std::function<void(sqlite3*)>;

    // Once the thread runs, only jobs on it use this handle; the destructor touches it again after
    // the join. The mutex guards jobs and stopping, not this field.
    sqlite3* db = nullptr;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
    std::shared_ptr<eng::MainThreadQueue> mainQueue;

    explicit Worker(const std::string& path) {
        if (eng::Engine::Exists()) mainQueue = eng::Engine::Get().QueueHandle();
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // A failed open usually still yields a handle that holds the message and must be closed.
        // The constructor does not throw: db stays null and each later Run fails its task instead.
        if (rc != SQLITE_OK) {
            eng::Log::Error("Cannot open the database {0}: {1}", path,
                            db ? sqlite3_errmsg(db) : "out of memory");
            sqlite3_close(db);
            db = nullptr;
        }
        // Started last, so the loop sees the handle and the main queue already set.
        thread = std::thread([this] { Loop(); });
    }
    ~Worker() {
        {
            // Setting the flag under the lock prevents the worker from missing it between testing
            // the condition and going to sleep.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
        if (db) sqlite3_close(db);
    }

    void Loop() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (jobs.empty()) return;  // stopping, and everything queued has run
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Runs outside the lock, so callers can keep pushing during a long operation. db is
            // read afresh for each job, which is how a close reaches the jobs behind it.
            job(db);
        }
    }

    void Push(Job job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

    /// Runs work on the worker and completes the task with its value (or failure) on the main thread.
    template <class V>
    eng::Task<V> Run(std::function<V(sqlite3*)> work) {
        eng::TaskSource<V> source;
        auto task = source.GetTask();
        auto queue = mainQueue;
        Push([work = std::move(work), source, queue](sqlite3* handle) mutable {
            std::function<void()> complete;
            // An exception leaving the thread function would end the process, so every failure of
            // the work is caught and handed to the task.
            try {
                if (!handle) throw DBError("the database is closed");
                complete = [source, value = work(handle)]() mutable { source.SetResult(std::move(value)); };
            } catch (...) {
                complete = [source, error = std::current_exception()]() mutable { source.SetError(error); };
            }
            // With no engine at construction there is no queue, and the task completes on the
            // worker thread itself.
            if (queue)
                queue->Post(std::move(complete));
            else
                complete();
        });
        return task;
    }
};

DBAgent::DBAgent(std::string dbName) {
    // Must come before the open, which creates a missing file: the copy is skipped as soon as a
    // file exists.
    CopyFromStreamingAssetToPersistentAsset(dbName);
    dbPath = eng::Log::Format("{0}/{1}", eng::DataDirectory::Get().string(), dbName);
    _connection = std::make_unique<Worker>(dbPath);
}

// Defined here because Worker is incomplete in the header. Destruction blocks until the queued
// jobs have run and the thread has joined.
DBAgent::~DBAgent() = default;

std::filesystem::path DBAgent::StreamingAssetsDir() {
    return eng::Resources::AssetRoot() / "StreamingAssets";
}

void DBAgent::CopyFromStreamingAssetToPersistentAsset(const std::string& dbName) {
    auto target = eng::DataDirectory::Get() / dbName;
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) return;  // an installed database is never overwritten
    std::string error;
    auto bytes = eng::AtomicFile::Read(StreamingAssetsDir() / dbName, error, 1u << 30);
    if (!bytes) {
        eng::Log::Error("读取错误: {0}", error.empty() ? "ConnectionError" : "DataProcessingError");
        return;
    }
    if (!eng::AtomicFile::Write(target, *bytes, error))
        eng::Log::Error("读取错误: {0}", "DataProcessingError (" + error + ")");
}

std::string DBAgent::LimitQuery(const std::string& table, int count) {
    // The name goes into the SQL text unquoted, and a bound parameter cannot stand for a table
    // name, so it is checked first.
    CheckIdentifier(table);
    if (count <= 0) return eng::Log::Format("SELECT * FROM {0} ORDER BY id DESC", table);
    return eng::Log::Format("SELECT * FROM {0} ORDER BY id DESC LIMIT {1}", table, count);
}

eng::Task<int> DBAgent::RunCreate(dbmap::TableSpec spec) {
    return _connection->Run<int>([spec = std::move(spec)](sqlite3* db) {
        std::map<std::string, bool> existing;
        {
            // table_info gives one row per column and none for a missing table, so an empty map
            // afterwards means the table has to be created.
            Statement info(db, "PRAGMA table_info(" + Quoted(spec.name) + ")");
            while (info.Step()) {
                auto row = info.RowValues();
                existing[std::get<std::string>(row.at("name"))] = true;
            }
        }
        if (existing.empty()) {
            std::string sql = "CREATE TABLE " + Quoted(spec.name) + " (";
            bool first = true;
            bool hasId = false;
            // A record T with an integer id and a string name gives: CREATE TABLE "T" ("id"
            // INTEGER PRIMARY KEY, "name" TEXT).
            for (const auto& c : spec.columns) {
                if (!first) sql += ", ";
                first = false;
                sql += Quoted(c.name) + " " + c.type;
                if (c.name == "id") {
                    sql += " PRIMARY KEY";
                    hasId = true;
                }
            }
            if (!hasId) throw DBError("record " + spec.name + " has no integer field id");
            Exec(db, sql + ")");
            return 0;
        }
        // Columns are only added: ones the record no longer has stay, and declared types are not
        // changed. Existing rows hold NULL in a new column, which reads back as the field's
        // default.
        for (const auto& c : spec.columns)
            if (!existing.count(c.name))
                Exec(db, "ALTER TABLE " + Quoted(spec.name) + " ADD COLUMN " + Quoted(c.name) + " " + c.type);
        return 1;
    });
}

eng::Task<int> DBAgent::RunInsert(dbmap::TableSpec spec, std::vector<std::vector<DBValue>> rows) {
    return _connection->Run<int>([spec = std::move(spec), rows = std::move(rows)](sqlite3* db) {
        std::string names, marks;
        // Two columns, id and name, give the names "id", "name" and the marks ?, ?. Values are
        // bound by position, so each row must follow the order of spec.columns; Spec and Row both
        // take it from Fields.
        for (const auto& c : spec.columns) {
            names += (names.empty() ? "" : ", ") + Quoted(c.name);
            marks += marks.empty() ? "?" : ", ?";
        }
        std::string sql =
            "INSERT OR REPLACE INTO " + Quoted(spec.name) + " (" + names + ") VALUES (" + marks + ")";
        // Outside the try block: if BEGIN fails, this job has opened no transaction to roll back.
        Exec(db, "BEGIN");
        int changed = 0;
        try {
            Statement insert(db, sql);
            for (const auto& row : rows) {
                insert.Reset();
                for (size_t i = 0; i < row.size(); ++i) insert.Bind(static_cast<int>(i + 1), row[i]);
                insert.Step();
                // SQLite does not count the row that REPLACE removes, so three records give 3 even
                // when one overwrites an old row.
                changed += sqlite3_changes(db);
            }
            Exec(db, "COMMIT");
        } catch (...) {
            // Called directly rather than through Exec, which could throw and hide the original
            // error. The insert statement is already finalised by unwinding.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        return changed;
    });
}

eng::Task<DBAgent::Rows> DBAgent::RunQuery(std::string sql) {
    return _connection->Run<Rows>([sql = std::move(sql)](sqlite3* db) {
        Rows rows;
        // All rows are copied out before the job ends, so no statement stays open between jobs.
        Statement query(db, sql);
        while (query.Step()) rows.push_back(query.RowValues());
        return rows;
    });
}

eng::Task<int> DBAgent::RunDelete(std::string table, int64_t id) {
    return _connection->Run<int>([table = std::move(table), id](sqlite3* db) {
        Statement del(db, "DELETE FROM " + Quoted(table) + " WHERE id = ?");
        del.Bind(1, id);
        del.Step();
        // 0 when no row has this id, which is not treated as a failure.
        return sqlite3_changes(db);
    });
}

void DBAgent::Close() {
    // Queued like other work, so operations pushed earlier still find the file open. Clearing db
    // makes later ones fail in Run and keeps the destructor from closing the handle again.
    _connection->Push([this](sqlite3*) {
        if (_connection->db) sqlite3_close(_connection->db);
        _connection->db = nullptr;
    });
}
