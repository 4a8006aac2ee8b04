#pragma once
#include <type_traits>

namespace eng {

/// Records list their fields once, in order, with a static
///
///     template <class Self, class V>
///     static void Fields(Self& r, V& v) { v("id", r.id); v("name", r.name); }
///
/// (Self is the record or its const form.) Every reader and writer walks that list: the back end's JSON,
/// the save store, layouts and the stand-in's tables. A layout field may take an option as a third
/// argument when its form is not its type's (see FieldCodec.h).
namespace detail {
struct AnyFieldVisitor {
    template <class T, class... Options>
    void operator()(const char*, T&, Options&&...) {}
};
}  // namespace detail

/// A type with a field list.
template <class R>
concept DescribedRecord = requires(R& r, detail::AnyFieldVisitor& v) {
    R::Fields(r, v);
};

}  // namespace eng
