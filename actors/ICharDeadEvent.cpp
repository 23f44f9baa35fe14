/*
 * Holds back the results of a death until the character they hang on is shown dead. The static
 * Queue functions check a message, copy what they need into an event and append it to one shared
 * list. ProcessQueue sweeps that list, looks up each event's key handle through CharacterManager
 * and fires the released events, which then change account data, add items, attach effects, play
 * sounds or print lines. RemoveQueued and ClearQueue drop events unfired and bump a counter, by
 * which a running sweep learns that its position may be stale.
 */
#include "actors/ICharDeadEvent.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "effects/EffectMgr.h"
#include "effects/SoundMgr.h"
#include "platform/Log.h"
#include "world/DropItemManager.h"
#include "world/WdFadeNode.h"

#include <cstring>
#include <iterator>
#include <list>

namespace {

constexpr std::uint32_t kDeadExpGainText = 0xE0EB073C;
constexpr std::uint32_t kDeadKillerText = 0xD0483643;
constexpr std::uint32_t kDeadLevelUpSound = 9;
// The gains a level-up reports: maximum HP and SP, then the current values of the first
// three stats, each found at its stat-block offset (the body keeps the block's offsets).
struct DeadLevelGain {
    std::size_t m_uiOffset;
    std::uint32_t m_uiText;
};
constexpr DeadLevelGain kDeadLevelGains[] = {
    {146, 0xE70707EA}, {150, 0x93F7FDF7}, {22, 0xD8F807F0}, {30, 0xE1FD07EC}, {38, 0xDC0B07EB}};

using DeadEventQueue = std::list<std::unique_ptr<ICharDeadEvent>>;

DeadEventQueue& DeadQueue() {
    // Built at the first call, so the order in which other static objects are set up does not
    // matter.
    static DeadEventQueue queue;
    return queue;
}

// Counts the events taken out of the queue without running (RemoveQueued, ClearQueue):
// a sweep whose event did that while it ran cannot trust the position it kept.
std::uint32_t g_uiDeadQueueRemovals = 0;

Char* DeadFindChar(std::uint16_t usHandle) {
    CharacterManager* pkManager = CharacterManager::GetInstance();
    // Without a manager every lookup gives null, which DeadEventReleased takes as released, so
    // events then fire instead of waiting.
    return pkManager ? pkManager->FindByHandle(usHandle) : nullptr;
}

// The character's death has been shown (or will never be): the event may run.
bool DeadEventReleased(const Char* pkChar) {
    // Only a living character that is neither player nor NPC holds an event back: at 5 HP it
    // waits, at 0 HP it runs. A handle that finds nobody, 0xFFFF included, releases at once, since
    // no later death could do it.
    return !pkChar || pkChar->IsPlayerType() || pkChar->IsNpc() || pkChar->GetHP() < 1;
}

void DeadAttachLevelUp(Char& kChar) {
    EffectMgr* pkEffects = EffectMgr::GetInstance();
    if (pkEffects && kChar.GetRootNode()) {
        Effect* pkMade = nullptr;
        pkEffects->AttachEffectToNode(pkMade, "LevelUp", kChar.GetRootNode(), g_fAppTime, false);
    }
}

void DeadSystemLine(const IFrameWorkMessenger& kEvent, const std::string& kText) {
    if (DeadEventTarget* pkFrameWork = kEvent.GetFrameWork()) {
        pkFrameWork->ShowDeadEventSystemLine(kText.c_str());
    }
}

} // namespace

// ---- the queue ------------------------------------------------------------------------------

void ICharDeadEvent::Queue(std::unique_ptr<ICharDeadEvent> spEvent) {
    // Null is dropped here because the sweeps dereference each entry without a test.
    if (spEvent) {
        DeadQueue().push_back(std::move(spEvent));
    }
}

void ICharDeadEvent::ProcessQueue() {
    DeadEventQueue& queue = DeadQueue();
    for (auto it = queue.begin(); it != queue.end();) {
        // A held event does not block those behind it. With A keyed to a mob at 5 HP and B to a
        // mob already gone, B fires and A stays for a later sweep; events with the same key keep
        // their order.
        if (!DeadEventReleased(DeadFindChar((*it)->GetKeyHandle()))) {
            ++it;
            continue;
        }
        // Unlinked before it runs, so a run that touches the queue finds it gone.
        std::unique_ptr<ICharDeadEvent> spEvent = std::move(*it);
        it = queue.erase(it);
        // Read after the sweep's own erase, which is not counted, and before Fire, so a difference
        // can only come from the run itself. Events the run merely appends leave the list iterator
        // valid.
        const std::uint32_t uiRemovals = g_uiDeadQueueRemovals;
        spEvent->Fire();
        if (g_uiDeadQueueRemovals != uiRemovals) {
            // The run took other events away, perhaps the next one: the sweep starts
            // again (the events it ran are gone, the others are only looked at again).
            it = queue.begin();
        }
    }
}

