/*
 * Builds the character select panels from their nif layouts and fills them from a character
 * record. Create loads the layout, makes the frame, then hangs texts and buttons on it; a missing
 * layout or frame makes it fail, while a missing menu button or text only leaves its pointer null,
 * which the later methods check. The menu panel starts nothing itself: button ids and the Escape
 * key become calls on the owning CharSelectFrameWork. Both panels read the same packed class bits
 * and turn map names into display names through FindMapDisplayName.
 */
#include "login/CharSelectMenuWin.h"

#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "engine/devices/InputKeyCode.h"
#include "engine/devices/NiInputKeyboard.h"
#include "login/CharSelectFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkTextGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <cstdio>
#include <cstring>
#include <string>

NiImplementRTTI(CharSelectMenuWin, RkWinFrame);
NiImplementRTTI(CharSelectInfoWin, RkWinFrame);

namespace {

constexpr std::int32_t kCharSelectMenuLabelAlign = 5; // centred both ways
constexpr int kCharSelectMenuLabelFont = 3;
constexpr int kCharSelectMenuLineSpacing = 6;
constexpr std::size_t kCharSelectInfoBufferSize = 1024;
const NiColorA kCharSelectMenuWhite(1.0f, 1.0f, 1.0f, 1.0f);

NiColorA CharSelectHighlight() {
    return ColorFromBytes(55, 255, 0, 255);
}

// An id without a text gives an empty string, so the result can go straight to SetText and
// FormatChecked without a null check.
const char* CharSelectMenuText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// The label over the whole of a button, in the highlight colour with a 1-pixel shadow.
RkWinText* CharSelectMenuLabel(RkWinBut* pkButton, std::uint32_t uiText) {
    if (!pkButton) {
        return nullptr;
    }
    RkWinText* pkLabel =
        RkWinText::New(0, 2, static_cast<std::uint32_t>(pkButton->GetWidth()),
                       static_cast<std::uint32_t>(pkButton->GetHeight()), GetFontByIndex(0),
                       pkButton, "CharSelectMenuLabel", 0);
    if (!pkLabel) {
        return nullptr;
    }
    pkLabel->SetAlign(kCharSelectMenuLabelAlign);
    pkLabel->SetFont(GetFontByIndex(kCharSelectMenuLabelFont));
    pkLabel->SetColor(CharSelectHighlight());
    pkLabel->SetText(CharSelectMenuText(uiText));
    pkLabel->Enable(false);
    if (RkTextGeometry* pkGeometry = pkLabel->GetTextGeometry()) {
        pkGeometry->SetShadow(1);
    }
    return pkLabel;
}

// A record's text field as a terminated text of at most `size` bytes.
std::string CharSelectField(std::string_view field) {
    // Without a zero byte find returns npos and the minimum falls back to the whole field; a field
    // of "EldPri" followed by zeros gives the 6 letters.
    return std::string(field.substr(0, std::min(field.find('\0'), field.size())));
}

} // namespace

// Cuts the name at its first zero byte, so a raw fixed-width field can be passed as it stands. The
// result points to the row's bytes and is no copy: callers must not free it, and here they format
// or show it at once.
const char* FindMapDisplayName(std::string_view mapName) {
    const DataRow kRow = FindMapInfoRow(mapName.substr(0, std::min(mapName.find('\0'), mapName.size())));
    // At least one byte must follow the name field, otherwise the size left for the terminator
    // search below would be zero or wrap around.
    if (!kRow || !kRow.Has(MapInfoTab::kNameOffset + MapInfoTab::kNameSize, 1)) {
        return nullptr;
    }
    // The display name is a zero-terminated text inside the row.
    const std::size_t uiOffset = MapInfoTab::kNameOffset + MapInfoTab::kNameSize;
    const char* pcName = reinterpret_cast<const char*>(kRow.Data() + uiOffset);
    // The search stops at the end of the row; a text with no terminator there counts as no name,
    // because a reader of the returned pointer would run past the row.
    if (!std::memchr(pcName, 0, kRow.Size() - uiOffset)) {
        return nullptr;
    }
    return pcName;
}

// --- CharSelectMenuWin ----------------------------------------------------------------------

