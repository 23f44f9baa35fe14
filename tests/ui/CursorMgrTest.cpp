// The game cursor on the recording null device without a video system (so in software
// mode unless a test switches): the sixteen shape files into the atlas and the shape
// table, shape changes in both modes, the dragged item's refusal, showing and hiding,
// and start-up failing on a missing file.

#include "ui/CursorMgr.h"
#include "engine/core/NiPixelData.h"
#include "engine/devices/NiDevImageConverter.h"
#include "tests/support/TestDataRoot.h"
#include "tests/ui/WinRendererFixture.h"
#include "tools/cur/CurWriter.h"
#include "ui/IconSlotWin.h"
#include "ui/RkCursor.h"

#include <string>

namespace {

// Shape i is a 32 x 32 picture of colour (i * 10, 100, 200) with its hot spot at (i, 2i);
// shape 0 is monochrome (white), shape 3 is only 16 x 16.
std::vector<std::uint8_t> CursorMgrTestFile(std::int32_t i) {
    CurPicture kPicture;
    kPicture.m_uiWidth = kPicture.m_uiHeight = i == 3 ? 16 : 32;
    kPicture.m_usHotSpotX = static_cast<std::uint16_t>(i);
    kPicture.m_usHotSpotY = static_cast<std::uint16_t>(2 * i);
    const std::uint8_t aucColour[4] = {static_cast<std::uint8_t>(i * 10), 100, 200, 255};
    for (std::uint32_t t = 0; t < kPicture.m_uiWidth * kPicture.m_uiHeight; ++t) {
        kPicture.m_kRgba.insert(kPicture.m_kRgba.end(), aucColour, aucColour + 4);
    }
    if (i == 0) {
        std::fill(kPicture.m_kRgba.begin(), kPicture.m_kRgba.end(), 255);
        return WriteMonochromeCur(kPicture);
    }
    return WriteColorCur(kPicture);
}

class CursorMgrTest : public WinRendererTest {
protected:
    // g++ 12's optimiser reports overlapping copies inside the string concatenation; the
    // strings are distinct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    void SetUp() override {
        WinRendererTest::SetUp();
        // The program's converter, so the atlas reaches the device as it is.
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        ASSERT_NE(CreateWindowed(), nullptr);
        for (std::int32_t i = 0; i < CursorMgr::kShapeCount; ++i) {
            std::string kName = GetCursorFileName(i);
            kName.replace(kName.find('\\'), 1, "/");
            m_kData.WriteBytes("ResMenu/" + kName, CursorMgrTestFile(i));
        }
    }
#pragma GCC diagnostic pop
    void TearDown() override {
        ShutdownCursor();
        RkWinMgr::ms_pkDrag = nullptr;
        WinRendererTest::TearDown();
        NiImageConverter::SetImageConverter(new NiImageConverter);
    }

    // The atlas texel at (x, y) as 0xRRGGBBAA.
    static std::uint32_t AtlasTexel(std::uint32_t x, std::uint32_t y) {
        NiSourceTexture* pkAtlas = GetCursorObject()->GetAtlas();
        const std::uint8_t* p = pkAtlas->GetSourcePixelData()->GetPixels() + (y * 128 + x) * 4;
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (p[2] << 8) | p[3];
    }

    TestDataRoot m_kData{"cursors"};
};

} // namespace

TEST_F(CursorMgrTest, ShapesFillTheAtlasCellsInIndexOrder) {
    ASSERT_TRUE(InitCursor(m_spRenderer)) << CursorMgr::ms_kError;
    EXPECT_FALSE(CursorMgr::ms_bHardware); // no video system: the software cursor
    ASSERT_NE(GetCursorObject(), nullptr);
    ASSERT_EQ(RkCursor::GetShapeCount(), 16u);
    for (std::int32_t i = 0; i < 16; ++i) {
        const RkCursor::ShapeRecord* pkRecord = RkCursor::GetShapeRecord(i);
        ASSERT_NE(pkRecord, nullptr);
        EXPECT_EQ(pkRecord->m_iAtlasX, 32 * (i % 4)) << i;
        EXPECT_EQ(pkRecord->m_iAtlasY, 32 * (i / 4)) << i;
        // Shapes 11 and 12 share their file: the one written last (for 12).
        const std::int32_t iFile = i == 11 ? 12 : i;
        EXPECT_EQ(pkRecord->m_iHotX, iFile);
        EXPECT_EQ(pkRecord->m_iHotY, 2 * iFile);
        if (i != 0 && i != 3) {
            const std::uint32_t uiExpected = (std::uint32_t(iFile * 10) << 24) | 0x0064C8FFu;
            EXPECT_EQ(AtlasTexel(pkRecord->m_iAtlasX + 31, pkRecord->m_iAtlasY + 31), uiExpected)
                << i;
        }
    }
    // The monochrome picture (a 32 x 64 mask) fills its whole 32 x 32 cell.
    EXPECT_EQ(CursorMgr::ms_aShapes[0].m_uiHeight, 32u);
    EXPECT_EQ(AtlasTexel(31, 31), 0xFFFFFFFFu);
    // A 16 x 16 picture leaves the rest of its cell transparent.
    EXPECT_EQ(AtlasTexel(96 + 15, 15), 0x1E64C8FFu);
    EXPECT_EQ(AtlasTexel(96 + 16, 16), 0u);
    EXPECT_EQ(CursorMgr::ms_iShape, 0);
    EXPECT_EQ(GetCursorObject()->GetShape(), 0);
}