void ICharDeadEvent::ClearQueue() {
    DeadQueue().clear();
    // One step is enough however many events went, as the sweep only tests whether the counter
    // changed.
    ++g_uiDeadQueueRemovals;
}

// Goes through the whole list and, with bDelete, drops every match, not just the first; without it
// the call is a pure query. The result tells whether anything matched. An event that is firing is
// already unlinked and is not found.
bool ICharDeadEvent::RemoveQueued(std::int32_t iKind, std::int32_t iValue, bool bDelete) {
    DeadEventQueue& queue = DeadQueue();
    platform::Log(platform::LogLevel::Debug, "ItemDrop Queue Delete Start: %zu", queue.size());
    bool bFound = false;
    for (auto it = queue.begin(); it != queue.end();) {
        if ((*it)->GetKind() != iKind || !(*it)->Matches(iValue)) {
            ++it;
            continue;
        }
        bFound = true;
        if (!bDelete) {
            ++it;
            continue;
        }
        it = queue.erase(it);
        ++g_uiDeadQueueRemovals;
        platform::Log(platform::LogLevel::Debug, "ItemDrop Queue Delete: %u(%zu)",
                      static_cast<unsigned>(static_cast<std::uint16_t>(iValue)), queue.size());
    }
    platform::Log(platform::LogLevel::Debug, "ItemDrop Queue Delete End: %zu", queue.size());
    return bFound;
}

std::size_t ICharDeadEvent::GetQueuedCount() {
    return DeadQueue().size();
}

// ---- the own level-up -------------------------------------------------------------------------

CharDeadEvent_LevelUp::CharDeadEvent_LevelUp(DeadEventTarget* pkFrameWork, const std::uint8_t* pucBody)
    : ICharDeadEvent(pkFrameWork, LEVEL_UP, GetU16(pucBody + 1)) {
    // Copies kBodySize bytes unchecked, so the size test in Queue must come before construction.
    // The event may fire many updates later and therefore keeps its own copy.
    std::memcpy(m_aucBody, pucBody, kBodySize);
}

bool CharDeadEvent_LevelUp::Queue(DeadEventTarget* pkFrameWork, const std::uint8_t* pucBody,
                                  std::size_t size) {
    // A longer body is accepted and its tail ignored; false means nothing was queued.
    if (!pucBody || size < kBodySize) {
        return false;
    }
    ICharDeadEvent::Queue(std::unique_ptr<ICharDeadEvent>(new CharDeadEvent_LevelUp(pkFrameWork, pucBody)));
    return true;
}

void CharDeadEvent_LevelUp::Fire() {
    AccountCharData& kData = AccountCharData::Instance();
    const std::uint8_t ucLevel = m_aucBody[0];
    kData.SetLevel(ucLevel);
    if (MainChar* pkMain = g_pkMainChar) {
        pkMain->SetLevel(ucLevel);
        DeadAttachLevelUp(*pkMain);
    }
    // Every difference is taken before the new block replaces the stored one.
    long long aiGains[std::size(kDeadLevelGains)] = {};
    for (std::size_t i = 0; i < std::size(kDeadLevelGains); ++i) {
        const std::size_t offset = kDeadLevelGains[i].m_uiOffset;
        // Widened to a signed 64-bit value so that a drop does not wrap: 120 to 150 gives 30, 150
        // to 120 gives -30.
        aiGains[i] = static_cast<long long>(GetU32(m_aucBody + offset)) - kData.GetStatBlock().U32(offset);
    }
    for (std::size_t i = 0; i < std::size(kDeadLevelGains); ++i) {
        // A value that did not change prints no line.
        if (aiGains[i] != 0) {
            DeadSystemLine(*this, FormatChecked(TextData::GetText(kDeadLevelGains[i].m_uiText), {aiGains[i]}));
        }
    }
    kData.SetLevelUpStats(m_aucBody + 2, kBodySize - 2);
    if (SoundMgr* pkSounds = SoundMgr::GetInstance()) {
        pkSounds->PlayInterfaceSound(kDeadLevelUpSound);
    }
}

// ---- a dropped item ---------------------------------------------------------------------------

CharDeadEvent_DropItem::CharDeadEvent_DropItem(DeadEventTarget* pkFrameWork, const std::uint8_t* pucBody)
    : ICharDeadEvent(pkFrameWork, DROP_ITEM, GetU16(pucBody + 12)) {
    std::memcpy(m_aucRecord, pucBody, kBodySize);
}

bool CharDeadEvent_DropItem::Queue(DeadEventTarget* pkFrameWork, const std::uint8_t* pucBody,
                                   std::size_t size) {
    if (!pucBody || size < kBodySize) {
        return false;
    }
    ICharDeadEvent::Queue(std::unique_ptr<ICharDeadEvent>(new CharDeadEvent_DropItem(pkFrameWork, pucBody)));
    return true;
}

