// Every text a box on the login road can show (the login, the world list, the
// world-manager login, character select with its deletion and rename dialog, the zone
// login and character creation), taken from the screens' own constants and tables,
// exists in the demo text tables: no box on the road comes up empty.

#include "data/ErrorCodeText.h"
#include "data/TextData.h"
#include "login/AccountFrameWork.h"
#include "login/AccountWin.h"
#include "login/ChangeNameWin.h"
#include "login/CharCreateFrameWork.h"
#include "login/CharCreateMessages.h"
#include "login/CharSelectFrameWork.h"
#include "login/ZoneLoginNetFrameWork.h"
#include "tests/data/DemoDataRoot.h"
#include "ui/DialogLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <set>
#include <sstream>
#include <utility>

namespace {

using RoadText = std::pair<std::uint8_t, std::uint32_t>; // table 1-3, text id

// The texts of every box of the road's screens.
std::set<RoadText> RoadBoxTexts() {
    using A = AccountFrameWork;
    using S = CharSelectFrameWork;
    using N = ChangeNameWin;
    std::set<RoadText> texts = {
        // The box's own button.
        {1, kDialogOkTextId},
        {1, kDialogCancelTextId},
        // The account screen: connections, the login's refusals and the world choice.
        {1, A::kConnectFailedText},
        {1, A::kLostLoginText},
        {1, A::kLostWorldText},
        {1, A::kSessionResultText},
        {1, A::kForcedExitText},
        {1, A::kWorldConnectFailedText},
        {1, A::kWorldLoginRefusedText},
        {1, A::kBox15Text},
        {1, A::kBox17Text},
        {1, kGenericErrorTextId},
        {1, AccountWin::kEmptyNameText},
        {1, AccountWin::kEmptyPasswordText},
        // Character select, its deletion and rename dialog, and the zone login.
        {1, S::kZoneFailedText},
        {1, S::kSessionLostText},
        {1, S::kLostText},
        {1, S::kWaitText},
        {2, S::kMustRenameText2},
        {1, S::kNoFreeSlotText},
        {1, S::kNoSelectionText},
        {1, S::kDeleteGuildText},
        {1, S::kDeleteRefusedText},
        {1, S::kNameTakenText},
        {2, S::kForcedDoneText2},
        {2, S::kForcedTakenText2},
        {1, S::kForcedBadText},
        {2, S::kForcedOtherText2},
        {3, S::kQuestionText3},
        {1, N::kRenamePrompt},
        {2, N::kDeletePrompt2},
        {1, N::kNameTooShort},
        {1, N::kNameNotAllowed},
        {2, N::kNameUnchanged2},
        {2, N::kWrongDeleteName2},
        {1, ZoneLoginNetFrameWork::kDataFileRefusedText},
        // Character creation.
        {1, CharCreate::kNoNameText},
        {1, CharCreate::kShortNameText},
        {1, CharCreate::kBadNameText},
        {1, CharCreateFrameWork::kLostConnectionText},
        {1, CharCreateFrameWork::kSessionResultText},
    };
    for (const std::uint32_t uiText : A::kWorldRefusalTexts) {
        texts.insert({1, uiText});
    }
    // The result codes' texts: the login's refusal (3/9), the game start's (4/2) and the
    // creation's (5/4).
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto usCode = static_cast<std::uint16_t>(code);
        ErrorCodeTextRef kRef;
        if (FindErrorCodeText(usCode, kRef)) {
            texts.insert({kRef.m_ucTable, kRef.m_uiTextId});
        }
        const ErrorCodeTextRef kStart = S::StartRefusalText(usCode);
        texts.insert({kStart.m_ucTable, kStart.m_uiTextId});
        if (const std::uint32_t uiCreate = CharCreate::RefusalText(usCode); uiCreate != 0) {
            texts.insert({1, uiCreate});
        }
    }
    return texts;
}

const char* RoadTextOf(const RoadText& kText) {
    switch (kText.first) {
    case 1:
        return TextData::GetText(kText.second);
    case 2:
        return TextData2::GetText(kText.second);
    default:
        return TextData3::GetText(kText.second);
    }
}

} // namespace

TEST(LoginRoadTextsTest, EveryBoxOfTheRoadHasItsTextInTheDemoTables) {
    DemoDataRoot::Use();
    ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
    ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
    ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
    const std::set<RoadText> kTexts = RoadBoxTexts();
    EXPECT_GT(kTexts.size(), 100u);
    for (const RoadText& kText : kTexts) {
        const char* pcText = RoadTextOf(kText);
        std::ostringstream kId;
        kId << "table " << int(kText.first) << " text 0x" << std::hex << std::uppercase
            << std::setw(8) << std::setfill('0') << kText.second;
        EXPECT_TRUE(pcText && *pcText) << kId.str();
    }
    // The login server's refusal of a wrong password says so, without a code number.
    const std::string kWrongPassword = GetErrorCodeText(kLoginWrongPasswordCode);
    EXPECT_EQ(kWrongPassword.find(std::to_string(kLoginWrongPasswordCode)), std::string::npos)
        << kWrongPassword;
    TextData::ReleaseInstance();
    TextData2::ReleaseInstance();
    TextData3::ReleaseInstance();
}
