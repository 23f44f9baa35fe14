/*
 * Owns the boards over characters, items and houses, the store signs and the speech bubbles, and
 * draws them through a camera of its own. Init builds the scene, the shared pages and the fonts;
 * after that Update runs once a frame to drop stale boards, make missing ones and place them, and
 * Render draws the result. The frame's time and camera are stored first because the visibility
 * tests and the creation of boards read them. Signs and bubbles draw into numbered cells, whose
 * used flags must agree with the lists. The highlighted sign is chosen anew in each Update and
 * read again for clicks.
 */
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
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullAndRender.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiSortAdjustNode.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/core/NiZBufferProperty.h"
#include "game/GameFrameWork.h"
#include "game/MiniHouseEntrances.h"
#include "platform/FontDC.h"
#include "ui/RkWinCamera.h"
#include "world/DropItemManager.h"

#include <algorithm>
#include <cstring>

// The first manager built registers itself here; a second one leaves it alone, and only the
// registered one clears it when destroyed.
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

// Blending source alpha over one minus source alpha, alpha testing greater-or-equal 10:
// the faded-out edges of the texts are not drawn at all.
constexpr std::uint16_t kBoardAlphaFlags = 0x1AED;
constexpr std::uint8_t kBoardAlphaRef = 10;

// An option whose flag can't be found counts as off.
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

// A font source, when one is set, replaces the fonts made here. A font that found no face comes
// back as null, so callers need to test only the pointer.
std::shared_ptr<const BoardFont> ScreenBoardManager::FontOfSlot(int iSlot,
                                                                BoardFont::Style kStyle) const {
    if (m_kFontSource) {
        return m_kFontSource(iSlot, kStyle);
    }
    auto font = std::make_shared<BoardFont>(iSlot, kStyle);
    return font->HasFont() ? font : nullptr;
}

// Builds the scene once, with the camera as the mark that it was done. A later call builds nothing
// and only reports whether the pages and the speech font are usable; Shutdown clears the camera,
// after which the scene is built afresh.
bool ScreenBoardManager::InitScene() {
    if (m_spCamera) {
        // Set up before (a later Init): the boards already hang under the roots.
        return m_spSpeechPage && m_spSpeechPage->IsValid() && m_spStorePage &&
               m_spStorePage->IsValid() && m_spSpeechFont;
    }
    m_spCamera = new RkWinCamera(NiRenderer::GetRenderer());
    m_pkBoardRoot = m_spCamera->GetUIRoot();
    NiPointer<NiSortAdjustNode> sorter = new NiSortAdjustNode;
    sorter->SetSortingMode(NiSortAdjustNode::SORTING_INHERIT);
    m_spSpeechRoot = new NiNode(0);
    m_spCharRoot = new NiNode(0);
    m_spStoreRoot = new NiNode(0);
    // Bubbles beneath, names over them, store signs on top.
    sorter->AttachChild(m_spSpeechRoot);
    sorter->AttachChild(m_spCharRoot);
    sorter->AttachChild(m_spStoreRoot);
    m_pkBoardRoot->AttachChild(sorter);
    // With the depth test off, a board drawn later covers an earlier one whatever their depths, so
    // the order of the three roots decides what lies on top.
    if (auto* depth = static_cast<NiZBufferProperty*>(
            m_pkBoardRoot->GetProperty(NiProperty::ZBUFFER))) {
        depth->SetZBufferTest(false);
        depth->SetZBufferWrite(true);
    }
    NiAlphaPropertyPtr alpha = new NiAlphaProperty();
    alpha->SetFlags(kBoardAlphaFlags);
    alpha->SetTestRef(kBoardAlphaRef);
    m_pkBoardRoot->AddProperty(alpha);
    // The root's former material goes first, so that the white emissive one is the only material
    // there and the boards need no light to be seen.
    m_pkBoardRoot->RemoveProperty(NiProperty::MATERIAL);
    NiMaterialPropertyPtr material = new NiMaterialProperty();
    material->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    m_pkBoardRoot->AddProperty(material);
    // Properties reach the geometry below only through this call, so it comes after the last
    // change to them. Boards attached later make the same call on their own node.
    m_pkBoardRoot->UpdateProperties();
    m_pkBoardRoot->UpdateEffects();
    m_pkBoardRoot->Update(0.0f);
    m_spCamera->FitToScreen();
    m_spCamera->Update(0.0f, false);

    m_spSpeechPage = std::make_unique<BoardPage>(SpeechBD::kPageWidth, SpeechBD::kPageHeight);
    m_spStorePage =
        std::make_unique<BoardPage>(PrivateStoreBD::kPageWidth, PrivateStoreBD::kPageHeight);
    // One staging bitmap serves every bubble and another every sign, which works because each text
    // is copied to its page cell before the next is drawn.
    m_spSpeechStaging =
        std::make_unique<platform::TextBitmap>(SpeechBD::kStagingWidth, SpeechBD::kStagingHeight);
    m_spStoreStaging = std::make_unique<platform::TextBitmap>(PrivateStoreBD::kStagingSide,
                                                              PrivateStoreBD::kStagingSide);
    // The framed boxes key their texts out against a colour: no smoothed edges.
    m_spSpeechFont = FontOfSlot(kSpeechFontSlot, {true, true});
    return m_spSpeechPage->IsValid() && m_spStorePage->IsValid() && m_spSpeechFont;
}

