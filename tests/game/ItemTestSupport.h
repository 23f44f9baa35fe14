#pragma once
// The item message tests: the game screen with every window made as a plain window, the
// item window operations and item services recorded as text, an item table and three text
// tables, and the bag emptied before and after.

#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "game/GameServices.h"
#include "game/ItemServices.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameViewRecorder.h"
#include "tests/game/SightTestSupport.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr std::uint16_t kItemPotion = 100;   // class 24 (ItemAmount)
inline constexpr std::uint16_t kItemPotion2 = 101;  // class 24
inline constexpr std::uint16_t kItemBlade = 110;    // class 5, title 55
inline constexpr std::uint16_t kItemBlade2 = 111;   // class 5
inline constexpr std::uint16_t kItemTool = 120;     // class 1, tool kind 6
inline constexpr std::uint16_t kItemCard = 130;     // class 30

inline ZrnRowBuilder ItemTestRow(std::uint16_t id, const char* name, std::uint32_t itemClass,
                                 std::uint32_t maxStack = 1) {
    ZrnRowBuilder row(400);
    row.U16(0, id).Text(2, 32, name).Text(34, 64, name).U32(102, itemClass).U32(106, maxStack);
    row.Text(310, 32, "-");
    return row;
}

// A packed item record (id, then a zero attribute block of the largest size).
inline SightBytes PackedRecord(std::uint16_t id, std::uint8_t belong = 0) {
    SightBytes record(ItemRecord::kSize, 0);
    record[0] = static_cast<std::uint8_t>(id);
    record[1] = static_cast<std::uint8_t>(id >> 8);
    record[2 + 3] = belong; // the belong state of equipment (attribute 3)
    return record;
}