CharSelectMenuWin::~CharSelectMenuWin() = default;

CharSelectMenuWin* CharSelectMenuWin::New(CharSelectFrameWork* pkOwner) {
    return NewWindow<CharSelectMenuWin>(pkOwner);
}

bool CharSelectMenuWin::Create(CharSelectFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    NiNodePtr spLayout;
    if (!LoadLayout("\\CharSelect\\SelectPanel.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Plane01", pkOwner, "CharSelectMenuWin")) {
        return false;
    }
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    GetLayoutNodeRect(spLayout, "Plane01", x, y, w, h);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(x, y);
    // The text is a child of the panel sprite and takes its size. Without the sprite m_pkInfoText
    // stays null, and ShowNoCharHint and ShowCharInfo then do nothing.
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("TextPanel", nullptr)) {
        m_pkInfoText = RkWinText::New(0, 2, static_cast<std::uint32_t>(pkPanel->GetWidth()),
                                      static_cast<std::uint32_t>(pkPanel->GetHeight()),
                                      GetFontByIndex(0), pkPanel, "CharSelectInfoText", 0);
        if (m_pkInfoText) {
            m_pkInfoText->SetAlign(0);
            if (RkTextGeometry* pkGeometry = m_pkInfoText->GetTextGeometry()) {
                pkGeometry->SetMarkup(true);
                pkGeometry->SetLineSpacing(kCharSelectMenuLineSpacing);
            }
            m_pkInfoText->SetText(CharSelectMenuText(kHintText));
            m_pkInfoText->Enable(false);
            m_pkInfoText->SetFont(GetFontByIndex(kCharSelectMenuLabelFont));
        }
    }
    m_pkCreateBut = kBuilder.CreateBut(CMD_CREATE, "CreatCharNor", "CreatCharClick",
                                       "CreatCharOver", nullptr, nullptr);
    // Only the create and start labels are kept, because HighlightStart recolours them later; the
    // other two keep the colour they get here.
    m_pkCreateLabel = CharSelectMenuLabel(m_pkCreateBut, kCreateText);
    if (m_pkCreateBut) {
        m_pkCreateBut->SetClickSound(false);
    }
    m_pkDeleteBut = kBuilder.CreateBut(CMD_DELETE, "DelCharNor", "DelCharClick", "DelCharOver",
                                       nullptr, nullptr);
    CharSelectMenuLabel(m_pkDeleteBut, kDeleteText);
    m_pkStartBut = kBuilder.CreateBut(CMD_START, "StartNor", "StartClick", "StartOver", nullptr,
                                      nullptr);
    m_pkStartLabel = CharSelectMenuLabel(m_pkStartBut, kStartText);
    m_pkBackBut = kBuilder.CreateBut(CMD_BACK, "PrePageNor", "PrePageClick", "PrePageOver",
                                     nullptr, nullptr);
    CharSelectMenuLabel(m_pkBackBut, kBackText);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 1.0f);
    SetMovable(false);
    return true;
}

void CharSelectMenuWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    const NiInputKeyboard* pkKeys = pkMgr ? pkMgr->GetKeyboard() : nullptr;
    // Escape is read from the keyboard here and does not pass through OnCommand, so the state of
    // the back button has no effect on it.
    if (pkKeys && pkKeys->KeyWentDown(KEY_ESCAPE) && m_pkOwner) {
        m_pkOwner->BackToWorldSelect();
    }
}

void CharSelectMenuWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (!m_pkOwner) {
        return;
    }
    switch (iId) {
    case CMD_CREATE:
        m_pkOwner->OpenCreate();
        break;
    case CMD_DELETE:
        m_pkOwner->OpenDelete();
        break;
    case CMD_START:
        m_pkOwner->StartGame();
        break;
    case CMD_BACK:
        m_pkOwner->BackToWorldSelect();
        break;
    default:
        break;
    }
}

void CharSelectMenuWin::SetStartDeleteEnabled(bool bEnable) {
    if (m_pkStartBut) {
        m_pkStartBut->Enable(bEnable);
    }
    if (m_pkDeleteBut) {
        m_pkDeleteBut->Enable(bEnable);
    }
}

