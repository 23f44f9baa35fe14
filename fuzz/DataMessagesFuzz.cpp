// Message bodies of the quest, social, guild and kingdom-quest models come from the
// servers: whatever the bytes, each reader must refuse what does not fit and never read
// past the body. The first byte picks the reader; the rest is the body. Every message
// reader of the guild, its member and academy tables and the guild list is reached, and
// the friend and chat block lists take their records as the messages carry them.

#include "data/CGuild.h"
#include "data/CGuildAcademyMember.h"
#include "data/CGuildList.h"
#include "data/CGuildMember.h"
#include "data/CQuest.h"
#include "data/ChatBlockList.h"
#include "data/FriendList.h"
#include "data/HolyPromiseList.h"
#include "data/KingdomQuestPlayerList.h"
#include "data/ScenarioAreaTriggers.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace data_messages_target {

namespace {

using fuzzing::Check;

// One instance serves every input of the process, so a message is read over whatever earlier
// messages left in the same lists, and updates, duplicates and full lists come up as well as first
// loads. A member added here keeps its contents between inputs too, and needs a bound or a
// clearing of its own if its readers can only make it grow.
struct Models {
    CQuest quest{nullptr};
    HolyPromiseList holyPromise;
    CGuild guild;
    CGuildMember members;
    CGuildAcademyMember academy;
    CGuildList guildList;
    KingdomQuestPlayerList kingdomQuest;
    ScenarioAreaTriggers triggers;
    FriendList friends;
    ChatBlockList blocked;
    // Gives the quest model its record space before a message arrives; the check after each input
    // compares the record count with this capacity.
    Models() { quest.ReserveRecords(64); }
};

// The friend records of a list message, one after another; then the operations that name
// a friend, with names from the same bytes.
void ApplyFriendRecords(FriendList& friends, const std::uint8_t* body, std::size_t length) {
    // Only whole records are taken: a shorter rest at the end is left out, and an empty body,
    // which comes with a null pointer, never enters the loop.
    for (std::size_t at = 0; at + FriendRecord::kSize <= length; at += FriendRecord::kSize) {
        const FriendRecord record = FriendRecord::FromBytes(body + at);
        const int added = friends.AddOrUpdate(record);
        // A result of 0 claims nothing about the list, but any other result means the record's
        // name must be found at once.
        Check(added == 0 || friends.Find(record.GetName()) != nullptr);
    }
    // The same bytes are walked again in steps of one 20-byte name, and the first byte of each
    // name also picks the operation: 66 % 6 is 0 and sets the mark, while 65 % 6 is 5 and removes.
    // The name need not be in the list, so the operations must also cope with unknown friends.
    for (std::size_t at = 0; at + 20 <= length; at += 20) {
        const CharName name = CharNameAt(body + at);
        switch (body[at] % 6) {
        case 0:
            friends.SetMark(name);
            break;
        case 1:
            friends.SetWords(name, 1, 2, 3);
            break;
        case 2:
            // The last two bytes of the 20-byte step double as the values; the loop condition
            // keeps both inside the body.
            friends.SetByte25(name, body[at + 19]);
            friends.SetByte26(name, body[at + 18]);
            break;
        case 3:
            friends.StampLogin(name);
            break;
        default:
            friends.Remove(name);
            // Holds whether or not the name was listed before, and fails if a second record of the
            // same name were left behind.
            Check(friends.Find(name) == nullptr);
            break;
        }
    }
    Check(friends.GetCount() <= FriendList::kCapacity);
    // The index equal to the count is the first one past the end and must give null, even when the
    // list is full.
    Check(friends.GetRecord(friends.GetCount()) == nullptr);
}

// The 22-byte entries of the block list message; with `remove` the body is a run of
// 20-byte names to take off.
void ApplyBlockEntries(ChatBlockList& blocked, const std::uint8_t* body, std::size_t length,
                       bool remove) {
    // With a body of 45 bytes, adding takes two entries (44 bytes) and removing takes two names
    // (40 bytes); the rest is ignored.
    const std::size_t step = remove ? ChatBlockEntry::kNameSize : ChatBlockEntry::kSize;
    for (std::size_t at = 0; at + step <= length; at += step) {
        // A view into the body, not a copy. An entry starts with its name, so the same view serves
        // as the key in both modes.
        const std::span<const std::uint8_t, ChatBlockEntry::kNameSize> name(
            body + at, ChatBlockEntry::kNameSize);
        if (remove) {
            blocked.Remove(name);
            Check(blocked.Find(name) == nullptr);
        } else {
            // The fixed-size span needs a count equal to its extent; step is kSize in this branch,
            // so it fits.
            const int added = blocked.AddOrUpdate(
                std::span<const std::uint8_t, ChatBlockEntry::kSize>(body + at, step));
            Check(added == 0 || blocked.Find(name) != nullptr);
        }
    }
    Check(blocked.GetCount() >= 0 && blocked.GetCount() <= ChatBlockList::kMaxEntries);
}

} // namespace

