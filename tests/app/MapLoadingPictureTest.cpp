// The loading picture of a map: which file a picture name stands for.

#include "app/MapLoadingPicture.h"

#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

// Pins how a picture name becomes a path: with both files on disk the png wins, with neither the
// tga path still comes back ("Missing" gives Missing.tga), and an empty name or one holding a
// separator gives an empty path.
TEST(MapLoadingPictureTest, PicturePathPrefersPngAndRefusesNamesLeavingTheFolder) {
    const TestDataRoot kRoot{"loading_picture"};
    kRoot.WriteText("ResMenu/Loading/Both.png", "png");
    kRoot.WriteText("ResMenu/Loading/Both.tga", "tga");
    const struct {
        const char* m_pcName;
        const char* m_pcPath;
    } kCases[] = {
        {"Both", "ResMenu\\Loading\\Both.png"},
        {"RouPic", "ResMenu\\Loading\\RouPic.tga"},
        {"Missing", "ResMenu\\Loading\\Missing.tga"},
        {"", ""},
        {"..\\..\\secret", ""},
        {"sub/Both", ""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(MapLoadingPicture::FindPicturePath(c.m_pcName), c.m_pcPath) << c.m_pcName;
    }
}
