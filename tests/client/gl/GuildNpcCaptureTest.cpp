// The guild NPC's windows alone, drawn by the window manager on the OpenGL device
// (llvmpipe) with the demo data: the guild select window, the guild NPC's menu, the
// founding dialog with a name and a password typed and the second option chosen, the
// guild list with five guilds searched for "L" (the first match of each listed name
// marked), and the master's guild menu beside the master's menu. Compared with
// GuildSelect.png, GuildNpcMenu.png, GuildFound.png, GuildList.png and GuildMenu.png in
// GUILD_NPC_WINDOWS_REFERENCE_DIR (written instead when
// GUILD_NPC_WINDOWS_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).
// Nothing here moves with time: each window is drawn once as it stands.

#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "game/ITask.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "ui/EditWin.h"
#include "windows/guild/GuildFoundWin.h"
#include "windows/guild/GuildListTask.h"
#include "windows/guild/GuildListWin.h"
#include "windows/guild/GuildMenuWin.h"
#include "windows/guild/GuildNpcMenuWin.h"
#include "windows/guild/GuildSelectWin.h"
#include "windows/guild/GuildTask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test puts one guild window, or a pair, into a known state and compares the drawing with a
// stored picture. Start prepares the capture, the texts, the character name and an empty task
// tree; tests that need a guild or a guild list then create that task themselves and feed it
// hand-built messages. Typed text and button presses are made by direct calls on the windows.
// Focus is dropped before the drawing where an edit was filled.
constexpr int kGuildNpcShotTolerance = 24;
constexpr double kGuildNpcShotOutlierShare = 0.01;

// Keeps the root task and the character's real name between Start and TearDown, which must put
// both back because they are global to the test program.
class GuildNpcCaptureTest : public WindowCaptureTest {
protected:
    // Only the root task is set up here. A test that needs GuildTask or GuildListTask creates it
    // afterwards and ticks once before using it.
    void Start(const char* pcName, std::uint32_t uiWidth, std::uint32_t uiHeight) {
        ASSERT_NO_FATAL_FAILURE(StartCapture(pcName, uiWidth, uiHeight));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
        // Must be read before the next line replaces it, or TearDown would have nothing to
        // restore.
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Demo");
        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
    }
    // Runs after a failed Start too, so the manager and the root are checked. Windows close before
    // the tasks go, and the base class, which provides the manager, is torn down last.
    void TearDown() override {
        if (m_pkMgr) {
            m_pkMgr->CloseAll();
        }
        GuildTask::Release();
        GuildListTask::Release();
        if (m_spRoot) {
            // Finishing and the tick that follows need the tree to be the root still, so the root
            // is cleared only after them.
            ITask::FinishTree(m_spRoot);
            TickTasks(0.0f);
            ITask::SetRootTask(nullptr);
            m_spRoot = nullptr;
        }
        AccountCharData::Instance().SetCharName(m_kOldName);
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        WindowCaptureTest::TearDown();
    }
    void Compare(const char* pcFile) {
        CompareWithReference("GUILD_NPC_WINDOWS_REFERENCE_DIR", "GUILD_NPC_WINDOWS_WRITE_REFERENCE", pcFile, Draw(),
                             kGuildNpcShotTolerance, kGuildNpcShotOutlierShare);
    }
    // Fails fatally on null, which is why callers wrap it. The position is set after opening, so
    // it is the one that holds when the window is drawn.
    template <class T> void OpenTopLeft(T* pkWin) {
        ASSERT_NE(pkWin, nullptr);
        m_pkMgr->Open(pkWin);
        pkWin->SetPos(5, 5);
    }
    // "Demo" the master of the guild "Lions".
    static void JoinAsMaster() {
        // Four bytes, then one guild record. The vector starts as zeros, so the five letters of
        // the name copied below end in a zero without one being written.
        std::vector<std::uint8_t> data(4 + CGuild::kRecordSize, 0);
        PutU32(data.data(), 1);
        PutU32(data.data() + 4, 77);
        std::memcpy(data.data() + 4 + CGuild::kNameOffset, "Lions", 5);
        DispatchPacketToTasks(4, 18, static_cast<std::int32_t>(data.size()), data.data());
        std::vector<std::uint8_t> page(6 + CGuildMember::kRecordSize, 0);
        // The count of member records sits at offset 4 and the records start at 6. Only the name
        // is filled in; it must match the character name set by Start, and the rest of the record
        // stays zero.
        PutU16(page.data() + 4, 1);
        std::memcpy(page.data() + 6, "Demo", 4);
        DispatchPacketToTasks(29, 27, static_cast<std::int32_t>(page.size()), page.data());
    }

    NiPointer<ITask> m_spRoot;
    std::string m_kOldName;
};

