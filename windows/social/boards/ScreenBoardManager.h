#pragma once
// The owner of every board that floats over the 3D world in screen space: the boards over
// characters (name, title, guild line and emblem), over dropped items and over the mini
// houses standing in the field, and the signs over characters that run a private store.
// Each frame it drops the boards that no longer fit what they float over, makes the
// boards that what stands near the camera should have, and places them all; the
// player's left click may land on a store sign (which opens the store) or on a guild
// emblem (which opens the guild's box).
//
// One manager lives for the whole process, set up at start-up and emptied on every map
// change.

#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiVisibleArray.h"
#include "platform/FontDC.h"
#include "ui/RkWinCamera.h"
#include "windows/social/boards/BoardFont.h"
#include "windows/social/boards/BoardPage.h"
#include "windows/social/boards/CharScreenBoard.h"
#include "windows/social/boards/CharScreenBoardMiniHouse.h"
#include "windows/social/boards/PrivateStoreBD.h"
#include "windows/social/boards/ScreenBoardTexture.h"
#include "windows/social/boards/SpeechBD.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string_view>
#include <vector>

class Char;
class NiCamera;

class ScreenBoardManager {
public:
    static constexpr std::uint8_t kSmallStyle = 0;
    static constexpr std::uint8_t kLargeStyle = 1;
    // Boards and signs show for what stands this near the game camera.
    static constexpr float kBoardDistance = 1000.0f;
    static constexpr std::size_t kMaxStoreSigns = 40;
    static constexpr std::uint8_t kStoreMode = 5;
    // The game options the boards read, by their option numbers.
    static constexpr std::uint16_t kOptionOwnName = 0;
    static constexpr std::uint16_t kOptionOtherNames = 1;
    static constexpr std::uint16_t kOptionNpcNames = 2;
    static constexpr std::uint16_t kOptionMobNames = 3;
    static constexpr std::uint16_t kOptionItemNames = 4;
    static constexpr std::uint16_t kOptionSpeech = 8;
    static constexpr std::uint16_t kOptionBoardStyle = 9;
    // The store sign: the owner, the kind word and the title line.
    static constexpr std::uint32_t kStoreSignText = 0x4A88AF73; // TextData
    static constexpr std::uint32_t kSellStoreText = 0xF5D4F4C6; // TextData
    static constexpr std::uint32_t kBuyStoreText = 0xA9E104B5;  // TextData
    static constexpr int kSignFontSlot = 1;
    static constexpr int kSpeechFontSlot = 0;
    // The board kinds of CreateCharBoard.
    static constexpr int kUserCharBoard = 0;
    static constexpr int kDropItemBoard = 1;
    static constexpr int kMiniHouseBoard = 2;

    // The font of a slot (monochrome for the framed boxes); tests measure with fonts of
    // their own.
    using FontSource =
        std::function<std::shared_ptr<const BoardFont>(int iSlot, BoardFont::Style kStyle)>;

    // What the left button clicked: a store sign's owner, or the owner of a guild emblem.
    struct BoardClick {
        bool m_bClicked = false;
        std::uint16_t m_usHandle = 0xFFFF;
        bool m_bGuildMark = false;
    };

    ScreenBoardManager();
    ~ScreenBoardManager();
    ScreenBoardManager(const ScreenBoardManager&) = delete;
    ScreenBoardManager& operator=(const ScreenBoardManager&) = delete;

    // The one living instance, or null.
    static ScreenBoardManager* GetInstance() { return ms_pkInstance; }

    // The board text cache in the style of the game option and the sign font; false when
    // either cannot be made.
    bool Init();
    void Shutdown();
    bool IsInitialized() const { return m_bInitialized; }
    void SetFontSource(FontSource kSource) { m_kFontSource = std::move(kSource); }

    // Every board and sign removed (a map change).
    void ClearBoards();
    // Drops every character board and sets the cache up for the style (1 large, others
    // small); the next update builds the boards again.
    bool SetBoardStyle(std::uint8_t ucStyle);
    std::uint8_t GetBoardStyle() const { return m_ucBoardStyle; }
    // The style of the board-style game option: the first call sets the manager up (Init),
    // later ones change the style only when the option did (the boards are built again).
    bool ApplyStyleOption();

    // The frame's pass with the game camera.
    void Update(float fTime, const NiCamera* pkCamera);
    // Draws every board through the board camera (after the world scene).
    void Render();
    NiNode* GetBoardRoot() const { return m_pkBoardRoot; }
    NiNode* GetSpeechRoot() const { return m_spSpeechRoot; }
    NiNode* GetCharBoardRoot() const { return m_spCharRoot; }
    NiNode* GetStoreRoot() const { return m_spStoreRoot; }

    // The words in the character's bubble (made when it has none); a character that
    // speaks again keeps its bubble with the new words and a fresh start.
    void ShowSpeech(std::uint16_t usHandle, std::string_view kText);
    void ShowSpeechTimed(std::uint16_t usHandle, std::string_view kText, float fSeconds);
    // The bubble's words and frame in chat colours first (0 keeps a colour).
    void ShowColoredSpeech(std::uint16_t usHandle, std::string_view kText,
                           std::uint8_t ucTextColour, std::uint8_t ucFrameColour);
    // The bubble goes at the next update.
    void HideSpeech(std::uint16_t usHandle);
    // The bubble's lifetime from now on; 0 removes it at the next update.
    void SetSpeechDuration(std::uint16_t usHandle, float fSeconds);
    SpeechBD* FindSpeech(std::uint16_t usHandle) const;
    const std::list<std::unique_ptr<SpeechBD>>& GetSpeeches() const { return m_kSpeeches; }
    BoardPage* GetSpeechPage() const { return m_spSpeechPage.get(); }
    BoardPage* GetStorePage() const { return m_spStorePage.get(); }

