#pragma once
// The large map of one field: the map's picture on a 512 x 512 area, the main character's
// blinking arrow, a grid, a legend, a list of every map whose picture the player may view
// instead of the current field's, a button to the world map and a slider that turns the
// map into a translucent overlay of the game screen (below 0.9 the clicks pass through).
// The minimap makes it and hands it the map's scale, bounds and picture on map entry.

#include "app/IntervalTimer.h"
#include "ui/RkSprData.h"
#include "ui/RkWinFrame.h"
#include "data/CharName.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class GTIScanMarkWin;
class IDirectMessenger;
class KQTeamMarkWin;
class MainCharMarkWin;
class MapMarkWin;
class MiniMapMarkWin;
class MiniMapWin;
class MobAreaMarkWin;
class NpcMarkWin;
class QuestHelperMarkWin;
class PartyMarkWin;
class RaidMarkWin;
class NiTexture;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class SlideBar;
class SlideListWin;
class WorldMapWin;

// The transparent window over the map area: it takes the clicks only while the map is
// (nearly) opaque.
class InvisibleWin : public RkWin {
public:
    static constexpr float kOpaqueFrom = 0.9f;
    static InvisibleWin* New(std::int32_t w, std::int32_t h, NiNode* pkParent);
    void SetAlpha(float fAlpha) override { m_fAlpha = fAlpha; }
    float GetAlpha() override { return m_fAlpha; }
    bool IsInside(std::int32_t iScreenX, std::int32_t iScreenY) const override;

private:
    float m_fAlpha = 0.5f;
};

// What one slider step makes of the map: the picture's alpha, the frame's, the controls'
// and whether the map takes the clicks.
struct FullMapAlpha {
    float m_fPicture = 0.0f;
    float m_fFrame = 0.0f;
    float m_fControls = 0.0f;
    bool m_bTakesClicks = false;
    static FullMapAlpha OfStep(std::int32_t iStep);
};

// The map pixel of a world point on the full map's 512 x 512 area: the map's scale and
// its bounds' corner and ratios, taken when a picture is loaded.
struct FullMapTransform {
    float m_fK = 0.0f;
    float m_fOx = 0.0f;
    float m_fOy = 0.0f;
    float m_fSx = 1.0f;
    float m_fSy = 1.0f;
    static FullMapTransform Of(float fK, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                               std::int32_t y1);
    // Always true.
    bool WorldToMap(float wx, float wy, float& fMx, float& fMy) const;
};

class FullMapWin : public RkWinFrame {
public:
    enum Command : std::int32_t {
        CMD_CLOSE = 1,
        CMD_WORLD_MAP = 2,
        CMD_GRID = 3,
        CMD_LEGEND = 4,
        CMD_QUEST_LIST = 5,
        CMD_MAP_LIST = 6,
        CMD_MAP_ROW = 7,
        CMD_MAP_LIST_SCROLL = 8,
        CMD_QUEST_ROW = 9,
        CMD_QUEST_LIST_SCROLL = 10,
        CMD_ALPHA = 12,
        CMD_HELP = 13,
    };
    static constexpr const char* kLayoutFile = "Game\\MinimapFull.nif";
    static constexpr std::int32_t kPictureSize = 512;
    static constexpr int kGridCount = 22;
    static constexpr int kCaptionCount = 17;
    static constexpr std::int32_t kAlphaSteps = 100;
    static constexpr float kBlinkSeconds = 0.5f;
    // The numbers the quest list and the quest marks show, and the monster-area pictures.
    static constexpr int kQuestNumberCount = 40;
    static constexpr int kAreaPictureCount = 200;
    static constexpr std::size_t kQuestTitleBytes = 24;
    // The first value of a quest's title row in the quest list (the quest's number added).
    static constexpr std::uint32_t kTitleRowValue = 0xFFFF;
    // Marks closer than this in both axes are set apart.
    static constexpr float kQuestMarkSpacing = 21.0f;
    static constexpr std::int32_t kAreaMinSize = 40;

    // The view records' list-order bytes in table order -> the indices of the rows the
    // map list shows, in its order: by order value 1, 2, ... up to the row count, rows
    // sharing a value in table order; order 0 and values past the row count never.
    static std::vector<std::size_t> MapListOrder(const std::vector<std::uint8_t>& kOrders);