// The boards are ready only when the scene, the name cache and the sign font all are. While one of
// them fails, ApplyStyleOption runs Init again instead of just switching the style.
bool ScreenBoardManager::Init() {
    m_bInitialized = InitScene();
    // SetBoardStyle stands left of the && so that it runs even when the scene failed; the other
    // way round the name cache would stay without a set-up.
    m_bInitialized =
        SetBoardStyle(GameOptionOn(kOptionBoardStyle) ? kLargeStyle : kSmallStyle) &&
        m_bInitialized;
    m_spSignFont = FontOfSlot(kSignFontSlot, {true, false});
    m_bInitialized = m_bInitialized && m_spSignFont;
    return m_bInitialized;
}

void ScreenBoardManager::Render() {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!m_spCamera || !m_pkBoardRoot || !renderer) {
        return;
    }
    // The screen may have changed size since the last frame.
    m_spCamera->FollowScreen();
    NiCullAndRenderScene(m_spCamera, m_pkBoardRoot, m_kCuller, &m_kVisible);
}

// Changes the style only when the option differs from the one in use, since a change throws away
// every board in the character list. Update then builds them again in the new style; store signs
// and bubbles stay.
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

// The boards go first: their lines refer to the name cache, and signs and bubbles hold plain
// pointers to the pages and staging bitmaps released after them. Clearing the camera lets a later
// Init build everything again.
void ScreenBoardManager::Shutdown() {
    ClearBoards();
    m_kBoardTexture.Clear();
    m_spSignFont.reset();
    m_spSpeechFont.reset();
    m_spSpeechPage.reset();
    m_spStorePage.reset();
    m_spSpeechStaging.reset();
    m_spStoreStaging.reset();
    m_spSpeechRoot = nullptr;
    m_spCharRoot = nullptr;
    m_spStoreRoot = nullptr;
    m_pkBoardRoot = nullptr;
    m_spCamera = nullptr;
    m_pkCamera = nullptr;
    m_bInitialized = false;
}

// Lists and used flags are cleared together, or cells would stay taken with no board in them. The
// highlighted sign is a plain pointer into the list of signs and would dangle if it were kept.
void ScreenBoardManager::ClearBoards() {
    m_kSpeeches.clear();
    m_abSpeechCellUsed.fill(false);
    m_kCharBoards.clear();
    m_kStoreSigns.clear();
    m_abSignCellUsed.fill(false);
    m_pkHighlightedSign = nullptr;
}

// The boards are cleared before the set-up because their lines hold cells of the cache that is
// about to change. The new style is recorded even when the set-up fails, and a value other than
// the large style takes the small set-up.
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

// The camera passed in wins over the frame's camera. With neither the distance is 0, which passes
// every range check, so the tests for names, items and houses check for a camera themselves. A
// camera at (0, 0, 0) and a point at (300, 400, 0) give 500.
float ScreenBoardManager::DistanceFromCamera(const NiPoint3& kPoint,
                                             const NiCamera* pkCamera) const {
    const NiCamera* camera = pkCamera ? pkCamera : m_pkCamera;
    return camera ? (camera->GetWorldLocation() - kPoint).Length() : 0.0f;
}

