#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "framework/core/VeySingleton.h"

/// One stored value of a local database row.
using DBValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

/// Date-times are stored as tick counts: 100-nanosecond units since 0001-01-01 00:00.
using DBDateTime = std::chrono::system_clock::time_point;

/// How a record type maps onto a table: the table is named after the type, each field is a column, and the
/// integer field `id` is the primary key. A record lists its fields with a static
/// `Fields(record, visitor)`, the same convention the back-end records use.
namespace dbmap {

/// Ticks between 0001-01-01 and 1970-01-01.
inline constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

/// Ticks of 9999-12-31 23:59:59.9999999, the last date a tick count names.
inline constexpr int64_t kMaxTicks = 3155378975999999999LL;

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

/// The clock's ends in ticks: it counts nanoseconds, so it holds only the years 1677 to 2262.
inline constexpr int64_t kClockMinTicks =
    kUnixEpochTicks + std::chrono::duration_cast<Ticks>(DBDateTime::duration::min()).count() + 1;
inline constexpr int64_t kClockMaxTicks =
    kUnixEpochTicks + std::chrono::duration_cast<Ticks>(DBDateTime::duration::max()).count() - 1;

/// The clock's first and last instants stand for every date before and after its range; they are written
/// back as 0001-01-01 and 9999-12-31, so a stored "no date" (tick 0) reads and writes unchanged.
inline int64_t ToTicks(DBDateTime t) {
    if (t == DBDateTime::min()) return 0;
    if (t == DBDateTime::max()) return kMaxTicks;
    return kUnixEpochTicks + std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count();
}
inline DBDateTime FromTicks(int64_t ticks) {
    if (ticks < kClockMinTicks) return DBDateTime::min();
    if (ticks > kClockMaxTicks) return DBDateTime::max();
    return DBDateTime(std::chrono::duration_cast<DBDateTime::duration>(Ticks(ticks - kUnixEpochTicks)));
}

/// A column as the table declares it.
struct Column {
    std::string name;
    std::string type;  ///< "INTEGER", "REAL" or "TEXT"
};

/// A table: its name and columns, `id` first.
struct TableSpec {
    std::string name;
    std::vector<Column> columns;
};

template <class V>
constexpr const char* SqlType() {
    if constexpr (std::is_same_v<V, std::string>)
        return "TEXT";
    else if constexpr (std::is_floating_point_v<V>)
        return "REAL";
    else
        return "INTEGER";  // integers, bools and date-times (ticks)
}

template <class V>
DBValue ToValue(const V& v) {
    if constexpr (std::is_same_v<V, std::string>)
        return v;
    else if constexpr (std::is_same_v<V, DBDateTime>)
        return ToTicks(v);
    else if constexpr (std::is_floating_point_v<V>)
        return static_cast<double>(v);
    else
        return static_cast<int64_t>(v);
}

template <class V>
void FromValue(const DBValue& in, V& out, const std::string& column) {
    if (std::holds_alternative<std::nullptr_t>(in)) return;  // NULL keeps the default
    if constexpr (std::is_same_v<V, std::string>) {
        if (auto* s = std::get_if<std::string>(&in)) {
            out = *s;
            return;
        }
    } else if constexpr (std::is_same_v<V, DBDateTime>) {
        if (auto* i = std::get_if<int64_t>(&in)) {
            out = FromTicks(*i);
            return;
        }
    } else if constexpr (std::is_floating_point_v<V>) {
        if (auto* d = std::get_if<double>(&in)) {
            out = static_cast<V>(*d);
            return;
        }
        if (auto* i = std::get_if<int64_t>(&in)) {
            out = static_cast<V>(*i);
            return;
        }
    } else {
        if (auto* i = std::get_if<int64_t>(&in)) {
            out = static_cast<V>(*i);
            return;
        }
    }
    throw std::runtime_error("column " + column + " holds a value of another type");
}

/// The table of record type T.
template <class T>
TableSpec Spec() {
    TableSpec spec{SimpleTypeName(typeid(T)), {}};
    T sample{};
    auto visit = [&](const char* name, auto& field) {
        using V = std::decay_t<decltype(field)>;
        spec.columns.push_back({name, SqlType<V>()});
    };
    T::Fields(sample, visit);
    return spec;
}

/// A record's values in column order.
template <class T>
std::vector<DBValue> Row(const T& record) {
    std::vector<DBValue> values;
    auto visit = [&](const char*, const auto& field) { values.push_back(ToValue(field)); };
    T::Fields(record, visit);
    return values;
}

/// A record read from a row (columns by name; columns the record lacks are ignored).
template <class T>
T FromRow(const std::map<std::string, DBValue>& row) {
    T record{};
    auto visit = [&](const char* name, auto& field) {
        if (auto it = row.find(name); it != row.end()) FromValue(it->second, field, name);
    };
    T::Fields(record, visit);
    return record;
}

}  // namespace dbmap
