/*
 * Builds and runs four windows of the character creation screen from layout files. The looks
 * window holds a pointer to the screen's four looks bytes: an arrow command steps through a
 * freshly built list, writes the chosen byte, then tells the screen to apply it, while Update
 * reads the bytes back into the labels. The stat window keeps a class number and plays the
 * matching chart sequence once Refresh is called. The other two hold no looks and pass presses on
 * to the screen, as turn state or as create and back calls. In each window Create must succeed
 * before the rest is of use, since it stores the pointers the handlers work with.
 */
#include "login/CharCreateInfoWin.h"

#include "app/ResourcePaths.h"
#include "data/ActorTables.h"
#include "data/TextData.h"
#include "engine/animation/NiActorManager.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSystem.h"
#include "login/CharCreateFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <string>

NiImplementRTTI(CharCreateInfoWin, RkWinFrame);
NiImplementRTTI(CharCreateStatWin, RkWinFrame);
NiImplementRTTI(CharCreateViewCtrlWin, RkWinFrame);
NiImplementRTTI(CharCreateOkCancelWin, RkWinFrame);

namespace {

const NiColorA kCharCreateInfoWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr int kCharCreateInfoCentred = 5;

// The index of a name becomes its button's command id, so the order must match
// CharCreateInfoWin::Command: "FaceArrowL" at 0 is CMD_FACE_LEFT and "GenderArrowR" at 7 is
// CMD_GENDER_RIGHT.
constexpr const char* kCharCreateInfoArrows[8] = {"FaceArrowL",   "FaceArrowR",  "HairArrowL",
                                                  "HairArrowR",   "ColorArrowL", "ColorArrowR",
                                                  "GenderArrowL", "GenderArrowR"};
// Label sprites in the order of CharCreateInfoWin::Label.
constexpr const char* kCharCreateInfoLabels[4] = {"Face", "Hair", "Color", "Gender"};

struct CharCreateStatCaption {
    const char* m_pcNode;
    std::uint32_t m_uiText; // third text table
};
// Each caption is tied to its sprite by node name, so the order of the rows does not matter. The
// ids belong to TextData3 and would not be looked up correctly through CharCreateInfoText, which
// asks TextData.
constexpr CharCreateStatCaption kCharCreateStatCaptions[6] = {
    {"Stat01_middle", 0x78E5BEEA}, {"Stat02_right", 0x78E4BBEA}, {"Stat03_right", 0x78F4B4EA},
    {"Stat04_middle", 0x78E5A8EA}, {"Stat05_left", 0x78EABBEA},  {"Stat06_left", 0x78E3B4EA}};

// Turns a missing text into an empty string, so callers can pass the result on without a null
// check.
const char* CharCreateInfoText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

// --- CharCreateInfoWin --------------------------------------------------------------------

CharCreateInfoWin* CharCreateInfoWin::New(std::uint8_t* pucShape, CharCreateFrameWork* pkFrame) {
    // The lambda carries both arguments into Create; the other windows need only the screen and
    // use NewWindow directly.
    return NewRegisteredWindow<CharCreateInfoWin>(
        [&](CharCreateInfoWin& kWin) { return kWin.Create(pucShape, pkFrame); });
}

bool CharCreateInfoWin::Create(std::uint8_t* pucShape, CharCreateFrameWork* pkFrame) {
    // The step methods and ToggleGender write through this pointer unchecked, so a window without
    // looks bytes must not come into being. The bytes must also outlive the window.
    if (!pucShape) {
        return false;
    }
    m_pucShape = pucShape;
    m_pkFrame = pkFrame;
    NiNodePtr spLayout;
    if (!CharCreateFrameWork::LoadWindowLayout("charcreate\\CreatCharInfo.nif",
                                               "CreatCharInfo load fail", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Plane", pkFrame, "CharCreateInfoWin")) {
        return false;
    }
    UIUtil kBuilder;
    CharCreateFrameWork::StartBuilder(kBuilder, spLayout, this, "Plane");
    for (std::int32_t i = 0; i < 8; ++i) {
        m_apkArrows[i] = kBuilder.CreateButByPrefix(i, kCharCreateInfoArrows[i], nullptr, 3);
    }
    kBuilder.CreateSpr("Plane01", nullptr);
    for (std::int32_t i = 0; i < 4; ++i) {
        // A label whose sprite is missing stays null and Update skips it; the window is still
        // created. The "-" only shows until the first Update.
        if (RkWinSpr* pkSpr = kBuilder.CreateSpr(kCharCreateInfoLabels[i], nullptr)) {
            m_apkLabels[i] =
                kBuilder.CreateCaption(pkSpr, "-", kCharCreateInfoWhite, kCharCreateInfoCentred);
        }
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.2f, 0.5f);
    SetMovable(false);
    return true;
}

std::uint8_t CharCreateInfoWin::Step(const AppearanceList& kList, std::int32_t& iPosition,
                                     bool bForward) {
    const auto n = static_cast<std::int32_t>(kList.size());
    // An empty list has to leave early: stepping back would give position -1, and there is no
    // entry to read.
    if (n == 0) {
        iPosition = 0;
        return 0;
    }
    if (bForward) {
        iPosition = iPosition + 1 == n ? 0 : iPosition + 1;
    } else {
        iPosition = iPosition == 0 ? n - 1 : iPosition - 1;
    }
    // Catches a position left over from a longer list. With 3 entries, position 5 steps forward to
    // 6 and becomes 0, while position 3 steps back to 2 and is kept.
    if (iPosition < 0 || iPosition >= n) {
        iPosition = 0;
    }
    // Only the low byte fits a looks byte: an entry of 0x0105 gives 5.
    return static_cast<std::uint8_t>(kList[static_cast<std::size_t>(iPosition)] & 0xFF);
}

void CharCreateInfoWin::StepFace(bool bForward) {
    AppearanceList kList;
    ListFaces(0, kList);
    // Step moves m_iFacePosition and returns the entry's value; position and value are separate
    // things. The byte is written before ApplyFace so that the screen already holds the new face
    // when it is called.
    m_pucShape[3] = Step(kList, m_iFacePosition, bForward);
    if (m_pkFrame) {
        m_pkFrame->ApplyFace();
    }
}

void CharCreateInfoWin::StepHair(bool bForward) {
    AppearanceList kList;
    // The hair list depends on class and gender, both packed in byte 0: bits 2 to 6 are the class,
    // bit 7 the gender. The initial 0x85 gives class 1 (0x85 >> 2 is 0x21, masked to 1) and gender
    // 1.
    ListHairStyles(static_cast<std::uint8_t>(m_pucShape[0] >> 2 & 0x1F),
                   static_cast<std::uint8_t>(m_pucShape[0] >> 7 & 1), 0, kList);
    m_pucShape[1] = Step(kList, m_iHairPosition, bForward);
    if (m_pkFrame) {
        m_pkFrame->ApplyHair();
    }
}

void CharCreateInfoWin::StepHairColor(bool bForward) {
    AppearanceList kList;
    ListHairColors(0, kList);
    m_pucShape[2] = Step(kList, m_iColorPosition, bForward);
    if (m_pkFrame) {
        m_pkFrame->ApplyHairColor();
    }
}

void CharCreateInfoWin::ToggleGender() {
    // Flips bit 7 alone, so the class bits survive: 0x85 becomes 0x05 and back. This comes before
    // ResetLooks, which has to choose from the lists of the new gender.
    m_pucShape[0] ^= 0x80;
    if (m_pkFrame) {
        m_pkFrame->ResetLooks();
    }
    m_iFacePosition = 0;
}

void CharCreateInfoWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_FACE_LEFT:
        PrevFace();
        break;
    case CMD_FACE_RIGHT:
        NextFace();
        break;
    case CMD_HAIR_LEFT:
        PrevHair();
        break;
    case CMD_HAIR_RIGHT:
        NextHair();
        break;
    case CMD_COLOR_LEFT:
        PrevHairColor();
        break;
    case CMD_COLOR_RIGHT:
        NextHairColor();
        break;
    // With two genders, left and right lead to the same value, so both arrows share one action.
    case CMD_GENDER_LEFT:
    case CMD_GENDER_RIGHT:
        ToggleGender();
        break;
    default:
        break;
    }
}

