#pragma once
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

/// Names of an enum's values as layout files write them. Specialize for each enum a layout can set:
/// `static const std::vector<std::pair<E, std::string_view>>& Entries()`.
template <class E>
struct EnumTable;

/// Defines EnumTable<E> from {value, "Name"} pairs.
#define ENG_ENUM_TABLE(E, ...)                                                       \
    template <>                                                                      \
    struct EnumTable<E> {                                                            \
        static const std::vector<std::pair<E, std::string_view>>& Entries() {        \
            static const std::vector<std::pair<E, std::string_view>> e{__VA_ARGS__}; \
            return e;                                                                \
        }                                                                            \
    };

}  // namespace eng
