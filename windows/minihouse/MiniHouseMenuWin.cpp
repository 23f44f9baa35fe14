/*
 * Shows the mini house menu and turns its buttons into messages for the game framework. Create
 * makes the buttons from a table and keeps pointers only to those whose look changes later. Update
 * then sets the rest and private store buttons each frame from the main character's state, while
 * OnCommand queues the chosen action and closes the menu. The rest button is also registered with
 * the tutorial as a blink target, from Create until the destructor clears it.
 */
#include "windows/minihouse/MiniHouseMenuWin.h"

#include "actors/MainChar.h"
#include "data/TextData.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "script/Tutorial.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t kHouseMenuThemeTexture = 19;
const NiColorA kHouseMenuEnabled(1.0f, 1.0f, 1.0f, 1.0f);
// The value 0.501961 is 128/255, a middle grey.
const NiColorA kHouseMenuDisabled(0.501961f, 0.501961f, 0.501961f, 1.0f);
const NiColorA kHouseMenuTitle(1.0f, 1.0f, 0.0f, 1.0f);

const char* HouseMenuText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// A button enabled or not, its label in the matching colour with the text.
void SetHouseMenuButton(RkWinBut* pkButton, RkWinText* pkLabel, bool bEnabled, std::uint32_t uiText) {
    if (pkButton) {
        pkButton->Enable(bEnabled);
    }
    if (pkLabel) {
        pkLabel->SetColor(bEnabled ? kHouseMenuEnabled : kHouseMenuDisabled);
        pkLabel->SetText(HouseMenuText(uiText));
    }
}

} // namespace

MiniHouseMenuWin::~MiniHouseMenuWin() {
    // The tutorial keeps no pointer to a button that is gone.
    if (Tutorial* pkTutorial = Tutorial::GetInstance(); pkTutorial && m_pkRest) {
        pkTutorial->RegisterBlinkTarget(Tutorial::BLINK_MINIHOUSE_REST, nullptr);
    }
}

MiniHouseMenuWin* MiniHouseMenuWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<MiniHouseMenuWin>(pkOwner);
}

