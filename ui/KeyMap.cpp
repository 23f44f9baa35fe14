/*
 * Maps key and mouse button bindings to action numbers and sends the owner a message for each
 * binding that fires. The setters keep one node per action in a list that owns its nodes. Update
 * polls the input devices and walks the list in order; a binding must pass its trigger test, then
 * its modifier test, and no edit box may have the focus. Since state is polled, a trigger is
 * noticed only if Update runs while the devices still report it.
 */
#include "ui/KeyMap.h"

#include "app/RkFrameWork.h"
#include "engine/devices/NiInputKeyboard.h"
#include "engine/devices/NiInputMouse.h"
#include "ui/EditWin.h"
#include "ui/RkWinMgr.h"

namespace {

// The three known kinds come out shifted left by 8 bits (4 becomes 0x400). Other kinds give 0,
// which KeyMapModifiersPass reads as "no modifier may be held".
std::uint32_t KeyMapMouseModifier(std::int32_t iKind) {
    switch (iKind) {
    case 1:
        return 0x100;
    case 4:
        return 0x400;
    case 64:
        return 0x4000;
    default:
        return 0;
    }
}

bool KeyMapModifiersPass(const KeyMap::KeyNode& kNode, std::uint32_t uiHeld) {
    // A binding without modifiers is strict: holding any modifier blocks it, so a plain key does
    // not fire along with its modified form.
    if (kNode.m_uiModifiers == 0) {
        return uiHeld == 0;
    }
    // With a mask of 0x500 and only 0x100 held, MATCH_ANY passes and MATCH_ALL fails. Further
    // modifiers held beyond the mask do not block either one.
    switch (kNode.m_iModifierMatch) {
    case KeyMap::MATCH_ANY:
        return (uiHeld & kNode.m_uiModifiers) != 0;
    case KeyMap::MATCH_ALL:
        return (uiHeld & kNode.m_uiModifiers) == kNode.m_uiModifiers;
    default:
        return false;
    }
}

// Whether the binding's trigger happened; `uiHeld` receives the modifier word to test.
bool KeyMapFired(const KeyMap::KeyNode& kNode, const NiInputKeyboard* pkKeyboard,
                 const NiInputMouse* pkMouse, std::uint32_t& uiHeld) {
    bool bNow = false;
    bool bBefore = false;
    if (kNode.m_bKeyboard) {
        // Key numbers start at 1 here, whereas button 0 below is a valid button.
        if (kNode.m_iKey <= 0 || !pkKeyboard) {
            return false;
        }
        const auto uiKey = static_cast<std::uint32_t>(kNode.m_iKey);
        bNow = pkKeyboard->KeyIsDown(uiKey);
        // The keyboard is asked for changes, not for its previous state, so that state is worked
        // out: a key that is down was down before unless it just went down, and a key that is up
        // was down before if it was just released.
        bBefore = bNow ? !pkKeyboard->KeyWentDown(uiKey) : pkKeyboard->KeyWasReleased(uiKey);
        uiHeld = pkKeyboard->GetModifiers();
    } else {
        if (kNode.m_iButton < 0 || !pkMouse) {
            return false;
        }
        const InputButtonState* pkButton =
            pkMouse->GetButton(static_cast<std::uint32_t>(kNode.m_iButton));
        if (!pkButton) {
            return false; // above 7
        }
        bNow = pkButton->m_bDown;
        bBefore = pkButton->m_bPrevDown;
        uiHeld = pkButton->m_uiModifiers;
    }
    // Press and release fire on the change alone, while TRIGGER_HELD fires on each update for as
    // long as the key or button stays down.
    switch (kNode.m_iTrigger) {
    case KeyMap::TRIGGER_PRESS:
        return bNow && !bBefore;
    case KeyMap::TRIGGER_RELEASE:
        return !bNow && bBefore;
    case KeyMap::TRIGGER_HELD:
        return bNow;
    default:
        return false;
    }
}

} // namespace

void KeyMap::KeyNode::SetKey(std::int32_t iAction, std::int32_t iKey, std::int32_t iTrigger,
                             std::uint32_t uiModifiers, std::int32_t iMatch) {
    m_iAction = iAction;
    m_iKey = iKey;
    m_iTrigger = iTrigger;
    m_uiModifiers = uiModifiers;
    m_iModifierMatch = iMatch;
    // This flag decides which device KeyMapFired asks, and so whether m_iKey or m_iButton counts.
    m_bKeyboard = true;
}

