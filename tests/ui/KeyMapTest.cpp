// The key map: bindings fired frame by frame from a keyboard and a mouse the test drives,
// queued to a framework that records them; the binding table's setters and removals and
// the node helpers they use.

#include "ui/KeyMap.h"
#include "app/RkFrameWork.h"
#include "engine/devices/InputKeyCode.h"
#include "engine/devices/NiInputKeyboard.h"
#include "engine/devices/NiInputMouse.h"
#include "ui/EditWin.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

// A keyboard without a device behind it: each Frame call replaces the whole key state with the set
// of held codes.
class KeyMapTestKeyboard : public NiInputKeyboard {
public:
    KeyMapTestKeyboard() : NiInputKeyboard(nullptr) {}
    void Frame(const std::set<std::uint32_t>& kHeld) {
        // Must come before the keys are written. Press and release are found by comparing this
        // frame with the last one, and the loop below overwrites the current state.
        StorePreviousState();
        // Every code from 1 up to the bitmap's size in bits is written, so a key left out of the
        // set counts as released. Code 0 is skipped.
        for (std::uint32_t uiKey = 1; uiKey < 8 * KEY_BITMAP_BYTES; ++uiKey) {
            SetKey(uiKey, kHeld.count(uiKey) != 0);
        }
    }
};

// A mouse with at most one button down, set directly in the button states.
class KeyMapTestMouse : public NiInputMouse {
public:
    KeyMapTestMouse() : NiInputMouse(nullptr) {}
    // Button `iButton` held this frame with the modifier word (-1: none held).
    void Frame(std::int32_t iButton, std::uint32_t uiModifiers) {
        for (std::uint32_t i = 0; i < BUTTON_COUNT; ++i) {
            InputButtonState& kButton = m_akButtons[i];
            if (static_cast<std::int32_t>(i) == iButton) {
                // A button that stays down keeps the modifiers it was pressed with; a new word
                // counts only on a fresh press. In the 0x400 case below, the button is released
                // for a frame before it is pressed again with 0x4.
                kButton.Press(255, kButton.m_bDown ? kButton.m_uiModifiers : uiModifiers);
            } else {
                kButton.Release();
            }
        }
    }
};

// Stands in as the map's owner and records each message it is handed. The message kind is the
// action number, and both parameters are expected to be zero.
class KeyMapTestFrameWork : public RkFrameWork {
public:
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override {
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
        m_kActions.push_back(iKind);
    }
    std::vector<std::int32_t> Take() {
        // The map only queues its actions; they reach HandleMessage when the queue is dispatched
        // here. The swap then empties the record, so each call returns just what was queued since
        // the last one.
        DispatchQueuedMessages();
        std::vector<std::int32_t> kTaken;
        kTaken.swap(m_kActions);
        return kTaken;
    }
    std::vector<std::int32_t> m_kActions;
};

// Holds the framework's edit focus without a window manager.
class KeyMapFocusedBox : public EditWin {
public:
    // The focus is a static raw pointer, so the box must outlive the time it is held. Passing null
    // gives the focus up.
    static void Hold(EditWin* pkBox) { ms_pkFocused = pkBox; }
};

// One step of a case. The cases fill the fields by position: held keys, mouse button, mouse
// modifiers, expected actions in firing order, and optionally the edit focus.
struct KeyMapFrame {
    std::set<std::uint32_t> m_kKeys;
    std::int32_t m_iButton = -1;
    std::uint32_t m_uiMouseModifiers = 0;
    std::vector<std::int32_t> m_kExpected;
    bool m_bEditFocus = false;
};

// A named set of bindings and the frames run against it. Frames build on each other, since a press
// or release depends on the frame before.
struct KeyMapCase {
    const char* m_pcName;
    std::function<void(KeyMap&)> m_kBind;
    std::vector<KeyMapFrame> m_kFrames;
};

// Modifier bits as SetKey takes and stores them. Mouse bindings take a code instead and store it
// eight bits higher, so code 4 becomes 0x400.
constexpr std::uint32_t kKeyMapCtrl = 0x01;
constexpr std::uint32_t kKeyMapAlt = 0x04;
constexpr std::uint32_t kKeyMapShift = 0x40;

} // namespace

