#pragma once
// The costume repair as the client sees it while the game screen runs: one task of the task
// tree taking the repair replies (12/54 weapon, 12/101 shield) and the durability updates of
// the worn costume pieces (12/55 weapon, 12/102 shield), and warning in the system messages
// while a worn costume piece runs low.

#include "game/ITask.h"

#include <cstddef>
#include <cstdint>

class Item;
class ItemRepairWin;

class ItemRepairTask : public ITask {
public:
    static constexpr std::int32_t kDepartment = 12;
    static constexpr std::int32_t kWeaponReply = 54;
    static constexpr std::int32_t kWeaponUpdate = 55;
    static constexpr std::int32_t kShieldReply = 101;
    static constexpr std::int32_t kShieldUpdate = 102;
    static constexpr std::size_t kReplySize = 8;
    static constexpr std::size_t kUpdateSize = 4;
    static constexpr std::uint16_t kRepaired = 6784;
    // A warning repeats every 5 s at most, and at most this often for one percent.
    static constexpr float kRepeatSeconds = 5.0f;
    static constexpr std::int32_t kRepeatLimit = 5;
    // TextData2.
    static constexpr std::uint32_t kBrokenText = 0x0F3D5672;
    static constexpr std::uint32_t kLowValueText = 0x273D858C;
    static constexpr std::uint32_t kLowPercentText = 0x06F72F30;

    // Makes the one task when there is none (under the root task) and makes the framework
    // its messenger's target; the task.
    static ItemRepairTask* New(IDirectMessenger* pkFrameWork);
    // The task finishes and leaves the tree.
    static void Release();
    static ItemRepairTask* GetInstance() { return ms_spInstance; }

    ItemRepairTask();
    ~ItemRepairTask() override;

    void OnMessage(std::uint32_t, void*, IDirectMessenger*) override {}
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
    void Update(float fTime) override;

    // A reply to a request for an item of the class (26 weapon, 37 shield): 32-bit new
    // durability, 16-bit location, 16-bit result.
    void OnRepairReply(const std::uint8_t* pucBody, std::size_t uiLength, std::uint8_t ucClass);

    // The warning state of one worn costume piece.
    struct Warning {
        float m_fLastTime = 0.0f;
        std::int32_t m_iCount = 0;
        bool m_bRepeat = false;
        std::int32_t m_iLastPercent = -1;
        std::int64_t m_llLastValue = -1;
    };
    const Warning& GetWeaponWarning() const { return m_kWeapon; }
    const Warning& GetShieldWarning() const { return m_kShield; }

private:
    void Warn(const Item* pkItem, Warning& kWarning, float fTime);
    void ShowText(const char* pcText);

    static NiPointer<ItemRepairTask> ms_spInstance;
    Warning m_kWeapon;
    Warning m_kShield;
};
