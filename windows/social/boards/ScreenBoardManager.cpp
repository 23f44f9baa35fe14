#include "windows/social/boards/ScreenBoardManager.h"

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/ServerOptions.h"
#include "data/ActorTables.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiRenderer.h"
#include "platform/FontDC.h"
#include "ui/RkWinCamera.h"

#include <algorithm>
#include <cstring>

ScreenBoardManager* ScreenBoardManager::ms_pkInstance = nullptr;

namespace {

// Monster kinds that never show a name.
constexpr std::int32_t kNamelessMobKinds[] = {13, 19, 20, 24, 27, 29};

// The cache set-up of each style: cell size, font slot, cells.
struct BoardStyleSetup {
    int m_iCellWidth;
    int m_iCellHeight;
    int m_iFontSlot;
    int m_iCells;
    bool m_bShadow;
    std::uint32_t m_uiBacking;
};
constexpr BoardStyleSetup kLargeSetup{1020, 42, 10, 100, true, 0x00000000};
constexpr BoardStyleSetup kSmallSetup{510, 14, 0, 190, false, 0x7B000000};

bool GameOptionOn(std::uint16_t usOption) {
    const std::uint8_t* flag = GetGameOptions().FlagAt(GetServerGameOptionOffset(usOption));
    return flag && *flag != 0;
}

} // namespace

ScreenBoardManager::ScreenBoardManager() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

ScreenBoardManager::~ScreenBoardManager() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

std::shared_ptr<const BoardFont> ScreenBoardManager::FontOfSlot(int iSlot) const {
    if (m_kFontSource) {
        return m_kFontSource(iSlot);
    }
    return std::make_shared<BoardFont>(iSlot);
}

bool ScreenBoardManager::Init() {
    m_bInitialized = SetBoardStyle(GameOptionOn(kOptionBoardStyle) ? kLargeStyle : kSmallStyle);
    m_spSignFont = FontOfSlot(kSignFontSlot);
    m_bInitialized = m_bInitialized && m_spSignFont;
    return m_bInitialized;
}

bool ScreenBoardManager::ApplyStyleOption() {
    if (!m_bInitialized) {
        return Init();
    }
    const std::uint8_t style = GameOptionOn(kOptionBoardStyle) ? kLargeStyle : kSmallStyle;
    if (style == m_ucBoardStyle) {
        return true;
    }
    m_bInitialized = SetBoardStyle(style) && m_spSignFont;
    return m_bInitialized;
}

void ScreenBoardManager::Shutdown() {
    ClearBoards();
    m_kBoardTexture.Clear();
    m_spSignFont.reset();
    m_pkCamera = nullptr;
    m_bInitialized = false;
}

void ScreenBoardManager::ClearBoards() {
    m_kCharBoards.clear();
    m_kStoreSigns.clear();
    m_abSignCellUsed.fill(false);
    m_pkHighlightedSign = nullptr;
}

bool ScreenBoardManager::SetBoardStyle(std::uint8_t ucStyle) {
    m_kCharBoards.clear();
    const BoardStyleSetup& setup = ucStyle == kLargeStyle ? kLargeSetup : kSmallSetup;
    m_ucBoardStyle = ucStyle;
    if (!m_kBoardTexture.Setup(setup.m_iCellWidth, setup.m_iCellHeight,
                               FontOfSlot(setup.m_iFontSlot), setup.m_iCells)) {
        return false;
    }
    m_kBoardTexture.SetShadow(setup.m_bShadow);
    m_kBoardTexture.SetBacking(setup.m_uiBacking);
    return true;
}

void ScreenBoardManager::GetScreenSize(float& fWidth, float& fHeight) const {
    std::uint32_t width = RkWinCamera::kDefaultWidth;
    std::uint32_t height = RkWinCamera::kDefaultHeight;
    RkWinCamera::GetScreenSize(NiRenderer::GetRenderer(), width, height);
    fWidth = static_cast<float>(width);
    fHeight = static_cast<float>(height);
}

float ScreenBoardManager::DistanceFromCamera(const NiPoint3& kPoint,
                                             const NiCamera* pkCamera) const {
    const NiCamera* camera = pkCamera ? pkCamera : m_pkCamera;
    return camera ? (camera->GetWorldLocation() - kPoint).Length() : 0.0f;
}

