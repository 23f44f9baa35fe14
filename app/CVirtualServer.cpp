/*
 * Builds byte-exact message bodies, holds them in a list with a due time, and passes them to the
 * framework once the application clock has moved beyond that time. Spawning fills a player record,
 * queues it and remembers its handle; the hit functions then use the remembered handles, so
 * characters must be spawned before HitFirstCharacter has anything to do. Delivery needs both a
 * framework and at least one queued message, and happens only inside Update, which the owner has
 * to call repeatedly.
 */
#include "app/CVirtualServer.h"

#include "app/GameFrameClock.h"
#include "app/RkFrameWork.h"

namespace {

// Player record offsets.
constexpr std::size_t kHandleOffset = 0;
constexpr std::size_t kXOffset = 22;
constexpr std::size_t kYOffset = 26;
constexpr std::size_t kClassOffset = 32;
constexpr std::size_t kShapeOffset = 33;
constexpr std::size_t kEquipmentOffset = 37;
constexpr std::size_t kEquipmentSlots = 20;

// The item kinds chosen and the equipment positions they are worn at.
struct WornKind {
    std::uint32_t uiItemKind;
    std::size_t uiPosition;
};
constexpr WornKind kWornKinds[] = {{7, 3}, {19, 5}, {21, 6}};

constexpr std::uint8_t kRandomClasses[] = {1, 8, 15, 22};

void Put16(std::vector<std::uint8_t>& kBody, std::size_t uiOffset, std::uint32_t uiValue) {
    kBody[uiOffset] = static_cast<std::uint8_t>(uiValue & 0xFF);
    kBody[uiOffset + 1] = static_cast<std::uint8_t>((uiValue >> 8) & 0xFF);
}

void Put32(std::vector<std::uint8_t>& kBody, std::size_t uiOffset, std::uint32_t uiValue) {
    // The low half goes first, which makes the whole value little-endian like Put16.
    Put16(kBody, uiOffset, uiValue & 0xFFFF);
    Put16(kBody, uiOffset + 2, uiValue >> 16);
}

// A position truncated to a 16-bit whole number (negative and huge values clamp).
std::uint32_t Truncate16(float fValue) {
    // Written as a negated comparison so that NaN also ends up as 0 and never reaches the integer
    // cast.
    if (!(fValue > 0.0f)) {
        return 0;
    }
    return fValue >= 65535.0f ? 0xFFFF : static_cast<std::uint32_t>(fValue);
}

} // namespace

std::int32_t CVirtualServer::Random(std::int32_t iRange) {
    if (iRange <= 0) {
        return 0;
    }
    // The draw is cut to 0..32767 before the range is applied: a draw of 32767 with range 300
    // gives 67. A range above 32768 would therefore never yield its upper values.
    return static_cast<std::int32_t>(m_kRandom() % 32768u) % iRange;
}

void CVirtualServer::Queue(float fDelay, std::unique_ptr<IProtoStruct> pkMessage) {
    if (!pkMessage) {
        return;
    }
    pkMessage->fStamp = g_fAppTime;
    pkMessage->fDue = g_fAppTime + fDelay;
    m_kQueue.push_back(std::move(pkMessage));
    m_bEnabled = true;
}

void CVirtualServer::Update() {
    if (!m_bEnabled || !m_pkFrameWork) {
        return;
    }
    // The whole list is scanned because delays may differ, so the order of queueing need not be
    // the order of due times. A handler may queue more messages from inside OnPacket: appending to
    // a std::list leaves kIt valid.
    for (auto kIt = m_kQueue.begin(); kIt != m_kQueue.end();) {
        IProtoStruct& kMessage = **kIt;
        if (kMessage.fDue < g_fAppTime) {
            m_pkFrameWork->OnPacket(kMessage.uiDepartment, kMessage.uiCommand,
                                    static_cast<std::int32_t>(kMessage.kBody.size()),
                                    kMessage.kBody.data());
            // Erased only after OnPacket returns, since the handler reads the body in place.
            kIt = m_kQueue.erase(kIt);
        } else {
            ++kIt;
        }
    }
}