inline SightBytes ItemJoin(std::initializer_list<SightBytes> parts) {
    SightBytes all;
    for (const SightBytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

inline SightBytes ItemU16(std::uint16_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}
inline SightBytes ItemU32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

class GameItemTest : public GameSightTest {
protected:
    void SetUp() override {
        GameSightTest::SetUp();
        ASSERT_TRUE(m_kMgr.Init());
        std::vector<ZrnRowBuilder> rows = {
            ItemTestRow(kItemPotion, "RedPotion", 24, 50), ItemTestRow(kItemPotion2, "BluePotion", 24, 50),
            ItemTestRow(kItemBlade, "Blade", 5), ItemTestRow(kItemBlade2, "Blade2", 5),
            ItemTestRow(kItemTool, "Hammer", 1), ItemTestRow(kItemCard, "Card", 30)};
        rows[2].U16(278, 55);
        rows[4].U8(187, 6);
        m_pkTables->Write("ItemInfo", ItemInfoTab::kTableId, rows);
        ItemInfoTab::ReleaseInstance();
        ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
        WriteTexts({});
        ItemContainer::Instance().ClearAll();
        ItemContainer::Instance().ClearItemUsePending();

        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [this](const GameWinRequest& request) -> RkWin* {
            return RecordingGameWin::New(GameWinClassName(request.m_eClass),
                                         [this](const RecordedViewCall& call) { return OnViewCall(call); });
        };
        services.m_kIsWindowClassBuilt = [](GameWinClass) { return true; };
        // The steps of the classes without a view: none answers (a test chains its own).
        ASSERT_TRUE(m_kGame.CreateWindows());
        m_kWinCalls.clear();
        ItemServices& items = GetItemServices();
        items.m_kMoveInvPosShortcuts = [this](std::uint32_t to, std::uint32_t from, bool oneWay) {
            m_kCalls.push_back("move " + std::to_string(to) + " " + std::to_string(from) +
                               (oneWay ? " one-way" : " swap"));
        };
        items.m_kNoteQuestItemCount = [this](std::uint16_t id, std::int32_t count) {
            m_kCalls.push_back("quest " + std::to_string(id) + " " + std::to_string(count));
        };
        m_uiTaken = Sent().size();
    }
    void TearDown() override {
        m_kGame.DestroyWindows();
        // The inventory mode is process-wide: the next test starts from normal clicks.
        GameFrameWork::SetInventoryMode(0);
        GetGameServices() = GameServices();
        GetItemServices() = ItemServices();
        ItemContainer::Instance().ClearAll();
        ItemContainer::Instance().ClearItemUsePending();
        m_kMgr.Shutdown();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        ItemInfoTab::ReleaseInstance();
        GameSightTest::TearDown();
    }
    // The three text tables hold the rows given (each id in all three, with a mark of its
    // table: "1:", "2:", "3:").
    void WriteTexts(const std::vector<TextRowSpec>& rows) {
        for (int table = 1; table <= 3; ++table) {
            std::vector<TextRowSpec> marked;
            for (const TextRowSpec& row : rows) {
                marked.push_back({row.id, std::to_string(table) + ":" + row.text});
            }
            const std::string path = "ResSystem/TextData" + (table == 1 ? std::string() : std::to_string(table)) + ".zrn";
            m_pkTables->Root().WriteBytes(path, MakeTextTable(marked).Build());
        }
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));
    }
    // The world manager's connection too, for the requests that go there.
    void ConnectWorldNet() {
        Net* world = m_kGame.GetWorldNet();
        world->SetAddress("127.0.0.1");
        world->SetPort(9001);
        ASSERT_TRUE(world->ConnectStored());
    }
    std::vector<GameTestBytes> TakeSent() {
        const std::vector<GameTestBytes> all = Sent();
        std::vector<GameTestBytes> sent(all.begin() + static_cast<long>(m_uiTaken), all.end());
        m_uiTaken = all.size();
        return sent;
    }
    // A call the game made on a window of the set, as "<window> <call> <values>".
    virtual std::int64_t OnViewCall(const RecordedViewCall& call) {
        if (m_kCallWatcher) {
            m_kCallWatcher(call);
        }
        // The chat windows' lines are the system messages, which LastMessage reads.
        const std::string_view window = call.m_pkWin->GetName();
        if (window == "ChatDisplayWin2" || window == "SysMsgDisplayWin") {
            return m_iWinAnswer;
        }
        std::string entry = std::string(call.m_pkWin->GetName()) + " " + call.m_kCall;
        if (call.m_kCall != "RefreshSlots") {
            entry += " " + std::to_string(call.Value(0));
            if (call.Value(1)) {
                entry += " " + std::to_string(call.Value(1));
            }
        }
        if (call.m_pkItem) {
            entry += " item " + std::to_string(call.m_pkItem->GetItemId());
        }
        if (!call.m_kText.empty()) {
            entry += " " + call.m_kText;
        }
        m_kWinCalls.push_back(entry);
        return m_iWinAnswer;
    }
    std::vector<std::string> TakeWinCalls() { return std::exchange(m_kWinCalls, {}); }
    // The window operations of one kind only.
    std::vector<std::string> WinCallsOf(const std::string& op) {
        std::vector<std::string> of;
        for (const std::string& call : m_kWinCalls) {
            const std::size_t at = call.find(" " + op);
            const std::size_t end = at + 1 + op.size();
            if (at != std::string::npos && (end == call.size() || call[end] == ' ')) {
                of.push_back(call);
            }
        }
        return of;
    }
    // 12/1 with an item record.
    std::int32_t CellChange(std::uint16_t from, std::uint16_t to, std::uint16_t id) {
        return Send(12, 1, ItemJoin({ItemU16(from), ItemU16(to), PackedRecord(id)}));
    }
    static std::uint16_t Bag(std::uint16_t cell) { return static_cast<std::uint16_t>(9 << 10 | cell); }
    void PutInBag(std::uint16_t cell, std::uint16_t id, std::uint8_t belong = 0) {
        ASSERT_EQ(CellChange(Bag(cell), Bag(cell), id), 4 + static_cast<std::int32_t>(ItemRecord::kSize));
        if (belong) {
            ItemContainer::Instance().GetBagItem(cell)->GetRecord().m_aucBytes[2 + 3] = belong;
        }
    }
    const std::string& LastMessage() const { return m_kGame.GetLastSystemMessage(); }

    RkWinMgr m_kMgr;
    std::vector<std::string> m_kWinCalls;
    std::int64_t m_iWinAnswer = 0;
    // Sees each window call before it is recorded.
    std::function<void(const RecordedViewCall&)> m_kCallWatcher;
    std::size_t m_uiTaken = 0;
};