TEST_F(GuildNpcCaptureTest, TheGuildSelectWindow) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_select", 230, 140));
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(GuildSelectWin::New(nullptr)));
    Compare("GuildSelect.png");
}

TEST_F(GuildNpcCaptureTest, TheGuildNpcsMenu) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_npc_menu", 210, 266));
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(GuildNpcMenuWin::New(nullptr)));
    Compare("GuildNpcMenu.png");
}

TEST_F(GuildNpcCaptureTest, TheFoundingDialogFilledIn) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_found", 330, 310));
    GuildFoundWin* pkWin = GuildFoundWin::New(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(pkWin));
    pkWin->GetNameEdit()->SetText("Tigers");
    pkWin->GetPasswordEdit()->SetText("secret");
    // Calls the handler with the command directly, without a mouse click on the option.
    pkWin->OnCommand(GuildFoundWin::CMD_SECOND_OPTION, 0);
    pkWin->GetNameEdit()->DropFocus(true);
    pkWin->GetPasswordEdit()->DropFocus(true);
    Compare("GuildFound.png");
}

TEST_F(GuildNpcCaptureTest, TheGuildListSearchedForAName) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_list", 490, 430));
    GuildListTask* pkTask = GuildListTask::New(nullptr);
    // The new task gets one tick of no duration before it is asked for its window.
    TickTasks(0.0f);
    GuildListWin* pkWin = pkTask->GetListWin();
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(pkWin));
    struct Guild {
        const char* m_pcName;
        const char* m_pcMaster;
        std::uint8_t m_ucKind;
        std::uint8_t m_ucLevel;
        std::uint16_t m_usMembers;
    };
    const Guild guilds[] = {
        {"Lions", "Demo", 0, 12, 2}, {"Bears", "Talker", 1, 9, 14}, {"Crows", "Ranger", 0, 5, 7},
        {"Lynx", "Sleepy", 1, 3, 4}, {"Ravens", "Spammer", 0, 15, 21},
    };
    std::vector<std::uint8_t> chunk(7, 0);
    PutU16(chunk.data(), GuildListTask::kChunkResult);
    // Both flags travel in the one chunk, which also carries the full list.
    chunk[2] = GuildListTask::kClearFlag | GuildListTask::kListFlag;
    // Both 16-bit fields hold 5, the number of guilds; a guild added to the array needs both
    // changed. With the result and the flags they make the 7-byte header.
    PutU16(chunk.data() + 3, 5);
    PutU16(chunk.data() + 5, 5);
    for (const Guild& g : guilds) {
        // Zeroed anew for each guild, so no letters are left over from a longer name. The guild's
        // name has bytes 4 to 19 and the master's 20 to 39, each with room for a terminating zero.
        std::uint8_t entry[GuildListEntry::kWireSize] = {};
        std::memcpy(entry + 4, g.m_pcName, std::strlen(g.m_pcName));
        std::memcpy(entry + 20, g.m_pcMaster, std::strlen(g.m_pcMaster));
        entry[40] = g.m_ucKind;
        entry[41] = g.m_ucLevel;
        PutU16(entry + 42, g.m_usMembers);
        chunk.insert(chunk.end(), entry, entry + sizeof(entry));
    }
    DispatchPacketToTasks(29, 4, static_cast<std::int32_t>(chunk.size()), chunk.data());
    // A second message under the same department and command, two bytes long and without entries,
    // closes the list before the search is made.
    const std::uint8_t end[2] = {0x30, 0x1C};
    DispatchPacketToTasks(29, 4, 2, end);
    pkWin->GetSearchEdit()->SetText("L");
    // The search comes after the list has arrived and the text is set, so it has both names and
    // something to look for.
    pkWin->OnCommand(GuildListWin::CMD_SEARCH, 0);
    pkWin->GetSearchEdit()->DropFocus(true);
    Compare("GuildList.png");
}

TEST_F(GuildNpcCaptureTest, TheMastersGuildMenuAndMasterMenu) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_menu", 420, 266));
    GuildTask::New(nullptr);
    TickTasks(0.0f);
    // Sent after the task exists and has ticked, and before the menu is created, so the menu is
    // built for a guild master.
    JoinAsMaster();
    GuildMenuWin* pkMenu = GuildMenuWin::New(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenTopLeft(pkMenu));
    GuildMasterMenuWin* pkMaster = pkMenu->GetMasterMenuWin();
    ASSERT_NE(pkMaster, nullptr);
    pkMenu->OpenMasterMenu();
    // Stops the test if the master's menu did not open, since the picture is meant to hold both
    // windows.
    ASSERT_TRUE(m_pkMgr->IsOpen(pkMaster));
    // 215 is 5 + 210, which gives each menu one half of the 420-pixel window with the same margin.
    pkMaster->SetPos(215, 5);
    Compare("GuildMenu.png");
}

} // namespace
