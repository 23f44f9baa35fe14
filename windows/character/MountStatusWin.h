#pragma once
// What the two mount status windows share ("Game\PetFace.nif"): a small frame at the left
// screen edge with the mount's portrait, name, hunger gauge and speed, which takes the
// mount's feed dropped on it from the bag. The portrait shows a normal face, a hungry face
// (hunger 0) or, for two seconds after a confirmed feed, an eating face; a right click on
// it folds the window down to the portrait and opens it again. RidePetWin (riding pets)
// and FeedMoverWin (movers) say which mount it is, what it eats and how its speed reads.

#include "app/IntervalTimer.h"
#include "engine/core/NiTexture.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>
#include <string_view>

class Item;
struct HudLayout;
class RkWinAbbreviateText;
class RkWinBar;
class RkWinSpr;
class RkWinText;

class MountStatusWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\PetFace.nif";
    static constexpr float kEatingSeconds = 2.0f;
    // The portrait shown before any mount names its own.
    static constexpr const char* kDefaultFace = "coll01";
    // Feed refusals (TextData) and the speed line (TextData2, "%d").
    static constexpr std::uint32_t kNoFeedText = 0x71A9AB9A;
    static constexpr std::uint32_t kWrongFeedText = 0xBBEEADED;
    static constexpr std::uint32_t kSpeedText = 0xE4F43647;
    // The item class of mount feed.
    static constexpr std::uint32_t kFeedItemClass = 22;

    enum Face { FACE_NORMAL = 0, FACE_HUNGRY = 1, FACE_EATING = 2 };

    // The hunger value (the client's copy of the mount's): the gauge shows value / maximum,
    // the caps and "%d/%d" follow it while the details show, and the face follows it unless
    // the mount is eating.
    void SetHunger(std::int32_t iValue);
    // The eating face for two seconds from now (g_fAppTime).
    void StartEating();
    // Unfolded (true) or folded down to the portrait.
    virtual void ShowDetails(bool bShow);

    void ProcessInput(bool& bTook) override;
    void Update(float fTime) override;
    // Feed dropped from the bag: the mount's tests, then the item-use task. Anything that is
    // not a bag item is refused and the drag goes on.
    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
    // A drop anywhere over the window is the window's, whatever part lies under it.
    bool RouteDrop(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;

    std::int32_t GetHunger() const { return m_iHunger; }
    std::int32_t GetMaximum() const { return m_iMaximum; }
    bool IsDetailsShown() const { return m_bDetails; }
    bool IsEating() const { return m_kEating.m_iState == CountdownTimer::RUNNING; }
    Face GetFace() const { return m_eFace; }
    // The mount's own pictures of a face (null before a mount named one).
    NiTexture* GetFaceTexture(Face eFace) const { return m_aspFaces[eFace]; }
    RkWinSpr* GetPortrait() const { return m_pkPortrait; }
    RkWinAbbreviateText* GetNameText() const { return m_pkName; }
    RkWinText* GetHungerText() const { return m_pkHungerText; }
    RkWinText* GetSpeedText() const { return m_pkSpeedText; }
    RkWinBar* GetBar() const { return m_pkBar; }
    RkWinBar* GetStartCap() const { return m_pkStartCap; }
    RkWinBar* GetEndCap() const { return m_pkEndCap; }
    RkWinSpr* GetPanel02() const { return m_pkPanel02; }
    RkWinSpr* GetPanel03() const { return m_pkPanel03; }
    RkWinSpr* GetPanel04() const { return m_pkPanel04; }

protected:
    // What a dropped feed item meets.
    enum class FeedCheck { Use, Ignore, NoFeed, WrongFeed };

    // The frame and its controls from the layout, placed at the left edge at the vertical
    // fraction; false without interface texture 4, the layout or its "Frame".
    bool BuildFromLayout(IDirectMessenger* pkOwner, const char* pcName, std::uint32_t uiNameLimit,
                         int iSpeedAlign, float fTop);
    // The window's own further parts, built after the shared ones.
    virtual void AddParts(HudLayout&) {}
    // The mount's three faces by picture name ("%sgame\MobPortrait\%s.png", else ".tga").
    void SetFaces(std::string_view normal, std::string_view hungry, std::string_view eating);
    void SetMaximum(std::int32_t iMaximum) { m_iMaximum = iMaximum; }
    // The speed line: TextData2's speed text with the speed, then `suffix`.
    void WriteSpeed(std::int32_t iSpeed, const std::string& suffix = std::string());
    // Whether the hunger parts (text, gauge, caps, "Panel02") belong to this mount.
    virtual bool HasHunger() const { return true; }
    virtual FeedCheck CheckFeed(const Item& kItem) const = 0;
    void ShowSystemText(std::uint32_t uiText) const;
    // The face for the hunger value (eating aside).
    void ShowFace(Face eFace);
    void RedrawHunger();

    IDirectMessenger* m_pkOwner = nullptr;
    RkWinSpr* m_pkPortrait = nullptr;
    NiTexturePtr m_aspFaces[3];
    RkWinAbbreviateText* m_pkName = nullptr;
    RkWinText* m_pkHungerText = nullptr;
    RkWinText* m_pkSpeedText = nullptr;
    RkWinBar* m_pkBar = nullptr;
    RkWinBar* m_pkStartCap = nullptr;
    RkWinBar* m_pkEndCap = nullptr;
    RkWinSpr* m_pkPanel02 = nullptr;
    RkWinSpr* m_pkPanel03 = nullptr;
    RkWinSpr* m_pkPanel04 = nullptr;
    std::int32_t m_iHunger = 0;
    std::int32_t m_iMaximum = 0;
    bool m_bDetails = true;
    Face m_eFace = FACE_NORMAL;
    CountdownTimer m_kEating;
};
