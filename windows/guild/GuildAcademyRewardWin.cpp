/*
 * Holds the common base of the academy reward windows and the money reward window built on it. The
 * base reads the layout, refreshes the figures on every update, handles the reset question and
 * asks the zone server for the storage. The money window adds an amount grid, four units to each
 * level bracket, which Fill writes from a server message and Register sends back. After a fill the
 * storage contents are requested, and closing the window sends the matching give-up message.
 * Registering and resetting go to the world server and are open only to the academy's master.
 */
#include "windows/guild/GuildAcademyRewardWins.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/Money.h"
#include "game/GameFrameWork.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/guild/AcademyStorageModel.h"
#include "windows/guild/GuildAcademyButtons.h"
#include "windows/guild/GuildAcademyListWin.h"
#include "windows/guild/GuildAcademyStorageWin.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildTask.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const NiColorA kRewardWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kRewardTitleColour(1.0f, 1.0f, 0.0f, 1.0f);
constexpr int kRewardTitleFont = 7;
constexpr int kRewardTitleAlign = 1;
constexpr int kRewardInfoAlign = 4;
constexpr int kRewardMoneyAlign = 6;
constexpr int kRewardResetStyle = 2;
// The order gem, gold, silver, copper is the index order of every four-unit array below, so
// reordering these names would put amounts into the wrong fields.
constexpr const char* kRewardMoneyUnits[4] = {"GemInput", "GoldInput", "SilverInput", "CopperInput"};

// A disabled text over a frame-relative rectangle.
RkWinText* RewardText(RkWin* pkParent, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, int iFont,
                      int iAlign, const char* pcText) {
    // Width and height are raised to at least 1 before the unsigned cast. A height of -10, as from
    // a 20-high node less 30, would otherwise become an enormous number.
    RkWinText* text = RkWinText::New(x, y, static_cast<std::uint32_t>(std::max(w, 1)),
                                     static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(iFont), pkParent,
                                     nullptr, 0);
    if (text) {
        text->SetAlign(iAlign);
        text->SetText(pcText ? pcText : "");
        text->Enable(false);
    }
    return text;
}

} // namespace

GuildAcademyRewardWin::~GuildAcademyRewardWin() = default;

// Without academy data the answer is no, so registering and resetting are refused until the data
// is there.
bool GuildAcademyRewardWin::IsMasterSelf() {
    const CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy();
    return academy && academy->IsMasterSelf();
}

bool GuildAcademyRewardWin::BuildHead(const RewardHead& kHead, IDirectMessenger* pkOwner, UIUtil& kBuilder,
                                      NiNodePtr& spLayout) {
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    std::int32_t ix = 0, iy = 0, iw = 0, ih = 0;
    // The layout and its needed nodes are checked before the frame is created, so a failure here
    // leaves no half-built window. The rectangles read on the way are used further down.
    if (!LoadLayout(kHead.m_pcFile, spLayout) || !spLayout->GetObjectByName("WinTitle") ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !GetLayoutNodeRect(spLayout, "GuildInfoText", ix, iy, iw, ih) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, kHead.m_pcFrameName)) {
        return false;
    }
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // Layout rectangles share one coordinate system with the frame; this origin, like the
    // subtractions of fx and fy below, makes positions relative to the frame.
    kBuilder.SetOrigin(fx, fy);
    for (const char* panel : {"Theme", "IconSlot"}) {
        if (RkWinSpr* sprite = kBuilder.CreateSpr(panel, nullptr)) {
            sprite->Enable(false);
        }
    }
    if (RkWinText* title = kBuilder.CreateTextAtNode("WinTitle", AcademyWinText(kHead.m_uiTitleText),
                                                     kRewardTitleColour, kRewardTitleAlign)) {
        title->Enable(false);
    }
    kBuilder.CreateBut(kHead.m_iCloseCommand, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    // The help button is optional: a layout without this node gets none, and the build still
    // succeeds.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(kHead.m_iHelpCommand, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    for (const char* panel : {"Panel01", "Panel02"}) {
        if (RkWinSpr* sprite = kBuilder.CreateSpr(panel, nullptr)) {
            sprite->Enable(false);
        }
    }
    // The figures a little above the node, the explanation below them.
    m_pkStatusText = RewardText(this, ix - fx, iy - fy - 5, iw, ih, kRewardTitleFont, kRewardInfoAlign, "");
    m_pkInfoText = RewardText(this, ix - fx, iy - fy + 30, iw, ih - 30, kRewardTitleFont, kRewardInfoAlign,
                              AcademyWinText(kInfoText));
    for (std::size_t i = 0; i < 4; ++i) {
        // The suffix chooses the nodes for the storage money: "GemInput" with "11" gives
        // "GemInput11". A unit whose node is absent keeps no text, and Refresh skips it.
        const std::string node = std::string(kRewardMoneyUnits[i]) + kHead.m_pcMoneySuffix;
        std::int32_t x = 0, y = 0;
        if (GetLayoutNodeRect(spLayout, node.c_str(), x, y, w, h)) {
            if (RkWinSpr* field = kBuilder.CreateSpr(node.c_str(), nullptr)) {
                field->Enable(false);
            }
            m_apkMoneyText[i] = RewardText(this, x - fx, y - fy, w, h, 0, kRewardMoneyAlign, "");
        }
    }
    return true;
}

