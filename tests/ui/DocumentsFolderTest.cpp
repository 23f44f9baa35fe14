// The documents folder written into a caller's buffer: the whole path or nothing.

#include "ui/DocumentsFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Points the documents folder somewhere known for one test.
class DocumentsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string at once, because the pointer from getenv may no longer
        // be good after the setenv below.
        if (const char* pcOld = std::getenv("XDG_DOCUMENTS_DIR")) {
            m_kSaved = pcOld;
        }
        ::setenv("XDG_DOCUMENTS_DIR", "/tmp/docs", 1);
    }
    void TearDown() override {
        if (m_kSaved) {
            ::setenv("XDG_DOCUMENTS_DIR", m_kSaved->c_str(), 1);
        } else {
            ::unsetenv("XDG_DOCUMENTS_DIR");
        }
    }
    // Stays empty when the variable was not set beforehand, so that TearDown removes it again
    // instead of leaving it set to an empty value.
    std::optional<std::string> m_kSaved;
};

TEST_F(DocumentsFolderTest, WritesTheWholePathOrAnEmptyText) {
    // The result carries a closing slash that the variable lacks. That makes 10 characters, so
    // with the terminator 11 bytes are enough and 10 are not.
    const std::string kExpected = "/tmp/docs/";
    struct Case {
        std::size_t m_uiSize;
        bool m_bResult;
    };
    for (const Case& kCase : {Case{kDocumentsPathSize, true}, Case{kExpected.size() + 1, true},
                              Case{kExpected.size(), false}, Case{1, false}}) {
        SCOPED_TRACE(kCase.m_uiSize);
        // The filler makes the empty text on failure something the call must have written itself.
        std::vector<char> kBuffer(kCase.m_uiSize, 'x');
        EXPECT_EQ(GetDocumentsFolder(kBuffer.data(), kBuffer.size()), kCase.m_bResult);
        EXPECT_EQ(std::string(kBuffer.data()), kCase.m_bResult ? kExpected : "");
    }
    EXPECT_FALSE(GetDocumentsFolder(nullptr, kDocumentsPathSize));
    char cUntouched = 'x';
    // A size of 0 has no room even for the terminator, so the byte must stay as it was.
    EXPECT_FALSE(GetDocumentsFolder(&cUntouched, 0));
    EXPECT_EQ(cUntouched, 'x');
}

} // namespace
