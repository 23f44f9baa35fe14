// The character select screen on the demo data with an account of six characters, one of
// each class line and of both genders with several looks: the whole program starts, the
// login screen hands over to character select after its first frame (no world manager:
// the account's records are set directly), and the window is read back once the room has
// stood a while and after each character is picked, once its selection pose has played
// out. Each picture is compared with its reference (reference/CharSelect.png and
// CharSelectPick<slot>.png, beside this file), written instead when
// CHAR_SELECT_WRITE_REFERENCE is "1"; a changed reference is a reviewed change. The engine
// clock steps a fixed frame at a time, so the poses stand where they stood when written.

#include "data/AccountCharData.h"
#include "login/CharSelectFrameWork.h"
#include "tests/client/gl/CaptureRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kCharSelectShotTolerance = 24;
constexpr double kCharSelectShotOutlierShare = 0.01;
constexpr double kCharSelectFrameSeconds = 1.0 / 30.0;
// Frames from the switch to the first picture (three seconds: the room's first moments),
// and from a pick to its picture (the one-second selection pose and a little more).
constexpr unsigned kCharSelectSettleFrames = 90;
constexpr unsigned kCharSelectPickFrames = 45;

struct CharSelectDemoChar {
    const char* m_pcName;
    std::uint8_t m_ucClass;
    bool m_bMale;
    std::uint8_t m_ucHair;
    std::uint8_t m_ucColour;
    std::uint8_t m_ucFace;
};
// Slot by slot: a fighter, a cleric, an archer, a mage, a joker and a sentinel.
const CharSelectDemoChar kCharSelectChars[6] = {
    {"Aron", 1, true, 0, 0, 0},  {"Bela", 6, false, 1, 2, 1}, {"Cato", 11, true, 2, 1, 2},
    {"Dara", 16, false, 0, 1, 0}, {"Emil", 21, true, 1, 0, 1}, {"Fay", 26, false, 2, 2, 2},
};

// A 130-byte slot record: name, level, slot, map and the shape with its looks.
CharSlotInfo CharSelectCaptureRecord(std::uint8_t slot, const CharSelectDemoChar& c) {
    CharSlotInfo record;
    std::uint8_t* bytes = record.Bytes();
    bytes[0] = static_cast<std::uint8_t>(slot + 1);
    std::memcpy(bytes + 4, c.m_pcName, std::min<std::size_t>(std::strlen(c.m_pcName), 20));
    bytes[24] = 10;
    bytes[26] = slot;
    std::memcpy(bytes + 27, "Rou", 3);
    bytes[44] = static_cast<std::uint8_t>(c.m_ucClass << 2 | (c.m_bMale ? 0x80 : 0));
    bytes[45] = c.m_ucHair;
    bytes[46] = c.m_ucColour;
    bytes[47] = c.m_ucFace;
    std::memset(bytes + 48, 0xFF, 40);
    return record;
}

std::string CharSelectReferencePath(const char* pcDir, const std::string& name) {
    return std::string(pcDir) + "/" + name;
}

TEST(CharSelectCaptureTest, EveryClassStandsInItsOwnLookAndEachPickShows) {
    const char* pcDir = std::getenv("LOGIN_ROAD_REFERENCE_DIR");
    ASSERT_NE(pcDir, nullptr) << "set LOGIN_ROAD_REFERENCE_DIR to the reference folder";
    CaptureRun run("char_select_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    run.SetFrameClock(kCharSelectFrameSeconds);
    AccountCharData& kAccount = AccountCharData::Instance();
    kAccount.SetCharSlots(nullptr, 0, 0);
    for (std::uint8_t slot = 0; slot < 6; ++slot) {
        ASSERT_TRUE(kAccount.AddCharSlot(CharSelectCaptureRecord(slot, kCharSelectChars[slot])));
    }
    // The room first, then the picks of slots 0 to 5.
    std::vector<CaptureShot> shots(7);
    std::vector<std::uint8_t> kSelected(7, AccountCharData::kNoSlot);
    const unsigned kFrames = 2 + kCharSelectSettleFrames + 6 * kCharSelectPickFrames + 1;
    const ProcessEntryResult result = run.Run({"client"}, kFrames, [&](MainApp& app, unsigned frame) {
        CharSelectFrameWork* pkSelect = CaptureScreenOnFrame<CharSelectFrameWork>(frame, 1);
        if (!pkSelect || frame < 2 + kCharSelectSettleFrames) {
            return;
        }
        const unsigned after = frame - 2 - kCharSelectSettleFrames;
        const unsigned shot = after / kCharSelectPickFrames;
        const unsigned at = after % kCharSelectPickFrames;
        if (at != 0 || shot > 6) {
            return;
        }
        shots[shot] = ReadBackWindow(app);
        kSelected[shot] = AccountCharData::Instance().GetSelectedSlot();
        if (shot < 6) {
            pkSelect->SelectSlot(static_cast<std::uint8_t>(shot));
        }
    });
    kAccount.SetCharSlots(nullptr, 0, 0);
    ASSERT_TRUE(result.m_bInitialized);
    const bool bWrite = CaptureWriteAsked("CHAR_SELECT_WRITE_REFERENCE");
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const std::string kName = i == 0 ? std::string("CharSelect.png")
                                         : "CharSelectPick" + std::to_string(i - 1) + ".png";
        SCOPED_TRACE(kName);
        ASSERT_FALSE(shots[i].m_kRgb.empty()) << "character select did not reach this picture";
        EXPECT_EQ(kSelected[i], i == 0 ? AccountCharData::kNoSlot : static_cast<std::uint8_t>(i - 1));
        if (bWrite) {
            ASSERT_TRUE(WriteCaptureReference(CharSelectReferencePath(pcDir, kName), shots[i]));
            continue;
        }
        ExpectNearReference(CharSelectReferencePath(pcDir, kName), shots[i], kCharSelectShotTolerance,
                            kCharSelectShotOutlierShare);
    }
    if (bWrite) {
        GTEST_SKIP() << "references written to " << pcDir;
    }
}

} // namespace