// Rereads the looks bytes on each call, so a change made by the screen itself, such as a reset,
// reaches the labels without any notice to this window.
void CharCreateInfoWin::Update(float) {
    if (!m_pucShape) {
        return;
    }
    if (RkWinText* pkGender = m_apkLabels[LABEL_GENDER]) {
        pkGender->SetText(CharCreateInfoText(m_pucShape[0] & 0x80 ? kGenderText1 : kGenderText0));
    }
    if (RkWinText* pkFace = m_apkLabels[LABEL_FACE]) {
        const FaceInfoTab* pkTable = FaceInfoTab::GetInstance();
        // The face byte is used directly as a row index, so it is checked against the row count
        // first; without a valid row the label falls back to kNoFaceText.
        if (pkTable && m_pucShape[3] < pkTable->GetRowCount()) {
            const std::string kName(pkTable->GetRow(m_pucShape[3]).Text(kFaceInfoNameOffset, 32));
            pkFace->SetText(kName.c_str());
        } else {
            pkFace->SetText(CharCreateInfoText(kNoFaceText));
        }
    }
    if (RkWinText* pkHair = m_apkLabels[LABEL_HAIR]) {
        // Hair is looked up by id, not by row index as face and colour are. When no row matches,
        // the label keeps its previous text.
        if (const DataRow kRow = FindHairInfoById(m_pucShape[1])) {
            pkHair->SetText(std::string(kRow.Text(kHairInfoNameOffset, 32)).c_str());
        }
    }
    if (RkWinText* pkColor = m_apkLabels[LABEL_COLOR]) {
        const HairColorInfoTab* pkTable = HairColorInfoTab::GetInstance();
        if (pkTable && m_pucShape[2] < pkTable->GetRowCount()) {
            const std::string kName(
                pkTable->GetRow(m_pucShape[2]).Text(kHairColorInfoNameOffset, 32));
            pkColor->SetText(kName.c_str());
        }
    }
}

