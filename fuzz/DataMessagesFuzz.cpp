// Message bodies of the quest, social, guild and kingdom-quest models come from the
// servers: whatever the bytes, each reader must refuse what does not fit and never read
// past the body. The first byte picks the reader; the rest is the body.

#include "data/CGuild.h"
#include "data/CGuildAcademyMember.h"
#include "data/CGuildList.h"
#include "data/CGuildMember.h"
#include "data/CQuest.h"
#include "data/FriendList.h"
#include "data/HolyPromiseList.h"
#include "data/KingdomQuestPlayerList.h"
#include "data/ScenarioAreaTriggers.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Models {
    CQuest quest{nullptr};
    HolyPromiseList holyPromise;
    CGuild guild;
    CGuildMember members;
    CGuildAcademyMember academy;
    CGuildList guildList;
    KingdomQuestPlayerList kingdomQuest;
    ScenarioAreaTriggers triggers;
    Models() { quest.ReserveRecords(64); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static std::unique_ptr<Models> models;
    if (!models) {
        models = std::make_unique<Models>();
    }
    if (size == 0) {
        return 0;
    }
    // The body in a buffer of its own size, so that a read past it is caught.
    const std::vector<std::uint8_t> copy(data + 1, data + size);
    const std::uint8_t* body = copy.empty() ? nullptr : copy.data();
    const std::size_t length = copy.size();
    Models& m = *models;
    switch (data[0] % 24) {
    case 0:
        m.quest.SetDoingQuests(body, length);
        break;
    case 1:
        m.quest.SetDoneQuests(body, length);
        break;
    case 2:
        m.quest.SetQuestIdList(body, length);
        break;
    case 3:
        m.quest.MergeQuestRecords(body, length);
        break;
    case 4:
        m.quest.GiveUpOnResult(body, length);
        break;
    case 5:
        m.quest.ApplyMobKills(body, length);
        break;
    case 6:
        m.holyPromise.Load(body, length);
        break;
    case 7:
        m.guild.InitFromCreation(body, length);
        break;
    case 8:
        m.guild.SetGuildRecord(body, length);
        break;
    case 9:
        m.guild.SetWarList(body, length);
        break;
    case 10:
        m.guild.OnWarDeclared(body, length);
        break;
    case 11:
        m.guild.OnWarStarted(body, length);
        break;
    case 12:
        m.guild.OnWarEnded(body, length);
        break;
    case 13:
        m.guild.SetNotice(body, length);
        m.guild.SetScheduledEvent(body, length);
        break;
    case 14:
        m.guild.SetUpAcademy(nullptr);
        m.guild.SetAcademyNotice(body, length);
        break;
    case 15:
        m.members.SetRange(body, length);
        m.members.Add(body, length);
        break;
    case 16:
        m.members.SetText(body, length);
        m.members.SetValuesFGH(body, length);
        m.members.SetLoggedOut(body, length);
        m.members.AddFromMessage(body, length);
        m.members.Remove(body, length);
        break;
    case 17:
        m.academy.SetRange(body, length);
        m.academy.Add(body, length);
        break;
    case 18:
        m.academy.SetText(body, length);
        m.academy.SetValuesFGH(body, length);
        m.academy.RemoveFromMessage(body, length);
        break;
    case 19:
        m.guildList.SetFromMessage(body, length);
        break;
    case 20:
        m.kingdomQuest.Merge(body, length);
        break;
    case 21:
        m.kingdomQuest.UpdateEntries(body, length);
        break;
    case 22:
        m.triggers.AddFromMessage(body, length, 1);
        break;
    default:
        m.guild.SetValuesA(body, length);
        m.guild.SetSecondPropensity(body, length);
        break;
    }
    // Bounded state: the lists never pass their capacities.
    if (m.quest.GetRecordCount() > m.quest.GetRecordCapacity() ||
        m.holyPromise.GetMemberCount() > HolyPromiseList::kCapacity ||
        m.members.GetCount() > CGuildMember::kCapacity ||
        m.academy.GetCount() > CGuildAcademyMember::kCapacity ||
        m.kingdomQuest.GetCount() > static_cast<std::int32_t>(KingdomQuestPlayerList::kCapacity)) {
        std::abort();
    }
    if (m.triggers.GetCount() > 1000) {
        m.triggers.Clear();
    }
    return 0;
}