void CharDeadEvent_DropItem::Fire() {
    // The item is added even when the dropper is gone; only the sound needs a character, for its
    // position.
    if (DropItemManager* pkItems = DropItemManager::GetInstance()) {
        pkItems->AddFromPacket(m_aucRecord, kBodySize);
    }
    // Looked up again by handle, since the dropper may have been removed while the event waited.
    const Char* pkDropper = DeadFindChar(GetKeyHandle());
    SoundMgr* pkSounds = SoundMgr::GetInstance();
    if (pkDropper && pkSounds) {
        pkSounds->PlayItemDropSound(GetU16(m_aucRecord + 2), *pkDropper->GetNodePosition());
    }
}

bool CharDeadEvent_DropItem::Matches(std::int32_t iValue) const {
    // Only the low 16 bits of the value count, compared with the record's first two bytes: 0x10005
    // matches a stored 5.
    return static_cast<std::uint16_t>(iValue) == GetU16(m_aucRecord);
}

// ---- experience -------------------------------------------------------------------------------

CharDeadEvent_ExpGain::CharDeadEvent_ExpGain(DeadEventTarget* pkFrameWork, std::uint32_t uiGain,
                                             std::uint16_t usKey)
    : ICharDeadEvent(pkFrameWork, EXP_GAIN, usKey), m_uiGain(uiGain) {}

bool CharDeadEvent_ExpGain::Queue(DeadEventTarget* pkFrameWork, const std::uint8_t* pucBody,
                                  std::size_t size) {
    if (!pucBody || size < kBodySize) {
        return false;
    }
    ICharDeadEvent::Queue(std::unique_ptr<ICharDeadEvent>(
        new CharDeadEvent_ExpGain(pkFrameWork, GetU32(pucBody), GetU16(pucBody + 4))));
    return true;
}

void CharDeadEvent_ExpGain::Fire() {
    AccountCharData::Instance().AddExp(m_uiGain);
    // A gain of zero still passes through AddExp but prints no line.
    if (m_uiGain != 0) {
        DeadSystemLine(*this, FormatChecked(TextData::GetText(kDeadExpGainText), {m_uiGain}));
    }
}

// ---- another character's level-up ------------------------------------------------------------

CharDeadEvent_SomeoneLevelUp::CharDeadEvent_SomeoneLevelUp(DeadEventTarget* pkFrameWork,
                                                           std::uint16_t usActor, std::uint16_t usKey)
    : ICharDeadEvent(pkFrameWork, SOMEONE_LEVEL_UP, usKey), m_usActor(usActor) {}

bool CharDeadEvent_SomeoneLevelUp::Queue(DeadEventTarget* pkFrameWork, const std::uint8_t* pucBody,
                                         std::size_t size) {
    if (!pucBody || size < kBodySize) {
        return false;
    }
    // Two handles with separate roles: bytes 0 and 1 name who gets the effect, bytes 2 and 3 the
    // character whose death is awaited.
    ICharDeadEvent::Queue(std::unique_ptr<ICharDeadEvent>(
        new CharDeadEvent_SomeoneLevelUp(pkFrameWork, GetU16(pucBody), GetU16(pucBody + 2))));
    return true;
}

void CharDeadEvent_SomeoneLevelUp::Fire() {
    // An actor that has left by now simply gets no effect.
    if (Char* pkActor = DeadFindChar(m_usActor)) {
        DeadAttachLevelUp(*pkActor);
    }
}

// ---- the own killer ---------------------------------------------------------------------------

CharDeadEvent_InformWhoKilledMe::CharDeadEvent_InformWhoKilledMe(DeadEventTarget* pkFrameWork,
                                                                 std::uint16_t usOwnHandle,
                                                                 const char* pcName)
    : ICharDeadEvent(pkFrameWork, INFORM_WHO_KILLED_ME, usOwnHandle) {
    const char* name = pcName ? pcName : "";
    // A longer name is cut at kNameSize characters and the terminator then lands at index
    // kNameSize, so m_acName needs kNameSize + 1 bytes. A null name becomes an empty one.
    const std::size_t length = strnlen(name, kNameSize);
    std::memcpy(m_acName, name, length);
    m_acName[length] = '\0';
}

bool CharDeadEvent_InformWhoKilledMe::Queue(DeadEventTarget* pkFrameWork, std::uint16_t usOwnHandle,
                                            std::uint16_t usKiller) {
    // The name is taken now because the killer may be gone when the event fires. An unknown killer
    // or a mob queues nothing and returns false.
    const Char* pkKiller = DeadFindChar(usKiller);
    if (!pkKiller || pkKiller->IsMob()) {
        return false;
    }
    ICharDeadEvent::Queue(std::unique_ptr<ICharDeadEvent>(
        new CharDeadEvent_InformWhoKilledMe(pkFrameWork, usOwnHandle, pkKiller->GetName())));
    return true;
}

void CharDeadEvent_InformWhoKilledMe::Fire() {
    if (DeadEventTarget* pkFrameWork = GetFrameWork()) {
        // The formatted text is a temporary that dies after this call, so a receiver that keeps
        // the line must copy it.
        pkFrameWork->ShowDeadEventChatLine(
            FormatChecked(TextData::GetText(kDeadKillerText), {static_cast<const char*>(m_acName)}).c_str());
    }
}