// CharSelectMenuLabel gives both labels the highlight colour, so they look alike until the first
// call here. Each label is checked by itself, since one may exist without the other.
void CharSelectMenuWin::HighlightStart(bool bStart) {
    RkWinText* pkLit = bStart ? m_pkStartLabel : m_pkCreateLabel;
    RkWinText* pkPlain = bStart ? m_pkCreateLabel : m_pkStartLabel;
    if (pkLit) {
        pkLit->SetColor(CharSelectHighlight());
    }
    if (pkPlain) {
        pkPlain->SetColor(kCharSelectMenuWhite);
    }
}

void CharSelectMenuWin::ShowNoCharHint() {
    if (m_pkInfoText) {
        m_pkInfoText->SetText(CharSelectMenuText(kNoCharText));
    }
}

void CharSelectMenuWin::ShowCharInfo(const CharSlotInfo* pkRecord) {
    if (!pkRecord || !m_pkInfoText) {
        return;
    }
    const std::string_view kMap = pkRecord->GetMapName();
    // Names that begin with GuildT04 share one lookup key: whatever follows those 8 letters is
    // dropped. Other names are looked up in full.
    const std::string kKey = kMap.substr(0, 8) == "GuildT04" ? std::string("GuildT04")
                                                              : CharSelectField(kMap);
    const char* pcDisplay = FindMapDisplayName(kKey);
    if (!pcDisplay) {
        return;
    }
    const std::string kName = CharSelectField(pkRecord->GetName());
    std::string kText;
    if (CharSelectField(kMap) == "EldPri") {
        kText = FormatChecked(CharSelectMenuText(kInfoTextEldPri), {std::string_view(kName), pcDisplay});
    } else {
        // The class sits in bits 2 to 6 of byte 44: for 173 the shift gives 43 and the mask leaves
        // 11, dropping bits 0, 1 and 7. The shift binds tighter than the mask, so no brackets are
        // needed.
        const std::uint8_t ucJob = pkRecord->U8(44) >> 2 & 31;
        kText = FormatChecked(CharSelectMenuText(kInfoText),
                              {std::string_view(kName), static_cast<int>(pkRecord->GetLevel()),
                               GetClassNameText(ucJob), pcDisplay});
    }
    // A text of 1024 bytes or more is cut to 1023; one of exactly 1023 passes unchanged.
    if (kText.size() >= kCharSelectInfoBufferSize) {
        kText.resize(kCharSelectInfoBufferSize - 1);
    }
    m_pkInfoText->SetText(kText.c_str());
}

void CharSelectMenuWin::SetControlsEnabled(bool bEnable) {
    // The order matters: this call also switches the back button, so it has to be enabled again
    // afterwards. That leaves the player a way out while the rest is off.
    EnableChildren(bEnable);
    if (m_pkBackBut) {
        m_pkBackBut->Enable(true);
        m_pkBackBut->EnableChildren(true);
    }
}

// --- CharSelectInfoWin ----------------------------------------------------------------------

CharSelectInfoWin::~CharSelectInfoWin() = default;

CharSelectInfoWin* CharSelectInfoWin::New(CharSelectFrameWork* pkOwner) {
    return NewWindow<CharSelectInfoWin>(pkOwner);
}