bool MiniHouseMenuWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook("Game\\MiniHouseMenu.nif load fail", "LoadFail", 0);
        }
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    // Both rectangles are read before the frame is made, so a layout lacking either node fails
    // without a frame having been created.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, tw, th) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "MiniHouseMenuWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kHouseMenuThemeTexture));
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateSpr("Panel02", nullptr);
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    if (RkWinText* pkTitle = RkWinText::New(tx - fx, ty - fy, static_cast<std::uint32_t>(std::max(tw, 1)),
                                            static_cast<std::uint32_t>(std::max(th, 1)), GetFontByIndex(7), this,
                                            nullptr, 0)) {
        pkTitle->SetAlign(1);
        pkTitle->SetColor(kHouseMenuTitle);
        pkTitle->SetText(HouseMenuText(kTitleText));
        pkTitle->Enable(false);
    }
    struct ButtonSpec {
        std::int32_t m_iCommand;
        const char* m_pcPrefix;
        std::uint32_t m_uiText;
        // These point at the members that receive the button and its label. They are null for
        // buttons that never change after creation.
        RkWinBut** m_ppkButton;
        RkWinText** m_ppkLabel;
    };
    // The prefixes are completed with "Nor", "Click" and "Over", so "Entance" gives "EntanceNor".
    // Their spelling must match the layout's nodes.
    const ButtonSpec aSpecs[] = {
        {CMD_REST, "Rest", kRestText, &m_pkRest, &m_pkRestLabel},
        {CMD_PRIVATE_STORE, "PrivatStore", kPrivateStoreText, &m_pkPrivateStore, &m_pkPrivateStoreLabel},
        {CMD_ENTRANCE, "Entance", kEntranceText, &m_pkEntrance, &m_pkEntranceLabel},
        {CMD_CHANGE, "Change", kChangeText, nullptr, nullptr},
        {CMD_QUIT, "Quit", kQuitText, nullptr, nullptr},
    };
    for (const ButtonSpec& kSpec : aSpecs) {
        const std::string kPrefix = kSpec.m_pcPrefix;
        RkWinBut* pkButton = kBuilder.CreateBut(kSpec.m_iCommand, (kPrefix + "Nor").c_str(),
                                                (kPrefix + "Click").c_str(), (kPrefix + "Over").c_str(), nullptr,
                                                nullptr);
        RkWinText* pkLabel = kBuilder.CreateCaption(pkButton, HouseMenuText(kSpec.m_uiText), kHouseMenuEnabled, 5);
        // Only the button pointer is tested, so a row must give both targets or neither.
        if (kSpec.m_ppkButton) {
            *kSpec.m_ppkButton = pkButton;
            *kSpec.m_ppkLabel = pkLabel;
        }
    }
    // The tutorial's first lesson makes the rest button blink.
    if (Tutorial* pkTutorial = Tutorial::GetInstance(); pkTutorial && m_pkRest) {
        pkTutorial->RegisterBlinkTarget(Tutorial::BLINK_MINIHOUSE_REST, m_pkRest);
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

// Null keeps the present label. Update does not touch the entrance button, so a text set here
// lasts.
void MiniHouseMenuWin::SetEntranceLabel(const char* pcText) {
    if (pcText && m_pkEntranceLabel) {
        m_pkEntranceLabel->SetText(pcText);
    }
}

void MiniHouseMenuWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Without a main character the buttons keep their last look.
    if (!g_pkMainChar) {
        return;
    }
    const std::uint8_t ucState = g_pkMainChar->GetState();
    // While resting, the same button serves to stand up: its text changes but its command stays
    // CMD_REST, and the private store is blocked.
    if (ucState == kRestingState) {
        SetHouseMenuButton(m_pkPrivateStore, m_pkPrivateStoreLabel, false, kPrivateStoreText);
        SetHouseMenuButton(m_pkRest, m_pkRestLabel, true, kStandUpText);
        return;
    }
    const bool bFree = ucState != kBusyState;
    SetHouseMenuButton(m_pkPrivateStore, m_pkPrivateStoreLabel, bFree, kPrivateStoreText);
    // The rest text is written again on each pass, which is what replaces the stand-up text once
    // the character has left the resting state.
    SetHouseMenuButton(m_pkRest, m_pkRestLabel, bFree, kRestText);
}

void MiniHouseMenuWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // If the owner is not the game framework, the command is dropped whole and the menu stays
    // open.
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    if (!pkGame) {
        return;
    }
    const bool bInHouse = GameFrameWork::GetMiniHouseState() != 0;
    switch (iId) {
    case CMD_REST:
        pkGame->QueueMessage(kRestMessage, 0, 0);
        break;
    case CMD_PRIVATE_STORE:
        // A store can't be opened inside a house: the player gets a message instead, and the menu
        // still closes through the break.
        if (bInHouse) {
            pkGame->ShowSystemMessage(HouseMenuText(kNoStoreInHouseText));
        } else {
            pkGame->QueueMessage(kPrivateStoreMessage, 0, 0);
        }
        break;
    case CMD_ENTRANCE:
        pkGame->QueueMessage(bInHouse ? kEntranceInsideMessage : kEntranceOutsideMessage, 0, 0);
        break;
    case CMD_EDIT:
        pkGame->QueueMessage(kEditMessage, 0, 0);
        break;
    case CMD_CHANGE:
        pkGame->QueueMessage(kChangeMessage, 0, 0);
        break;
    // Quit has no message of its own; it only reaches the close event below.
    case CMD_QUIT:
        break;
    case CMD_HELP:
        pkGame->ShowPlayGuide("MiniHouseMenu");
        // Help returns early, so the menu stays open beside the guide.
        return;
    default:
        return;
    }
    // Reached by each case that breaks. The action is queued before the close event is posted.
    PostEvent(this, EVENT_CLOSE, 0, 0);
}