// A character shows its board while it is visible and near, not in store mode (the sign
// stands there instead), not hidden by an abnormal state, and the player's options show
// its kind of name; the main character's target always shows its name.
bool ScreenBoardManager::ShouldShowCharBoard(std::uint16_t usHandle) const {
    const Char* actor = FindBoardChar(usHandle);
    if (!actor || !actor->IsVisible() || actor->IsHidden()) {
        return false;
    }
    if (!m_pkCamera || DistanceFromCamera(actor->GetNameBoardPosition()) > kBoardDistance) {
        return false;
    }
    if (actor->GetState() == kStoreMode) {
        return false;
    }
    const MainChar* main = g_pkMainChar;
    const bool targeted = main && main->GetTargetChar() == actor;
    if (!targeted) {
        std::uint16_t option = kOptionOtherNames;
        if (actor->IsNpc()) {
            option = kOptionNpcNames;
        } else if (actor->IsMob()) {
            option = kOptionMobNames;
        } else if (actor == main) {
            option = kOptionOwnName;
        }
        if (!GameOptionOn(option)) {
            return false;
        }
    }
    if (!actor->IsActionBlocked()) {
        return false;
    }
    if (actor->IsMob()) {
        const MobInfo* info = actor->GetMobInfo();
        const std::int32_t kind = info ? info->GetType() : 0;
        if (std::find(std::begin(kNamelessMobKinds), std::end(kNamelessMobKinds), kind) !=
            std::end(kNamelessMobKinds)) {
            return false;
        }
    }
    return true;
}

CharScreenBoardBase* ScreenBoardManager::FindCharBoard(std::uint16_t usHandle) const {
    for (const auto& board : m_kCharBoards) {
        if (board->GetHandle() == usHandle) {
            return board.get();
        }
    }
    return nullptr;
}

void ScreenBoardManager::RemoveCharBoard(
    std::list<std::unique_ptr<CharScreenBoardBase>>::iterator it) {
    m_kCharBoards.erase(it);
}

void ScreenBoardManager::CreateCharBoard(std::uint16_t usHandle, const NiPoint3& kPoint) {
    // A full cache gives up the board of the character farthest from the main character,
    // when that one stands farther than the new one.
    const MainChar* main = g_pkMainChar;
    while (!m_kBoardTexture.HasFreeCell()) {
        const NiPoint3 centre = main ? *main->GetNodePosition() : NiPoint3();
        float farthest = (kPoint - centre).Length();
        auto victim = m_kCharBoards.end();
        for (auto it = m_kCharBoards.begin(); it != m_kCharBoards.end(); ++it) {
            const Char* actor = FindBoardChar((*it)->GetHandle());
            if (!actor) {
                continue;
            }
            const float d = (*actor->GetNodePosition() - centre).Length();
            if (d > farthest) {
                farthest = d;
                victim = it;
            }
        }
        if (victim == m_kCharBoards.end()) {
            return;
        }
        RemoveCharBoard(victim);
    }
    if (FindCharBoard(usHandle)) {
        return;
    }
    m_kCharBoards.push_back(std::make_unique<CharScreenBoardUserChar>(*this));
    m_kCharBoards.back()->Create(usHandle, m_kBoardTexture);
}

void ScreenBoardManager::UpdateCharBoards(float fTime) {
    for (auto it = m_kCharBoards.begin(); it != m_kCharBoards.end();) {
        if (!(*it)->IsValid()) {
            it = m_kCharBoards.erase(it);
        } else {
            ++it;
        }
    }
    if (const CharacterManager* characters = CharacterManager::GetInstance()) {
        std::vector<Char*> actors(characters->GetCharList().begin(),
                                  characters->GetCharList().end());
        if (g_pkMainChar && std::find(actors.begin(), actors.end(), g_pkMainChar) == actors.end()) {
            actors.push_back(g_pkMainChar);
        }
        for (Char* actor : actors) {
            const std::uint16_t handle = actor->GetHandle();
            if (FindCharBoard(handle)) {
                continue;
            }
            if (actor->GetState() == kStoreMode) {
                if (!FindPrivateStoreBoard(handle)) {
                    CreatePrivateStoreBoard(handle);
                }
            } else if (ShouldShowCharBoard(handle)) {
                CreateCharBoard(handle, *actor->GetNodePosition());
            }
        }
    }
    for (const auto& board : m_kCharBoards) {
        board->Update(fTime, m_pkCamera);
    }
}

