#pragma once
// A guild test with the window manager (for the boxes), text tables of the given rows, the
// network manager's connections kept in buffers, and the guild task in a task tree whose
// framework target records the texts and messages the task posts.

#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/TextData.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/DialogTestSupport.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "ui/MsgBox.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Records the messenger messages the guild task sends to the framework, with the texts of
// the system messages (25) and of the war information line (46).
class GuildPostRecorder : public IDirectMessenger {
public:
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        m_kIds.push_back(uiId);
        if ((uiId == 25 || uiId == 46) && pvData) {
            (uiId == 25 ? m_kTexts : m_kInforms).emplace_back(static_cast<const char*>(pvData));
        }
    }
    bool Heard(std::uint32_t uiId) const { return std::find(m_kIds.begin(), m_kIds.end(), uiId) != m_kIds.end(); }
    void Clear() {
        m_kIds.clear();
        m_kTexts.clear();
        m_kInforms.clear();
    }
    std::vector<std::uint32_t> m_kIds;
    std::vector<std::string> m_kTexts;
    std::vector<std::string> m_kInforms;
};

class GuildNetTest : public DialogTest {
protected:
    // The rows of TextData, TextData2 and TextData3 the test reads.
    virtual std::vector<TextRowSpec> Texts1() const { return {}; }
    virtual std::vector<TextRowSpec> Texts2() const { return {}; }
    virtual std::vector<TextRowSpec> Texts3() const { return {}; }

    void SetUp() override {
        DialogTest::SetUp();
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Me");
        m_kData.WriteBytes("ResSystem/TextData.zrn", MakeTextTable(Texts1()).Build());
        m_kData.WriteBytes("ResSystem/TextData2.zrn", MakeTextTable(Texts2()).Build());
        m_kData.WriteBytes("ResSystem/TextData3.zrn", MakeTextTable(Texts3()).Build());
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        m_spTree = std::make_unique<GuildTaskTree>();
        m_pkTask = GuildTask::New(&m_kPosts);
        TickTasks(0.0f);
        ASSERT_NE(GuildMemberTask::FindInstance(), nullptr);
    }
    void TearDown() override {
        m_spTree.reset();
        m_kMgr.DestroyAll();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        AccountCharData::Instance().SetCharName(m_kOldName);
        DialogTest::TearDown();
    }
    std::vector<GameTestBytes> World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }
    std::vector<GameTestBytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    static bool Take(std::int32_t department, std::int32_t command, const GuildBytes& body) {
        return GuildTaskTree::Take(department, command, body);
    }
    static std::string BoxText(RkWin* box) {
        auto* msg = dynamic_cast<MsgBox*>(box);
        return msg && msg->GetLine(0) ? msg->GetLine(0)->GetText() : "";
    }
    // The answer of a box as its buttons give it (0 the first, 1 the second).
    static void Answer(RkWin* box, std::int32_t answer) {
        ASSERT_NE(box, nullptr);
        box->Send(27, &answer, IDirectMessenger::ROUTE_UP);
    }
    void AnswerTask(std::int32_t answer) { m_pkTask->OnMessage(GuildTask::kMsgBoxAnswer, &answer, nullptr); }
    // A zero-padded field of `size` bytes.
    static GuildBytes Field(const char* text, std::size_t size) {
        GuildBytes field(size, 0);
        std::memcpy(field.data(), text, std::min(std::strlen(text), size));
        return field;
    }
    static GuildBytes Join(std::initializer_list<GuildBytes> parts) {
        GuildBytes all;
        for (const GuildBytes& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }
    static GuildBytes U16(std::uint16_t value) { return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)}; }
    static GuildBytes U32(std::uint32_t value) {
        GuildBytes bytes(4);
        PutU32(bytes.data(), value);
        return bytes;
    }

    std::string m_kOldName;
    GameTestBytes m_kLoginSent, m_kWorldSent, m_kZoneSent;
    std::size_t m_uiWorldTaken = 0;
    std::size_t m_uiZoneTaken = 0;
    GuildPostRecorder m_kPosts;
    std::unique_ptr<GuildTaskTree> m_spTree;
    GuildTask* m_pkTask = nullptr;
};
