#pragma once
// The owner of every board that floats over the 3D world in screen space: the boards over
// characters (name, title, guild line and emblem) and the signs over characters that run
// a private store. Each frame it drops the boards that no longer fit what they float over,
// makes the boards the characters near the camera should have, and places them all; the
// player's left click may land on a store sign (which opens the store) or on a guild
// emblem (which opens the guild's box).
//
// One manager lives for the whole process, set up at start-up and emptied on every map
// change.

#include "engine/core/NiPoint3.h"
#include "windows/social/boards/BoardFont.h"
#include "windows/social/boards/CharScreenBoard.h"
#include "windows/social/boards/PrivateStoreBD.h"
#include "windows/social/boards/ScreenBoardTexture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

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
    static constexpr std::uint16_t kOptionBoardStyle = 9;
    // The store sign: the owner, the kind word and the title line.
    static constexpr std::uint32_t kStoreSignText = 0x4A88AF73; // TextData
    static constexpr std::uint32_t kSellStoreText = 0xF5D4F4C6; // TextData
    static constexpr std::uint32_t kBuyStoreText = 0xA9E104B5;  // TextData
    static constexpr int kSignFontSlot = 1;

    // The font of a slot; tests measure with fonts of their own.
    using FontSource = std::function<std::shared_ptr<const BoardFont>(int iSlot)>;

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

    // What a left click at the screen point hits: the highlighted store sign first, then
    // a guild emblem of a character board.
    BoardClick GetClickedBoard(std::int32_t iX, std::int32_t iY) const;

    ScreenBoardTexture& GetBoardTexture() { return m_kBoardTexture; }
    const std::list<std::unique_ptr<CharScreenBoardBase>>& GetCharBoards() const {
        return m_kCharBoards;
    }
    CharScreenBoardBase* FindCharBoard(std::uint16_t usHandle) const;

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
    // From the camera of the frame, or the given one.
    float DistanceFromCamera(const NiPoint3& kPoint, const NiCamera* pkCamera = nullptr) const;
    // The render target's size; 1024 x 768 without a renderer.
    void GetScreenSize(float& fWidth, float& fHeight) const;

private:
    void UpdateCharBoards(float fTime);
    void UpdatePrivateStoreBoards(float fTime);
    void CreateCharBoard(std::uint16_t usHandle, const NiPoint3& kPoint);
    void RemoveCharBoard(std::list<std::unique_ptr<CharScreenBoardBase>>::iterator it);
    std::shared_ptr<const BoardFont> FontOfSlot(int iSlot) const;

    static ScreenBoardManager* ms_pkInstance;
    bool m_bInitialized = false;
    std::uint8_t m_ucBoardStyle = kSmallStyle;
    FontSource m_kFontSource;
    std::shared_ptr<const BoardFont> m_spSignFont;
    ScreenBoardTexture m_kBoardTexture;
    std::list<std::unique_ptr<CharScreenBoardBase>> m_kCharBoards;
    std::list<std::unique_ptr<PrivateStoreBD>> m_kStoreSigns;
    std::array<bool, kMaxStoreSigns> m_abSignCellUsed{};
    PrivateStoreBD* m_pkHighlightedSign = nullptr;
    const NiCamera* m_pkCamera = nullptr;
    float m_fTime = 0.0f;
};
