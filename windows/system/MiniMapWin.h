#pragma once
// The round map in the top-right corner of the game screen: the part of the current
// map's picture around the main character, an arrow for the character at its centre, and
// marks for NPCs, party and expedition members, kingdom-quest teams, guild-tournament
// scan points and timed map marks. Two buttons zoom; the title names the map.

#include "game/Party.h"
#include "game/SystemWinViews.h"
#include "ui/RkSprData.h"
#include "ui/RkWinFrame.h"
#include "windows/system/MiniMapView.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class IDirectMessenger;
class MaskedWin;
class FullMapWin;
class MainCharMarkWin;
class NpcMarkWin;
class PartyMarkWin;
class RaidMarkWin;
class GTIScanMarkWin;
class KQTeamMarkWin;
class MapMarkWin;
class MiniMapMarkWin;
class NiTexture;
class RkWinAbbreviateText;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class SpriteEffect;
class WorldMapWin;

class MiniMapWin : public RkWinFrame, public IMiniMapView {
public:
    enum Command : std::int32_t {
        CMD_ZOOM_IN = 0,
        CMD_ZOOM_OUT = 1,
        CMD_FULL_MAP = 4,
        CMD_SCHEDULE = 5,
        CMD_PARTY_MATCHING = 6,
        CMD_GUILD_QUIT = 7,
        CMD_EXPEDITION = 8,
        CMD_PRODUCT = 9,
    };
    static constexpr const char* kLayoutFile = "Game\\Minimap.nif";
    // One actor record of the actors-in-sight messages.
    static constexpr std::size_t kActorRecordSize = 149;
    // One entry of the timed map-mark list: key, x, y, kind, duration (ms).
    static constexpr std::size_t kMapMarkEntrySize = 15;
    static constexpr std::size_t kTitleSize = 128;

    struct KQAlarm {
        std::uint32_t m_uiId = 0xFFFFFFFFu;
        std::uint16_t m_usValue = 0xFFFF;
        std::uint8_t m_ucLevelFits = 1;
    };

    ~MiniMapWin() override;
    static MiniMapWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnDestroy() override;

    // The navigator's route is switched off.
    void StopRoute() override { m_bRouteOn = false; }
    bool IsRouteOn() const { return m_bRouteOn; }
    // Shows or hides the side part, the shortcut container with everything in it (the
    // tutorial scripts switch it); nothing while the container is not built.
    void ShowSideWin(bool bShow);
    RkWin* GetShortcutContainer() const { return m_pkShortcutContainer; }

    // ---- map entry: scale, bounds, zoom permission and picture, in this order ----
    void SetMapScale(float fK);
    void SetMapBounds(std::uint16_t x0, std::uint16_t y0, std::uint16_t x1, std::uint16_t y1);
    void SetZoomAllowed(bool bAllowed);
    void SetMapTexture(NiTexture* pkTexture);
    // The current field's view record, picture and name: scale, bounds, zoom permission
    // and picture in this order, then the title and the event mode cleared.
    void EnterMap() override;
    // The title becomes the map's display name.
    void SetTitle(const char* pcTitle);
    const char* GetTitle() const { return m_acTitle; }

    // Game command 175: the full map closes when shown, else opens.
    void ToggleFullMap() override;
    // Game command 176: the world map closes when shown, else opens.
    void ForwardFullMapCommand() override;
    // The world-link reply reaches the world map it keeps: the closing code closes it when
    // shown, every other code is its result.
    void CloseWorldMap() override;
    void OnWorldLinkResult(std::uint16_t usCode, std::uint8_t ucDetail) override;
    FullMapWin* GetFullMapWin() const { return m_pkFullMap; }
    WorldMapWin* GetWorldMapWin() const;

    void ZoomIn();
    void ZoomOut();
    bool IsZoomedIn() const { return m_kView.m_bZoomedIn; }
    const MiniMapView& GetView() const { return m_kView; }

    // ---- marks ----
    void AddNpcMark(const std::uint8_t* pucRecord);
    // A list of actors in sight: a count byte, then that many records; a body shorter than
    // its count claims adds nothing.
    void AddNpcMarks(const std::uint8_t* pucBody, std::size_t size);
    void RemoveNpcMark(std::uint16_t usHandle);
    void RemoveAllNpcMarks();
    void AddPartyMark(const CharName& kName) override;
    void RemovePartyMark(const CharName& kName) override;
    void RemoveAllPartyMarks() override;
    void AddRaidMark(const CharName& kName) override;
    void RemoveRaidMark(const CharName& kName) override;
    void RemoveAllRaidMarks() override;
    // The scenario's timed marks (27/23): at most the count, each entry whole.
    void TakeMapMarks(const std::uint8_t* pucEntries, std::size_t uiCount, std::size_t uiSize) override {
        AddMapMarks(pucEntries, uiCount, uiSize);
    }
    // The kingdom quest's marks are not drawn on this map yet.
    void RefreshQuestMarks() override {}
    // A guild-tournament scan point: red for the match's second guild, blue for its first;
    // a player of neither guild (or of no guild) sees no mark.
    void AddGTIScanMark(std::uint32_t x, std::uint32_t y);
    void RemoveAllGTIScanMarks();
    // The scan's animation under the title: it holds until stopped, then runs to its end.
    void PlayGTIScanEffect();
    void StopGTIScanEffect();
    bool IsGTIScanEffectPlaying() const;
    // `count` entries of 15 bytes; entries past the end of `size` are not read.
    void AddMapMarks(const std::uint8_t* pucEntries, std::size_t count, std::size_t size);
    void RemoveMapMark(std::uint32_t uiKey);
    void RemoveAllMapMarks();
    void AddKQTeamMark(std::uint16_t usHandle);
    void RemoveKQTeamMark(std::uint16_t usHandle);
    void RemoveAllKQTeamMarks();
    // Passed to the full map only: a kingdom-quest boss's actor record (7/8); the boss
    // marks hidden when the boss left (6/5), the full map's answer returned.
    void ForwardKQBossMark(const std::uint8_t* pucRecord);
    bool SetKQBossMarksHidden(bool bHidden);
    // Everything a map change drops: NPC, party, map and team marks, the guild-quit panel
    // and the event mode.
    void ClearForMapChange();

