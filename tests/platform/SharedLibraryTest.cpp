// Libraries opened on first use: a library or function that is missing becomes an error
// that names it, never a crash at the first call.

#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

namespace {

using StrlenFunction = std::size_t(const char*);

TEST(SharedLibraryTest, BindsFunctionsOfAPresentLibrary) {
    platform::SharedLibrary library("libc.so.6");
    StrlenFunction* length = nullptr;
    library.Bind(length, "strlen");
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("lodestar"), 8u);
}

TEST(SharedLibraryTest, MissingLibrariesAndFunctionsAreNamedInTheError) {
    struct Case {
        const char* m_pcFile;
        const char* m_apcFunctions[3];
        int m_iFirstUnbound;        // this function and all after it stay null
        const char* m_pcErrorNames; // the library or the first function missing
    };
    const Case cases[] = {
        {"libclient-no-such-library.so.0",
         {"strlen", nullptr, nullptr},
         0,
         "cannot load libclient-no-such-library.so.0"},
        {"libc.so.6",
         {"strlen", "client_no_such_function", "strcmp"},
         1,
         "libc.so.6 has no function client_no_such_function"},
        {"libc.so.6",
         {"client_first_missing", "client_second_missing", nullptr},
         0,
         "client_first_missing"},
        {"", {"strlen", nullptr, nullptr}, 0, "no library named"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcFile);
        platform::SharedLibrary library(c.m_pcFile);
        void (*functions[3])() = {};
        for (int i = 0; i < 3 && c.m_apcFunctions[i]; ++i) {
            library.Bind(functions[i], c.m_apcFunctions[i]);
        }
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_NE(library.Error().find(c.m_pcErrorNames), std::string::npos) << library.Error();
        EXPECT_EQ(library.Error().find("client_second_missing"), std::string::npos);
        for (int i = 0; i < 3 && c.m_apcFunctions[i]; ++i) {
            EXPECT_EQ(functions[i] == nullptr, i >= c.m_iFirstUnbound) << c.m_apcFunctions[i];
        }
    }
}

} // namespace