TEST_F(CursorMgrTest, ShapeChangesInEachMode) {
    ASSERT_TRUE(InitCursor(m_spRenderer));
    RkCursor* pkCursor = GetCursorObject();
    // Software: any index is stored; the cursor shows the shapes of its table only.
    EXPECT_TRUE(SetCursorShape(6));
    EXPECT_EQ(pkCursor->GetShape(), 6);
    EXPECT_EQ(pkCursor->GetAtlasX(), 64u);
    EXPECT_EQ(pkCursor->GetAtlasY(), 32u);
    EXPECT_TRUE(SetCursorShape(16));
    EXPECT_EQ(CursorMgr::ms_iShape, 16);
    EXPECT_EQ(pkCursor->GetShape(), 6);

    // Hardware: above 15 is refused and nothing changes; a shape without a device cursor
    // (no video system) is stored but not applied.
    SetHardwareCursorMode(true);
    EXPECT_TRUE(SetCursorShape(16)); // the current index
    EXPECT_FALSE(SetCursorShape(17));
    EXPECT_EQ(CursorMgr::ms_iShape, 16);
    EXPECT_FALSE(SetCursorShape(2));
    EXPECT_EQ(CursorMgr::ms_iShape, 2);
}

TEST_F(CursorMgrTest, DraggedItemRefusesShapesAndTheDropBringsShapeZero) {
    m_pkMgr = new RkWinMgr();
    ASSERT_TRUE(m_pkMgr->Init());
    ASSERT_TRUE(InitCursor(m_spRenderer));
    ASSERT_TRUE(SetCursorShape(5));
    DropContents kContents;
    kContents.m_iKind = DropContents::KIND_ACTION;
    kContents.m_iActionId = 1;
    RkWinDrop kDrag{nullptr, &kContents};

    // A drag without contents makes no item cursor.
    RkWinDrop kEmpty{nullptr, nullptr};
    RkWinMgr::ms_pkDrag = &kEmpty;
    UpdateDragItemCursor();
    EXPECT_FALSE(CursorMgr::ms_bItemCursor);

    RkWinMgr::ms_pkDrag = &kDrag;
    UpdateDragItemCursor();
    EXPECT_TRUE(CursorMgr::ms_bItemCursor);
    EXPECT_FALSE(SetCursorShape(7));
    EXPECT_EQ(CursorMgr::ms_iShape, 5);
    // The picture is an icon slot holding what is dragged, rendered at 32 x 32 and read
    // back opaque; the software cursor shows it.
    NiPointer<IconSlotWin> spSlot = CursorMgr::ms_spItemIcon;
    ASSERT_NE(spSlot, nullptr);
    EXPECT_EQ(spSlot->GetContentKind(), DropContents::KIND_ACTION);
    EXPECT_EQ(spSlot->GetX(), -16);
    ASSERT_EQ(CursorMgr::ms_kItemPixels.size(), 32u * 32u);
    for (std::uint32_t uiPixel : CursorMgr::ms_kItemPixels) {
        ASSERT_EQ(uiPixel >> 24, 0xFFu);
    }
    EXPECT_NE(GetCursorObject()->GetItemImage(), nullptr);
    // A drag goes on: the picture is made once.
    UpdateDragItemCursor();
    EXPECT_EQ(CursorMgr::ms_spItemIcon, spSlot);

    RkWinMgr::ms_pkDrag = nullptr;
    UpdateDragItemCursor();
    EXPECT_FALSE(CursorMgr::ms_bItemCursor);
    EXPECT_EQ(CursorMgr::ms_spItemIcon, nullptr);
    EXPECT_FALSE(m_pkMgr->IsRegistered(spSlot)) << "the slot is destroyed with the drag";
    EXPECT_EQ(CursorMgr::ms_iShape, 0);
    EXPECT_EQ(GetCursorObject()->GetShape(), 0);
    EXPECT_TRUE(SetCursorShape(7));
}

TEST_F(CursorMgrTest, DisabledCursorStaysHidden) {
    ASSERT_TRUE(InitCursor(m_spRenderer));
    RkCursor* pkCursor = GetCursorObject();
    EXPECT_GT(pkCursor->GetShowCount(), 0);
    SetCursorEnabled(false);
    EXPECT_LE(pkCursor->GetShowCount(), 0);
    ShowGameCursor(true);
    EXPECT_LE(pkCursor->GetShowCount(), 0);
    SetCursorEnabled(true);
    EXPECT_GT(pkCursor->GetShowCount(), 0);
    // The mode switch moves the cursor between the device and the software quad.
    SetHardwareCursorMode(true);
    EXPECT_LE(pkCursor->GetShowCount(), 0);
    EXPECT_TRUE(CursorMgr::ms_bDeviceCursorShown);
    SetHardwareCursorMode(false);
    EXPECT_GT(pkCursor->GetShowCount(), 0);
    EXPECT_FALSE(CursorMgr::ms_bDeviceCursorShown);
}