void ScreenBoardManager::CreatePrivateStoreBoard(std::uint16_t usHandle) {
    const Char* owner = FindBoardChar(usHandle);
    if (m_kStoreSigns.size() >= kMaxStoreSigns || !owner || !m_spSignFont ||
        DistanceFromCamera(*owner->GetNodePosition()) > kBoardDistance) {
        return;
    }
    PrivateStoreBD* sign = FindPrivateStoreBoard(usHandle);
    if (!sign) {
        const auto free = std::find(m_abSignCellUsed.begin(), m_abSignCellUsed.end(), false);
        int cell = 0;
        if (free != m_abSignCellUsed.end()) {
            *free = true;
            cell = static_cast<int>(free - m_abSignCellUsed.begin());
        } else if (!m_kStoreSigns.empty()) {
            // Every cell taken: the sign shares the first listed sign's cell.
            cell = m_kStoreSigns.front()->GetCell();
        }
        m_kStoreSigns.push_back(std::make_unique<PrivateStoreBD>(*this, cell));
        sign = m_kStoreSigns.back().get();
        sign->SetHandle(usHandle);
    }
    const std::string_view title = owner->GetStoreTitle();
    const std::string suffix =
        title.empty() ? std::string() : FormatChecked("\n %s", {FormatArg(title)});
    const char* kind =
        TextData::GetText(owner->GetMode5Flag() != 0 ? kSellStoreText : kBuyStoreText);
    sign->SetText(FormatChecked(TextData::GetText(kStoreSignText),
                                {FormatArg(owner->GetName()), FormatArg(kind),
                                 FormatArg(std::string_view(suffix))}),
                  *m_spSignFont);
    sign->SetCreationTime(m_fTime);
}

PrivateStoreBD* ScreenBoardManager::FindPrivateStoreBoard(std::uint16_t usHandle) const {
    for (const auto& sign : m_kStoreSigns) {
        if (sign->GetHandle() == usHandle) {
            return sign.get();
        }
    }
    return nullptr;
}

void ScreenBoardManager::RemovePrivateStoreBoard(PrivateStoreBD* pkSign) {
    if (!pkSign) {
        return;
    }
    const int cell = pkSign->GetCell();
    if (m_pkHighlightedSign == pkSign) {
        m_pkHighlightedSign = nullptr;
    }
    m_kStoreSigns.remove_if(
        [pkSign](const std::unique_ptr<PrivateStoreBD>& sign) { return sign.get() == pkSign; });
    // A cell shared by two signs stays taken while the other one shows it.
    const bool shared = std::any_of(m_kStoreSigns.begin(), m_kStoreSigns.end(),
                                    [cell](const auto& sign) { return sign->GetCell() == cell; });
    if (!shared && cell >= 0 && static_cast<std::size_t>(cell) < kMaxStoreSigns) {
        m_abSignCellUsed[static_cast<std::size_t>(cell)] = false;
    }
}

void ScreenBoardManager::UpdatePrivateStoreBoards(float fTime) {
    std::vector<PrivateStoreBD*> stale;
    for (const auto& sign : m_kStoreSigns) {
        const Char* owner = FindBoardChar(sign->GetHandle());
        if (!sign->IsAlive() || !owner || owner->GetState() != kStoreMode) {
            stale.push_back(sign.get());
        }
    }
    for (PrivateStoreBD* sign : stale) {
        RemovePrivateStoreBoard(sign);
    }
    for (const auto& sign : m_kStoreSigns) {
        sign->Update(fTime, m_pkCamera, *m_spSignFont);
    }
}

void ScreenBoardManager::Update(float fTime, const NiCamera* pkCamera) {
    m_fTime = fTime;
    m_pkCamera = pkCamera;
    m_pkHighlightedSign = nullptr;
    UpdateCharBoards(fTime);
    if (m_spSignFont) {
        UpdatePrivateStoreBoards(fTime);
    }
    if (PrivateStoreBD* sign = m_pkHighlightedSign) {
        const Char* owner = FindBoardChar(sign->GetHandle());
        if (owner && owner->GetState() == kStoreMode && m_spSignFont) {
            sign->SetTextColour(PrivateStoreBD::kHighlightColour);
            sign->SetText(std::string(sign->GetText()), *m_spSignFont);
        }
    }
}

ScreenBoardManager::BoardClick ScreenBoardManager::GetClickedBoard(std::int32_t iX,
                                                                   std::int32_t iY) const {
    BoardClick click;
    if (const PrivateStoreBD* sign = m_pkHighlightedSign; sign && sign->ContainsMouse(iX, iY)) {
        click.m_bClicked = true;
        click.m_usHandle = sign->GetHandle();
        return click;
    }
    const auto x = static_cast<float>(iX);
    const auto y = static_cast<float>(iY);
    for (const auto& board : m_kCharBoards) {
        const auto* user = dynamic_cast<const CharScreenBoardUserChar*>(board.get());
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        if (user && user->GetEmblemRect(left, top, right, bottom) && x >= left && x < right &&
            y >= top && y < bottom) {
            click.m_bClicked = true;
            click.m_usHandle = board->GetHandle();
            click.m_bGuildMark = true;
            return click;
        }
    }
    return click;
}
