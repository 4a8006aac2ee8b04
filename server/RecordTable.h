#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "server/Database.h"

namespace poemserver {

/// The rows of one record type: a column per field of the record's field list, named by its key and in
/// its order, the first field the primary key; texts are TEXT, numbers INTEGER. Every value reaches SQL
/// through a bound parameter.
template <class R>
class RecordTable {
public:
    /// Makes the table when the store does not have it yet.
    RecordTable(Database& db, std::string name) : db_(db), name_(std::move(name)) {
        db_.Exec(CreateSql(name_).c_str());
    }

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
        auto q = db_.Prepare(SelectSql(name_));
        q.Bind(1, key);
        if (!q.Step()) return std::nullopt;
        R record;
        RowReader reader{q};
        R::Fields(record, reader);
        return record;
    }
    /// Stores a record, replacing the row of its key.
    void Put(const R& record) { Run(UpsertSql(name_), record); }
    /// Stores a record unless its key has a row already.
    void PutIfMissing(const R& record) { Run(InsertIfMissingSql(name_), record); }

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
    void Run(const std::string& sql, const R& record) {
        auto q = db_.Prepare(sql);
        Binder binder{q};
        R::Fields(record, binder);
        q.Run();
    }

    Database& db_;
    std::string name_;
};

}  // namespace poemserver