    ~FullMapWin() override;
    static FullMapWin* New(MiniMapWin* pkMiniMap, IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnOpen() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnDestroy() override;
    void AlignInParentOffset(std::uint32_t uiAreaW, std::uint32_t uiAreaH, float fx,
                             float fy) override;

    void SetMapScale(float fK) { m_fK = fK; }
    void SetMapBounds(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    // Shows the picture of the shown map (with `bOtherMap`: the picture the field scene has
    // just loaded for it) or, without, of the current field, which becomes the shown map.
    void LoadMapPicture(bool bOtherMap);
    // The world point's pixel on the map area; always true.
    bool WorldToMap(float wx, float wy, float& fMx, float& fMy) const;
    // The transform a loaded picture sets (scale and bounds of the shown map).
    const FullMapTransform& GetTransform() const { return m_kTransform; }
    void SetTransform(const FullMapTransform& kTransform) { m_kTransform = kTransform; }
    void SetAlphaValue(float fValue);
    void ApplyAlpha();
    void ToggleGrid();
    void ToggleLegend();
    void ToggleMapList();
    void OnMapRowSelected(std::int32_t iRow);
    void OpenWorldMap();
    void CloseWorldMapWin();
    WorldMapWin* GetWorldMapWin() const { return m_pkWorldMap; }
    bool IsShowingCurrentMap() const;

    const std::string& GetShownMapName() const { return m_kShownMap; }
    std::uint16_t GetShownMapId() const { return m_usShownMapId; }
    const char* GetTitle() const { return m_kTitle.c_str(); }
    SlideListWin* GetMapList() const { return m_pkMapList; }
    SlideBar* GetAlphaBar() const { return m_pkAlphaBar; }
    RkWinSpr* GetPicture() const { return m_pkPicture; }
    InvisibleWin* GetInputWin() const { return m_pkInput; }
    MainCharMarkWin* GetMainCharMark(int i) const { return m_apMainCharMarks[i & 1]; }

    // ---- marks: the minimap passes each change here before making its own ----
    // The picture of an NPC's or a timed map mark's kind; null for kind 22 (no mark).
    RkSprData* GetMarkSprite(std::uint32_t uiKind) const;
    // The picture read from the layout node, or null.
    RkSprData* MarkSprite(const char* pcNode) const;
    void AddNpcMark(const std::uint8_t* pucRecord);
    // A count byte, then that many records; a body shorter than its count claims adds
    // nothing.
    void AddNpcMarks(const std::uint8_t* pucBody, std::size_t uiSize);
    void RemoveNpcMark(std::uint16_t usHandle);
    void ClearNpcMarks();
    // A kingdom-quest boss ("KQ_G_Boss" of kind 13), once per mob id.
    void AddKQBossMark(const std::uint8_t* pucRecord);
    bool SetKQBossMarksHidden(bool bHidden);
    void AddPartyMark(const CharName& kName);
    void RemovePartyMark(const CharName& kName);
    void ClearPartyMarks();
    void AddRaidMark(const CharName& kName);
    void RemoveRaidMark(const CharName& kName);
    void ClearRaidMarks();
    // `uiCount` entries of 15 bytes; entries past the end of `uiSize` are not read.
    void AddMapMarks(const std::uint8_t* pucEntries, std::size_t uiCount, std::size_t uiSize);
    void RemoveMapMark(std::uint32_t uiKey);
    void ClearMapMarks();
    void AddKQTeamMark(std::uint16_t usHandle);
    void RemoveKQTeamMark(std::uint16_t usHandle);
    void ClearKQTeamMarks();
    void AddGTIScanMark(std::uint32_t x, std::uint32_t y);
    void ClearGTIScanMarks();
    // The per-frame steps of the marks (Update runs them).
    void UpdateMarks();

    // ---- the tracked quests on the shown map ----
    // The text cut to at least `uiBytes` bytes, never inside a double-byte character, with
    // "..." after it; a shorter text whole.
    static std::string CutText(std::string_view kText, std::size_t uiBytes);
    // The quest marks, numbers and monster areas of the shown map made anew, the list
    // filled and shown when there is a mark.
    void RebuildQuestMarks();
    void FillQuestList();
    void ShowQuestList(bool bShow);
    void RefreshQuestList();
    void OnQuestRowSelected(std::int32_t iRow);
    void OnQuestListScrolled();
    // The map of the quest's open target (the shown map preferred) with the target's marks.
    void ShowQuestOnMap(std::uint16_t usQuest);
    // Shows exactly the quest marks and areas of the quest and monster.
    void ShowQuestTargetMarks(std::uint16_t usQuest, std::uint16_t usMob);
    const std::vector<QuestHelperMarkWin*>& GetQuestMarks() const { return m_kQuestMarks; }
    const std::vector<RkWinSpr*>& GetQuestMarkNumbers() const { return m_kQuestMarkNumbers; }
    const std::vector<MobAreaMarkWin*>& GetAreaMarks() const { return m_kAreaMarks; }
    SlideListWin* GetQuestList() const { return m_pkQuestList; }
    bool IsQuestListShown() const;
    RkWinSpr* GetQuestListBall(int i) const { return m_apListBalls[static_cast<std::size_t>(i)]; }
    RkWinSpr* GetQuestListNumber(int i) const { return m_apListNumbers[static_cast<std::size_t>(i)]; }

    const std::vector<NpcMarkWin*>& GetNpcMarks() const { return m_kNpcMarks; }
    const std::vector<PartyMarkWin*>& GetPartyMarks() const { return m_kPartyMarks; }
    const std::vector<RaidMarkWin*>& GetRaidMarks() const { return m_kRaidMarks; }
    const std::vector<GTIScanMarkWin*>& GetScanMarks() const { return m_kScanMarks; }
    MapMarkWin* FindMapMark(std::uint32_t uiKey) const;
    KQTeamMarkWin* FindKQTeamMark(std::uint16_t usHandle) const;
    std::size_t GetMapMarkCount() const { return m_kMapMarks.size(); }
    std::size_t GetKQTeamMarkCount() const { return m_kKQTeamMarks.size(); }
    bool AreKQBossMarksHidden() const { return m_bKQBossHidden; }
    RkWinSpr* GetGridSprite(int i) const { return m_apGrid[static_cast<std::size_t>(i)]; }

private:
    void FillMapList();
    // The field scene's map picture for the shown map: true when another map's loaded
    // (the shown map is not the current field's); else the current field's.
    bool LoadShownMapTexture();
    void MarkShownMapInList();
    void FollowSlideBar(SlideListWin* pkList, SlideBar* pkBar);
    void UpdateMainCharMarks();
    void ReadMarkSprites(NiNode* pkLayout);
    NpcMarkWin* FindNpcMark(std::uint16_t usHandle) const;
    NpcMarkWin* MakeNpcMark(RkSprData* pkPicture, RkSprData* pkHighlight, const char* pcTooltip,
                            std::uint16_t usHandle);
    void DestroyMark(MiniMapMarkWin* pkMark);
    // The mark at the world point's place on the map area.
    void PlaceMarkAt(MiniMapMarkWin* pkMark, float wx, float wy) const;
    // The main character's marks stay above the others: detached and attached again.
    void RaiseMainCharMarks();
    void UpdatePartyMarks(bool bRaid);
    void BuildQuestList(NiNode* pkLayout, std::int32_t fx, std::int32_t fy, NiSourceTexture* pkTheme);
    void ClearQuestMarks();
    void PlaceQuestMarks();
    void HideQuestNumbers();
    void PlaceQuestNumbers();
    void ShowQuestRowMarks(std::int32_t iRow);

    MiniMapWin* m_pkMiniMap = nullptr;
    std::string m_kShownMap;
    std::uint16_t m_usShownMapId = 0;
    std::string m_kTitle;
    float m_fK = 0.0f;
    std::int32_t m_aiBounds[4] = {};
    FullMapTransform m_kTransform;

    RkWinText* m_pkTitleText = nullptr;
    RkWin* m_pkMapArea = nullptr;
    RkWinSpr* m_pkPicture = nullptr;
    InvisibleWin* m_pkInput = nullptr;
    SlideBar* m_pkAlphaBar = nullptr;
    std::array<MainCharMarkWin*, 2> m_apMainCharMarks = {};
    RkSprDataPtr m_aspMeSprites[2];
    std::array<RkWinSpr*, kGridCount> m_apGrid = {};
    RkWinSpr* m_pkPanel06 = nullptr;
    RkWinSpr* m_pkPanel05 = nullptr;
    std::vector<RkWinText*> m_kCaptions;
    RkWinBut* m_pkLegendOpen = nullptr;
    RkWinBut* m_pkLegendClose = nullptr;
    RkWinSpr* m_pkPanel07 = nullptr;
    RkWinSpr* m_pkPanel08 = nullptr;
    SlideListWin* m_pkMapList = nullptr;
    SlideBar* m_pkMapBar = nullptr;
    // The controls whose alpha follows the slider.
    std::vector<RkWin*> m_kAlphaControls;
    IntervalTimer m_kBlink;
    WorldMapWin* m_pkWorldMap = nullptr;

    std::map<std::string, RkSprDataPtr, std::less<>> m_kMarkSprites;
    // The four quest-state icons of the NPC marks.
    std::array<RkSprDataPtr, 4> m_aspQuestIcons;
    std::vector<NpcMarkWin*> m_kNpcMarks;
    std::vector<PartyMarkWin*> m_kPartyMarks;
    std::vector<RaidMarkWin*> m_kRaidMarks;
    std::map<std::uint32_t, MapMarkWin*> m_kMapMarks;
    std::map<std::uint16_t, KQTeamMarkWin*> m_kKQTeamMarks;
    std::vector<GTIScanMarkWin*> m_kScanMarks;
    bool m_bKQBossHidden = false;

    RkWinSpr* m_pkPanel03 = nullptr;
    RkWinSpr* m_pkPanel04 = nullptr;
    SlideListWin* m_pkQuestList = nullptr;
    SlideBar* m_pkQuestBar = nullptr;
    RkWinBut* m_pkQuestListOpen = nullptr;
    RkWinBut* m_pkQuestListClose = nullptr;
    RkSprDataPtr m_spQuestBall;
    std::array<RkSprDataPtr, kQuestNumberCount> m_aspQuestNumbers;
    std::array<RkWinSpr*, kQuestNumberCount> m_apListBalls = {};
    std::array<RkWinSpr*, kQuestNumberCount> m_apListNumbers = {};
    std::vector<RkSprDataPtr> m_kAreaPictures;
    std::vector<QuestHelperMarkWin*> m_kQuestMarks;
    // The numbers beside the quest marks, one for each.
    std::vector<RkWinSpr*> m_kQuestMarkNumbers;
    std::vector<MobAreaMarkWin*> m_kAreaMarks;
};
