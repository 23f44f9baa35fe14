// The development server's player stores: opening one (the owner's answer and the sign for
// those in sight), refused openings, the ware list a look or a refresh gets, a purchase
// that sells a ware once, and the store's end by closing or by the owner leaving.

#include "tools/devserver/DevStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using devserver::DevStore;
using Bytes = std::vector<std::uint8_t>;
using Sent = std::vector<std::string>;

// An open request: title, (count << 1) | kind, then per ware bag slot, store slot, price.
Bytes OpenRequest(const char* title, bool sell, const std::vector<std::pair<std::uint8_t, std::uint8_t>>& wares,
                  std::uint32_t price = 500) {
    Bytes body(30, 0);
    for (std::size_t i = 0; title[i] && i < DevStore::kTitleSize; ++i) {
        body[i] = static_cast<std::uint8_t>(title[i]);
    }
    body[28] = 7; // the title's value
    body.push_back(static_cast<std::uint8_t>(wares.size() << 1 | (sell ? 1 : 0)));
    for (const auto& [bag, slot] : wares) {
        const Bytes entry{bag, slot, static_cast<std::uint8_t>(price), static_cast<std::uint8_t>(price >> 8), 0, 0,
                          1, 0, 0, 0, 0, 0};
        body.insert(body.end(), entry.begin(), entry.end());
    }
    return body;
}

std::uint16_t U16(const Bytes& body, std::size_t at) {
    return static_cast<std::uint16_t>(body.at(at) | body.at(at + 1) << 8);
}

class DevStoreTest : public ::testing::Test {
protected:
    // "to dept/cmd" for each message, in order; the last body each connection got is kept.
    Sent Run(int from, unsigned command, const Bytes& body = {}) {
        std::string note;
        return Record(m_kStore.Handle(from, command, body, note));
    }
    Sent Record(const DevStore::Sends& sends) {
        Sent sent;
        for (const auto& [to, reply] : sends) {
            sent.push_back(std::to_string(to) + " " + std::to_string(reply.department) + "/" +
                           std::to_string(reply.command));
            m_kLast[to] = reply.payload;
            m_kLastOf[sent.back()] = reply.payload;
        }
        return sent;
    }
    // Connection 1 is handle 0x0101, 2 is 0x0202, 3 is 0x0303; all see one another.
    DevStore m_kStore{[](int id) { return static_cast<std::uint16_t>(id * 0x0101); },
                      [](std::uint16_t handle) {
                          return handle % 0x0101 == 0 && handle <= 0x0303 ? handle / 0x0101 : -1;
                      },
                      [](int id) {
                          std::vector<int> others;
                          for (int other = 1; other <= 3; ++other) {
                              if (other != id) {
                                  others.push_back(other);
                              }
                          }
                          return others;
                      }};
    std::map<int, Bytes> m_kLast;
    // The last body by "to dept/cmd".
    std::map<std::string, Bytes> m_kLastOf;
};

TEST_F(DevStoreTest, AnOpenedStoreAnswersItsOwnerAndShowsItsSignToTheOthers) {
    EXPECT_EQ(Run(1, 1, OpenRequest("Wares", true, {{0, 3}, {1, 5}})),
              (Sent{"1 26/2", "2 26/3", "3 26/3"}));
    EXPECT_EQ(U16(m_kLast[1], 0), DevStore::kDone);
    const Bytes& sign = m_kLast[2];
    ASSERT_EQ(sign.size(), 45u) << "the sign as the client reads it";
    EXPECT_EQ(U16(sign, 0), 0x0101);
    EXPECT_EQ(sign[14], 1) << "a sell store";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sign[15])), "Wares");
    EXPECT_EQ(U16(sign, 43), 7);
    EXPECT_TRUE(m_kStore.IsOpen(1));
}

TEST_F(DevStoreTest, OpeningsThatCannotStandAreRefused) {
    Bytes cut = OpenRequest("Cut", true, {{0, 0}, {1, 1}});
    cut.pop_back();
    const struct {
        const char* m_pcWhat;
        Bytes m_kBody;
    } cases[] = {
        {"a buy store", OpenRequest("Buy", false, {{0, 0}})},
        {"no wares", OpenRequest("None", true, {})},
        {"entries past the body", cut},
        {"only bag slots without a ware", OpenRequest("Far", true, {{9, 0}})},
        {"only store slots past the twentieth", OpenRequest("Far", true, {{0, 20}})},
        {"a body short of its title", Bytes(10, 0)},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.m_pcWhat);
        EXPECT_EQ(Run(1, 1, one.m_kBody), Sent{"1 26/2"});
        EXPECT_EQ(U16(m_kLast[1], 0), DevStore::kRefused);
        EXPECT_FALSE(m_kStore.IsOpen(1));
    }
    ASSERT_EQ(Run(1, 1, OpenRequest("Once", true, {{0, 0}})).size(), 3u);
    EXPECT_EQ(Run(1, 1, OpenRequest("Twice", true, {{0, 0}})), Sent{"1 26/2"}) << "one store at a time";
    EXPECT_EQ(U16(m_kLast[1], 0), DevStore::kRefused);
}

