#pragma once
// The guild academy as the client knows it while the game screen runs: one task of the
// task tree holding the academy model (CClientGuildAcademy) and the academy windows of the
// academy NPC, a child task with the member list, and the task that feeds the academy
// selection window. They take the academy messages (department 38) and a few of
// departments 4, 12 and 45; every caller accepts that there is none.

#include "data/CGuildAcademyMember.h"
#include "game/ITask.h"
#include "ui/RkWin.h"
#include "windows/guild/CClientGuildAcademy.h"

#include <cstdint>
#include <string>

class Char;
class Item;
class GuildAcademyHallOfFameWin;
class GuildAcademyItemRewardWin;
class GuildAcademyMenuWin;
class GuildAcademyMoneyRewardWin;
class GuildAcademyRankingWin;
class GuildAcademySelectWin;
class GuildAcademyStorageWin;

// The effect "GuildAcademyBuff" on the character becomes the effect manager's held
// effect (the one shown before stops); a null character only clears the held effect.
void PlayGuildAcademyBuffEffect(Char* pkChar);
// The buff on the first character in view, other than the main character, with the
// 20-byte name; nothing when none is in view.
void PlayGuildAcademyBuffOnName(const std::uint8_t* pucName);

class GuildAcademyTask : public ITask, public CClientGuildAcademy {
public:
    // What the task posts to the game framework: a system text, the guild window's and
    // the academy window's refresh.
    static constexpr std::uint32_t kPostText = 25;
    static constexpr std::uint32_t kPostGuildChanged = 41;
    static constexpr std::uint32_t kPostAcademyChanged = 71;
    // 4/151 at login: u32 academy guild number, member flag, the 736-byte section.
    static constexpr std::uint16_t kLoginDepartment = 4;
    static constexpr std::uint16_t kLoginCommand = 151;
    static constexpr std::size_t kLoginSectionAt = 5;

    // Makes the one task when there is none (under the root task) and makes the framework
    // its messenger's target; the task.
    static GuildAcademyTask* New(IDirectMessenger* pkFrameWork);
    // The task (and its member task) finish and leave the tree.
    static void Release();
    static GuildAcademyTask* GetInstance() { return ms_spInstance; }
    static CClientGuildAcademy* GetClientGuildAcademy() { return ms_spInstance; }
    // Message 71 from the task (nothing without it).
    static void NotifyAcademyWin();
    // A system text from the task (nothing without it).
    static void PostText(const std::string& kText);

    GuildAcademyTask();
    ~GuildAcademyTask() override;

    // The windows (their owner the framework, the menu none) and the member task.
    void OnStart() override;
    // A window's system text goes on to the framework.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

    GuildAcademyMenuWin* GetMenuWin() const;
    GuildAcademyRankingWin* GetRankingWin() const;
    GuildAcademyHallOfFameWin* GetHallOfFameWin() const;
    GuildAcademyMoneyRewardWin* GetMoneyRewardWin() const;
    GuildAcademyItemRewardWin* GetItemRewardWin() const;
    GuildAcademyStorageWin* GetStorageWin() const;

    // The academy storage contents arrived (38/110): the item rewards check their slots;
    // then the item rewards' request, else the money rewards', is answered and null
    // returned; when neither asked, the storage window to open beside the inventory.
    static RkWin* StorageArrived();
    // A cell of the academy storage changed (12/1 of location kind 0): the store takes the
    // item (null empties the slot), the storage window and the item rewards follow.
    static void StoreItem(std::uint16_t usSlot, Item* pkItem);

    // The money text of the storage notices: each unit that is not 0 with its unit's text.
    static std::string MoneyText(std::uint64_t ulAmount);

private:
    void MakeWindows();
    void Post(std::uint32_t uiMessage, void* pvData = nullptr);
    void OnLogin(const std::uint8_t* pucBody, std::size_t uiLength);
    bool OnStorageResult(std::int32_t iCommand, const std::uint8_t* pucBody, std::size_t uiLength);
    void OnMasterNamed(const std::uint8_t* pucName);
    void OnStorageNotice(std::int32_t iCommand, const std::uint8_t* pucBody, std::size_t uiLength);
    void OnRewardNotice(const std::uint8_t* pucBody, std::size_t uiLength);
    void OnHistory(const std::uint8_t* pucBody, std::size_t uiLength);
    // A window's reply: the window fills itself (and opens) on the success code, else the
    // code's text.
    void OnWindowReply(std::int32_t iCommand, std::uint16_t usResult, const std::uint8_t* pucBody,
                       std::size_t uiLength);

    static NiPointer<GuildAcademyTask> ms_spInstance;
    RkWinPtr m_spMenuWin;
    RkWinPtr m_spRankingWin;
    RkWinPtr m_spHallOfFameWin;
    RkWinPtr m_spMoneyRewardWin;
    RkWinPtr m_spItemRewardWin;
    RkWinPtr m_spStorageWin;
};

// The academy's member list: a child of the academy task that takes the member messages.
class GuildAcademyMemberTask : public ITask, public CGuildAcademyMember {
public:
    explicit GuildAcademyMemberTask(ITask* pkParent);
    ~GuildAcademyMemberTask() override;
    static GuildAcademyMemberTask* GetInstance() { return ms_spInstance; }
    static CGuildAcademyMember* GetClientGuildAcademyMember() { return ms_spInstance; }

    // Drops the instance reference.
    void OnFinish() override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

private:
    bool OnMemberChange(std::int32_t iCommand, const std::uint8_t* pucBody, std::size_t uiLength);

    static NiPointer<GuildAcademyMemberTask> ms_spInstance;
};

// Feeds the academy selection window from the academy list (38/12).
class GuildAcademySelectTask : public ITask {
public:
    static constexpr std::uint16_t kListResult = 6312;
    static GuildAcademySelectTask* New(IDirectMessenger* pkFrameWork);
    static void Release();
    static GuildAcademySelectTask* GetInstance() { return ms_spInstance; }
    static GuildAcademySelectWin* GetSelectWin();
    // The selection window is made and shown.
    static bool IsSelectWinShown();

    GuildAcademySelectTask();
    ~GuildAcademySelectTask() override;

    void OnStart() override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

private:
    static NiPointer<GuildAcademySelectTask> ms_spInstance;
    RkWinPtr m_spSelectWin;
};
