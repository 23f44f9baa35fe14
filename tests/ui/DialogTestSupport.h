#pragma once
// The dialog tests: the control tests' window manager with a private data folder that
// holds the interface textures and the dialog layouts (written by the layout writer),
// the game face in the font slots, a keyboard whose keys a test presses frame by frame,
// and a framework that records the messages it hears and queues.

#include "app/RkFrameWork.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/devices/NiInputKeyboard.h"
#include "platform/KeyboardFocus.h"
#include "platform/WindowMessages.h"
#include "tests/support/TestDataRoot.h"
#include "tests/ui/DialogTestKeyboard.h"
#include "tests/ui/LayoutTestSupport.h"
#include "tools/demodata/TgaWriter.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

// A framework that records the messenger messages it hears ("msg<id>:<int at the data>"
// for the answers 27 and 28, "msg<id>" otherwise) and the framework messages it is given.
class DialogTestFrameWork : public RkFrameWork {
public:
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        std::string kEntry = "msg" + std::to_string(uiId);
        if ((uiId == 27 || uiId == 28) && pvData) {
            kEntry += ":" + std::to_string(*static_cast<const int*>(pvData));
        }
        m_kHeard.push_back(kEntry);
    }
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override {
        m_kQueued.push_back(std::to_string(iKind) + "/" + std::to_string(a) + "/" +
                            std::to_string(b));
    }
    // The queued messages, delivered now.
    std::vector<std::string> TakeQueued() {
        DispatchQueuedMessages();
        std::vector<std::string> kTaken;
        kTaken.swap(m_kQueued);
        return kTaken;
    }
    std::vector<std::string> TakeHeard() {
        std::vector<std::string> kTaken;
        kTaken.swap(m_kHeard);
        return kTaken;
    }

    std::vector<std::string> m_kHeard;
    std::vector<std::string> m_kQueued;
};

// A one-colour picture as the data writes it (32-bit TGA).
inline std::vector<std::uint8_t> DialogTestTga(std::uint16_t w, std::uint16_t h) {
    return WriteTga32(w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4, 0xC0));
}

// The message frame: a 300 x 150 panel, the buttons of every style, the text input's
// field and the item slot.
inline constexpr const char* kDialogTestMessageWin = R"(root MessageWin
texture iface file "MainInterface.tga" size 64 64
texture btn color 90 90 110 255 size 48 8
texture theme color 100 120 200 40 size 8 8
quad Panel01 0 0 300 150 texture iface uv 0 0 32 32
quad Theme 2 2 296 146 texture theme alpha
quad BtnNor01 110 116 80 24 texture btn uv 0 0 16 8
quad BtnClick01 110 116 80 24 texture btn uv 16 0 16 8
quad BtnOver01 110 116 80 24 texture btn uv 32 0 16 8
quad BtnNor02 60 116 80 24 texture btn uv 0 0 16 8
quad BtnClick02 60 116 80 24 texture btn uv 16 0 16 8
quad BtnOver02 60 116 80 24 texture btn uv 32 0 16 8
quad BtnNor03 160 116 80 24 texture btn uv 0 0 16 8
quad BtnClick03 160 116 80 24 texture btn uv 16 0 16 8
quad BtnOver03 160 116 80 24 texture btn uv 32 0 16 8
quad BtnNor04 160 116 80 24 texture btn uv 0 0 16 8
quad BtnNor06 6 116 70 24 texture btn uv 0 0 16 8
quad BtnNor07 78 116 70 24 texture btn uv 0 0 16 8
quad BtnNor08 150 116 70 24 texture btn uv 0 0 16 8
quad BtnNor09 222 116 70 24 texture btn uv 0 0 16 8
quad LotInput 50 60 200 20 texture iface uv 0 32 32 8
quad ItemSlot 133 44 34 34 texture btn
quad Text01 30 82 240 16
)";

// The input box: a prompt place, the field and OK / Cancel.
inline constexpr const char* kDialogTestAddFriendList = R"(root AddFriendList
texture panel color 30 34 52 255 size 8 8
texture btn color 90 90 110 255 size 8 8
quad Panel01 0 0 280 120 texture panel
quad TextBox 20 14 240 18
quad InputBox 40 44 190 18 texture panel
quad BtnNor02 50 84 80 24 texture btn
quad BtnNor03 150 84 80 24 texture btn
)";

// The number pad: frame, panels, the display's text place and field, and every key.
inline constexpr const char* kDialogTestCalculator = R"(root Calculator
texture iface file "MainInterface.tga" size 64 64
texture key color 90 90 110 255 size 8 8
quad Frame 0 0 200 276 texture iface uv 0 0 32 32
quad Panel01 10 10 180 66 texture iface uv 32 0 32 32
quad Panel02 10 80 180 146 texture iface uv 32 32 32 32
quad CalTex 14 12 172 36
quad CalNumInput 14 52 172 20
quad OkNor 30 240 64 24 texture key
quad OkClick 30 240 64 24 texture key
quad CancelNor 106 240 64 24 texture key
repeat 10 columns 4 step 42 34 first 0
quad CalNum%02d 16 86 40 30 texture key
quad CalNum000 58 188 40 30 texture key
quad CalMax 142 86 40 30 texture key
quad CalClear 142 120 40 30 texture key
quad PlusNor 142 154 40 30 texture key
quad MinusNor 100 188 40 30 texture key
)";