TEST_F(CursorMgrTest, SameShapeLeavesTheQuadAlone) {
    ASSERT_TRUE(InitCursor(m_spRenderer));
    RkCursor* pkCursor = GetCursorObject();
    ASSERT_EQ(pkCursor->SetShape(9), 0);
    NiScreenElementsData* pkData = pkCursor->GetQuad()->GetScreenData();
    pkData->ClearChangedMarks();
    EXPECT_EQ(pkCursor->SetShape(9), 9);
    EXPECT_EQ(pkCursor->SetShape(40), 9); // outside the table
    EXPECT_EQ(pkData->GetChangedMarks(), 0);
    NiPoint2 a, b, c, d;
    ASSERT_TRUE(pkData->GetTextureQuad(0, 0, a, b, c, d));
    EXPECT_FLOAT_EQ(a.x, 32.0f / 128.0f);
    EXPECT_FLOAT_EQ(a.y, 64.0f / 128.0f);
    // The software cursor is the window manager's position source.
    SetGameCursorPos(40, 50);
    EXPECT_EQ(pkCursor->GetX(), 40);
    EXPECT_EQ(pkCursor->GetY(), 50);
}

TEST_F(CursorMgrTest, MissingOrDamagedFileEndsStartUp) {
    std::filesystem::remove(m_kData.Root() / "ResMenu/cursor/Enchant.cur");
    platform::PathResolver::Instance().ForgetListings();
    EXPECT_FALSE(InitCursor(m_spRenderer));
    EXPECT_NE(CursorMgr::ms_kError.find("Enchant.cur"), std::string::npos) << CursorMgr::ms_kError;
    EXPECT_EQ(GetCursorObject(), nullptr);
    ShutdownCursor();

    m_kData.WriteBytes("ResMenu/cursor/Enchant.cur", {0, 0, 1, 0, 1, 0});
    EXPECT_FALSE(InitCursor(m_spRenderer));
    EXPECT_NE(CursorMgr::ms_kError.find("not a cursor"), std::string::npos) << CursorMgr::ms_kError;
}

// The files are read whole up to 1 MiB, however the reads are cut: a large picture comes
// in full, an empty file and one above the limit are not read.
TEST_F(CursorMgrTest, FilesAreReadWholeUpToTheLimit) {
    CurPicture kLarge;
    kLarge.m_uiWidth = kLarge.m_uiHeight = 96;
    for (std::uint32_t t = 0; t < 96 * 96; ++t) {
        const std::uint8_t aucColour[4] = {static_cast<std::uint8_t>(t), 7, 9, 255};
        kLarge.m_kRgba.insert(kLarge.m_kRgba.end(), aucColour, aucColour + 4);
    }
    const std::vector<std::uint8_t> kLargeFile = WriteColorCur(kLarge);
    ASSERT_GT(kLargeFile.size(), 32768u);
    std::vector<std::uint8_t> kAtLimit = CursorMgrTestFile(13);
    kAtLimit.resize(1u << 20, 0);
    std::vector<std::uint8_t> kAboveLimit = kAtLimit;
    kAboveLimit.push_back(0);
    const struct {
        const char* m_pcWhat;
        const std::vector<std::uint8_t>* m_pkFile;
        bool m_bLoads;
    } kCases[] = {
        {"a picture larger than one read", &kLargeFile, true},
        {"exactly 1 MiB", &kAtLimit, true},
        {"one byte above 1 MiB", &kAboveLimit, false},
    };
    for (const auto& kCase : kCases) {
        m_kData.WriteBytes("ResMenu/cursor/Enchant.cur", *kCase.m_pkFile);
        EXPECT_EQ(InitCursor(m_spRenderer), kCase.m_bLoads) << kCase.m_pcWhat;
        if (kCase.m_bLoads) {
            const CursorShape& kShape = CursorMgr::ms_aShapes[13];
            EXPECT_EQ(kShape.m_uiWidth, kCase.m_pkFile == &kLargeFile ? 96u : 32u)
                << kCase.m_pcWhat;
            if (kCase.m_pkFile == &kLargeFile) {
                // The last pixel row of the picture, read from the end of the file.
                ASSERT_EQ(kShape.m_kPixels.size(), 96u * 96u);
                EXPECT_EQ(kShape.m_kPixels.back() & 0xFFu, 9u)
                    << std::hex << kShape.m_kPixels.back();
            }
        } else {
            EXPECT_NE(CursorMgr::ms_kError.find("cannot be read"), std::string::npos)
                << kCase.m_pcWhat << ": " << CursorMgr::ms_kError;
        }
        ShutdownCursor();
    }
    m_kData.WriteBytes("ResMenu/cursor/Enchant.cur", {});
    EXPECT_FALSE(InitCursor(m_spRenderer));
    EXPECT_NE(CursorMgr::ms_kError.find("cannot be read"), std::string::npos)
        << CursorMgr::ms_kError;
}