// Longest input: one message body (at most 32765 bytes) after the choice.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // One byte for the choice leaves 32767 for the body, enough for the longest message.
    return fuzzing::Initialize(argc, argv, 32768);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static std::unique_ptr<Models> models;
    if (!models) {
        models = std::make_unique<Models>();
    }
    // Without a first byte there is no choice to read, and the copy below would start past its
    // end.
    if (size == 0) {
        return 0;
    }
    // The body in a buffer of its own size, so that a read past it is caught.
    const std::vector<std::uint8_t> copy(data + 1, data + size);
    // An input of just the choice byte gives the readers a null body of length 0, which they have
    // to accept or refuse without touching it.
    const std::uint8_t* body = copy.empty() ? nullptr : copy.data();
    const std::size_t length = copy.size();
    Models& m = *models;
    // The choices run from 0 to 38 and larger bytes wrap round: 39 picks 0 again and 255 picks 21.
    // Most results are dropped because a refusal is a valid answer. A new case needs the divisor
    // raised with it, and renumbering changes what stored inputs reach.
    switch (data[0] % 39) {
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
        // Where a case calls several readers, each gets the same whole body, whatever the one
        // before it answered.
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
        // Comes last, so the setters above run before this body can take a member off.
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
    case 23:
        m.guild.SetValuesA(body, length);
        m.guild.SetSecondPropensity(body, length);
        break;
    case 24:
        m.guild.OnReply8(body, length);
        m.guild.OnReply17(body, length);
        m.guild.OnReply19(body, length);
        m.guild.OnReply21(body, length);
        m.guild.CheckResult(body, length);
        m.guild.CheckWarDeclareResult(body, length);
        break;
    case 25:
        // Only an accepted leave must have emptied the war records; after a refusal they may still
        // be there.
        if (m.guild.Leave(body, length)) {
            Check(m.guild.GetWarRecords().empty());
        }
        break;
    case 26:
        m.guild.SetValuesB(body, length);
        break;
    case 27:
        m.guild.OnOwnWarCancelled(body, length);
        break;
    case 28:
        m.members.Remove(body, length);
        m.members.RemoveByName(body, length);
        break;
    case 29:
        m.members.SetGrade(body, length);
        m.members.SetValueA(body, length);
        m.members.SetValueB(body, length);
        m.members.SetLoggedIn(body, length);
        break;
    case 30:
        m.members.SetByteE(body, length);
        m.members.SetByteD(body, length);
        m.members.SetByteC(body, length);
        break;
    case 31:
        m.academy.Remove(body, length);
        m.academy.RemoveByName(body, length);
        m.academy.SetLoggedIn(body, length);
        m.academy.SetLoggedOut(body, length);
        break;
    case 32:
        m.academy.SetByteE(body, length);
        m.academy.SetByteD(body, length);
        m.academy.SetByteC(body, length);
        break;
    case 33:
        m.guildList.Accept(body, length);
        // The entries are walked only after an accepted message: each index below the count must
        // give an entry, and the count itself must give null.
        if (m.guildList.SetFromMessage(body, length)) {
            for (std::uint32_t i = 0; i < m.guildList.GetCount(); ++i) {
                Check(m.guildList.GetEntry(i) != nullptr);
            }
            Check(m.guildList.GetEntry(m.guildList.GetCount()) == nullptr);
        }
        break;
    case 34:
        m.guild.AppendWarRecord(body, length);
        m.guild.LoadAcademySection(body, length);
        break;
    case 35:
        ApplyFriendRecords(m.friends, body, length);
        break;
    case 36:
        // Starts from an empty list, whereas the choice before it adds to the friends that earlier
        // inputs left.
        m.friends.Clear();
        ApplyFriendRecords(m.friends, body, length);
        break;
    case 37:
        ApplyBlockEntries(m.blocked, body, length, false);
        break;
    default:
        // Reached by choice 38 alone. It works on the same list the choice before fills, so it can
        // remove names that earlier inputs added.
        ApplyBlockEntries(m.blocked, body, length, true);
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
    // No choice takes triggers off again, so they would pile up over a long run. A count of 1000
    // is kept and 1001 clears the list, which bounds what is carried over to the next input but
    // not what one message may add.
    if (m.triggers.GetCount() > 1000) {
        m.triggers.Clear();
    }
    return 0;
}

} // namespace data_messages_target