    // What a left click at the screen point hits: the highlighted store sign first, then
    // a guild emblem of a character board.
    BoardClick GetClickedBoard(std::int32_t iX, std::int32_t iY) const;

    ScreenBoardTexture& GetBoardTexture() { return m_kBoardTexture; }
    const std::list<std::unique_ptr<CharScreenBoardBase>>& GetCharBoards() const {
        return m_kCharBoards;
    }
    CharScreenBoardBase* FindCharBoard(std::uint16_t usHandle) const;
    // The board over the mini house of an entrance; null when it has none.
    CharScreenBoardMiniHouse* FindMiniHouseBoard(std::uint16_t usHandle) const;

    // The owner's sign made when it has none (at most 40, within 1,000 units), then its
    // text written again from the owner's store sign.
    void CreatePrivateStoreBoard(std::uint16_t usHandle);
    PrivateStoreBD* FindPrivateStoreBoard(std::uint16_t usHandle) const;
    // Null does nothing.
    void RemovePrivateStoreBoard(PrivateStoreBD* pkSign);
    const std::list<std::unique_ptr<PrivateStoreBD>>& GetPrivateStoreBoards() const {
        return m_kStoreSigns;
    }
    PrivateStoreBD* GetHighlightedSign() const { return m_pkHighlightedSign; }
    void SetHighlightedSign(PrivateStoreBD* pkSign) { m_pkHighlightedSign = pkSign; }

    // Whether a character should show its board now (see the rules in the source).
    bool ShouldShowCharBoard(std::uint16_t usHandle) const;
    // A dropped item near the camera, while the item names are on or it is under the mouse.
    bool ShouldShowDropItemBoard(std::uint16_t usHandle) const;
    // A mini house standing in the field within 1,000 units of the camera.
    bool ShouldShowMiniHouseBoard(std::uint16_t usHandle) const;
    // From the camera of the frame, or the given one.
    float DistanceFromCamera(const NiPoint3& kPoint, const NiCamera* pkCamera = nullptr) const;
    // The render target's size; 1024 x 768 without a renderer.
    void GetScreenSize(float& fWidth, float& fHeight) const;

private:
    void UpdateCharBoards(float fTime);
    void UpdatePrivateStoreBoards(float fTime);
    void UpdateSpeechBoards(float fTime);
    void RemoveSpeech(std::list<std::unique_ptr<SpeechBD>>::iterator it);
    void CreateCharBoard(std::uint16_t usHandle, const NiPoint3& kPoint, int iKind);
    // The board camera, its roots, the pages and staging bitmaps of signs and bubbles.
    bool InitScene();
    void RemoveCharBoard(std::list<std::unique_ptr<CharScreenBoardBase>>::iterator it);
    std::shared_ptr<const BoardFont> FontOfSlot(int iSlot, BoardFont::Style kStyle = {}) const;

    static ScreenBoardManager* ms_pkInstance;
    bool m_bInitialized = false;
    std::uint8_t m_ucBoardStyle = kSmallStyle;
    FontSource m_kFontSource;
    std::shared_ptr<const BoardFont> m_spSignFont;
    std::shared_ptr<const BoardFont> m_spSpeechFont;
    NiPointer<RkWinCamera> m_spCamera;
    NiNode* m_pkBoardRoot = nullptr; // the camera's root
    NiNodePtr m_spSpeechRoot;
    NiNodePtr m_spCharRoot;
    NiNodePtr m_spStoreRoot;
    std::unique_ptr<BoardPage> m_spSpeechPage;
    std::unique_ptr<BoardPage> m_spStorePage;
    std::unique_ptr<platform::TextBitmap> m_spSpeechStaging;
    std::unique_ptr<platform::TextBitmap> m_spStoreStaging;
    std::list<std::unique_ptr<SpeechBD>> m_kSpeeches;
    std::array<bool, SpeechBD::kCellCount> m_abSpeechCellUsed{};
    ScreenBoardTexture m_kBoardTexture;
    std::list<std::unique_ptr<CharScreenBoardBase>> m_kCharBoards;
    std::list<std::unique_ptr<PrivateStoreBD>> m_kStoreSigns;
    std::array<bool, kMaxStoreSigns> m_abSignCellUsed{};
    PrivateStoreBD* m_pkHighlightedSign = nullptr;
    const NiCamera* m_pkCamera = nullptr;
    float m_fTime = 0.0f;
    // Kept from frame to frame so that a settled crowd's frame allocates nothing: the
    // characters of the creation pass, the culled boards.
    std::vector<Char*> m_kPassChars;
    std::vector<std::uint16_t> m_kBoardHandles;
    NiVisibleArray m_kVisible{1024, 1024};
    NiCullingProcess m_kCuller{&m_kVisible};
};
