// What the player types reaches the edit controls as SDL's key, text and editing events
// (and the clipboard's text, and the program losing and regaining the focus), in any
// order and any amount. Whatever comes, the control's text stays whole code page 949
// (every lead byte with its trail byte) within its byte limit, the caret and selection
// stand on character boundaries inside it, the submitted text is whole and within the
// maximum, and the composition fits its field.
//
// Input: a byte of switches (bit 0 the IME control, 1 password, 2 several lines, 3 digits
// only, 4 refuse paste, 5 Alt takes the focus), a byte of maximum length, then steps of
// two or three bytes: kind, then its arguments.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/Clipboard.h"
#include "platform/Cp949.h"
#include "platform/KeyCodes.h"
#include "platform/KeyboardFocus.h"
#include "platform/SdlInputInjection.h"
#include "platform/TextEditModel.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "ui/RkEditWin.h"
#include "ui/RkFont.h"
#include "ui/RkWinEditText.h"
#include "ui/RkWinMgr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace text_entry_target {

namespace {

// Texts an input method may commit or compose (UTF-8): letters, Hangul syllables and
// jamo, a Hanja, text code page 949 lacks, several lines, and one long commit.
const char* const kTextEntryTexts[] = {
    "a",
    "Z9",
    " ",
    "\xED\x95\x9C",                         // 한
    "\xE3\x85\x8E",                         // ㅎ
    "\xED\x95\x98",                         // 하
    "\xEA\xB0\x80\xEB\x82\x98",             // 가나
    "\xE6\xBC\xA2",                         // 漢
    "\xF0\x9F\x98\x80",                     // an emoji
    "\xC3\xA9",                             // é
    "line\nnext",
    "{color,red,x}",
    ("\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C"
     "\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C"),
};
constexpr std::size_t kTextEntryTextCount = sizeof(kTextEntryTexts) / sizeof(kTextEntryTexts[0]);

// Keys that edit, submit or change the focus, by virtual key.
const std::uint8_t kTextEntryKeys[] = {
    'A', 'B', '1', platform::VK_SPACE, platform::VK_RETURN, platform::VK_TAB,
    platform::VK_ESCAPE, platform::VK_BACK, platform::VK_DELETE, platform::VK_INSERT,
    platform::VK_LEFT, platform::VK_RIGHT, platform::VK_UP, platform::VK_DOWN, platform::VK_HOME,
    platform::VK_END, platform::VK_MENU, platform::VK_SHIFT, platform::VK_CONTROL,
    platform::VK_SNAPSHOT, 'V', 'C', 'X', platform::VK_F10,
};
constexpr std::size_t kTextEntryKeyCount = sizeof(kTextEntryKeys);

struct TextEntryWorld {
    platform::SdlInputSession* m_pkSession = nullptr;
    RkWinMgr* m_pkWindows = nullptr;
    NiPointer<RkFont> m_spFont;
    RkWinEditText* m_pkPlainOwner = nullptr;
    RkWinImeEditText* m_pkImeOwner = nullptr;
};

// Made once and kept for the life of the process.
TextEntryWorld& World() {
    static TextEntryWorld* world = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* made = new TextEntryWorld;
        made->m_pkSession = new platform::SdlInputSession(false);
        made->m_pkWindows = new RkWinMgr;
        made->m_pkWindows->Init();
        made->m_spFont = new RkFont();
        made->m_spFont->Init("verdana", 12, 0, 400, 0, 1, 0, 0, 0, 0, 256, 2);
        made->m_pkPlainOwner =
            RkWinEditText::New(0, 0, 120, 40, made->m_spFont, nullptr, nullptr, "plain");
        made->m_pkImeOwner =
            RkWinImeEditText::New(0, 0, 120, 40, made->m_spFont, nullptr, nullptr, "ime");
        return made;
    }();
    return *world;
}

void PumpTextEntry() {
    platform::WindowMessage message;
    while (platform::PeekWindowMessage(message)) {
        platform::DispatchToKeyboardFocus(message);
    }
}

bool OnTextEntryBoundary(const std::string& text, std::size_t pos) {
    return pos <= text.size() && platform::FitCp949(text, pos) == pos;
}