class DialogTest : public LayoutButtonTest {
protected:
    const char* GetLayoutDescription() const override { return kDialogTestMessageWin; }

    void SetUp() override {
        LayoutButtonTest::SetUp();
        ReleaseInterfaceTextures();
        RkWinFrame::ReleaseLayoutCache();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        platform::ResetKeyboardFocusState();
        SetGameFace("verdana");
        m_kData.WriteBytes("ResMenu/Game/MainInterface.tga", DialogTestTga(64, 64));
        m_kData.WriteBytes("ResMenu/Common/FrameBox.tga", DialogTestTga(32, 32));
        WriteLayout("MessageWin", kDialogTestMessageWin);
        WriteLayout("AddFriendList", kDialogTestAddFriendList);
        WriteLayout("Calculator", kDialogTestCalculator);
        m_spKeyboard = new DialogTestKeyboard;
        m_kMgr.SetInputDevices(m_spKeyboard, nullptr);
    }
    void TearDown() override {
        m_kMgr.SetInputDevices(nullptr, nullptr);
        m_spKeyboard = nullptr;
        platform::ResetKeyboardFocusState();
        LayoutButtonTest::TearDown();
        ReleaseInterfaceTextures();
        RkWinFrame::ReleaseLayoutCache();
        NiImageConverter::SetImageConverter(new NiImageConverter);
        ResetFontSlots();
    }

    // "ResMenu/Game/<name>.nif" from a description (read afresh by the next window).
    void WriteLayout(const char* pcName, const char* pcDescription) {
        RkWinFrame::ReleaseLayoutCache();
        std::string kError;
        ASSERT_TRUE(WriteLayoutFile(pcDescription,
                                    m_kData.Real(std::string("ResMenu/Game/") + pcName + ".nif"),
                                    kError))
            << kError;
        platform::PathResolver::Instance().ForgetListings();
    }

    // One frame of the manager: the keys held, the input step, then the request pass.
    void KeyFrame(const std::set<std::uint32_t>& kHeld) {
        m_spKeyboard->Frame(kHeld);
        m_kMgr.ProcessInput(false);
        m_kMgr.ProcessRequests();
    }

public:
    // Dispatches the messages to the focused field as the pump does, then the request
    // passes an answer takes.
    void Send(std::initializer_list<std::pair<std::uint32_t, std::uintptr_t>> kMessages) {
        for (const auto& [uiId, wparam] : kMessages) {
            platform::WindowMessage kMessage;
            kMessage.m_uiMessage = uiId;
            kMessage.m_uiWParam = wparam;
            platform::DispatchToKeyboardFocus(kMessage);
        }
        for (int iPass = 0; iPass < 4; ++iPass) {
            m_kMgr.ProcessRequests();
        }
    }
    void Type(const std::string& kText) {
        for (char c : kText) {
            Send({{platform::WM_CHAR, static_cast<std::uint8_t>(c)}});
        }
    }
    void PressKey(std::uint8_t ucKey, std::uint8_t ucChar) {
        Send({{platform::WM_KEYDOWN, ucKey}, {platform::WM_CHAR, ucChar}, {platform::WM_KEYUP, ucKey}});
    }
    // Clicks the window's button of the command and runs the request passes.
    void Click(RkWin* pkWin, std::int32_t iCommand) {
        RkWinBut* pkButton = FindButton(pkWin, iCommand);
        ASSERT_NE(pkButton, nullptr) << "no button " << iCommand;
        pkButton->FireCommand();
        for (int iPass = 0; iPass < 2; ++iPass) {
            m_kMgr.ProcessRequests();
        }
    }

protected:
    // The button right under `pkWin` with the command, or null.
    static RkWinBut* FindButton(RkWin* pkWin, std::int32_t iCommand) {
        std::int32_t index = 0;
        while (RkWin* pkChild = pkWin->GetNextChildWin(index)) {
            auto* pkButton = NiDynamicCast<RkWinBut>(pkChild);
            if (pkButton && pkButton->GetCommandId() == iCommand) {
                return pkButton;
            }
        }
        return nullptr;
    }

    // The commands of the buttons right under the window, in child order.
    static std::vector<std::int32_t> ButtonCommands(RkWin* pkWin) {
        std::vector<std::int32_t> kCommands;
        std::int32_t index = 0;
        while (RkWin* pkChild = pkWin->GetNextChildWin(index)) {
            if (auto* pkButton = NiDynamicCast<RkWinBut>(pkChild)) {
                kCommands.push_back(pkButton->GetCommandId());
            }
        }
        return kCommands;
    }

    TestDataRoot m_kData{"dialogs"};
    NiPointer<DialogTestKeyboard> m_spKeyboard;
};