    std::size_t GetNpcMarkCount() const { return m_kNpcMarks.size(); }
    std::size_t GetPartyMarkCount() const { return m_kPartyMarks.size(); }
    std::size_t GetRaidMarkCount() const { return m_kRaidMarks.size(); }
    std::size_t GetMapMarkCount() const { return m_kMapMarks.size(); }
    std::size_t GetKQTeamMarkCount() const { return m_kKQTeamMarks.size(); }
    const std::vector<GTIScanMarkWin*>& GetScanMarks() const { return m_kScanMarks; }
    NpcMarkWin* FindNpcMark(std::uint16_t usHandle) const;
    MapMarkWin* FindMapMark(std::uint32_t uiKey) const;
    MainCharMarkWin* GetMainCharMark() const { return m_pkMainCharMark; }

    // ---- kingdom-quest alarms ----
    void ClearKQAlarms();
    void AddKQAlarm(const KQAlarm& kAlarm);
    void RemoveKQAlarm(std::uint32_t uiId);
    bool IsKQAlarmAbsent(std::uint32_t uiId) const;
    void SetKQSuppressed(bool bSuppressed);

    // ---- panels and event mode ----
    void ShowGuildQuitPanel(bool bShow);
    void SetEventMode(std::uint32_t uiIndex);
    void ClearEventMode();
    std::uint32_t GetEventMode() const { return m_uiEventIndex; }

    RkWin* GetMarkContainer() const { return m_pkMarkContainer; }
    RkWinBut* GetZoomInButton() const { return m_pkZoomIn; }
    RkWinBut* GetZoomOutButton() const { return m_pkZoomOut; }
    RkWinSpr* GetNewKQuestSprite() const { return m_pkNewKQuest; }

    // The shared sprite of a mark kind, by its layout node; null for a node not built.
    RkSprData* MarkSprite(const char* pcNode) const;

private:
    void UpdateMapView();
    void UpdateZoomButtons();
    // Where the world point shows; false when outside the round area.
    bool WorldToMap(float x, float y, float& fOutX, float& fOutY) const;
    // Shows the mark at the world point, or hides it when the point is outside.
    void PlaceMark(MiniMapMarkWin* pkMark, float x, float y) const;
    void UpdatePartyMarks(bool bRaid);
    void OpenFullMap();
    void DestroyMark(MiniMapMarkWin* pkMark);

    MiniMapView m_kView;
    bool m_bZoomAllowed = true;
    float m_fPx = -1.0f;
    float m_fPy = -1.0f;
    char m_acTitle[kTitleSize] = {};
    bool m_bRouteOn = true;

    std::map<std::string, RkSprDataPtr> m_kSprites;
    NiNodePtr m_spLayout;
    MaskedWin* m_pkPicture = nullptr;
    RkWin* m_pkMarkContainer = nullptr;
    // The row of shortcut buttons beside the map, built with the window's layout.
    RkWin* m_pkShortcutContainer = nullptr;
    RkWinBut* m_pkZoomIn = nullptr;
    RkWinBut* m_pkZoomOut = nullptr;
    RkWinSpr* m_pkZoomLocked = nullptr;
    RkWinAbbreviateText* m_pkTitle = nullptr;
    RkWinSpr* m_pkGuildQuitPanel = nullptr;
    RkWinText* m_pkGuildQuitText = nullptr;
    RkWinBut* m_pkGuildQuitClose = nullptr;
    RkWinSpr* m_pkNewKQuest = nullptr;
    RkWinSpr* m_pkHeroFlag = nullptr;
    std::uint32_t m_uiEventIndex = 1;
    std::unique_ptr<SpriteEffect> m_upScanEffect;
    FullMapWin* m_pkFullMap = nullptr;

    MainCharMarkWin* m_pkMainCharMark = nullptr;
    std::vector<NpcMarkWin*> m_kNpcMarks;
    std::vector<PartyMarkWin*> m_kPartyMarks;
    std::vector<RaidMarkWin*> m_kRaidMarks;
    std::vector<GTIScanMarkWin*> m_kScanMarks;
    std::map<std::uint32_t, MapMarkWin*> m_kMapMarks;
    std::map<std::uint16_t, KQTeamMarkWin*> m_kKQTeamMarks;

    std::vector<KQAlarm> m_kKQAlarms;
    bool m_bKQSuppressed = false;
    bool m_bKQDirty = false;
};