// A character shows its board while it is visible and near, not in store mode (the sign
// stands there instead), not hidden by an abnormal state, and the player's options show
// its kind of name; the main character's target and the character under the mouse always
// show their names.
bool ScreenBoardManager::ShouldShowCharBoard(std::uint16_t usHandle) const {
    const Char* actor = FindBoardChar(usHandle);
    if (!actor || !actor->IsVisible() || actor->IsHidden()) {
        return false;
    }
    // Being the target doesn't lift this limit: range, visibility and store mode are settled
    // before the options are looked at.
    if (!m_pkCamera || DistanceFromCamera(actor->GetNameBoardPosition()) > kBoardDistance) {
        return false;
    }
    if (actor->GetState() == kStoreMode) {
        return false;
    }
    const MainChar* main = g_pkMainChar;
    // The target and the character under the mouse show their names whatever the options.
    const bool targeted = (main && main->GetTargetChar() == actor) ||
                          GameFrameWork::GetHovered().m_usActor == usHandle;
    if (!targeted) {
        // Exactly one option applies, tested in the order NPC, monster, main character; whoever is
        // left counts as another player.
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
        // A monster without an info row gets kind 0, which is not among the nameless kinds.
        const std::int32_t kind = info ? info->GetType() : 0;
        if (std::find(std::begin(kNamelessMobKinds), std::end(kNamelessMobKinds), kind) !=
            std::end(kNamelessMobKinds)) {
            return false;
        }
    }
    return true;
}

// The point means something only when found is true, so that is tested before the distance. The
// item under the mouse shows its name even with the option off.
bool ScreenBoardManager::ShouldShowDropItemBoard(std::uint16_t usHandle) const {
    bool found = false;
    const NiPoint3 point = GetDropItemBoardPoint(usHandle, found);
    if (!found || !m_pkCamera || DistanceFromCamera(point) > kBoardDistance) {
        return false;
    }
    return GameOptionOn(kOptionItemNames) || GameFrameWork::GetHovered().m_usItem == usHandle;
}

// No option governs houses, only a model and the distance, and a house at exactly the limit still
// shows. The house's board asks this in IsValid, so walking out of range removes it.
bool ScreenBoardManager::ShouldShowMiniHouseBoard(std::uint16_t usHandle) const {
    bool found = false;
    const NiPoint3 point = GetMiniHouseBoardPoint(usHandle, found);
    return found && m_pkCamera && DistanceFromCamera(point) <= kBoardDistance;
}

// The list mixes several kinds of board, so the cast picks out the houses, and a board of another
// kind with the same handle is passed over.
CharScreenBoardMiniHouse* ScreenBoardManager::FindMiniHouseBoard(std::uint16_t usHandle) const {
    for (const auto& board : m_kCharBoards) {
        auto* house = dynamic_cast<CharScreenBoardMiniHouse*>(board.get());
        if (house && house->GetHandle() == usHandle) {
            return house;
        }
    }
    return nullptr;
}

// Looks at the handle alone, whatever the kind of board; CreateCharBoard refuses a handle that is
// found here.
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