// Takes three commands in a row starting at iFirstCommand, so the derived window must number
// register, reset and storage consecutively.
void GuildAcademyRewardWin::BuildButtons(UIUtil& kBuilder, std::int32_t iFirstCommand) {
    MakeAcademyButton(kBuilder, iFirstCommand, "Btn01", AcademyWinText(kRegisterCaption));
    MakeAcademyButton(kBuilder, iFirstCommand + 1, "Btn02", AcademyWinText(kResetCaption));
    MakeAcademyButton(kBuilder, iFirstCommand + 2, "Btn03", AcademyWinText(kStorageCaption));
}

// The figures are read anew on each update, so changes in members, academy values or storage money
// appear without any notification.
void GuildAcademyRewardWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    Refresh();
}

void GuildAcademyRewardWin::Refresh() {
    const CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy();
    const CGuildAcademyMember* members = GuildAcademyMemberTask::GetClientGuildAcademyMember();
    if (m_pkStatusText) {
        m_pkStatusText->Show(true);
        // Absent members or academy data count as 0, so the line can be shown before any data has
        // arrived.
        const int online = members ? members->CountOnline() : 0;
        const int count = members ? static_cast<int>(members->GetCount()) : 0;
        const std::uint32_t valueB = academy ? academy->GetValue(1) : 0;
        const std::uint32_t valueA = academy ? academy->GetValue(0) : 0;
        // The argument order must fit the format text: online members, all members, then value 1
        // before value 0.
        m_pkStatusText->SetText(FormatChecked(AcademyWinText(kStatusText), {FormatArg(online), FormatArg(count),
                                                                           FormatArg(valueB), FormatArg(valueA)})
                                    .c_str());
    }
    if (m_pkInfoText) {
        m_pkInfoText->Show(true);
    }
    // Splits one total into its four units, in the same order as kRewardMoneyUnits.
    const std::uint64_t money = GetAcademyStorageMoney();
    const std::uint64_t parts[4] = {GetMoneyGem(money), GetMoneyGold(money), GetMoneySilver(money),
                                    GetMoneyCopper(money)};
    for (std::size_t i = 0; i < 4; ++i) {
        if (m_apkMoneyText[i]) {
            m_apkMoneyText[i]->SetText(std::to_string(parts[i]).c_str());
        }
    }
}

MsgBox* GuildAcademyRewardWin::GetConfirmBox() const {
    // Goes through RkWin because the member holds the box as a plain window. Only AskReset stores
    // one there, and it is a MsgBox.
    return static_cast<MsgBox*>(static_cast<RkWin*>(m_spConfirmBox));
}

// The body is the single asker byte: AskForStorageContents passes the window's own m_ucAsker,
// OpenStorage passes 0.
void GuildAcademyRewardWin::RequestStorage(std::uint8_t ucAsker) {
    NetMgr::Instance().SendToZone(kDepartment, kStorageRequest, &ucAsker, 1);
}

void GuildAcademyRewardWin::AskForStorageContents() {
    RequestStorage(m_ucAsker);
    m_bStorageReplyPending = true;
}

void GuildAcademyRewardWin::OnClose() {
    // Sent with the same asker byte as AskForStorageContents, so the server can match it to this
    // window's request.
    NetMgr::Instance().SendToZone(kDepartment, kStorageGiveUp, &m_ucAsker, 1);
}

void GuildAcademyRewardWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // The reset question's answer; any sender, as the box answers through its parents.
    (void)pkFrom;
    if (uiId != kAnswerMessage || !pvData || !m_spConfirmBox) {
        return;
    }
    // Forgotten before the answer is looked at, so a second answer to the same question finds no
    // box and cannot send another reset.
    m_spConfirmBox = nullptr;
    // Only the answer 0 sends the reset; with any other value the question just ends.
    if (*static_cast<const std::int32_t*>(pvData) == 0) {
        SendReset();
    }
}

