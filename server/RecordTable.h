#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "server/Database.h"

namespace poemserver {

/// The rows of one record type: a column per field of the record's field list, named by its key and in
/// its order, the first field the primary key; texts are TEXT, numbers INTEGER. Every value reaches SQL
/// through a bound parameter. The table's statements are prepared once and kept; each is reset after
/// every use (thrown out of or not), so none holds a read open or a value bound between calls.
template <class R>
class RecordTable {
public:
    /// Makes the table when the store does not have it yet.
    RecordTable(Database& db, std::string name)
        : db_(db),
          name_(std::move(name)),
          created_(Create(db_, name_)),
          select_(db_.Prepare(SelectSql(name_))),
          upsert_(db_.Prepare(UpsertSql(name_))),
          insertIfMissing_(db_.Prepare(InsertIfMissingSql(name_))) {}

    /// "CREATE TABLE IF NOT EXISTS name (id TEXT PRIMARY KEY, level INTEGER NOT NULL, ...)"
    static std::string CreateSql(const std::string& name) {
        std::string sql;
        ColumnList columns{[&](const char* column, bool text) {
            sql += std::string(sql.empty() ? "" : ", ") + column + (text ? " TEXT" : " INTEGER") +
                   (sql.empty() ? " PRIMARY KEY" : " NOT NULL");
        }};
        R::Fields(Blank(), columns);
        return "CREATE TABLE IF NOT EXISTS " + name + " (" + sql + ")";
    }

    /// The record stored under a key, or nothing.
    std::optional<R> Find(const std::string& key) {
        Use use{select_};
        Statement& q = select_;
        q.Bind(1, key);
        if (!q.Step()) return std::nullopt;
        R record;
        RowReader reader{q};
        R::Fields(record, reader);
        return record;
    }
    /// Stores a record, replacing the row of its key.
    void Put(const R& record) { Run(upsert_, record); }
    /// Stores a record unless its key has a row already.
    void PutIfMissing(const R& record) { Run(insertIfMissing_, record); }

    /// "SELECT id, name, lang FROM name WHERE id = ?1"
    static std::string SelectSql(const std::string& name) {
        return "SELECT " + Columns() + " FROM " + name + " WHERE " + Key() + " = ?1";
    }
    /// "INSERT INTO name (id, ...) VALUES (?1, ...) ON CONFLICT (id) DO UPDATE SET a = excluded.a, ..."
    static std::string UpsertSql(const std::string& name) {
        std::string set;
        bool first = true;
        ColumnList columns{[&](const char* column, bool) {
            if (!first) set += std::string(set.empty() ? "" : ", ") + column + " = excluded." + column;
            first = false;
        }};
        R::Fields(Blank(), columns);
        return InsertSql("INSERT INTO ", name) + " ON CONFLICT (" + Key() + ") DO UPDATE SET " + set;
    }
    /// "INSERT OR IGNORE INTO name (id, ...) VALUES (?1, ...)"
    static std::string InsertIfMissingSql(const std::string& name) {
        return InsertSql("INSERT OR IGNORE INTO ", name);
    }

private:
    static const R& Blank() {
        static const R blank{};
        return blank;
    }
    template <class F>
    struct ColumnList {
        F f;
        template <class V>
        void operator()(const char* column, const V&) {
            static_assert(std::is_same_v<V, std::string> || std::is_same_v<V, int32_t>,
                          "a stored field is a text or a 32-bit number");
            f(column, std::is_same_v<V, std::string>);
        }
    };
    template <class F>
    ColumnList(F) -> ColumnList<F>;

    struct RowReader {
        Statement& q;
        int column = 0;
        void operator()(const char*, std::string& v) { v = q.Text(column++); }
        void operator()(const char*, int32_t& v) { v = static_cast<int32_t>(q.Int(column++)); }
    };
    struct Binder {
        Statement& q;
        int index = 1;
        void operator()(const char*, const std::string& v) { q.Bind(index++, v); }
        void operator()(const char*, const int32_t& v) { q.Bind(index++, int64_t{v}); }
    };

    /// "id, name, lang"
    static std::string Columns() {
        std::string list;
        ColumnList columns{
            [&](const char* column, bool) { list += std::string(list.empty() ? "" : ", ") + column; }};
        R::Fields(Blank(), columns);
        return list;
    }
    static std::string Key() {
        std::string key;
        ColumnList columns{[&](const char* column, bool) {
            if (key.empty()) key = column;
        }};
        R::Fields(Blank(), columns);
        return key;
    }
    static std::string InsertSql(const char* verb, const std::string& name) {
        std::string values;
        int n = 0;
        ColumnList columns{[&](const char*, bool) {
            values += n ? ", ?" : "?";
            values += std::to_string(++n);
        }};
        R::Fields(Blank(), columns);
        return verb + name + " (" + Columns() + ") VALUES (" + values + ")";
    }
    static bool Create(Database& db, const std::string& name) {
        db.Exec(CreateSql(name).c_str());
        return true;
    }
    /// Resets a kept statement when its use ends.
    struct Use {
        Statement& q;
        ~Use() { q.Reset(); }
    };
    void Run(Statement& q, const R& record) {
        Use use{q};
        Binder binder{q};
        R::Fields(record, binder);
        q.Run();
    }

    Database& db_;
    std::string name_;
    bool created_;  // the table exists before its statements are prepared
    Statement select_, upsert_, insertIfMissing_;
};

}  // namespace poemserver