// Makes a board of the given kind, hangs it under the names' root and leaves its placing to the
// Update loop. An unknown kind or a handle that already has a board makes nothing.
void ScreenBoardManager::CreateCharBoard(std::uint16_t usHandle, const NiPoint3& kPoint,
                                         int iKind) {
    // A full cache gives up the board of the character farthest from the main character,
    // when that one stands farther than the new one.
    const MainChar* main = g_pkMainChar;
    while (!m_kBoardTexture.HasFreeCell()) {
        const NiPoint3 centre = main ? *main->GetNodePosition() : NiPoint3();
        // The search starts from the new board's own distance, so only a farther one can lose its
        // place. With the new one at 300 and others at 250, 450 and 620, the one at 620 goes; with
        // none beyond 300 the new board is not made.
        float farthest = (kPoint - centre).Length();
        auto victim = m_kCharBoards.end();
        for (auto it = m_kCharBoards.begin(); it != m_kCharBoards.end(); ++it) {
            const Char* actor = FindBoardChar((*it)->GetHandle());
            // Boards whose handle finds no character have no distance to compare and keep their
            // cells.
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
        // The iterator is dead after this, so the next round searches the list from the start.
        RemoveCharBoard(victim);
    }
    if (FindCharBoard(usHandle)) {
        return;
    }
    std::unique_ptr<CharScreenBoardBase> board;
    if (iKind == kUserCharBoard) {
        board = std::make_unique<CharScreenBoardUserChar>(*this);
    } else if (iKind == kDropItemBoard) {
        board = std::make_unique<CharScreenBoardDropItem>(*this);
    } else if (iKind == kMiniHouseBoard) {
        board = std::make_unique<CharScreenBoardMiniHouse>(*this);
    } else {
        return;
    }
    m_kCharBoards.push_back(std::move(board));
    m_kCharBoards.back()->Create(usHandle, m_kBoardTexture);
    // A Create that stops early can leave no node, as the mini house's does when no house has the
    // handle.
    if (NiNode* node = m_kCharBoards.back()->GetNode(); node && m_spCharRoot) {
        m_spCharRoot->AttachChild(node, true);
        node->UpdateProperties();
        node->UpdateEffects();
        m_spCharRoot->Update(0.0f, false);
    }
}

// Stale boards leave first, which frees their cells and lets a changed name be rebuilt in the same
// pass. The placing comes last, so that a board made in this pass already stands in the right spot
// when it is first drawn.
void ScreenBoardManager::UpdateCharBoards(float fTime) {
    for (auto it = m_kCharBoards.begin(); it != m_kCharBoards.end();) {
        if (!(*it)->IsValid()) {
            it = m_kCharBoards.erase(it);
        } else {
            ++it;
        }
    }
    if (const CharacterManager* characters = CharacterManager::GetInstance()) {
        // A copy of the character list in a member vector, so that its memory is used again each
        // frame.
        std::vector<Char*>& actors = m_kPassChars;
        actors.assign(characters->GetCharList().begin(), characters->GetCharList().end());
        // The main character gets a board even when the manager's list does not hold it.
        if (g_pkMainChar && std::find(actors.begin(), actors.end(), g_pkMainChar) == actors.end()) {
            actors.push_back(g_pkMainChar);
        }
        // The handles that have a board, sorted once rather than the board list walked per
        // char; a new board (which may push out another) takes them again.
        std::vector<std::uint16_t>& boarded = m_kBoardHandles;
        const auto takeBoarded = [this, &boarded] {
            boarded.clear();
            for (const auto& board : m_kCharBoards) {
                boarded.push_back(board->GetHandle());
            }
            std::sort(boarded.begin(), boarded.end());
        };
        takeBoarded();
        for (Char* actor : actors) {
            const std::uint16_t handle = actor->GetHandle();
            if (std::binary_search(boarded.begin(), boarded.end(), handle)) {
                continue;
            }
            if (actor->GetState() == kStoreMode) {
                // A sign is made only when missing; calling on every frame would lay out and draw
                // its text each time.
                if (!FindPrivateStoreBoard(handle)) {
                    CreatePrivateStoreBoard(handle);
                }
            } else if (ShouldShowCharBoard(handle)) {
                CreateCharBoard(handle, *actor->GetNodePosition(), kUserCharBoard);
                takeBoarded();
            }
        }
    }
    if (const DropItemManager* items = DropItemManager::GetInstance()) {
        for (const auto& item : items->GetItems()) {
            const std::uint16_t handle = item->GetHandle();
            if (!FindCharBoard(handle) && ShouldShowDropItemBoard(handle)) {
                bool found = false;
                // The found flag needs no second look, since ShouldShowDropItemBoard has just
                // found the item.
                CreateCharBoard(handle, GetDropItemBoardPoint(handle, found), kDropItemBoard);
            }
        }
    }
    for (const auto& [handle, house] : MiniHouseEntrances::Instance().GetEntrances()) {
        if (!FindCharBoard(handle) && ShouldShowMiniHouseBoard(handle)) {
            bool found = false;
            CreateCharBoard(handle, GetMiniHouseBoardPoint(handle, found), kMiniHouseBoard);
        }
    }
    for (const auto& board : m_kCharBoards) {
        board->Update(fTime, m_pkCamera);
    }
}

// Finds a cell for a new sign, hangs its quad under the store root and writes the text. An owner
// that already has a sign keeps it and its cell and gets the text written anew.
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
            // The position of the first unused flag is the cell number: with flags 0 to 2 taken,
            // the sign gets cell 3.
            cell = static_cast<int>(free - m_abSignCellUsed.begin());
        } else if (!m_kStoreSigns.empty()) {
            // Every cell taken: the sign shares the first listed sign's cell.
            cell = m_kStoreSigns.front()->GetCell();
        }
        m_kStoreSigns.push_back(std::make_unique<PrivateStoreBD>(*this, cell, m_spStorePage.get(),
                                                                 m_spStoreStaging.get()));
        sign = m_kStoreSigns.back().get();
        // Must come before SetText, which finds the owner by this handle to choose the colour.
        sign->SetHandle(usHandle);
        if (NiScreenElements* quad = sign->GetQuad(); quad && m_spStoreRoot) {
            m_spStoreRoot->AttachChild(quad, true);
            quad->UpdateProperties();
            quad->UpdateEffects();
            m_spStoreRoot->Update(0.0f, false);
        }
    }
    const std::string_view title = owner->GetStoreTitle();
    // The title brings its own line break, so a store without a title gets no empty line.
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

