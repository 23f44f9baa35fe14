/*
 * Checks who hears a message, and in which order, when one messenger dispatches or sends it. Node
 * overrides the three receiving calls to append a line to a shared log, so a test acts once and
 * compares the whole log. The parent target comes before the messenger itself throughout.
 */
#include "app/IDirectMessenger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all nodes, so that order between them shows; it has to be cleared before each action
// checked.
std::vector<std::string> g_kHeard;

// A messenger with a name whose tree walks log instead of visiting windows.
class Node : public IDirectMessenger {
public:
    explicit Node(std::string kName) : m_kName(std::move(kName)) {}
    void OnMessage(std::uint32_t uiId, void*, IDirectMessenger* pkFrom) override {
        // Gives entries such as "target.on3<sender": receiver, message id, then who it came from.
        g_kHeard.push_back(m_kName + ".on" + std::to_string(uiId) + "<" + Name(pkFrom));
    }
    void BroadcastToChildren(std::uint32_t, void*, IDirectMessenger*) override {
        g_kHeard.push_back(m_kName + ".down");
    }
    void ForwardToParents(std::uint32_t, void*, IDirectMessenger*) override {
        g_kHeard.push_back(m_kName + ".up");
    }
    static std::string Name(IDirectMessenger* pkFrom) {
        // A null sender, or one that is not a Node, is logged as "-".
        auto* pkNode = dynamic_cast<Node*>(pkFrom);
        return pkNode ? pkNode->m_kName : "-";
    }
    std::string m_kName;
};

using Heard = std::vector<std::string>;

TEST(IDirectMessenger, DispatchTellsTheParentTargetFirst) {
    Node kTarget("target"), kSelf("self"), kSender("sender");
    g_kHeard.clear();
    // Without a parent target only the messenger itself hears the message, still with the sender
    // that was passed in.
    kSelf.Dispatch(3, nullptr, &kSender);
    EXPECT_EQ(g_kHeard, Heard({"self.on3<sender"}));
    kSelf.SetParentTarget(&kTarget);
    g_kHeard.clear();
    kSelf.Dispatch(3, nullptr, &kSender);
    EXPECT_EQ(g_kHeard, Heard({"target.on3<sender", "self.on3<sender"}));
}

TEST(IDirectMessenger, SendRoutesDownUpOrNowhere) {
    struct Case {
        int iRoute;
        Heard kExpected;
    };
    const Case cases[] = {
        {0, {"target.on44<self", "target.down", "self.down"}},
        {1, {"target.on44<self", "target.up", "self.up"}},
        {2, {"target.on44<self"}},
    };
    for (const Case& kCase : cases) {
        Node kTarget("target"), kSelf("self");
        kSelf.SetParentTarget(&kTarget);
        g_kHeard.clear();
        // Send names the messenger itself as the sender. The target gets the message, but self has
        // no "on44" entry: it only starts its own walk, after the target's. Route 0 walks down, 1
        // up, and 2 leaves the walks out.
        kSelf.Send(44, nullptr, kCase.iRoute);
        EXPECT_EQ(g_kHeard, kCase.kExpected) << "route " << kCase.iRoute;
    }
    Node kAlone("alone");
    g_kHeard.clear();
    kAlone.Send(44, nullptr, 1); // no target: only its own walk
    EXPECT_EQ(g_kHeard, Heard({"alone.up"}));
    int iOwner = 0;
    kAlone.SetOwner(&iOwner);
    EXPECT_EQ(kAlone.GetOwner(), &iOwner);
}

} // namespace
