// The two guild dialogs of the guild stones: the rename dialog hands the entered name to
// its opener unless the slander filter changes it, the propensity dialog hands over the
// chosen propensity only once one is chosen; both go after answering or cancelling.

#include "windows/guild/GuildCombatPropensityChangeWin.h"
#include "windows/guild/GuildNameChangeWin.h"

#include "app/ResourcePaths.h"
#include "data/DataTableRegistry.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/ui/SpriteTestSupport.h"
#include "ui/ColumnBut.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/UiServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Catches system messages in m_kShown, which lets a test tell a refused entry from an accepted one
// by counting them.
class GuildDialogsTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ReleaseDataTables();
        DemoDataRoot::Use();
        InitResourcePaths();
        SetGameFace("verdana");
        // A null text is stored as an empty string, so the message still counts.
        GetUiServices().m_kShowSystemMessage = [this](const char* text) { m_kShown.push_back(text ? text : ""); };
    }
    void TearDown() override {
        SpriteTest::TearDown();
        ResetFontSlots();
        ReleaseDataTables();
    }
    std::vector<std::string> m_kShown;
};

TEST_F(GuildDialogsTest, TheRenameDialogHandsOverACleanNameAndGoes) {
    struct Case {
        const char* m_pcEntered;
        std::int32_t m_iCommand;
        std::vector<std::string> m_kHanded; // what the callback received
        bool m_bRefused;                    // a text shown and the dialog stays
    };
    // The three outcomes: a clean name reaches the callback once, a filtered one reaches it never
    // and leaves the dialog open with one message, and a cancel closes it silently even though a
    // valid name was entered.
    const Case kCases[] = {
        {"Lions", GuildNameChangeWin::CMD_SUBMIT, {"Lions"}, false},
        {"BADWORD", GuildNameChangeWin::CMD_SUBMIT, {}, true},
        {"Lions", GuildNameChangeWin::CMD_CANCEL, {}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.m_pcEntered) + " / " + std::to_string(c.m_iCommand));
        GuildNameChangeWin* pkWin = GuildNameChangeWin::Open("Rename");
        ASSERT_NE(pkWin, nullptr);
        EXPECT_TRUE(m_kMgr.IsOpen(pkWin));
        EXPECT_STREQ(pkWin->GetTitle(), "Rename");
        pkWin->SetMessage("A new name for the guild");
        EXPECT_STREQ(pkWin->GetMessage(), "A new name for the guild");
        ASSERT_NE(pkWin->GetNameEdit(), nullptr);
        std::vector<std::string> handed;
        pkWin->SetCallback([&](const std::string& name) { handed.push_back(name); });
        pkWin->GetNameEdit()->SetText(c.m_pcEntered);
        // Cleared right before the command, so that the count below covers this command alone.
        m_kShown.clear();
        pkWin->OnCommand(c.m_iCommand, 0);
        EXPECT_EQ(handed, c.m_kHanded);
        EXPECT_EQ(m_kShown.size(), c.m_bRefused ? 1u : 0u);
        // Closing is a request that the manager carries out here, so registration is checked
        // afterwards. From this point the pointer may belong to a window that is gone and is
        // looked up before any further use.
        m_kMgr.ProcessRequests();
        EXPECT_EQ(m_kMgr.IsRegistered(pkWin), c.m_bRefused);
        // A refused dialog is still open and its callback refers to this round's local vector, so
        // it has to go before the round ends.
        if (m_kMgr.IsRegistered(pkWin)) {
            m_kMgr.Destroy(pkWin);
        }
    }
}

TEST_F(GuildDialogsTest, ThePropensityDialogHandsOverOnlyAChoice) {
    GuildCombatPropensityChangeWin* pkWin = GuildCombatPropensityChangeWin::Open("Tendency");
    ASSERT_NE(pkWin, nullptr);
    EXPECT_STREQ(pkWin->GetTitle(), "Tendency");
    // A placeholder stands in the texts until SetTexts replaces them. Texts are indexed from 0, so
    // index 2 is the third one, while the choices below are numbered from 1.
    EXPECT_STREQ(pkWin->GetText(0), "test");
    pkWin->SetTexts("one", "two", "three");
    EXPECT_STREQ(pkWin->GetText(2), "three");
    std::vector<std::int32_t> chosen;
    pkWin->SetCallback([&](std::int32_t choice) { chosen.push_back(choice); });
    ASSERT_NE(pkWin->GetChoiceButton(1), nullptr);
    ASSERT_NE(pkWin->GetChoiceButton(2), nullptr);
    // Two choices in a row: the second replaces the first, so the choice is 2, button 1 is
    // released and the confirmation hands over a single 2 rather than both.
    pkWin->OnCommand(GuildCombatPropensityChangeWin::CMD_CHOICE1, 0);
    pkWin->OnCommand(GuildCombatPropensityChangeWin::CMD_CHOICE2, 0);
    EXPECT_EQ(pkWin->GetChoice(), 2);
    EXPECT_FALSE(pkWin->GetChoiceButton(1)->IsSelected());
    EXPECT_TRUE(pkWin->GetChoiceButton(2)->IsSelected());
    pkWin->OnCommand(GuildCombatPropensityChangeWin::CMD_CONFIRM, 0);
    EXPECT_EQ(chosen, (std::vector<std::int32_t>{2}));
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsRegistered(pkWin));

    // Confirmed without a choice: nothing handed over, the dialog goes.
    pkWin = GuildCombatPropensityChangeWin::Open("Tendency");
    ASSERT_NE(pkWin, nullptr);
    // Emptied because the 2 from the first dialog would otherwise hide whether this confirmation
    // handed anything over.
    chosen.clear();
    pkWin->SetCallback([&](std::int32_t choice) { chosen.push_back(choice); });
    pkWin->OnCommand(GuildCombatPropensityChangeWin::CMD_CONFIRM, 0);
    EXPECT_TRUE(chosen.empty());
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsRegistered(pkWin));
}

} // namespace