void CheckTextEntryControl(RkEditWin& control, std::size_t limit) {
    const platform::TextEditModel& model = *control.GetControl();
    const std::string& text = model.GetText();
    fuzzing::Check(platform::MakeWholeCp949(text) == text);
    fuzzing::Check(text.size() <= limit);
    fuzzing::Check(model.GetSelectionStart() <= model.GetSelectionEnd());
    fuzzing::Check(OnTextEntryBoundary(text, model.GetSelectionStart()));
    fuzzing::Check(OnTextEntryBoundary(text, model.GetSelectionEnd()));
    const std::string submitted = control.GetSubmittedText();
    fuzzing::Check(platform::MakeWholeCp949(submitted) == submitted);
    fuzzing::Check(submitted.size() <= static_cast<std::size_t>(control.GetMaxLength()));
    if (auto* ime = dynamic_cast<RkImeEditWin*>(&control)) {
        const std::size_t length =
            strnlen(ime->GetImeCtrl().GetComposition(), RkImeCtrl::kCompositionSize);
        fuzzing::Check(length < RkImeCtrl::kCompositionSize);
        fuzzing::Check(ime->GetCompositionCursor() >= 0 &&
                       static_cast<std::size_t>(ime->GetCompositionCursor()) <= length);
    }
}

} // namespace

// Longest input: some thousand steps of typing, more than any edit control holds.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    TextEntryWorld& world = World();
    if (!world.m_pkSession->IsReady()) {
        return 0;
    }
    const std::uint8_t switches = data[0];
    const int maxLength = data[1];
    std::uint32_t style = platform::WS_CHILD_VISIBLE;
    style |= (switches & 2) ? platform::ES_PASSWORD : 0;
    style |= (switches & 4) ? platform::ES_MULTILINE | platform::ES_WANTRETURN : 0;
    style |= (switches & 8) ? platform::ES_NUMBER : 0;
    const bool ime = (switches & 1) != 0;
    RkEditWinPtr control =
        ime ? RkImeEditWin::New(style, 7, maxLength, (switches & 0x40) != 0, nullptr,
                                world.m_spFont, true)
            : RkEditWin::New(style, 7, maxLength, (switches & 0x40) != 0, nullptr, world.m_spFont);
    control->SetSwallowPaste((switches & 0x10) != 0);
    control->SetDropFocusOnAlt((switches & 0x20) != 0);
    control->SetOwnerWin(ime ? static_cast<RkWin*>(world.m_pkImeOwner) : world.m_pkPlainOwner);
    control->SetFocus();
    const platform::SdlInputSession& session = *world.m_pkSession;
    for (std::size_t at = 2; at + 2 < size; at += 3) {
        const std::uint8_t kind = data[at] % 8;
        const std::uint8_t a = data[at + 1];
        const std::uint8_t b = data[at + 2];
        switch (kind) {
        case 0: { // a key pressed and released, with modifiers
            const platform::KeyCodeEntry* key =
                platform::FindKeyByVirtualKey(kTextEntryKeys[a % kTextEntryKeyCount]);
            const std::uint16_t mods = static_cast<std::uint16_t>(
                ((b & 1) ? platform::kSdlModShift : 0) | ((b & 2) ? platform::kSdlModCtrl : 0) |
                ((b & 4) ? platform::kSdlModAlt : 0) | ((b & 8) ? platform::kSdlModCaps : 0));
            session.PushKey(key->sdlScancode, true, false, mods);
            if (!(b & 0x10)) {
                session.PushKey(key->sdlScancode, false, false, mods);
            }
            break;
        }
        case 1:
            session.PushText(kTextEntryTexts[a % kTextEntryTextCount]);
            break;
        case 2:
            session.PushEditing(kTextEntryTexts[a % (kTextEntryTextCount - 1)], b % 8);
            break;
        case 3:
            session.PushEditing("", 0);
            break;
        case 4: {
            std::string cp949 = platform::Utf8ToCp949Lossy(kTextEntryTexts[a % kTextEntryTextCount]);
            platform::SetClipboardText(cp949);
            break;
        }
        case 5: // the focus goes elsewhere and comes back
            platform::SetKeyboardFocus(nullptr);
            if (b & 1) {
                control->SetFocus();
            }
            break;
        case 6:
            session.PushFocus((b & 1) != 0);
            break;
        default: { // a character byte straight to the control
            platform::WindowMessage message;
            message.m_uiMessage = platform::WM_CHAR;
            message.m_uiWParam = a;
            platform::DispatchToKeyboardFocus(message);
            break;
        }
        }
        PumpTextEntry();
        world.m_pkWindows->ProcessRequests();
        CheckTextEntryControl(*control, static_cast<std::size_t>(maxLength));
    }
    world.m_pkWindows->ProcessRequests();
    platform::ResetKeyboardFocusState();
    platform::ClearWindowMessages();
    platform::ClearVirtualKeyState();
    return 0;
}

} // namespace text_entry_target
