#pragma once
// A framework's key map: bindings of keys and mouse buttons to actions. Once per frame
// the framework's update calls Update, which reads the keyboard and the mouse and queues
// the action of every binding that fired to the framework as a framework message
// {action, 0, 0}. Every binding is looked at every frame, in the order they were added,
// so one key bound twice fires both actions. Nothing is queued while an edit box holds
// the keyboard focus.

#include "app/RkTList.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <cstdint>

class NiInputKeyboard;
class NiInputMouse;
class RkFrameWork;

class KeyMap : public NiRefObject {
public:
    // When a binding fires.
    enum Trigger : std::int32_t { TRIGGER_PRESS = 0, TRIGGER_RELEASE = 1, TRIGGER_HELD = 2 };
    // How its modifier bits must be held (a binding without bits wants none held).
    enum Match : std::int32_t { MATCH_ANY = 0, MATCH_ALL = 1 };

    // One binding. The setters leave the field of the other kind alone (a key binding's
    // mouse button, a mouse binding's key code); a new node starts with both at 0.
    struct KeyNode {
        std::int32_t m_iAction = 0;
        // The keyboard's own key numbering (1 Escape, 63 F5); 0 never fires.
        std::int32_t m_iKey = 0;
        std::uint32_t m_uiModifiers = 0;
        std::int32_t m_iTrigger = 0;
        std::int32_t m_iModifierMatch = 0;
        bool m_bKeyboard = true;
        // 0-7; 8 and above never fire.
        std::int32_t m_iButton = 0;

        void SetKey(std::int32_t iAction, std::int32_t iKey, std::int32_t iTrigger,
                    std::uint32_t uiModifiers, std::int32_t iMatch);
        // The modifier kind is the keyboard's bit of left Ctrl (1), left Alt (4) or left
        // Shift (64); the mouse keeps those eight bits higher (0x100, 0x400, 0x4000). Any
        // other kind stores no modifier.
        void SetMouseButton(std::int32_t iAction, std::int32_t iButton, std::int32_t iTrigger,
                            std::int32_t iModifierKind, std::int32_t iMatch);
        // Key code and modifier bits both equal (the kind is not looked at).
        bool MatchesKey(std::int32_t iKey, std::uint32_t uiModifiers) const;
        bool MatchesMouseButton(std::int32_t iButton, std::uint32_t uiModifiers) const;
    };

    KeyMap() = default;
    ~KeyMap() override;
    KeyMap(const KeyMap&) = delete;
    KeyMap& operator=(const KeyMap&) = delete;

    // The framework that receives the actions (not counted).
    void SetOwner(RkFrameWork* pkOwner) { m_pkOwner = pkOwner; }
    RkFrameWork* GetOwner() const { return m_pkOwner; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsEnabled() const { return m_bEnabled; }

    // The first binding of the action becomes this key binding; without one a binding
    // is appended.
    void SetKey(std::int32_t iAction, std::int32_t iKey, std::int32_t iTrigger,
                std::uint32_t uiModifiers, std::int32_t iMatch);
    void SetMouseBinding(std::int32_t iAction, std::int32_t iButton, std::int32_t iTrigger,
                         std::int32_t iModifierKind, std::int32_t iMatch);
    // Each removes the first binding that matches (the stored modifier bits: a mouse
    // binding's are the converted ones).
    void RemoveByKey(std::int32_t iKey, std::uint32_t uiModifiers);
    void RemoveByMouseButton(std::int32_t iButton, std::uint32_t uiModifiers);
    void RemoveByAction(std::int32_t iAction);
    void RemoveAll();

    // Reads the window manager's keyboard and mouse.
    void Update();
    // The same with the given devices (either may be null).
    void Update(const NiInputKeyboard* pkKeyboard, const NiInputMouse* pkMouse);

    const RkTList<KeyNode*>& GetBindings() const { return m_kBindings; }

private:
    // The first node of the action, or a new one appended.
    KeyNode& FindOrAppend(std::int32_t iAction);
    template <class Test> void RemoveFirst(Test kTest);

    RkFrameWork* m_pkOwner = nullptr;
    RkTList<KeyNode*> m_kBindings;
    bool m_bEnabled = true;
};

NiSmartPointer(KeyMap);