TEST(KeyMapTest, BindingsFireFrameByFrame) {
    const KeyMapCase kCases[] = {
        {"F5 release, no modifier",
         [](KeyMap& k) { k.SetKey(19, KEY_F5, KeyMap::TRIGGER_RELEASE, 0, 0); },
         {{{KEY_F5}, -1, 0, {}}, {{}, -1, 0, {19}}, {{}, -1, 0, {}}}},
        {"F5 released while Shift is held",
         [](KeyMap& k) { k.SetKey(19, KEY_F5, KeyMap::TRIGGER_RELEASE, 0, 0); },
         {{{KEY_F5, KEY_LSHIFT}, -1, 0, {}}, {{KEY_LSHIFT}, -1, 0, {}}, {{}, -1, 0, {}}}},
        {"press fires once",
         [](KeyMap& k) { k.SetKey(5, KEY_A, KeyMap::TRIGGER_PRESS, 0, 0); },
         {{{KEY_A}, -1, 0, {5}}, {{KEY_A}, -1, 0, {}}, {{}, -1, 0, {}}, {{KEY_A}, -1, 0, {5}}}},
        {"trigger 2 every frame while held",
         [](KeyMap& k) { k.SetKey(7, KEY_A, KeyMap::TRIGGER_HELD, 0, 0); },
         {{{KEY_A}, -1, 0, {7}}, {{KEY_A}, -1, 0, {7}}, {{KEY_A}, -1, 0, {7}}, {{}, -1, 0, {}}}},
        {"any of the modifiers",
         [](KeyMap& k) {
             // One of the two bits is enough: A fires with left Alt alone and with left Ctrl
             // alone, but not without a modifier.
             k.SetKey(8, KEY_A, KeyMap::TRIGGER_HELD, kKeyMapCtrl | kKeyMapAlt, KeyMap::MATCH_ANY);
         },
         {{{KEY_A}, -1, 0, {}}, {{KEY_A, KEY_LMENU}, -1, 0, {8}}, {{KEY_A, KEY_LCONTROL}, -1, 0, {8}}}},
        {"all of the modifiers",
         [](KeyMap& k) {
             // Both bits must be held, but further ones do no harm: the last frame adds Alt and
             // still fires. A binding with mask 0 is stricter, as the F5 case with Shift shows.
             k.SetKey(9, KEY_A, KeyMap::TRIGGER_HELD, kKeyMapCtrl | kKeyMapShift, KeyMap::MATCH_ALL);
         },
         {{{KEY_A, KEY_LCONTROL}, -1, 0, {}},
          {{KEY_A, KEY_LCONTROL, KEY_LSHIFT}, -1, 0, {9}},
          {{KEY_A, KEY_LCONTROL, KEY_LSHIFT, KEY_LMENU}, -1, 0, {9}}}},
        {"unknown trigger and match never fire",
         [](KeyMap& k) {
             k.SetKey(10, KEY_A, 3, 0, 0);
             // Ctrl is held in the first frame, so either known match mode would fire here; the
             // value 2 is what keeps the binding silent.
             k.SetKey(11, KEY_A, KeyMap::TRIGGER_HELD, kKeyMapCtrl, 2);
         },
         {{{KEY_A, KEY_LCONTROL}, -1, 0, {}}, {{}, -1, 0, {}}}},
        {"one key bound twice fires both, in list order",
         [](KeyMap& k) {
             // Action 2 is bound before action 1 and is expected first, so the order is that of
             // binding and not of action numbers.
             k.SetKey(2, KEY_A, KeyMap::TRIGGER_PRESS, 0, 0);
             k.SetKey(1, KEY_A, KeyMap::TRIGGER_PRESS, 0, 0);
         },
         {{{KEY_A}, -1, 0, {2, 1}}}},
        {"mouse binding with code 4 wants 0x400",
         [](KeyMap& k) { k.SetMouseBinding(100, 1, KeyMap::TRIGGER_HELD, 4, KeyMap::MATCH_ANY); },
         {{{}, 1, 0x400, {100}}, {{}, 1, 0x400, {100}}, {{}, -1, 0, {}}, {{}, 1, 0x4, {}}}},
        {"mouse press and release",
         [](KeyMap& k) {
             // Two actions share one button. The middle frame, where it is merely held, fires
             // neither.
             k.SetMouseBinding(30, 0, KeyMap::TRIGGER_PRESS, 0, 0);
             k.SetMouseBinding(31, 0, KeyMap::TRIGGER_RELEASE, 0, 0);
         },
         {{{}, 0, 0, {30}}, {{}, 0, 0, {}}, {{}, -1, 0, {31}}}},
        {"button 8 never fires",
         [](KeyMap& k) { k.SetMouseBinding(101, 8, KeyMap::TRIGGER_HELD, 0, 0); },
         {{{}, 7, 0, {}}, {{}, -1, 0, {}}}},
        {"silent while an edit box has the focus",
         [](KeyMap& k) {
             // Held triggers let the same key and button fire as soon as the focus is gone; a
             // press trigger would have nothing new to report in the second frame.
             k.SetKey(19, KEY_F5, KeyMap::TRIGGER_HELD, 0, 0);
             k.SetMouseBinding(30, 0, KeyMap::TRIGGER_HELD, 0, 0);
         },
         {{{KEY_F5}, 0, 0, {}, true}, {{KEY_F5}, 0, 0, {19, 30}, false}}},
    };
    for (const KeyMapCase& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Devices, owner and map are new for each case, so no key state, queued action or binding
        // carries over.
        NiPointer<KeyMapTestKeyboard> spKeyboard = new KeyMapTestKeyboard;
        NiPointer<KeyMapTestMouse> spMouse = new KeyMapTestMouse;
        NiPointer<KeyMapFocusedBox> spBox = new KeyMapFocusedBox;
        KeyMapTestFrameWork kOwner;
        KeyMapPtr spMap = new KeyMap;
        // The map is given the owner's plain address. The owner is declared first and so is
        // destroyed after the map's pointer.
        spMap->SetOwner(&kOwner);
        kCase.m_kBind(*spMap);
        int iFrame = 0;
        for (const KeyMapFrame& kFrame : kCase.m_kFrames) {
            // Both devices move on before Update, which reads their current and previous states.
            spKeyboard->Frame(kFrame.m_kKeys);
            spMouse->Frame(kFrame.m_iButton, kFrame.m_uiMouseModifiers);
            // The focus is set only around Update and dropped before the results are checked, so
            // the static pointer never outlasts the box.
            KeyMapFocusedBox::Hold(kFrame.m_bEditFocus ? spBox.Get() : nullptr);
            spMap->Update(spKeyboard, spMouse);
            KeyMapFocusedBox::Hold(nullptr);
            EXPECT_EQ(kOwner.Take(), kFrame.m_kExpected) << "frame " << iFrame;
            ++iFrame;
        }
    }
}

