#include <gtest/gtest.h>

#include "dovo/win/error.hpp"

using namespace dovo::win;

TEST(SuiteErrorTest, MapsOsErrorsToClassicNumbers) {
    struct Case {
        std::errc err;
        int number;
    } cases[] = {
        {std::errc::no_such_file_or_directory, 53}, {std::errc::not_a_directory, 76},
        {std::errc::permission_denied, 75},         {std::errc::read_only_file_system, 75},
        {std::errc::invalid_argument, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorNumberFrom(std::make_error_code(c.err)), c.number);
    }
}

TEST(SuiteErrorTest, ThrowFromCarriesNumberAndCause) {
    try {
        ThrowFrom(std::make_error_code(std::errc::no_such_file_or_directory), "pallets/a.pa4");
        FAIL() << "no throw";
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, 53);
        EXPECT_NE(e.description.find("File not found"), std::string::npos);
        EXPECT_NE(e.description.find("pallets/a.pa4"), std::string::npos);
    }
}
