/*
 * Turns message bytes into JSON and then fills typed fields from it. Parse repairs and parses the
 * text; Read builds a reader over one object, and the record's Fields calls the operator that
 * suits each field's type. Those operators share one course: Find the key, leave the field alone
 * if it is absent, check type and range, then assign or throw what Mismatch builds.
 */
#include "data/backend/ProtoJsonReader.h"

#include <cmath>
#include <limits>

#include "data/backend/ProtoText.h"

nlohmann::json ProtoJsonReader::Parse(std::string_view bytes) {
    try {
        // Repairing the bytes first matters because the JSON parser rejects invalid UTF-8.
        return nlohmann::json::parse(ProtoText::ToValidUtf8(bytes));
    } catch (const nlohmann::json::exception& e) {
        throw ProtoFormatError(std::string("not JSON: ") + e.what());
    }
}

const nlohmann::json* ProtoJsonReader::Find(std::string_view key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

// Returns the error instead of throwing it, so the throw stays visible at the call; a text value x
// under key score of Msg gives: Msg.score is not a number: "x".
ProtoFormatError ProtoJsonReader::Mismatch(std::string_view key, const char* expected) const {
    auto it = object_.find(key);
    return ProtoFormatError(std::string(what_) + "." + std::string(key) + " is not " + expected + ": " +
                            (it == object_.end() ? std::string("absent") : it->dump()));
}

void ProtoJsonReader::operator()(std::string_view key, int32_t& field) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (v->is_number_integer()) {
        // Unsigned and signed integers alike must fit 32 signed bits.
        if (v->is_number_unsigned()) {
            // Read as unsigned before comparing: 18446744073709551615 taken as int64_t would
            // become -1 and pass the range test.
            const auto u = v->get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                throw Mismatch(key, "a 32-bit int");
            field = static_cast<int32_t>(u);
            return;
        }
        const auto i = v->get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
            throw Mismatch(key, "a 32-bit int");
        }
        field = static_cast<int32_t>(i);
        return;
    }
    if (v->is_number_float()) {
        // A whole number written with a fraction (3.0) still fits an int; 3.5 does not.
        const double d = v->get<double>();
        // The range test must come before the cast, which is undefined for a double outside int's
        // range; 1e3 gives 1000, while 1e10 is refused.
        if (std::trunc(d) == d && d >= std::numeric_limits<int32_t>::min() &&
            d <= std::numeric_limits<int32_t>::max()) {
            field = static_cast<int32_t>(d);
            return;
        }
    }
    throw Mismatch(key, "a 32-bit int");
}

void ProtoJsonReader::operator()(std::string_view key, float& field) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!v->is_number()) throw Mismatch(key, "a number");
    const double d = v->get<double>();
    // Checked while still a double, since narrowing 1e39 to float would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) throw Mismatch(key, "a float");
    field = static_cast<float>(d);
}

void ProtoJsonReader::operator()(std::string_view key, std::optional<std::string>& field) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    // Null clears the string, unlike an absent key, which keeps the default; the number fields
    // refuse null.
    if (v->is_null()) {
        field.reset();
    } else if (v->is_string()) {
        field = v->get<std::string>();
    } else {
        throw Mismatch(key, "a string");
    }
}
