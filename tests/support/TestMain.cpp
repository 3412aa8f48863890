#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

// Takes the locale from the environment as the desktop toolkit does at start-up.
// Under VARITIM_EXPECT_GERMAN_LOCALE the run only counts when the C library
// really uses a decimal comma.
int main(int argc, char** argv) {
    const char* locale = std::setlocale(LC_ALL, "");
    if (std::getenv("VARITIM_EXPECT_GERMAN_LOCALE") != nullptr) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        if (locale == nullptr || std::strcmp(text, "1,5") != 0) {
            std::fprintf(stderr, "German locale not available (de_DE.UTF-8 must be generated)\n");
            return 1;
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