TEST(KeyMapTest, DisabledOrOwnerlessMapQueuesNothing) {
    NiPointer<KeyMapTestKeyboard> spKeyboard = new KeyMapTestKeyboard;
    KeyMapTestFrameWork kOwner;
    KeyMapPtr spMap = new KeyMap;
    spMap->SetKey(7, KEY_A, KeyMap::TRIGGER_HELD, 0, 0);
    spKeyboard->Frame({KEY_A});
    // Runs with no owner set, and without a mouse, which a map of key bindings accepts. The key
    // stays held throughout, so each Update has something to fire.
    spMap->Update(spKeyboard, nullptr);
    spMap->SetOwner(&kOwner);
    spMap->SetEnabled(false);
    spMap->Update(spKeyboard, nullptr);
    // One check covers both silent updates: nothing was queued while disabled, and the earlier
    // ownerless update left nothing to be delivered later.
    EXPECT_TRUE(kOwner.Take().empty());
    spMap->SetEnabled(true);
    spMap->Update(spKeyboard, nullptr);
    EXPECT_EQ(kOwner.Take(), std::vector<std::int32_t>{7});
    NiPointer<KeyMapTestMouse> spMouse = new KeyMapTestMouse;
    std::uint32_t uiModifiers = 0;
    // Button 8 is reported as not down, in line with the table case where a binding to it stays
    // silent.
    EXPECT_FALSE(spMouse->IsButtonDown(8, uiModifiers));
}

namespace {

// The bindings as "action:key/button:modifiers:kind" in list order.
std::vector<std::string> KeyMapBindings(const KeyMap& kMap) {
    std::vector<std::string> kOut;
    for (auto pos = kMap.GetBindings().GetHeadPos(); pos;) {
        // GetNext returns the node at the position and moves the position on, which is why the
        // loop has no step of its own.
        const KeyMap::KeyNode* pkNode = kMap.GetBindings().GetNext(pos);
        // Only the field that the node's kind uses is printed. A mouse node may still hold an old
        // key code that does not show in this text.
        kOut.push_back(std::to_string(pkNode->m_iAction) + ":" +
                       std::to_string(pkNode->m_bKeyboard ? pkNode->m_iKey : pkNode->m_iButton) +
                       ":" + std::to_string(pkNode->m_uiModifiers) + ":" +
                       (pkNode->m_bKeyboard ? "key" : "mouse"));
    }
    return kOut;
}

} // namespace