// Unlike the menu panel it also needs an interface texture, which is tested before the layout is
// loaded. The four text row nodes are required, the two gauge nodes optional.
bool CharSelectInfoWin::Create(CharSelectFrameWork* pkOwner) {
    NiSourceTexture* pkTheme = GetInterfaceTexture(kPanelTexture);
    NiNodePtr spLayout;
    if (!pkTheme || !LoadLayout("\\CharSelect\\SelectCharCharInfo.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "CharInfoPanel", pkOwner, "CharSelectInfoWin", pkTheme)) {
        return false;
    }
    SetPos(32, 47);
    RkFont* pkFont = GetFontByIndex(0);
    // Ties a layout node to its label text and to the member that receives the value window, so
    // one loop can fill different members.
    struct Row {
        const char* m_pcNode;
        std::uint32_t m_uiLabel;
        RkWinText** m_ppkValue;
    };
    const Row akRows[] = {{"Name", 0x4EA49695, &m_pkNameText},
                          {"Level", 0x98A49F99, &m_pkLevelText},
                          {"Job", 0x96B28AA0, &m_pkJobText},
                          {"Position", 0xA4F6EBEC, &m_pkPositionText}};
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    for (const Row& kRow : akRows) {
        if (!GetLayoutNodeRect(spLayout, kRow.m_pcNode, x, y, w, h)) {
            return false;
        }
        *kRow.m_ppkValue = RkWinText::New(x, y + 2, static_cast<std::uint32_t>(w),
                                          static_cast<std::uint32_t>(h), pkFont, this,
                                          kRow.m_pcNode, 0);
        if (*kRow.m_ppkValue) {
            (*kRow.m_ppkValue)->SetAlign(1);
        }
        // The label stands 42 pixels left of its value and one pixel higher: for a node at 100, 20
        // the value goes to 100, 22 and the label to 58, 21.
        if (RkWinText* pkLabel = RkWinText::New(x - 42, y + 1, static_cast<std::uint32_t>(w),
                                                static_cast<std::uint32_t>(h), pkFont, this,
                                                "CharInfoLabel", 0)) {
            pkLabel->SetColor(kCharSelectMenuWhite);
            pkLabel->SetText(CharSelectMenuText(kRow.m_uiLabel));
        }
    }
    // The gauges' texts take the size of the position row.
    const std::int32_t iRowW = w;
    // The copies are needed because the gauge loop reuses w and h for the gauge nodes' own
    // rectangles.
    const std::int32_t iRowH = h;
    const Row akGauges[] = {{"HpDark", 0x485F49A4, &m_pkHpText}, {"SpDark", 0x535F49A4, &m_pkSpText}};
    for (const Row& kGauge : akGauges) {
        // A missing gauge is skipped; its member stays null, which SetChar allows for.
        if (!GetLayoutNodeRect(spLayout, kGauge.m_pcNode, x, y, w, h)) {
            continue;
        }
        AddLayoutSprite(spLayout, kGauge.m_pcNode, 0, pkTheme);
        *kGauge.m_ppkValue = RkWinText::New(x, y + 1, static_cast<std::uint32_t>(iRowW),
                                            static_cast<std::uint32_t>(iRowH), pkFont, this,
                                            kGauge.m_pcNode, 0);
        if (RkWinText* pkLabel = RkWinText::New(x - 42, y + 1, static_cast<std::uint32_t>(iRowW),
                                                static_cast<std::uint32_t>(iRowH), pkFont, this,
                                                "CharInfoLabel", 0)) {
            pkLabel->SetColor(kCharSelectMenuWhite);
            pkLabel->SetText(CharSelectMenuText(kGauge.m_uiLabel));
        }
    }
    SetMovable(false);
    return true;
}

void CharSelectInfoWin::SetChar(const CharSlotInfo* pkRecord) {
    RkWinText* apkAll[] = {m_pkNameText, m_pkLevelText, m_pkJobText,
                           m_pkPositionText, m_pkHpText, m_pkSpText};
    if (!pkRecord) {
        for (RkWinText* pkText : apkAll) {
            if (pkText) {
                pkText->SetText("");
            }
        }
        return;
    }
    if (m_pkNameText) {
        m_pkNameText->SetText(CharSelectField(pkRecord->GetName()).c_str());
    }
    if (m_pkLevelText) {
        char acLevel[16];
        std::snprintf(acLevel, sizeof(acLevel), "%d", static_cast<int>(pkRecord->GetLevel()));
        m_pkLevelText->SetText(acLevel);
    }
    if (m_pkJobText) {
        // Uses the same bits of byte 44 as ShowCharInfo, so both places must change together. The
        // temporary string gives c_str a terminated text that lives until SetText returns.
        m_pkJobText->SetText(std::string(GetClassNameText(pkRecord->U8(44) >> 2 & 31)).c_str());
    }
    if (m_pkPositionText) {
        if (const char* pcDisplay = FindMapDisplayName(pkRecord->GetMapName())) {
            m_pkPositionText->SetText(pcDisplay);
        }
    }
    for (RkWinText* pkText : {m_pkHpText, m_pkSpText}) {
        if (pkText) {
            pkText->SetText("");
        }
    }
}
