/*
 * Checks the triggers that report to the server when the main character enters or leaves a named
 * circle of the field. The fixture loads two areas, places a player and swaps the network socket
 * for one that keeps the bytes it is given. A test adds triggers, moves the player, calls Update
 * and decodes the kept bytes back into messages. The trigger list, the scene, the network manager
 * and the main character pointer are process-wide, so each test has to set them up and undo them.
 */
#include "data/ScenarioAreaTriggers.h"

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "app/AppSettings.h"
#include "app/NetMgr.h"
#include "client/ServiceHooks.h"
#include "data/ByteFields.h"
#include "game/GameFrameWork.h"
#include "platform/Socket.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared by all capture sockets, because the network code creates and owns the socket and the test
// has no pointer to it.
std::vector<std::uint8_t> g_kSent;

// A socket that connects at once and keeps every byte sent.
class CaptureSocket : public platform::TcpSocket {
public:
    bool Open() override { return m_bOpen = true; }
    bool IsOpen() const override { return m_bOpen; }
    bool Connect(const std::uint8_t*, std::uint16_t, std::uint32_t) override { return m_bOpen; }
    void Close(std::uint32_t) override { m_bOpen = false; }
    // Reports the whole block as sent at once, so a message is never split or left waiting.
    platform::SocketResult Send(const std::uint8_t* data, std::size_t size,
                                std::size_t& moved) override {
        g_kSent.insert(g_kSent.end(), data, data + size);
        moved = size;
        return platform::SocketResult::Done;
    }
    platform::SocketResult Receive(std::uint8_t*, std::size_t, std::size_t& moved) override {
        moved = 0;
        // Looks like an open connection with nothing to read, not like one that was closed.
        return platform::SocketResult::WouldBlock;
    }

private:
    bool m_bOpen = false;
};

// One decoded message. The size is that of the body without its two opcode bytes, so an area
// message has 32.
struct Sent {
    std::uint32_t department;
    std::uint32_t command;
    std::string name;
    std::size_t size;
    // Needed to compare whole vectors of messages with EXPECT_EQ.
    bool operator==(const Sent&) const = default;
};

// The messages sent so far, unscrambled (one length byte, then the scrambled body).
std::vector<Sent> SentMessages() {
    const auto table = AppSettings::PacketScrambleTable();
    std::vector<Sent> messages;
    // The place in the scramble table runs on from one message to the next and starts at 0 with
    // the connection. Decoding therefore needs the full stream: clearing g_kSent in the middle of
    // a test would garble what follows.
    std::size_t index = 0;
    for (std::size_t at = 0; at < g_kSent.size();) {
        // The length byte itself is not scrambled and does not move the table index.
        const std::size_t length = g_kSent[at++];
        std::vector<std::uint8_t> body(g_kSent.begin() + at, g_kSent.begin() + at + length);
        for (std::uint8_t& byte : body) {
            // XOR with the same table byte undoes the scrambling.
            byte ^= table[index];
            index = (index + 1) % AppSettings::kPacketScrambleSize;
        }
        at += length;
        const std::uint32_t opcode = GetU16(body.data());
        const char* name = reinterpret_cast<const char*>(body.data() + 2);
        // The upper 6 bits of the 16-bit opcode are the department and the lower 10 the command:
        // 0x6C06 gives 27 and 6. The name is measured with a bound because a 32-character name has
        // no terminator.
        messages.push_back({opcode >> 10u, opcode & 0x3FFu,
                            std::string(name, strnlen(name, body.size() - 2)), body.size() - 2});
    }
    return messages;
}

// One 32-byte area name, as the messages carry it.
struct AreaName {
    explicit AreaName(const std::string& text) {
        std::memcpy(m_acName, text.data(), std::min<std::size_t>(text.size(), 32));
    }
    // Zeroed before the constructor body copies the text, so short names are padded with zeros up
    // to 32 bytes. A text of 32 or more characters fills the array and leaves no terminator.
    char m_acName[32] = {};
};