// Takes the sign out of the list, which destroys it, and gives its cell back when no other sign
// uses it. Null is ignored.
void ScreenBoardManager::RemovePrivateStoreBoard(PrivateStoreBD* pkSign) {
    if (!pkSign) {
        return;
    }
    // Read now, because the sign no longer exists after remove_if.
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

// Removes signs that are dead, have lost their owner or whose owner left store mode, then updates
// the rest. The sign font must be loaded, since it is dereferenced without a test; Update sees to
// that.
void ScreenBoardManager::UpdatePrivateStoreBoards(float fTime) {
    // Collected first and removed afterwards, because a removal erases from the list that this
    // loop walks.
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

// The time and camera are set before anything reads them, and the highlight is cleared so that the
// signs compete for it afresh. Only after all signs have been placed is the winner known and
// turned grey. The scene's own update comes last, to take in every quad moved before it.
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
        // Redrawn only when it turns grey, not every frame the mouse rests on it.
        if (owner && owner->GetState() == kStoreMode && m_spSignFont &&
            sign->GetTextColour() != PrivateStoreBD::kHighlightColour) {
            // The colour goes first: SetText leaves the highlighted sign's colour alone and draws
            // with it.
            sign->SetTextColour(PrivateStoreBD::kHighlightColour);
            // Passed as a copy, because SetText overwrites the very string that GetText refers to.
            sign->SetText(std::string(sign->GetText()), *m_spSignFont);
        }
    }
    UpdateSpeechBoards(fTime);
    if (m_pkBoardRoot && m_spCamera) {
        m_pkBoardRoot->Update(fTime, false);
        m_spCamera->Update(fTime, false);
    }
}

SpeechBD* ScreenBoardManager::FindSpeech(std::uint16_t usHandle) const {
    for (const auto& speech : m_kSpeeches) {
        if (speech->GetHandle() == usHandle) {
            return speech.get();
        }
    }
    return nullptr;
}

// Destroys the bubble and frees its cell. The cell number is read before the erase, and the
// iterator must not be used afterwards.
void ScreenBoardManager::RemoveSpeech(std::list<std::unique_ptr<SpeechBD>>::iterator it) {
    const int cell = (*it)->GetCell();
    m_kSpeeches.erase(it);
    if (cell >= 0 && cell < SpeechBD::kCellCount) {
        m_abSpeechCellUsed[static_cast<std::size_t>(cell)] = false;
    }
}