std::vector<std::uint8_t> CVirtualServer::FillLoginCharacter(std::uint16_t usHandle,
                                                             std::uint8_t ucClass,
                                                             std::uint8_t ucGender, float fX,
                                                             float fY,
                                                             std::uint8_t ucLevelLimit) const {
    std::vector<std::uint8_t> kBody(kLoginCharacterSize, 0);
    Put16(kBody, kHandleOffset, usHandle);
    Put32(kBody, kXOffset, Truncate16(fX));
    Put32(kBody, kYOffset, Truncate16(fY));
    kBody[kClassOffset] = ucClass;
    // Class goes into bits 2 to 6 and gender into bit 7: class 8 with gender 1 gives 32 + 128 =
    // 160.
    kBody[kShapeOffset] =
        static_cast<std::uint8_t>(((ucClass & 0x1F) << 2) | ((ucGender & 1) << 7));
    for (std::size_t i = 0; i < kEquipmentSlots; ++i) {
        // The record starts zeroed, and 0 would read as an item id, so each slot is first marked
        // as holding none.
        Put16(kBody, kEquipmentOffset + 2 * i, 0xFFFF);
    }
    for (const WornKind& kWorn : kWornKinds) {
        const std::uint16_t usItem =
            m_kChooser ? m_kChooser(kWorn.uiItemKind, ucClass, ucLevelLimit) : 0xFFFF;
        // Two bytes per slot: position 5 lands at offset 37 + 10 = 47. Without a chooser the three
        // positions simply stay at 0xFFFF.
        Put16(kBody, kEquipmentOffset + 2 * kWorn.uiPosition, usItem);
    }
    return kBody;
}

std::uint16_t CVirtualServer::SpawnCharacter(std::uint8_t ucClass, std::uint8_t ucGender, float fX,
                                             float fY, std::uint8_t ucLevelLimit) {
    const std::uint16_t usHandle = static_cast<std::uint16_t>(Random(32768));
    auto pkMessage = std::make_unique<IProtoStruct>();
    pkMessage->uiDepartment = kLoginCharacterDepartment;
    pkMessage->uiCommand = kLoginCharacterCommand;
    pkMessage->kBody = FillLoginCharacter(usHandle, ucClass, ucGender, fX, fY, ucLevelLimit);
    Queue(kDelay, std::move(pkMessage));
    m_kHandles.push_back(usHandle);
    return usHandle;
}

void CVirtualServer::QueueHit(std::uint16_t usAttacker, std::uint16_t usTarget) {
    auto pkMessage = std::make_unique<IProtoStruct>();
    pkMessage->uiDepartment = kHitDepartment;
    pkMessage->uiCommand = kHitCommand;
    pkMessage->kBody.assign(kHitSize, 0);
    Put16(pkMessage->kBody, 0, usAttacker);
    Put16(pkMessage->kBody, 2, usTarget);
    // +4 flags (0), +5 the amount, +9 sequence, +11 hit index, +12 attack id (all 0).
    Put32(pkMessage->kBody, 5, static_cast<std::uint32_t>(kHitAmount));
    Queue(kDelay, std::move(pkMessage));
}

void CVirtualServer::HitFirstCharacter() {
    if (m_kHandles.empty()) {
        return;
    }
    const std::uint16_t usFirst = m_kHandles.front();
    for (const std::uint16_t usHandle : m_kHandles) {
        // Compares handle values, not list positions, so a later character that drew the same
        // handle as the first is passed over too.
        if (usHandle != usFirst) {
            QueueHit(usHandle, usFirst);
        }
    }
}

void CVirtualServer::SpawnRandomCharacters(float fCentreX, float fCentreY) {
    // rand() modulo n, negated at random.
    auto RandomSigned = [this](std::int32_t iRange) {
        // With a range of 300 the result lies between -299 and 299.
        const std::int32_t iValue = Random(iRange);
        return Random(2) ? -iValue : iValue;
    };
    for (int i = 0; i < 20; ++i) {
        // Each draw has its own statement, which fixes their order; the same seed therefore gives
        // the same group again.
        const std::uint8_t ucClass = kRandomClasses[Random(4)];
        const std::uint8_t ucGender = static_cast<std::uint8_t>(Random(2));
        const float fX = fCentreX + static_cast<float>(RandomSigned(kSpawnSpread));
        const float fY = fCentreY + static_cast<float>(RandomSigned(kSpawnSpread));
        SpawnCharacter(ucClass, ucGender, fX, fY, 0xFF);
    }
}