void GuildAcademyRewardWin::Tell(const char* pcText) {
    // The owner is used directly when it is the game framework. Otherwise the text goes to the
    // parent target as a message, and a null text becomes an empty one on both ways.
    if (auto* game = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        game->ShowSystemMessage(pcText ? pcText : "");
    } else if (IDirectMessenger* target = GetParentTarget()) {
        // Without the game framework the academy task hands the text on.
        target->OnMessage(GuildAcademyTask::kPostText, const_cast<char*>(pcText ? pcText : ""), this);
    }
}

void GuildAcademyRewardWin::CloseWin() {
    // The tooltip is hidden first, so that it does not stay on screen after its window has closed.
    HideAcademyTooltip(this);
    if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
        manager->Close(this);
    }
}

void GuildAcademyRewardWin::ShowHelp(const char* pcGuide) {
    if (GameFrameWork* game = GameFrameWork::Find()) {
        game->ShowPlayGuide(pcGuide);
    }
}

void GuildAcademyRewardWin::AskReset() {
    // Checked before the question is put, so anyone but the master gets a refusal text and no box.
    if (!IsMasterSelf()) {
        Tell(AcademyWinText(kResetRefusedText));
        return;
    }
    if (MsgBox* box = ShowMsgBoxModal(kRewardResetStyle, AcademyWinText(kResetAskText))) {
        m_spConfirmBox = box;
        // Routes the answer back to this window's OnMessage, which accepts it only while
        // m_spConfirmBox is set.
        box->SetParentTarget(this);
    }
}

void GuildAcademyRewardWin::OpenStorage() {
    const GuildAcademyTask* task = GuildAcademyTask::GetInstance();
    const RkWin* storage = task ? task->GetStorageWin() : nullptr;
    // A storage window already on screen is left as it is, without a new request.
    if (storage && storage->IsShown()) {
        return;
    }
    const CClientGuild* guild = GuildTask::GetClientGuild();
    if (guild && guild->IsGuildActive()) {
        // Only the request goes out here; this method does not open the storage window itself.
        // Without an active guild the player gets a text instead.
        RequestStorage(0);
    } else {
        Tell(AcademyWinText(kNoGuildText));
    }
}

// ---- the money rewards ----------------------------------------------------------------------

GuildAcademyMoneyRewardWin* GuildAcademyMoneyRewardWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildAcademyMoneyRewardWin>(pkOwner);
}

bool GuildAcademyMoneyRewardWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    const RewardHead head{"Game\\GuildAcademyGift.nif", "GuildAcademyMoneyCompensation", kTitleText, CMD_CLOSE,
                          CMD_HELP, "11", CMD_REGISTER};
    if (!BuildHead(head, pkOwner, kBuilder, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0;
    // BuildHead has set the frame's corner as the builder's origin; reading it back lets the rows
    // be placed relative to the frame too.
    kBuilder.GetOrigin(fx, fy);
    for (std::size_t row = 0; row < kRowCount; ++row) {
        char node[32] = {};
        std::int32_t x = 0, y = 0, w = 0, h = 0;
        // Node numbers start at 1 and have two digits: row 0 looks for "Level01", and its first
        // amount field for "GemInput01".
        std::snprintf(node, sizeof(node), "Level%02zu", row + 1);
        if (GetLayoutNodeRect(spLayout, node, x, y, w, h)) {
            char label[32] = {};
            std::snprintf(label, sizeof(label), "%d ~ %dLv", int{kBracketFirst[row]}, int{kBracketLast[row]});
            RewardText(this, x - fx, y - fy, w, h, 0, kRewardInfoAlign, label);
        }
        for (std::size_t unit = 0; unit < 4; ++unit) {
            std::snprintf(node, sizeof(node), "%s%02zu", kRewardMoneyUnits[unit], row + 1);
            if (!GetLayoutNodeRect(spLayout, node, x, y, w, h)) {
                continue;
            }
            if (RkWinSpr* field = kBuilder.CreateSpr(node, nullptr)) {
                field->Enable(false);
            }
            EditWin* box = EditWin::New(x - fx + 2, y - fy + 4, w, h, this, EditWin::STYLE_NUMBER, 3, 0, false, 0,
                                        true);
            if (box) {
                box->SetText("0");
                // The boxes start as display only; SetEditable(true) is what lets the player type
                // into them.
                box->SetFocusable(false);
            }
            // The grid is stored flat, four boxes to a row: silver, unit 2, of row 2 is at 2 * 4 +
            // 2 = 10. A unit without a layout node is skipped, so the loops over this array test
            // for null.
            m_apkAmountBox[row * 4 + unit] = box;
        }
    }
    BuildButtons(kBuilder, CMD_REGISTER);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.4f, 0.5f);
    return true;
}

void GuildAcademyMoneyRewardWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_CLOSE:
        CloseWin();
        break;
    case CMD_REGISTER:
        Register();
        break;
    case CMD_RESET:
        // All boxes give up the focus before the question appears, so none of them holds the
        // keyboard while it is open.
        for (EditWin* box : m_apkAmountBox) {
            if (box) {
                box->DropFocus(true);
            }
        }
        AskReset();
        break;
    case CMD_STORAGE:
        OpenStorage();
        break;
    case CMD_HELP:
        ShowHelp("GuildAcademyGift");
        break;
    default:
        break;
    }
}

void GuildAcademyMoneyRewardWin::Fill(const std::uint8_t* pucBody, std::size_t uiLength) {
    constexpr std::size_t kEntriesAt = 3;
    constexpr std::size_t kEntrySize = 9;
    const MessageReader reader(pucBody, uiLength);
    std::uint8_t count = 0;
    // The count is at offset 2 and the entries follow from 3, each a bracket byte and eight bytes
    // of money. Entry 1 thus begins at 3 + 9 = 12. A body too short for the count changes no box.
    if (reader.U8(2, count)) {
        // A count beyond the body stops at its end.
        for (std::size_t i = 0; i < count && reader.Has(kEntriesAt + kEntrySize * i, kEntrySize); ++i) {
            const std::uint8_t* entry = pucBody + kEntriesAt + kEntrySize * i;
            // An entry finds its row by the bracket's first level, not by its position, so the
            // order in the message does not matter. An unknown level is skipped, and rows the
            // message does not mention keep their text.
            const auto* row = std::find(std::begin(kBracketFirst), std::end(kBracketFirst), entry[0]);
            if (row == std::end(kBracketFirst)) {
                continue;
            }
            const std::size_t r = static_cast<std::size_t>(row - std::begin(kBracketFirst));
            // The low half comes first: a low half of 5 and a high half of 1 give 4294967296 + 5 =
            // 4294967301.
            const std::uint64_t amount = (static_cast<std::uint64_t>(GetU32(entry + 5)) << 32) | GetU32(entry + 1);
            const std::uint64_t parts[4] = {GetMoneyGem(amount), GetMoneyGold(amount), GetMoneySilver(amount),
                                            GetMoneyCopper(amount)};
            for (std::size_t unit = 0; unit < 4; ++unit) {
                if (EditWin* box = m_apkAmountBox[r * 4 + unit]) {
                    box->SetText(std::to_string(parts[unit]).c_str());
                }
            }
        }
    }
    // Runs even when the body held nothing usable, so the storage money is asked for after every
    // fill.
    AskForStorageContents();
}

void GuildAcademyMoneyRewardWin::SetEditable(bool bEditable) {
    for (EditWin* box : m_apkAmountBox) {
        if (box) {
            box->SetFocusable(bEditable);
        }
    }
}

// Leaves the boxes empty rather than at "0"; Register reads an empty box as 0, so both send the
// same amount.
void GuildAcademyMoneyRewardWin::ClearInputs() {
    for (EditWin* box : m_apkAmountBox) {
        if (box) {
            box->SetText("");
        }
    }
}

void GuildAcademyMoneyRewardWin::Register() {
    if (!IsMasterSelf()) {
        Tell(AcademyWinText(kNotMasterText));
        return;
    }
    // One count byte, then nine bytes for each row. Every row is sent, also those whose amount is
    // 0.
    std::uint8_t body[1 + kRowCount * 9] = {static_cast<std::uint8_t>(kRowCount)};
    for (std::size_t row = 0; row < kRowCount; ++row) {
        std::uint64_t units[4] = {};
        for (std::size_t unit = 0; unit < 4; ++unit) {
            if (EditWin* box = m_apkAmountBox[row * 4 + unit]) {
                box->DropFocus(true);
                // Null, empty or non-numeric text gives 0, so a row with missing boxes still has a
                // valid amount.
                units[unit] = std::strtoull(box->GetText() ? box->GetText() : "", nullptr, 10);
            }
        }
        std::uint8_t* entry = body + 1 + row * 9;
        entry[0] = kBracketFirst[row];
        // MakeMoney takes copper first, the reverse of the box order, so the units are passed from
        // last to first.
        const std::uint64_t amount = MakeMoney(units[3], units[2], units[1], units[0]);
        // Low half, then high half, the same entry shape that Fill reads back.
        PutU32(entry + 1, static_cast<std::uint32_t>(amount));
        PutU32(entry + 5, static_cast<std::uint32_t>(amount >> 32));
    }
    NetMgr::Instance().SendToWorld(kDepartment, kRegisterRequest, body, sizeof(body));
}

// Reached from OnMessage once the reset question has been confirmed. The request has no body, so
// it applies to no single row.
void GuildAcademyMoneyRewardWin::SendReset() {
    NetMgr::Instance().SendToWorld(kDepartment, kResetRequest, nullptr, 0);
}