void KeyMap::KeyNode::SetMouseButton(std::int32_t iAction, std::int32_t iButton,
                                     std::int32_t iTrigger, std::int32_t iModifierKind,
                                     std::int32_t iMatch) {
    m_iAction = iAction;
    m_iButton = iButton;
    m_iTrigger = iTrigger;
    m_uiModifiers = KeyMapMouseModifier(iModifierKind);
    m_iModifierMatch = iMatch;
    m_bKeyboard = false;
}

bool KeyMap::KeyNode::MatchesKey(std::int32_t iKey, std::uint32_t uiModifiers) const {
    return m_iKey == iKey && m_uiModifiers == uiModifiers;
}

bool KeyMap::KeyNode::MatchesMouseButton(std::int32_t iButton, std::uint32_t uiModifiers) const {
    return m_iButton == iButton && m_uiModifiers == uiModifiers;
}

KeyMap::~KeyMap() {
    RemoveAll();
}

// An action already bound gets its node back and is overwritten in place, keeping its position in
// the list. A new node is returned unfilled, so the caller must set it at once, action number
// included.
KeyMap::KeyNode& KeyMap::FindOrAppend(std::int32_t iAction) {
    for (auto pos = m_kBindings.GetHeadPos(); pos;) {
        KeyNode* pkNode = m_kBindings.GetNext(pos);
        if (pkNode->m_iAction == iAction) {
            return *pkNode;
        }
    }
    auto* pkNode = new KeyNode;
    m_kBindings.AddTail(pkNode);
    return *pkNode;
}

void KeyMap::SetKey(std::int32_t iAction, std::int32_t iKey, std::int32_t iTrigger,
                    std::uint32_t uiModifiers, std::int32_t iMatch) {
    FindOrAppend(iAction).SetKey(iAction, iKey, iTrigger, uiModifiers, iMatch);
}

void KeyMap::SetMouseBinding(std::int32_t iAction, std::int32_t iButton, std::int32_t iTrigger,
                             std::int32_t iModifierKind, std::int32_t iMatch) {
    FindOrAppend(iAction).SetMouseButton(iAction, iButton, iTrigger, iModifierKind, iMatch);
}

template <class Test> void KeyMap::RemoveFirst(Test kTest) {
    for (auto pos = m_kBindings.GetHeadPos(); pos;) {
        // GetNext moves pos on to the following node, so the current position is saved for the
        // removal.
        auto here = pos;
        KeyNode* pkNode = m_kBindings.GetNext(pos);
        if (kTest(*pkNode)) {
            m_kBindings.RemovePos(here);
            delete pkNode;
            // At most one binding goes per call; if several actions share a key, the others stay.
            return;
        }
    }
}

void KeyMap::RemoveByKey(std::int32_t iKey, std::uint32_t uiModifiers) {
    RemoveFirst([&](const KeyNode& kNode) { return kNode.MatchesKey(iKey, uiModifiers); });
}

// Expects the stored modifier mask, not the kind given to SetMouseBinding: a button bound with
// kind 4 is found with 0x400.
void KeyMap::RemoveByMouseButton(std::int32_t iButton, std::uint32_t uiModifiers) {
    RemoveFirst(
        [&](const KeyNode& kNode) { return kNode.MatchesMouseButton(iButton, uiModifiers); });
}

void KeyMap::RemoveByAction(std::int32_t iAction) {
    RemoveFirst([&](const KeyNode& kNode) { return kNode.m_iAction == iAction; });
}

// The list holds plain pointers, so each node taken off it must be deleted here.
void KeyMap::RemoveAll() {
    while (!m_kBindings.IsEmpty()) {
        delete m_kBindings.RemoveHead();
    }
}

void KeyMap::Update() {
    RkWinMgr* pkWindows = RkWinMgr::GetInstance();
    // Without a window manager both devices are null and no binding can fire.
    Update(pkWindows ? pkWindows->GetKeyboard() : nullptr,
           pkWindows ? pkWindows->GetMouse() : nullptr);
}

void KeyMap::Update(const NiInputKeyboard* pkKeyboard, const NiInputMouse* pkMouse) {
    if (!m_bEnabled || !m_pkOwner) {
        return;
    }
    for (auto pos = m_kBindings.GetHeadPos(); pos;) {
        const KeyNode* pkNode = m_kBindings.GetNext(pos);
        std::uint32_t uiHeld = 0;
        if (!KeyMapFired(*pkNode, pkKeyboard, pkMouse, uiHeld) ||
            !KeyMapModifiersPass(*pkNode, uiHeld)) {
            continue;
        }
        // Keys typed into an edit box are its own, whichever they are.
        if (EditWin::GetFocusedBox()) {
            continue;
        }
        // The action number itself is the message, with both arguments zero.
        m_pkOwner->QueueMessage(pkNode->m_iAction, 0, 0);
    }
}
