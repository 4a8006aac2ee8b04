#include <gtest/gtest.h>

#include "data/backend/ProtoText.h"

namespace {

TEST(ProtoText, ValidTextIsKeptAndEachBadByteBecomesOneReplacement) {
    const std::string R = "\xef\xbf\xbd";
    const std::pair<std::string, std::string> cases[] = {
        {"床前明月光 abc", "床前明月光 abc"},
        {"\xf0\x9f\x8c\x99", "\xf0\x9f\x8c\x99"},  // four-byte sequence
        {"a\xff"
         "b",
         "a" + R + "b"},      // never valid byte
        {"\xc0\xaf", R + R},  // overlong lead and a lone continuation
        {"\xe6\x9d", R + R},  // truncated three-byte sequence at the end
        {"\xe6\x9d"
         "x",
         R + R + "x"},                        // truncated inside the text
        {"\xed\xa0\x80", R + R + R},          // surrogate
        {"\xf4\x90\x80\x80", R + R + R + R},  // beyond U+10FFFF
        {R, R},                               // a real replacement character stays one
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ProtoText::ToValidUtf8(in), out);
}

}  // namespace