// --- CharCreateStatWin --------------------------------------------------------------------

CharCreateStatWin* CharCreateStatWin::New(CharCreateFrameWork* pkFrame) {
    return NewWindow<CharCreateStatWin>(pkFrame);
}

// Defined here because the header only forward declares NiActorManager, and releasing m_spChart
// needs the complete type.
CharCreateStatWin::~CharCreateStatWin() = default;

bool CharCreateStatWin::Create(CharCreateFrameWork* pkFrame) {
    NiNodePtr spLayout;
    if (!CharCreateFrameWork::LoadWindowLayout("charcreate\\ClassStat.nif",
                                               "ClassStat.nif Load Fail", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Plane01", pkFrame, "CharCreateStatWin")) {
        return false;
    }
    UIUtil kBuilder;
    CharCreateFrameWork::StartBuilder(kBuilder, spLayout, this, "Plane01");
    kBuilder.CreateSpr("Plane02", nullptr);
    for (const CharCreateStatCaption& kCaption : kCharCreateStatCaptions) {
        const char* pcText = TextData3::GetText(kCaption.m_uiText);
        RkWinText* pkText =
            kBuilder.CreateSprWithText(kCaption.m_pcNode, pcText ? pcText : "", 0,
                                       kCharCreateInfoWhite, kCharCreateInfoCentred, nullptr, 0, 0);
        if (pkText) {
            pkText->SetFont(GetFontByIndex(3));
        }
    }
    const std::string kPath =
        std::string(GetMenuResourcePath()) + "charcreate\\class_stat\\class_stat.kfm";
    m_spChart = NiActorManager::Create(kPath.c_str(), false, true);
    // The chart is optional: if it cannot be loaded the window is still created, and Refresh and
    // Update do nothing. Its model is attached to the window so that it belongs to the window's
    // scene graph.
    if (m_spChart) {
        if (NiAVObject* pkModel = m_spChart->GetNIFRoot()) {
            AttachChild(pkModel);
        }
        m_spChart->SetTargetSequence(0);
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.0f, 1.0f);
    // Reads the position the alignment has just set and lifts the window by 10, so it must come
    // after that call.
    SetPos(GetX(), GetY() - 10);
    SetMovable(false);
    Enable(false);
    return true;
}

// Matches only the first class of each line: 6 gives 1 and 26 gives 5, while 7 gives 0, the same
// as class 1.
std::int32_t CharCreateStatWin::GetChartSequence(std::int32_t iClass) {
    switch (iClass) {
    case 6:
        return 1;
    case 11:
        return 2;
    case 16:
        return 3;
    case 21:
        return 4;
    case 26:
        return 5;
    default:
        return 0;
    }
}

// Stores the class only; the chart keeps its current sequence until Refresh is called.
void CharCreateStatWin::SetClass(std::int32_t iClass) {
    if (iClass != m_iCurrentClass) {
        m_iCurrentClass = iClass;
    }
}

void CharCreateStatWin::Refresh() {
    if (m_spChart) {
        m_spChart->SetTargetSequence(
            static_cast<NiActorManager::SequenceID>(GetChartSequence(m_iCurrentClass)));
    }
}

void CharCreateStatWin::Update(float fTime) {
    if (m_spChart) {
        // Advances the chart's animation; without it a sequence picked by Refresh would not play.
        m_spChart->Update(fTime);
    }
}

// --- CharCreateViewCtrlWin ----------------------------------------------------------------

CharCreateViewCtrlWin* CharCreateViewCtrlWin::New(CharCreateFrameWork* pkFrame) {
    return NewWindow<CharCreateViewCtrlWin>(pkFrame);
}

bool CharCreateViewCtrlWin::Create(CharCreateFrameWork* pkFrame) {
    m_pkFrame = pkFrame;
    NiNodePtr spLayout;
    if (!CharCreateFrameWork::LoadWindowLayout("\\CharCreate\\CreatCharTurnButton.nif", nullptr,
                                               spLayout) ||
        !CreateEmpty(393, 654, nullptr, pkFrame, "CharCreateViewCtrlWin", 0)) {
        return false;
    }
    UIUtil kBuilder;
    CharCreateFrameWork::StartBuilder(kBuilder, spLayout, this, nullptr);
    m_pkLeft = kBuilder.CreateButByPrefix(0, "TurnL", nullptr, 3);
    m_pkRight = kBuilder.CreateButByPrefix(1, "TurnR", nullptr, 3);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.8f);
    SetMovable(false);
    return true;
}

