#pragma once
// The own character's information sheet ("Game\ChrStatus.nif"): name, job and level,
// guild, experience, honour, the five stats with the points put into each, HP and SP (or
// LP), free stat points, kill points and the six combat values, all read afresh every
// frame while it is open. Its plus buttons spend free stat points and its minus buttons
// take points back with "FreeStatusReloadOne" items, one request at a time through the
// stat point task the window holds.

#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>
#include <vector>

class CharTitleWin;
class FreeStatView;
class IDirectMessenger;
class RkWinBut;
class RkWinText;
class StatPointReqTask;
class StatTitleWin;

class CharInfoWin : public RkWinFrame, public ICharInfoView {
public:
    static constexpr const char* kLayoutFile = "Game\\ChrStatus.nif";
    static constexpr int kStatCount = 5;
    // Commands: stat title window, raise (10-14) and take back (15-19) in the order
    // strength, dexterity, constitution, intelligence, mental power; title window, free
    // stat popup, play guide, card collection.
    static constexpr std::int32_t CMD_STAT_TITLE = 9;
    static constexpr std::int32_t CMD_RAISE_FIRST = 10;
    static constexpr std::int32_t CMD_LOWER_FIRST = 15;
    static constexpr std::int32_t CMD_TITLE = 20;
    static constexpr std::int32_t CMD_FREE_STAT = 21;
    static constexpr std::int32_t CMD_HELP = 22;
    static constexpr std::int32_t CMD_CARDS = 23;
    // The stat index each button row asks for (window order -> stat point index).
    static constexpr std::int32_t kStatOfRow[kStatCount] = {0, 2, 1, 3, 4};
    // The window's title (yellow).
    static constexpr std::uint32_t kTitleText = 0xD6F6DEDF;

    // One entry of the passive bonus table.
    struct BonusEntry {
        std::uint8_t m_ucKind = 0;
        std::uint8_t m_ucStep = 0;
        std::int32_t m_iValue = 0;
    };

    CharInfoWin();
    ~CharInfoWin() override;

    // Registered and built; null without interface texture 4, the layout, "Frame" or one
    // of the required text nodes.
    static CharInfoWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // The title window closes with the sheet.
    void OnClose() override;

    // The title record {id, level, u16 value}: the id and value are taken, the level
    // replaces the low 6 bits of the stored level byte (its state bits stay).
    void SetCurrentTitle(std::uint8_t ucId, std::uint8_t ucLevel, std::uint16_t usValue) override;
    void SetTitleLabel(const char* pcText) override;
    // The title list is the title window's (made on the first title button): it is
    // rebuilt there, and marks the sheet's title record.
    void RefreshTitles() override;
    void ShowTitle() override;
    std::uint8_t GetTitleId() const { return m_ucTitleId; }
    std::uint8_t GetTitleLevelByte() const { return m_ucTitleLevel; }
    std::uint16_t GetTitleValue() const { return m_usTitleValue; }
    // The job name of the class ("ClassName.zrn"; empty without a row) into the job text.
    void SetJobName(std::uint8_t ucClass);
    // A passive skill's bonus table: bonus mode on, the skill listed once, the step width
    // (in percent of HP lost), and each entry (6 bytes: kind, step, s32 value) replacing
    // the one of the same kind and step or appended.
    void AddPassiveBonus(std::uint16_t usSkill, std::uint16_t usStepWidth,
                         const std::uint8_t* pucEntries, std::size_t uiCount) override;
    bool IsBonusMode() const { return m_bBonusMode; }
    const std::vector<std::uint16_t>& GetBonusSkills() const { return m_kBonusSkills; }
    const std::vector<BonusEntry>& GetBonusTable() const { return m_kBonusTable; }
    std::uint32_t GetStepWidth() const { return m_uiStepWidth; }
    // The first entry of the kind and step; false without one.
    bool FindBonus(std::uint8_t ucKind, std::uint8_t ucStep, std::int32_t& iValue) const;

    StatPointReqTask* GetStatTask() const { return m_pkTask; }
    // Null until their first use (the free-stat popup: until Create ends).
    CharTitleWin* GetTitleWin() const { return m_pkTitleWin; }
    StatTitleWin* GetStatTitleWin() const { return m_pkStatTitleWin; }
    FreeStatView* GetFreeStatView() const { return m_pkFreeStat; }
    // A text control by its layout node name ("StrNum", "PointNum01", ...); null when the
    // window has none of that name.
    RkWinText* GetText(const char* pcNode) const;
    RkWinBut* GetRaiseButton(int iRow) const { return iRow >= 0 && iRow < kStatCount ? m_apkRaise[iRow] : nullptr; }
    RkWinBut* GetLowerButton(int iRow) const { return iRow >= 0 && iRow < kStatCount ? m_apkLower[iRow] : nullptr; }

private:
    struct NamedText {
        std::string m_kNode;
        RkWinText* m_pkText = nullptr;
    };
    RkWinText* AddText(NiNode* pkLayout, const char* pcNode, std::int32_t fx, std::int32_t fy, const char* pcText,
                       int iAlign, bool bRequired, bool& bMissing);
    void ShowStat(const char* pcNode, std::int64_t iBase, std::int64_t iCurrent, std::int64_t iExtra);
    void ShowRange(const char* pcNode, std::int64_t iMinBase, std::int64_t iMinimum, std::int64_t iMaximum);
    void SetValue(const char* pcNode, const std::string& kText);
    void ShowCombatValues();
    void ShowPassiveBonus(std::uint16_t usSkill);

    void OpenTitleWin();
    void OpenStatTitleWin();
    void ToggleFreeStatView();

    IDirectMessenger* m_pkOwner = nullptr;
    CharTitleWin* m_pkTitleWin = nullptr;
    StatTitleWin* m_pkStatTitleWin = nullptr;
    FreeStatView* m_pkFreeStat = nullptr;
    NiPointer<StatPointReqTask> m_spTaskRef;
    StatPointReqTask* m_pkTask = nullptr;
    std::vector<NamedText> m_kTexts;
    RkWinBut* m_apkRaise[kStatCount] = {};
    RkWinBut* m_apkLower[kStatCount] = {};
    RkWinText* m_pkSPLabel = nullptr;
    RkWinText* m_pkLPLabel = nullptr;
    RkWinText* m_pkSPText = nullptr;
    RkWinText* m_pkLPText = nullptr;
    std::string m_kJobName;
    std::uint8_t m_ucTitleId = 0;
    std::uint8_t m_ucTitleLevel = 0;
    std::uint16_t m_usTitleValue = 0;
    bool m_bBonusMode = false;
    std::vector<std::uint16_t> m_kBonusSkills;
    std::uint32_t m_uiStepWidth = 0;
    std::vector<BonusEntry> m_kBonusTable;
};