TEST_F(DevStoreTest, AWareSellsOnceAndTheListShowsWhatIsLeft) {
    Run(1, 1, OpenRequest("Wares", true, {{0, 3}, {1, 5}}, 1234));
    EXPECT_EQ(Run(2, 7, {0x01, 0x01}), Sent{"2 26/8"});
    Bytes list = m_kLast[2];
    EXPECT_EQ(U16(list, 0), DevStore::kDone);
    EXPECT_EQ(U16(list, 2), 0x0101);
    ASSERT_EQ(list.at(4), 2) << "two wares";
    // Each ware: length, store slot, price (low, high), the item record.
    const std::size_t scroll = DevStore::Wares()[0].size();
    EXPECT_EQ(list.at(5), 9 + scroll);
    EXPECT_EQ(list.at(6), 3);
    EXPECT_EQ(U16(list, 7), 1234);
    EXPECT_EQ(Bytes(list.begin() + 15, list.begin() + 15 + static_cast<long>(scroll)), DevStore::Wares()[0]);
    EXPECT_EQ(list.at(15 + scroll + 1), 5) << "the second ware's slot";
    EXPECT_EQ(list.size(), 5 + 2 * 10 + scroll + DevStore::Wares()[1].size());
    // The money item is an amount item: a record without an amount would show as 0 %.
    EXPECT_EQ(U16(DevStore::Wares()[1], 0), 124);
    EXPECT_EQ(U16(DevStore::Wares()[1], 2), 150);

    EXPECT_EQ(Run(2, 13, {0x01, 0x01, 3, 1, 0}), (Sent{"2 26/14", "2 12/1", "1 26/15"}));
    EXPECT_EQ(U16(m_kLastOf["2 26/14"], 0), DevStore::kDone);
    // The ware reaches the buyer's first bag cell (bag kind 9, cell 0, named twice).
    Bytes arrival{0x00, 0x24, 0x00, 0x24};
    arrival.insert(arrival.end(), DevStore::Wares()[0].begin(), DevStore::Wares()[0].end());
    EXPECT_EQ(m_kLastOf["2 12/1"], arrival);
    EXPECT_EQ(m_kLast[1], (Bytes{3, 0, 0})) << "the owner's slot empties";
    EXPECT_EQ(Run(3, 13, {0x01, 0x01, 3, 1, 0}), Sent{"3 26/14"}) << "sold already";
    EXPECT_EQ(U16(m_kLast[3], 0), DevStore::kSoldOut);
    EXPECT_EQ(Run(1, 13, {0x01, 0x01, 5, 1, 0}), Sent{"1 26/14"}) << "not from one's own store";
    EXPECT_EQ(U16(m_kLast[1], 0), DevStore::kSoldOut);
    EXPECT_EQ(Run(2, 13, {0x01, 0x01}), Sent{}) << "a purchase cut short";

    EXPECT_EQ(Run(2, 10, {0x01, 0x01}), Sent{"2 26/11"});
    EXPECT_EQ(m_kLast[2].at(4), 1) << "one ware left";
    EXPECT_EQ(m_kLast[2].at(6), 5);

    // The buyer's next purchase takes the next cell.
    EXPECT_EQ(Run(2, 13, {0x01, 0x01, 5, 1, 0}), (Sent{"2 26/14", "2 12/1", "1 26/15"}));
    EXPECT_EQ(U16(m_kLastOf["2 12/1"], 2), 0x2401);

    EXPECT_EQ(Run(2, 7, {0x02, 0x02}), Sent{"2 26/8"}) << "a handle without a store";
    EXPECT_EQ(U16(m_kLast[2], 0), DevStore::kSoldOut);
    EXPECT_EQ(m_kLast[2].at(4), 0);
}

TEST_F(DevStoreTest, ClosingOrLeavingTakesTheSignDown) {
    Run(1, 1, OpenRequest("Wares", true, {{0, 0}}));
    EXPECT_EQ(Run(1, 4), (Sent{"1 26/5", "2 26/6", "3 26/6"}));
    EXPECT_EQ(U16(m_kLast[1], 0), DevStore::kDone);
    EXPECT_EQ(U16(m_kLast[2], 0), 0x0101);
    EXPECT_EQ(Run(1, 4), Sent{"1 26/5"}) << "no store to close";
    EXPECT_EQ(U16(m_kLast[1], 0), DevStore::kRefused);

    Run(1, 1, OpenRequest("Again", true, {{0, 0}}));
    EXPECT_EQ(Record(m_kStore.Forget(1)), (Sent{"2 26/6", "3 26/6"}));
    EXPECT_FALSE(m_kStore.IsOpen(1));
    EXPECT_TRUE(m_kStore.Forget(2).empty());
}

} // namespace