void CharCreateViewCtrlWin::PressTurn(bool bLeft) {
    if (!m_pkFrame) {
        return;
    }
    // Either button toggles, whatever the current direction. From rest, left starts the turn with
    // direction 1; a press of right then stops it and stores direction 0, and a further press is
    // needed to turn again.
    m_pkFrame->m_ucTurning = m_pkFrame->m_ucTurning ? 0 : 1;
    if (m_pkFrame->m_ucTurning) {
        m_pkFrame->PlayTurnPose();
    } else {
        m_pkFrame->PlayIdle();
    }
    m_pkFrame->m_ucTurnDirection = bLeft ? 1 : 0;
}

void CharCreateViewCtrlWin::OnChildMouse(std::int32_t a, std::intptr_t b) {
    if (a != CHILD_LBUTTON_PRESSED) {
        return;
    }
    // The message carries the child's address as an integer. The button is cast to RkWin first so
    // that the addresses compared are those of the same base class.
    if (m_pkLeft && b == reinterpret_cast<std::intptr_t>(static_cast<RkWin*>(m_pkLeft))) {
        PressTurn(true);
    } else if (m_pkRight && b == reinterpret_cast<std::intptr_t>(static_cast<RkWin*>(m_pkRight))) {
        PressTurn(false);
    }
}

// --- CharCreateOkCancelWin ----------------------------------------------------------------

CharCreateOkCancelWin* CharCreateOkCancelWin::New(CharCreateFrameWork* pkFrame) {
    return NewWindow<CharCreateOkCancelWin>(pkFrame);
}

bool CharCreateOkCancelWin::Create(CharCreateFrameWork* pkFrame) {
    m_pkFrame = pkFrame;
    NiNodePtr spLayout;
    if (!CharCreateFrameWork::LoadWindowLayout("charcreate\\CreatCharExitButton.nif",
                                               "CreatCharExitButton load fail", spLayout) ||
        !CreateEmpty(0, 0, nullptr, pkFrame, "CharCreateOkCancelWin", 0)) {
        return false;
    }
    UIUtil kBuilder;
    CharCreateFrameWork::StartBuilder(kBuilder, spLayout, this, nullptr);
    const struct {
        const char* m_pcPrefix;
        std::uint32_t m_uiText;
    } kButtons[2] = {{"Btn01", kCreateText}, {"Btn02", kBackText}};
    std::int32_t iRight = 0, iBottom = 0;
    for (std::int32_t i = 0; i < 2; ++i) {
        // The index doubles as the command id that OnCommand tests, so the create button must stay
        // first. A button missing from the layout is skipped and adds nothing to the window's
        // size.
        RkWinBut* pkBut = kBuilder.CreateButByPrefix(i, kButtons[i].m_pcPrefix, nullptr, 3);
        if (!pkBut) {
            continue;
        }
        RkWinAbbreviateText* pkText = kBuilder.CreateAbbrevText(
            0, 0, pkBut->GetWidth(), pkBut->GetHeight(), CharCreateInfoText(kButtons[i].m_uiText),
            pkBut, 0, kCharCreateInfoWhite, kCharCreateInfoCentred, 0, false);
        if (pkText) {
            pkText->SetFont(GetFontByIndex(3));
        }
        // Keeps the furthest right and bottom edges. Buttons at x 10 and 100, each 80 wide, give
        // 90 and then 180, so the window becomes 180 wide, counted from its own left edge.
        iRight = std::max(iRight, pkBut->GetX() + pkBut->GetWidth());
        iBottom = std::max(iBottom, pkBut->GetY() + pkBut->GetHeight());
    }
    // Without a picture of its own the window spans its buttons, so that it can be placed.
    SetSprWidth(static_cast<std::uint32_t>(iRight));
    SetSprHeight(static_cast<std::uint32_t>(iBottom));
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 1.0f);
    SetPos(GetX(), GetY() - 10);
    SetMovable(false);
    return true;
}

void CharCreateOkCancelWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (!m_pkFrame) {
        return;
    }
    if (iId == 0) {
        // The result can be ignored, since the screen shows its own box for a refused name and
        // this window stays as it is.
        m_pkFrame->SubmitCreate();
    } else if (iId == 1) {
        m_pkFrame->BackToCharSelect();
    }
}