TEST(KeyMapTest, SettersReplaceByActionAndRemovalsTakeTheFirstMatch) {
    KeyMapPtr spMap = new KeyMap;
    spMap->SetKey(1, KEY_A, 0, 0, 0);
    spMap->SetKey(2, KEY_F5, 0, 0x40, 1);
    spMap->SetKey(1, KEY_ESCAPE, 1, 0, 0); // replaces action 1's key
    spMap->SetMouseBinding(3, 1, 0, 4, 0);
    // Action 1 keeps its place at the head with Escape's code 1. The key mask 0x40 prints as 64,
    // while mouse code 4 was converted to 0x400 and prints as 1024.
    EXPECT_EQ(KeyMapBindings(*spMap),
              (std::vector<std::string>{"1:1:0:key", "2:63:64:key", "3:1:1024:mouse"}));

    // The mask must be equal, not merely contained.
    spMap->RemoveByKey(KEY_F5, 0);
    EXPECT_EQ(KeyMapBindings(*spMap).size(), 3u);
    spMap->RemoveByKey(KEY_F5, 0x40);
    // A mouse binding is removed by its converted bits, not by the code.
    spMap->RemoveByMouseButton(1, 4);
    EXPECT_EQ(KeyMapBindings(*spMap).size(), 2u);
    spMap->RemoveByMouseButton(1, 0x400);
    EXPECT_EQ(KeyMapBindings(*spMap), std::vector<std::string>{"1:1:0:key"});

    // Two nodes of one action (a node made a mouse binding keeps its key field), then
    // removal by action takes the first only.
    spMap->RemoveAll();
    spMap->SetKey(5, KEY_A, 0, 0, 0);
    spMap->SetKey(6, KEY_A, 0, 0, 0);
    spMap->SetMouseBinding(6, 2, 0, 0, 0);
    EXPECT_EQ(KeyMapBindings(*spMap), (std::vector<std::string>{"5:30:0:key", "6:2:0:mouse"}));
    spMap->RemoveByKey(KEY_A, 0); // the first node with key 30: action 5
    // Action 7 is added behind action 6, so two nodes now hold key 30 with mask 0 and the mouse
    // node is met first.
    spMap->SetKey(7, KEY_A, 0, 0, 0);
    spMap->RemoveByKey(KEY_A, 0); // action 6's node still holds key 30
    EXPECT_EQ(KeyMapBindings(*spMap), std::vector<std::string>{"7:30:0:key"});
}

TEST(KeyMapTest, RemoveByActionTakesOnlyTheFirstOfTwo) {
    KeyMapPtr spMap = new KeyMap;
    spMap->SetKey(1, KEY_A, 0, 0, 0);
    spMap->SetKey(2, KEY_F5, 0, 0, 0);
    // The setters keep one node per action; a second node of an action can only come
    // from changing a node's action by hand.
    spMap->SetKey(3, KEY_ESCAPE, 0, 0, 0);
    for (auto pos = spMap->GetBindings().GetHeadPos(); pos;) {
        KeyMap::KeyNode* pkNode = spMap->GetBindings().GetNext(pos);
        if (pkNode->m_iAction == 3) {
            // The list now reads action 1 with key 30, action 2 with key 63, action 1 with key 1.
            // Removal must take the head and leave the last node.
            pkNode->m_iAction = 1;
        }
    }
    spMap->RemoveByAction(1);
    EXPECT_EQ(KeyMapBindings(*spMap), (std::vector<std::string>{"2:63:0:key", "1:1:0:key"}));
}

TEST(KeyMapTest, NodeHelpers) {
    struct KindCase {
        std::int32_t m_iKind;
        std::uint32_t m_uiMask;
    };
    // Codes 1, 4 and 64 move up eight bits; the other values tried give no mask. 5 and 65 are sums
    // of valid codes, so codes cannot be combined like bits.
    for (const KindCase& kCase : {KindCase{1, 0x100}, KindCase{4, 0x400}, KindCase{64, 0x4000},
                                  KindCase{0, 0}, KindCase{2, 0}, KindCase{3, 0}, KindCase{5, 0},
                                  KindCase{65, 0}}) {
        KeyMap::KeyNode kNode;
        // Starts as a key node with a mask of 0x40, so the mouse setter has to overwrite the mask
        // even when the new one is zero.
        kNode.SetKey(9, KEY_A, 0, 0x40, 1);
        kNode.SetMouseButton(9, 1, 2, kCase.m_iKind, 0);
        EXPECT_EQ(kNode.m_uiModifiers, kCase.m_uiMask) << kCase.m_iKind;
        EXPECT_FALSE(kNode.m_bKeyboard);
        // The key field is left alone and still compared.
        EXPECT_TRUE(kNode.MatchesKey(KEY_A, kCase.m_uiMask));
        EXPECT_TRUE(kNode.MatchesMouseButton(1, kCase.m_uiMask));
    }
    KeyMap::KeyNode kNode;
    kNode.SetMouseButton(4, 3, 0, 1, 0);
    // The opposite direction: the mask 64 is stored as it is, where the same number as a mouse
    // code would become 0x4000.
    kNode.SetKey(4, KEY_A, 0, 64, 1);
    EXPECT_TRUE(kNode.m_bKeyboard);
    EXPECT_TRUE(kNode.MatchesKey(KEY_A, 64));
    EXPECT_FALSE(kNode.MatchesKey(KEY_A, 0));
    // The button number survives the change to a key node, but there is only one modifier field,
    // so the button now matches with the key's mask of 64.
    EXPECT_TRUE(kNode.MatchesMouseButton(3, 64));
}