// A speaker has one bubble: new words replace the old ones in it and restart its clock, while its
// cell and lifetime stay. Nothing happens for an unknown speaker, one out of range or a missing
// font.
void ScreenBoardManager::ShowSpeech(std::uint16_t usHandle, std::string_view kText) {
    const Char* speaker = FindBoardChar(usHandle);
    if (!speaker || !m_spSpeechFont ||
        DistanceFromCamera(*speaker->GetNodePosition()) > kBoardDistance) {
        return;
    }
    SpeechBD* speech = FindSpeech(usHandle);
    if (!speech) {
        auto free = std::find(m_abSpeechCellUsed.begin(), m_abSpeechCellUsed.end(), false);
        // New bubbles join at the back, so the front one was made first; new words in a bubble
        // don't move it.
        if (free == m_abSpeechCellUsed.end() && !m_kSpeeches.empty()) {
            // Every cell shows a bubble: the oldest gives its cell up, so that no two
            // bubbles draw into one cell.
            RemoveSpeech(m_kSpeeches.begin());
            free = std::find(m_abSpeechCellUsed.begin(), m_abSpeechCellUsed.end(), false);
        }
        if (free == m_abSpeechCellUsed.end()) {
            return;
        }
        *free = true;
        const int cell = static_cast<int>(free - m_abSpeechCellUsed.begin());
        m_kSpeeches.push_back(std::make_unique<SpeechBD>(*this, cell, m_spSpeechPage.get(),
                                                         m_spSpeechStaging.get()));
        speech = m_kSpeeches.back().get();
        speech->SetHandle(usHandle);
        // Set only on a new bubble, so that a lifetime given later by SetSpeechDuration survives
        // the monster's next words.
        if (speaker->IsMob()) {
            speech->SetLifetime(SpeechBD::kMobLifetime);
        }
        if (NiScreenElements* quad = speech->GetQuad(); quad && m_spSpeechRoot) {
            m_spSpeechRoot->AttachChild(quad, true);
            quad->UpdateProperties();
            quad->UpdateEffects();
            m_spSpeechRoot->Update(0.0f, false);
        }
    }
    speech->SetText(kText, *m_spSpeechFont);
    speech->SetCreationTime(m_fTime);
}

// The duration comes second because it needs the bubble to exist; when ShowSpeech made none, it
// has no effect.
void ScreenBoardManager::ShowSpeechTimed(std::uint16_t usHandle, std::string_view kText,
                                         float fSeconds) {
    ShowSpeech(usHandle, kText);
    SetSpeechDuration(usHandle, fSeconds);
}

void ScreenBoardManager::ShowColoredSpeech(std::uint16_t usHandle, std::string_view kText,
                                           std::uint8_t ucTextColour,
                                           std::uint8_t ucFrameColour) {
    // The colours go to the bubble before its words are drawn.
    ShowSpeech(usHandle, "");
    if (SpeechBD* speech = FindSpeech(usHandle)) {
        speech->SetTextColor(ucTextColour);
        speech->SetFrameColor(ucFrameColour);
    }
    ShowSpeech(usHandle, kText);
}

// The bubble is not removed here: it expires at the next update, which also frees its cell.
void ScreenBoardManager::HideSpeech(std::uint16_t usHandle) {
    SetSpeechDuration(usHandle, 0.0f);
}

// Does nothing without a bubble. For a duration of 0 at time 50 the creation time becomes 49, so
// the bubble is already a second old against a lifetime of 0.
void ScreenBoardManager::SetSpeechDuration(std::uint16_t usHandle, float fSeconds) {
    if (SpeechBD* speech = FindSpeech(usHandle)) {
        speech->SetLifetime(fSeconds);
        if (fSeconds <= 0.0f) {
            // Gone at the next update whatever the clock says.
            speech->SetCreationTime(m_fTime - 1.0f);
        }
    }
}

void ScreenBoardManager::UpdateSpeechBoards(float fTime) {
    for (auto it = m_kSpeeches.begin(); it != m_kSpeeches.end();) {
        if (!(*it)->IsAlive(fTime)) {
            // Taken before the removal, which invalidates the current iterator.
            const auto next = std::next(it);
            RemoveSpeech(it);
            it = next;
        } else {
            ++it;
        }
    }
    for (const auto& speech : m_kSpeeches) {
        speech->Update(fTime, m_pkCamera);
    }
    if (m_spSpeechRoot) {
        // The option only hides the root: bubbles go on being made and ageing, so switching it on
        // shows those still alive.
        m_spSpeechRoot->SetAppCulled(!GameOptionOn(kOptionSpeech));
    }
}

// The highlighted sign is asked first, matching the store signs' place on top, and then the guild
// emblems in list order. The sign is the one chosen by the last Update, so the click's own
// position is tested against it again.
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
        // Left and top edges count, right and bottom don't: an emblem from 100 to 132 is hit at
        // 100 and 131 but not at 132. Boards of other kinds fail the cast and are passed over.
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