std::vector<std::uint8_t> AreaFile() {
    // "Gate": a circle of radius 10 at (100, 100); a 32-character name at the origin.
    std::vector<std::uint8_t> bytes(4, 0);
    // The file starts with the number of records.
    PutU32(bytes.data(), 2);
    const auto add = [&bytes](const std::string& name, std::vector<float> values) {
        // A record is 48 bytes: the name in the first 32, four bytes left at zero, then x, y and
        // radius as floats at offsets 36, 40 and 44.
        std::uint8_t record[32 + 4 + 12] = {};
        std::memcpy(record, name.data(), std::min<std::size_t>(name.size(), 32));
        for (std::size_t i = 0; i < 3; ++i) {
            std::memcpy(record + 36 + 4 * i, &values[i], 4);
        }
        bytes.insert(bytes.end(), record, record + sizeof(record));
    };
    add("Gate", {100.0f, 100.0f, 10.0f});
    add(std::string(32, 'L'), {0.0f, 0.0f, 5.0f});
    return bytes;
}

class AreaTriggers : public ::testing::Test {
protected:
    void SetUp() override {
        g_kSent.clear();
        // Must be in place before the connection below is made, or that would not get a capture
        // socket.
        platform::SetTcpSocketFactory([]() -> std::unique_ptr<platform::TcpSocket> {
            return std::make_unique<CaptureSocket>();
        });
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        ASSERT_TRUE(NetMgr::Instance().NextZoneConnection("127.0.0.1", 9000)->ConnectStored());
        const std::vector<std::uint8_t> areas = AreaFile();
        FieldScene::Instance().GetAreaInfo().LoadFromMemory(areas.data(), areas.size());
        // Points into the fixture, so TearDown has to reset it before the fixture is destroyed.
        g_pkMainChar = &m_kPlayer;
        // Where the main character stands comes through the client's services.
        InstallServiceHooks();
        m_pkTriggers = m_kFramework.GetAreaTriggers();
        // The trigger object outlives the test, so entries left from an earlier one are dropped
        // before the new owner is set.
        m_pkTriggers->Clear();
        m_pkTriggers->SetOwner(&m_kFramework);
    }
    // Takes the fixture's addresses out of the process-wide objects first, then empties the scene
    // and closes the network.
    void TearDown() override {
        m_pkTriggers->Clear();
        m_pkTriggers->SetOwner(nullptr);
        g_pkMainChar = nullptr;
        RemoveServiceHooks();
        FieldScene::Instance().GetAreaInfo().Clear();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
    }
    void MoveTo(float x, float y) { m_kPlayer.SetNodePosition({x, y, 0.0f}); }

    MainChar m_kPlayer;
    GameFrameWork m_kFramework;
    ScenarioAreaTriggers* m_pkTriggers = nullptr;
};

TEST_F(AreaTriggers, EnterFiresOnceWhenThePlayerWalksIn) {
    EXPECT_EQ(m_pkTriggers, AreaInfoMgr::GetInstance()) << "one process-wide object";
    // The player is 100 away from the centre of "Gate", whose radius is 10, so the first Update
    // must send nothing and keep the trigger.
    MoveTo(0.0f, 100.0f);
    m_pkTriggers->Add(AreaName("Gate").m_acName, ScenarioAreaTriggers::kOnEnter);
    m_pkTriggers->Update();
    EXPECT_TRUE(SentMessages().empty());
    EXPECT_EQ(m_pkTriggers->GetCount(), 1u);

    // Now 9 from the centre and so inside. The second Update checks that standing inside does not
    // send again.
    MoveTo(109.0f, 100.0f);
    m_pkTriggers->Update();
    m_pkTriggers->Update();
    // Department 27 with command 6 reports an enter; command 8, in the next test, reports a leave.
    EXPECT_EQ(SentMessages(), (std::vector<Sent>{{27, 6, "Gate", 32}}));
    EXPECT_EQ(m_pkTriggers->GetCount(), 0u) << "reported once, then forgotten";
}

TEST_F(AreaTriggers, LeaveFiresOnceWhenThePlayerWalksOut) {
    MoveTo(100.0f, 100.0f);
    const AreaName gate("Gate");
    const std::uint8_t* body = reinterpret_cast<const std::uint8_t*>(gate.m_acName);
    // This way in takes the raw message body, which needs at least the 32 bytes of the name.
    ASSERT_TRUE(m_pkTriggers->AddFromMessage(body, 32, ScenarioAreaTriggers::kOnLeave));
    m_pkTriggers->Update();
    EXPECT_TRUE(SentMessages().empty()) << "still inside";

    MoveTo(110.0f, 100.0f); // on the circle: outside
    m_pkTriggers->Update();
    m_pkTriggers->Update();
    EXPECT_EQ(SentMessages(), (std::vector<Sent>{{27, 8, "Gate", 32}}));
    EXPECT_EQ(m_pkTriggers->GetCount(), 0u);
}

