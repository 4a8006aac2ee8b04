#include <gtest/gtest.h>

namespace {

#if defined(POEM_SANITIZED)
// The sanitizer build stops on a double converted to an integer that cannot hold it.
TEST(SanitizerBuildTest, AnOutOfRangeFloatConversionStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            volatile double huge = 3.4e17;
            volatile int narrowed = static_cast<int>(huge);
            (void)narrowed;
        },
        "outside the range of representable values");
}
#endif

}  // namespace
