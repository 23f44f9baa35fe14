#pragma once
// The new-quest notice: a small animated sign that quests can be taken. It keeps its own
// set of the quests newly available to the character, plays its flash and a sound when a
// quest joins the set, counts the available quests in its tooltip, opens the quest window
// on its available tab when clicked, and closes itself once nothing is available.

#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <memory>
#include <set>

class CQuest;
class GameFrameWork;
class IDirectMessenger;
class QuestInfoRow;
class RkWinBut;
class SpriteEffect;

class QuestNewsWin : public RkWinFrame, public IQuestNewsView {
public:
    static constexpr const char* kLayoutFile = "Game\\NewQuest.nif";
    static constexpr const char* kEffectFile = "Game\\NewQuestEffect02.nif";
    static constexpr std::int32_t CMD_NOTICE = 10;
    static constexpr std::uint32_t kTooltipText2 = 0xF9461F51;
    static constexpr int kNewsSoundKey = 2;
    static constexpr float kPlaceX = 0.7f;
    static constexpr float kPlaceY = 0.1f;
    // How often the shown notice looks again whether anything is still available.
    static constexpr float kRescanSeconds = 0.5f;

    // What one scan of the quests for a character level found.
    struct Counts {
        bool m_bAvailable = false;
        std::int32_t m_iNormal = 0;
        std::int32_t m_iEpic = 0;
    };
    // Only these quests take part: not started by an item and listed.
    static bool IsCounted(const QuestInfoRow& row);
    // The quests available to the level go into the set (true when one was new), the
    // others leave it; the counts are of the quests within the level's reach.
    static bool ScanNews(CQuest& kQuests, std::int32_t iLevel, std::set<std::uint16_t>& kNews, Counts& kCounts);

    QuestNewsWin();
    ~QuestNewsWin() override;

    static QuestNewsWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Rescans for the level and sets the tooltip; true when a quest newly joined.
    bool UpdateNews(std::int32_t iLevel);
    bool RecomputeForLevel(std::uint8_t ucLevel) override { return UpdateNews(ucLevel); }
    void SelectPage(std::int32_t iPage) override { m_iPage = iPage; }

    void OnOpen() override;
    void OnClose() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    const std::set<std::uint16_t>& GetNews() const { return m_kNews; }
    RkWinBut* GetNotice() const { return m_pkNotice; }
    bool IsClicked() const { return m_bClicked; }
    SpriteEffect* GetEffect() const { return m_upEffect.get(); }
    // How many times the flash (and its sound) started.
    std::int32_t GetPlayCount() const { return m_iPlayCount; }
    void SetGame(GameFrameWork* pkGame) { m_pkGame = pkGame; }

private:
    GameFrameWork* Game() const;

    RkWinBut* m_pkNotice = nullptr;
    bool m_bClicked = false;
    bool m_bShowButton = false;
    std::unique_ptr<SpriteEffect> m_upEffect;
    std::set<std::uint16_t> m_kNews;
    bool m_bPlayEffect = false;
    std::int32_t m_iPage = 0;
    std::int32_t m_iPlayCount = 0;
    float m_fLastScan = 0.0f;
    float m_fNextScan = 0.0f;
    std::int32_t m_iScannedLevel = -1;
    GameFrameWork* m_pkGame = nullptr;
};

// Whether a quest is available to the level within the notice's reach (the quest pigeon
// asks before it brings the notice).
bool HasAvailableNewQuest(std::int32_t iLevel);