TEST_F(AreaTriggers, UnknownAreasCountAsOutside) {
    MoveTo(100.0f, 100.0f);
    // No loaded area has this name, so the player can never be inside it. The two triggers share
    // the name but differ in kind, and both are kept.
    m_pkTriggers->Add(AreaName("Nowhere").m_acName, ScenarioAreaTriggers::kOnEnter);
    m_pkTriggers->Add(AreaName("Nowhere").m_acName, ScenarioAreaTriggers::kOnLeave);
    m_pkTriggers->Update();
    EXPECT_EQ(SentMessages(), (std::vector<Sent>{{27, 8, "Nowhere", 32}}))
        << "a leave trigger for an area the player is not in fires at once";
    ASSERT_EQ(m_pkTriggers->GetCount(), 1u) << "the enter trigger never fires";
    EXPECT_EQ(m_pkTriggers->GetTriggers().front().m_iKind, ScenarioAreaTriggers::kOnEnter);
}

TEST_F(AreaTriggers, TriggersOfOneAreaFireTogetherInListOrder) {
    // Two away from the origin: inside the long-named circle of radius 5 and outside "Gate", so
    // all three triggers are due in one Update.
    MoveTo(2.0f, 0.0f);
    const std::string longName(32, 'L');
    char name[32];
    // Fills the array to its last byte, so Add must not look for a terminator.
    std::memcpy(name, longName.data(), 32);
    m_pkTriggers->Add(AreaName("Gate").m_acName, ScenarioAreaTriggers::kOnLeave);
    m_pkTriggers->Add(name, ScenarioAreaTriggers::kOnEnter);
    // Equal triggers are not merged; each one sends its own message.
    m_pkTriggers->Add(name, ScenarioAreaTriggers::kOnEnter);
    m_pkTriggers->Update();
    EXPECT_EQ(
        SentMessages(),
        (std::vector<Sent>{{27, 8, "Gate", 32}, {27, 6, longName, 32}, {27, 6, longName, 32}}))
        << "a 32-character name fills the body without a terminator";
    EXPECT_EQ(m_pkTriggers->GetCount(), 0u);
}

TEST_F(AreaTriggers, NothingWithoutOwnerOrMainCharacter) {
    // Far outside "Gate", so the leave trigger is due at once and only the missing owner or
    // character can hold it back.
    MoveTo(500.0f, 500.0f);
    m_pkTriggers->Add(AreaName("Gate").m_acName, ScenarioAreaTriggers::kOnLeave);
    m_pkTriggers->SetOwner(nullptr);
    m_pkTriggers->Update();
    // The owner is restored before the character is taken away, so each condition is tested alone.
    m_pkTriggers->SetOwner(&m_kFramework);
    g_pkMainChar = nullptr;
    m_pkTriggers->Update();
    EXPECT_TRUE(SentMessages().empty());
    EXPECT_EQ(m_pkTriggers->GetCount(), 1u);
    g_pkMainChar = &m_kPlayer;
    // A trigger that could not be checked stays in the list and fires once both are back.
    m_pkTriggers->Update();
    EXPECT_EQ(SentMessages().size(), 1u);
}

TEST_F(AreaTriggers, RemoveAndShortMessages) {
    // One byte short of a name, so the message is refused and nothing is added. The temporary
    // AreaName lives until the whole call is done, so its bytes stay valid.
    EXPECT_FALSE(m_pkTriggers->AddFromMessage(
        reinterpret_cast<const std::uint8_t*>(AreaName("Gate").m_acName), 31, 1));
    EXPECT_EQ(m_pkTriggers->GetCount(), 0u);
    m_pkTriggers->Add(AreaName("Gate").m_acName, 1);
    m_pkTriggers->Add(AreaName("Hall").m_acName, 2);
    m_pkTriggers->Add(AreaName("Gate").m_acName, 2);
    // Removal goes by name alone and takes both "Gate" entries, whatever their kind.
    EXPECT_EQ(m_pkTriggers->Remove(AreaName("Gate").m_acName), 2u);
    ASSERT_EQ(m_pkTriggers->GetCount(), 1u);
    EXPECT_STREQ(m_pkTriggers->GetTriggers().front().m_acName, "Hall");
    EXPECT_EQ(m_pkTriggers->GetTriggers().front().m_iState, ScenarioAreaTriggers::kPending);
}

} // namespace
