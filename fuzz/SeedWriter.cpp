// Writes the seeds of the fuzz targets whose inputs this system's own writers can make:
// table files, action sets, animation files, sounds, shaders and effects from the demo
// data, block lists from their saver, a map's block, door and area files from the map
// file writers, compressed blocks from the deflater, enciphered files from the cipher,
// NIF files from the engine's saver, movies from the movie writer, the input-method bus's
// signals from its payload writer, frames from the development server's framing, and
// messages laid out field by field as the readers describe them.
//
//   fuzz_seed_writer <corpus folder>      e.g. build-ci/fuzz/fuzz_seed_writer fuzz/corpus
//
// Each seed is written to <corpus folder>/<target>/<name>; other files are left alone.

#include "app/AppSettings.h"
#include "app/Encrypt.h"
#include "data/CDataReader.h"
#include "data/GameInfoTables.h"
#include "data/LocalBlockList.h"
#include "data/ZlibUtil.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiStream.h"
#include "engine/shaders/WdRkToonExtraData.h"
#include "engine/shaders/WdRkToonRegister.h"
#include "fuzz/DataTableFiles.h"
#include "fuzz/DevServerSeed.h"
#include "fuzz/GuildAcademyCommands.h"
#include "fuzz/GameWindowBodiesList.h"
#include "fuzz/HlslProgramCacheSeed.h"
#include "fuzz/SocialFuzzCommands.h"
#include "platform/D3DXEffect.h"
#include "platform/D3DXShader.h"
#include "platform/HlslProgramCache.h"
#include "platform/ImeBus.h"
#include "platform/MovieDecoder.h"
#include "tools/cur/CurWriter.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoTables.h"
#include "tools/demodata/TgaWriter.h"
#include "tools/devserver/DevFraming.h"
#include "tools/devserver/DevLogin.h"
#include "fuzz/MapMenusFuzzMessages.h"
#include "tools/devserver/DevSight.h"
#include "tools/devserver/DevWorldMgr.h"
#include "tools/devserver/DevZone.h"
#include "tools/effectscene/EffectSceneWriter.h"
#include "tools/mapfiles/AreaFileWriter.h"
#include "tools/mapfiles/BlockMapWriter.h"
#include "tools/mapfiles/DoorBlockWriter.h"
#include "tools/mapgen/MapObjectWriter.h"
#include "tools/wav/WavWriter.h"
#include "tools/zrn/AmbienceTableWriter.h"
#include "tools/zrn/ZrnWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class SeedFolder {
public:
    explicit SeedFolder(std::filesystem::path root) : m_kRoot(std::move(root)) {}

    void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
        const std::filesystem::path folder = m_kRoot / target;
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s/%s\n", target.c_str(), name.c_str());
            m_bFailed = true;
        }
    }
    void Write(const std::string& target, const std::string& name, std::string_view text) {
        Write(target, name, Bytes(text.begin(), text.end()));
    }
    bool Failed() const { return m_bFailed; }

private:
    std::filesystem::path m_kRoot;
    bool m_bFailed = false;
};

// A little-endian message body built field by field.
class Body {
public:
    Body& U8(std::uint32_t value) {
        m_kBytes.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    Body& U16(std::uint32_t value) { return U8(value).U8(value >> 8); }
    Body& U32(std::uint32_t value) { return U16(value).U16(value >> 16); }
    // A text in a zero-padded field of `size` bytes.
    Body& Text(std::string_view text, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            U8(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
        }
        return *this;
    }
    Body& Zeros(std::size_t count) { return Text("", count); }
    Body& Append(const Bytes& bytes) {
        m_kBytes.insert(m_kBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const Bytes& Get() const { return m_kBytes; }
    std::size_t Size() const { return m_kBytes.size(); }

private:
    Bytes m_kBytes;
};

// One message of the account-messages input: the reader's number, the body's length, the
// body.
Body& AccountMessage(Body& input, std::uint8_t reader, const Body& body) {
    return input.U8(reader).U16(static_cast<std::uint32_t>(body.Size())).Append(body.Get());
}

std::map<std::string, Bytes> DemoFiles() {
    std::map<std::string, Bytes> files;
    for (DemoFile& file : BuildDemoData()) {
        files[file.m_kPath] = std::move(file.m_kBytes);
    }
    return files;
}

// The 16-bit ids at the start of the first rows of a demo table.
std::vector<std::uint16_t> DemoIds(const Bytes& table, std::uint32_t count) {
    std::vector<std::uint16_t> ids;
    CDataReader reader;
    if (reader.LoadFromMemory(table.data(), table.size(), "")) {
        for (std::uint32_t i = 0; i < reader.GetRowCount() && i < count; ++i) {
            ids.push_back(reader.GetRow(i).U16(0));
        }
    }
    return ids;
}

void WriteDataTableSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    const std::vector<fuzzing::TableFile> files = fuzzing::MakeTableFiles();
    // The tables whose rows something interprets beyond handing them out.
    for (const char* name : {"ClassName.zrn",        "MapInfo.zrn",
                             "PupMain.zrn",          "ItemInfo.zrn",
                             "ItemViewDummy.zrn",    "ActionViewInfo.zrn",
                             "WeaponTitleData.zrn",  "CharacterTitleData.zrn",
                             "Produce.zrn",          "ColorInfo.zrn",
                             "MiniHouse.zrn",        "ChargedEffect.zrn",
                             "ItemMix.zrn",          "FaceCutMsg.zrn",
                             "AttendReward.zrn",     "SingleData.zrn",
                             "UseClassTypeInfo.zrn", "BelongTypeInfo.zrn",
                             "UpgradeInfo.zrn",      "ItemAction.zrn",
                             "ActiveSkill.zrn",      "ActiveSkillView.zrn",
                             "SlanderFilter.zrn",    "EmotionFilter.zrn",
                             "BadNameFilter.zrn",    "NPCViewInfo.zrn",
                             "MobInfo.zrn"}) {
        const std::size_t index = fuzzing::FindTableFile(files, name);
        const auto found = demo.find(std::string("ResSystem/") + name);
        if (index == files.size() || found == demo.end()) {
            std::fprintf(stderr, "no table file %s\n", name);
            continue;
        }
        Bytes seed{static_cast<std::uint8_t>(index)};
        seed.insert(seed.end(), found->second.begin(), found->second.end());
        seeds.Write("data_tables", name, seed);
    }
}

// The play guide's tables: chunks of {choice, 16-bit length, bytes}, choices 0-4 the five
// table files, others a search text.
Body& GuideChunk(Body& input, std::uint8_t choice, const Bytes& bytes) {
    return input.U8(choice).U16(static_cast<std::uint32_t>(bytes.size())).Append(bytes);
}

Bytes GuideText(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

void WritePlayGuideSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    const char* const files[] = {"BasicInfoTitle.zrn", "BasicInfoLink.zrn", "BasicInfoFindWord.zrn",
                                 "BasicInfoFind.zrn", "BasicInfoFindUI.zrn"};
    Body all;
    for (std::uint8_t i = 0; i < std::size(files); ++i) {
        GuideChunk(all, i, demo.at(std::string("ResSystem/") + files[i]));
    }
    GuideChunk(all, 5, GuideText(DemoText("퀘스트")));
    GuideChunk(all, 5, GuideText("npc"));
    GuideChunk(all, 5, GuideText("ChrStatus"));
    seeds.Write("play_guide_tables", "demo_tables", all.Get());
    Body search;
    GuideChunk(search, 5, GuideText(DemoText("회복")));
    seeds.Write("play_guide_tables", "demo_search", search.Get());

    // Ids past the arrays, a repeated page, a short row, and double-byte words whose trail
    // bytes are ASCII capitals.
    ZrnWriter links(BasicInfoLinkTab::kTableId);
    for (const std::int32_t id : {-1, 197, 196, 196, 5}) {
        links.AddRow(ZrnRowBuilder(460).I32(0, 1).I32(4, id).Text(77, 256, "Page").Text(397, 60, "Text"));
    }
    links.AddRow(ZrnRowBuilder(6).I32(0, 1).U16(4, 7));
    ZrnWriter words(BasicInfoFindWordTab::kTableId);
    for (const auto& [id, word] : std::vector<std::pair<std::int32_t, std::string>>{
             {90, "far"}, {89, "ÇAÇA"}, {-2, "below"}, {0, "Page word"}}) {
        words.AddRow(ZrnRowBuilder(40).I32(0, id).Text(4, 36, word));
    }
    ZrnWriter finds(BasicInfoFindTab::kTableId);
    for (const auto& [page, word] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {197, 89}, {196, 89}, {5, 90}, {5, 0}, {-1, 0}, {196, 0}}) {
        finds.AddRow(ZrnRowBuilder(8).I32(0, page).I32(4, word));
    }
    Body faults;
    GuideChunk(faults, 1, links.Build());
    GuideChunk(faults, 2, words.Build());
    GuideChunk(faults, 3, finds.Build());
    GuideChunk(faults, 5, GuideText("ÇaÇa"));
    GuideChunk(faults, 5, GuideText("PAGE"));
    seeds.Write("play_guide_tables", "ids_past_arrays", faults.Get());
}

void WriteAccountSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    const std::vector<std::uint16_t> skills = DemoIds(demo.at("ResSystem/ActiveSkill.zrn"), 3);
    const std::vector<std::uint16_t> effects = DemoIds(demo.at("ResSystem/ChargedEffect.zrn"), 2);

    Body characters;
    Body list;
    list.U8(2);
    for (int slot = 0; slot < 2; ++slot) {
        list.U32(1000 + slot).Text(slot ? "Mira" : "Hero", 20).U16(10 + slot).U8(slot);
        list.Text("Rou", 12).Zeros(2).U8(6).Zeros(2).U8(1 << 2).U8(2).U8(3).U8(4);
        for (int view = 0; view < 20; ++view) {
            list.U16(view < 3 ? 100 + view : 0xFFFF);
        }
        list.U8(0x21).U8(0).U8(1).Zeros(4).Text("note", 12).Zeros(12).U8(slot).U8(0);
        list.Zeros(1 + 130 * (slot + 1) - list.Size());
    }
    AccountMessage(characters, 1, list);
    AccountMessage(characters, 0, Body().Zeros(64));
    seeds.Write("account_messages", "character_list", characters.Get());

    Body own;
    Body base;
    base.U32(1000).Text("Hero", 20).U8(0).U8(12).U32(5000).U32(0).U16(3).U16(4).U16(5).U16(6);
    base.U32(80).U32(40).U32(20).U32(7).U32(1500).U32(0).Text("Rou", 12).U32(3550).U32(3634);
    base.Zeros(105 - base.Size());
    AccountMessage(own, 2, base);
    AccountMessage(own, 3, Body().U8(1 << 2 | 0x80).U8(2).U8(3).U8(4));
    Body stats;
    stats.U16(0).U32(4000).U32(0).U32(9000).U32(0);
    for (int i = 0; i < 16; ++i) {
        stats.U32(10 + i).U32(12 + i);
    }
    stats.U32(160).U32(80).U32(40).Zeros(240 - stats.Size()).U32(7);
    AccountMessage(own, 4, stats);
    AccountMessage(own, 5, Body().U32(0).U16(2).Zeros(72));
    AccountMessage(own, 6,
                   Body().Append(Bytes(stats.Get().begin() + 2, stats.Get().begin() + 234)));
    AccountMessage(own, 7, Body().U8(3).U8(0).U32(11).U8(16).U32(200).U8(36).U32(60));
    AccountMessage(own, 8, Body().U8(2).U8(1).U32(13).U8(18).U32(5));
    seeds.Write("account_messages", "own_character", own.Get());

    Body learned;
    Body skillList;
    skillList.U8(5).U8(1).U16(7).Zeros(4).U16(static_cast<std::uint32_t>(skills.size() + 1));
    for (std::size_t i = 0; i < skills.size(); ++i) {
        skillList.U16(skills[i]).U32(i == 0 ? 3 : 0).U8(0x21).U8(0x03).U32(0);
    }
    skillList.U16(20001).U32(0).U8(0).U8(0).U32(9); // a passive skill
    AccountMessage(learned, 9, skillList);
    AccountMessage(learned, 10, Body().U16(2).U16(skills.empty() ? 1 : skills.back()).U16(20002));
    AccountMessage(learned, 12,
                   Body().U16(skills.empty() ? 1 : skills.front()).U32(0x00010001).U8(1));
    seeds.Write("account_messages", "learned_skills", learned.Get());

    Body charged;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        AccountMessage(
            charged, 11,
            Body().U32(77 + static_cast<std::uint32_t>(i)).U16(effects[i]).U32(1).U32(2));
    }
    seeds.Write("account_messages", "charged_effects", charged.Get());
}

// Messages of the social and guild readers: the reader's number, then the body.
// The world manager's character list and the world selection's files.
void WriteWorldSelectSeeds(SeedFolder& seeds) {
    Body chars;
    chars.U16(7).U8(2);
    for (int i = 0; i < 2; ++i) {
        chars.U32(100 + i).Text(i ? "Beta" : "Alpha", 20).U16(10 + i).U8(i).Text("Rou", 12);
        chars.Zeros(130 - 39);
    }
    seeds.Write("world_login", "two_chars", chars.Get());
    seeds.Write("world_login", "no_chars", Body().U16(1).U8(0).Get());
    Body cut;
    cut.U16(1).U8(3).Zeros(130 * 2 + 5);
    seeds.Write("world_login", "count_past_bytes", cut.Get());
    Body seven;
    seven.U16(2).U8(7).Zeros(130 * 7);
    seeds.Write("world_login", "seven_chars", seven.Get());

    seeds.Write("world_select_files", "order", Body().U8(0).U32(3).U32(2).U32(0).U32(1).Get());
    seeds.Write("world_select_files", "order_short", Body().U8(0).U32(5).U32(1).U8(2).Get());
    seeds.Write("world_select_files", "order_negative", Body().U8(0).U32(0xFFFFFFFF).U32(1).Get());
    seeds.Write("world_select_files", "last_choice", Body().U8(1).U32(3).U32(0).Get());
    seeds.Write("world_select_files", "last_choice_short", Body().U8(1).U32(3).Get());
}

void WriteDataMessageSeeds(SeedFolder& seeds) {
    Body friends;
    friends.U8(35);
    for (const char* name : {"Ann", "Bo"}) {
        friends.U32(0x04000001).Text(name, 20).U8(1).U8(2).U8(3).U8(4).U32(5).U32(6).U32(7);
        friends.Zeros(32);
    }
    seeds.Write("data_messages", "friends.bin", friends.Get());

    Body blocked;
    blocked.U8(37).Text("Ann", 20).U8(1).U8(0).Text("Bo", 20).U8(0).U8(1);
    seeds.Write("data_messages", "blocked.bin", blocked.Get());
    seeds.Write("data_messages", "unblocked.bin", Body().U8(38).Text("Ann", 20).Get());

    Body guilds;
    guilds.U8(33).U16(3137).Zeros(3).U16(2);
    for (const char* name : {"Wolves", "Owls"}) {
        guilds.U32(9).Text(name, 16).Zeros(26);
    }
    seeds.Write("data_messages", "guild_list.bin", guilds.Get());
    seeds.Write("data_messages", "member_grade.bin",
                Body().U8(29).Text("Kim", 20).U8(2).Zeros(8).Get());
    seeds.Write("data_messages", "academy_bytes.bin", Body().U8(32).Text("Kim", 20).U8(7).Get());
}

// Guild-name answers: two guilds asked, answered in full, once more, and cut short.
void WriteGuildNameSeeds(SeedFolder& seeds) {
    Body answers;
    answers.U8(2);
    answers.U8(22).U32(0).Text("Wolves", 16).U16(0x0102);
    answers.U8(22).U32(0).Text("Owls", 16).U16(5);
    answers.U8(10).U32(1).Text("Ow", 6);
    seeds.Write("guild_names", "answers.bin", answers.Get());
}

// Academy messages, each picked by its department and command: the login with its
// section, three members, a war list, the academy list of two, a hall of fame of one, a
// ranking of one and the history of one event; then the reward lists and the storage list
// through the reward and storage windows.
void WriteGuildAcademySeeds(SeedFolder& seeds) {
    using guild_academy_target::AcademySelector;
    const auto message = [](Body& run, std::int32_t department, std::int32_t command, const Bytes& body) {
        run.U8(AcademySelector(department, command)).U16(static_cast<std::uint32_t>(body.size()));
        for (const std::uint8_t byte : body) {
            run.U8(byte);
        }
    };
    Body run;
    message(run, 4, 151, Body().U32(77).U8(1).Text("Boss", 20).Zeros(716).Get());
    message(run, 38, 14,
            Body().U16(0).U16(0).U16(3).Text("Me", 109).Text("Walker", 109).Text("Sleepy", 109).Get());
    message(run, 38, 124, Body().U16(2).U32(88).U8(2).U32(41).U8(3).Get());
    message(run, 38, 12,
            Body().U16(6312).U8(1).U32(0).U32(2).Text("Owls", 16).Text("Hoot", 20).U16(1).U16(2).U16(3)
                .Text("Bears", 16).Text("Grizzly", 20).U16(4).U16(5).U16(6).Get());
    message(run, 38, 74, Body().U16(6568).U8(1).U32(0).Text("Lions", 16).U32(0).Zeros(36).U16(4).U16(1)
                             .Text("Walker", 20).U8(3).Zeros(5).Zeros(36).U8(42).Zeros(4).Zeros(36).Get());
    message(run, 38, 78, Body().U16(6576).U8(1).U32(1796083200).Zeros(40).U32(1).U32(1).Text("Lynx", 16)
                             .Text("Tuft", 20).U32(4100).Get());
    message(run, 38, 144, Body().U16(12680).U16(0).U16(1).U16(0).Zeros(8).Text("Walker", 20).U32(100).Get());
    message(run, 38, 24, Body().Text("Me", 20).Get());
    seeds.Write("guild_academy", "academy_stay.bin", run.Get());

    // The money rewards of two brackets, the item rewards of two levels (the second's
    // count past its entries), the storage list with a kept item, one of another location
    // kind and one past the 72 slots, then a list whose count runs past its records.
    Body rewards;
    message(rewards, 38, 50, Body().U16(6272).U8(2).U8(16).U32(1234567).U32(0).U8(21).U32(5).U32(1).Get());
    message(rewards, 38, 54,
            Body().U16(6280).U8(3).U8(30).U16(211).U8(1).U32(0).U32(2).U32(0).U8(40).U16(211).U8(1).U32(19)
                .U32(9).U32(0).Get());
    Body storage;
    storage.U16(6104).U32(7).U32(1).U8(3);
    for (std::uint32_t location : {3u, 0x2404u, 72u}) {
        storage.U8(4).U16(location).U16(211).U32(5);
    }
    message(rewards, 38, 110, storage.Get());
    message(rewards, 38, 110, Body().U16(6104).U32(9).U32(0).U8(200).U8(4).U16(5).U16(211).Get());
    seeds.Write("guild_academy", "academy_rewards_38_50_54_110.bin", rewards.Get());
}

// The wedding's messages, each framed under its command number (129 and 148 are of
// department 4): the state (married to Talker on 2011-06-15 18:30) and the details, the
// proposal, Talker's proposal and acceptance, the date notice, the entry offer with three
// times, its answer and the notice that asks; then a state and an entry cut short.
// The costume repair: a weapon's reply of each kind (repaired at bag cell 11, a failure
// with a text, one without), the updates, a shield's reply at an equipment cell past the
// 30, and a short body.
// The gamble house: both balances (4/222, framed under 222), each balance, the card, the
// exchange answers, the slot machine's start, a spin's answers (accepted, the symbols, the
// outcome), the amounts by unit, a winner's notice and the end; then bodies cut short.
void WriteGambleSeeds(SeedFolder& seeds) {
    const auto message = [](Body& run, std::uint8_t command, const Bytes& body) {
        run.U8(command).U16(static_cast<std::uint32_t>(body.size()));
        for (const std::uint8_t byte : body) {
            run.U8(byte);
        }
    };
    Body run;
    message(run, 222, Body().U32(5000).U32(0).U32(1234567).U32(0).Get());
    message(run, 4, Body().U32(5000).U32(0).Get());
    message(run, 5, Body().U32(1234567).U32(0).Get());
    message(run, 14, Body().U16(10264).Get());
    message(run, 16, Body().U16(10253).Get());
    message(run, 20, Body().U16(10260).Get());
    message(run, 27, Body().U32(3).U32(4).Get());
    message(run, 201, Body().U16(10).U16(10432).Get());
    message(run, 216, Body().U8(2).U16(500).U32(100000).U16(10).U32(5000).Get());
    message(run, 205, Body().U16(10447).Get());
    message(run, 207, Body().U16(10450).U8(0).U8(0).U8(0).U8(3).U8(5).U8(1).U8(2).U8(6).U8(4).Get());
    message(run, 209, Body().U16(10452).U16(0).U32(80).U8(1).U8(4).Get());
    Body notice;
    for (int i = 0; i < 20; ++i) {
        notice.U8(i < 6 ? static_cast<std::uint8_t>('A' + i) : 0);
    }
    message(run, 221, notice.U32(10).U32(80).Get());
    message(run, 203, Body().U16(10440).Get());
    message(run, 3, Body().U16(10240).Get());
    message(run, 216, Body().U8(9).U16(500).Get());
    message(run, 207, Body().U16(10450).U8(1).Get());
    message(run, 222, Body().U32(1).Get());
    seeds.Write("gamble_messages", "gamble_flow.bin", run.Get());

    // The dice table: a join (two players seated, betting under way), a third player, the
    // standing stakes in two parts, stakes and take-backs of the others (one about the own
    // handle), answers with serials nobody asked under, the close, the roll, emotes, the
    // winners, the round's end, both timer kinds, both hall-of-fame lists, a player leaving
    // after the round and at once, a character's action; then the leave answer, a refused
    // join, and bodies cut short or with counts past their ends.
    Body table;
    Body join;
    join.U16(9744);
    for (int i = 0; i < 21; ++i) {
        join.U8(static_cast<std::uint8_t>(i % 6 + 1));
    }
    join.U32(1).U32(0).U16(300).U16(120).U16(0).U16(50).U32(20000).U32(0).U16(0).U8(2).U16(6810).U16(6811);
    message(table, 101, join.Get());
    message(table, 102, Body().U16(6812).Get());
    message(table, 103, Body().U8(1).U16(1).U16(6810).U32(0).U32(500).Get());
    message(table, 103, Body().U8(2).U16(2).U16(6811).U32(2).U32(700).U16(6812).U32(31).U32(50).Get());
    message(table, 115, Body().U16(6810).U32(20).U32(1000).Get());
    message(table, 115, Body().U16(0).U32(20).U32(1000).Get());
    message(table, 118, Body().U16(6810).U32(20).U32(400).Get());
    message(table, 114, Body().U16(9776).U16(3).Get());
    message(table, 117, Body().U16(9792).U16(4).Get());
    message(table, 129, Body().U8(1).U16(200).Get());
    message(table, 119, Body().U16(9824).Get());
    message(table, 123, Body().U16(9840).U8(3).U8(5).U8(2).Get());
    message(table, 124, Body().U8(1).U16(6810).U32(1).Get());
    message(table, 127, Body().U8(2).U16(6810).U32(1000).U16(6811).U32(0).Get());
    message(table, 110, Body().U16(9872).U8(1).Text("Rolly", 20).U32(9000).Get());
    message(table, 112, Body().U16(9888).U8(1).Text("Dicey", 20).U32(120).Get());
    message(table, 106, Body().U8(1).U16(6811).Get());
    message(table, 128, Body().U32(0).U8(3).U8(5).U8(2).Get());
    message(table, 129, Body().U8(0).Get());
    message(table, 106, Body().U8(0).U16(6812).Get());
    message(table, 30, Body().U16(6810).U32(3).Get());
    message(table, 126, Body().Get());
    message(table, 105, Body().U16(9760).Get());
    message(table, 101, Body().U16(9749).Get());
    message(table, 101, Body().U16(9744).U8(1).Get());
    message(table, 103, Body().U8(3).U16(9).U16(6810).Get());
    message(table, 110, Body().U16(9872).U8(4).Text("Cut", 20).Get());
    message(table, 127, Body().U8(3).U16(6810).Get());
    seeds.Write("gamble_messages", "dice_table_flow.bin", table.Get());

    // The slot machine's hall of fame: a list before the machine starts (dropped), both
    // tabs' lists while it runs, a list shorter than its count, one without its count.
    Body lists;
    const auto rankList = [](std::initializer_list<std::uint32_t> scores) {
        Body list;
        list.U8(static_cast<std::uint8_t>(scores.size()));
        char name = 'A';
        for (const std::uint32_t score : scores) {
            for (int i = 0; i < 20; ++i) {
                list.U8(i == 0 ? static_cast<std::uint8_t>(name) : 0);
            }
            list.U32(score);
            ++name;
        }
        return list.Get();
    };
    message(lists, 218, rankList({900, 800}));
    message(lists, 201, Body().U16(10).U16(10432).Get());
    message(lists, 218, rankList({900, 900, 700}));
    message(lists, 220, rankList({12}));
    Bytes cut = rankList({5, 4});
    cut.pop_back();
    message(lists, 220, cut);
    message(lists, 218, {});
    message(lists, 203, Body().U16(10440).Get());
    seeds.Write("gamble_messages", "slot_lists.bin", lists.Get());
}

void WriteItemRepairSeeds(SeedFolder& seeds) {
    const auto message = [](Body& run, std::uint8_t command, const Bytes& body) {
        run.U8(command).U16(static_cast<std::uint32_t>(body.size()));
        for (const std::uint8_t byte : body) {
            run.U8(byte);
        }
    };
    Body run;
    message(run, 54, Body().U32(500).U16(0x240B).U16(6784).Get());
    message(run, 54, Body().U32(0).U16(0x240B).U16(6786).Get());
    message(run, 54, Body().U32(0).U16(0x240B).U16(6789).Get());
    message(run, 55, Body().U32(150).Get());
    message(run, 55, Body().U32(9).Get());
    message(run, 101, Body().U32(300).U16(0x2000 | 40).U16(6784).Get());
    message(run, 102, Body().U32(0).Get());
    message(run, 101, Body().U32(1).Get());
    seeds.Write("item_repair", "item_repair_flow.bin", run.Get());
}

void WriteWeddingSeeds(SeedFolder& seeds) {
    const auto message = [](Body& run, std::uint8_t command, const Bytes& body) {
        run.U8(command).U16(static_cast<std::uint32_t>(body.size()));
        for (const std::uint8_t byte : body) {
            run.U8(byte);
        }
    };
    const auto calendar = [](Body& body, std::uint32_t minute, std::uint32_t hour) {
        body.U32(0).U32(minute).U32(hour).U32(24).U32(11).U32(126).U32(0).U32(0).U32(0);
    };
    const std::uint32_t date = 11u | 6u << 8 | 15u << 13 | 18u << 19 | 30u << 25;
    Body run;
    message(run, 129, Body().Zeros(8).U8(0x12).U32(date).Zeros(4).Text("Talker", 20).U32(1).Get());
    message(run, 148, Body().Zeros(6).U8(12).U8(1).U32(date).U16(1).Get());
    message(run, 78, Bytes{});
    message(run, 80, Body().U16(503).Text("marry me", 37).Get());
    message(run, 82, Body().U16(503).U16(4800).Text("gladly", 37).Get());
    Body notice;
    notice.U16(4864).Zeros(8);
    calendar(notice, 30, 18);
    message(run, 84, notice.Get());
    Body entry;
    entry.U16(4928).Text("Talker", 20).Text("Demo", 20).Zeros(24);
    calendar(entry, 0, 18);
    calendar(entry, 30, 18);
    calendar(entry, 30, 19);
    message(run, 87, entry.Get());
    message(run, 89, Body().U16(4928).Get());
    message(run, 93, Body().U16(4996).Get());
    seeds.Write("wedding", "wedding_flow.bin", run.Get());
    Body cut;
    message(cut, 129, Body().Zeros(8).U8(0x21).U32(date).Zeros(4).Text("Talker", 12).Get());
    message(cut, 87, Body().U16(4928).Text("Talker", 20).Zeros(60).Get());
    message(cut, 148, Body().Zeros(6).U8(3).Get());
    seeds.Write("wedding", "cut_short.bin", cut.Get());
}

// The server's default key lists: two entries (one beyond the table), an empty list, and
// a list that claims more entries than it holds.
void WriteKeyRemapListSeeds(SeedFolder& seeds) {
    seeds.Write("key_remap_lists", "two.bin", Body().U16(2).U16(47).U8(16).U8('1').U16(120).U8(0).U8('Q').Get());
    seeds.Write("key_remap_lists", "empty.bin", Body().U16(0).Get());
    seeds.Write("key_remap_lists", "short.bin", Body().U16(3).U16(1).U8(0).U8(27).Get());
}

// Guild messages: the zone entry's guild data, a member page naming the player master,
// a grade change, the guild list, a member leaving and the guild left.
void WriteGuildMessageSeeds(SeedFolder& seeds) {
    const auto message = [](Body& run, std::uint8_t command, const Bytes& body) {
        run.U8(command).U16(static_cast<std::uint32_t>(body.size()));
        for (const std::uint8_t byte : body) {
            run.U8(byte);
        }
    };
    Body run;
    message(run, 0, Body().U32(1).U32(77).Text("Lions", 16).Zeros(1067 - 20).Get());
    message(run, 2, Body().U16(0).U16(0).U16(2).Text("Me", 20).U8(0).Zeros(89).Text("Bo", 20).U8(2).Zeros(89).Get());
    message(run, 18, Body().Text("Me", 20).U8(1).Get());
    message(run, 3, Body().U16(3137).U8(1).U16(2).U32(41).Text("Wolves", 16).Zeros(22).Get());
    message(run, 16, Body().Text("Bo", 20).Get());
    message(run, 10, Bytes{});
    seeds.Write("guild_messages", "guild_stay.bin", run.Get());

    // The guild list in two chunks (the first empties the list, the second lists the rows)
    // and its end, then each request task's reply: the dismiss's wrong password and its
    // success, a member removed, a failed notice, a grade refused, the master who may not
    // leave and the academy master's reply.
    const auto entry = [](Body& list, const char* guild, const char* master) {
        list.U32(0).Text(guild, 16).Text(master, 20).U8(1).U8(2).U16(300);
    };
    Body requests;
    Body first;
    first.U16(3137).U8(1).U16(3).U16(2);
    entry(first, "Wolves", "Ann");
    entry(first, "Owls", "Bo");
    message(requests, 33, first.Get());
    Body second;
    second.U16(3137).U8(2).U16(0).U16(1);
    entry(second, "Lions", "Me");
    message(requests, 33, second.Get());
    message(requests, 33, Body().U16(7216).Get());
    message(requests, 34, Body().U16(3331).Get());
    message(requests, 34, Body().U16(3137).Get());
    message(requests, 35, Body().U16(3137).Get());
    message(requests, 36, Body().U16(1).Get());
    message(requests, 37, Body().Text("Member", 20).U8(0).U16(3210).Get());
    message(requests, 38, Body().U16(3302).Get());
    message(requests, 39, Bytes{});
    seeds.Write("guild_messages", "guild_requests.bin", requests.Get());

    // An invitation and its outcome, the server's question, a founding answer, then a
    // tournament: the schedule, the match, a kill, a flag, the battle status (its count
    // past the rows it holds), the markers, a storage notice, the end and a status line.
    Body invite;
    message(invite, 42, Body().Text("Lions", 16).Text("Talker", 20).Get());
    message(invite, 43, Body().Text("Talker", 16).U16(3288).Get());
    message(invite, 56, Body().Text("Lions", 16).Text("Talker", 20).Get());
    message(invite, 58, Body().Zeros(20).Text("Pupil", 20).U8(4).Zeros(89).Get());
    message(invite, 46, Bytes{});
    message(invite, 40, Body().U16(3137).U32(91).Text("Wolves", 16).U8(1).U32(1700000000).Get());
    message(invite, 45, Body().U16(12).U32(41).Get());
    message(invite, 52, Body().U16(7016).U8(2).U32(0).U32(0).U32(30).U32(20).U32(15).U32(12).U32(125).Zeros(16).U8(0).U8(0).Get());
    seeds.Write("guild_messages", "guild_invitations.bin", invite.Get());

    // The guild NPC's windows at work: "Me" the master of Lions, the guild list in a
    // listed chunk (its first byte odd, so the founding dialog submits) and its end, the
    // NPC function, leaving the guild, then a founding answer (the first byte even and
    // with bit 1, so the guild menu opens again).
    Body npc;
    message(npc, 0, Body().U32(1).U32(77).Text("Lions", 16).Zeros(1067 - 20).Get());
    message(npc, 2, Body().U16(0).U16(0).U16(1).Text("Me", 20).U8(0).Zeros(89).Get());
    Body listed;
    listed.U16(3137).U8(3).U16(2).U16(2);
    entry(listed, "Bears", "Zed");
    entry(listed, "\xB0\xA1Lynx", "Lil");
    message(npc, 33, listed.Get());
    message(npc, 33, Body().U16(7216).Get());
    message(npc, 59, Bytes{});
    message(npc, 10, Bytes{});
    message(npc, 40, Body().U16(3137).U32(99).Text("Tigers", 16).U8(1).U32(1766016000).Get());
    seeds.Write("guild_messages", "guild_npc_windows.bin", npc.Get());

    Body match;
    Body schedule;
    schedule.U16(3392).Zeros(360).U8(2);
    schedule.U8(0).U32(10).Text("Red", 16).U8(0).U32(20).Text("Blue", 16).Zeros(29 * 21);
    message(match, 62, schedule.Get());
    message(match, 64, Body().U32(20).U32(10).U16(7).U32(10).Get());
    message(match, 74, Body().U32(10).U16(0).Text("Ann", 20).U32(20).U16(1).Text("Bo", 20).Get());
    message(match, 75, Body().U32(10).U32(6).Get());
    message(match, 70, Body().Text("Ann", 20).Text("Bo", 20).U32(20).U8(0).Get());
    message(match, 88, Body().U8(2).U32(10).Get());
    message(match, 78, Body().U8(1).U32(3).U32(1).U32(0).U32(9).Zeros(44).Get());
    message(match, 89, Body().U16(3).U32(10).U32(20).U32(30).U32(40).Get());
    message(match, 67, Body().U8(2).U8(0).Text("Ann", 20).U16(0xFFFF).U8(40).U32(3000000).U32(0).Get());
    message(match, 66, Body().U8(31).U8(0).U8(0).U8(0).U32(10).U32(20).Get());
    message(match, 83, Body().U32(10).U32(20).U32(20).U16(1).U32(10).U16(3).Get());
    message(match, 65, Bytes{});
    seeds.Write("guild_messages", "guild_tournament.bin", match.Get());

    // In the guild, the own emblem in each state (29/266), another guild's (29/267), the
    // picker's answers (29/258) and the emblem's results (29/262), one of them cut short.
    Body emblem;
    message(emblem, 0, Body().U32(1).U32(77).Text("Lions", 16).Zeros(1067 - 20).Get());
    for (const std::uint8_t state : {0, 1, 3, 4, 255}) {
        message(emblem, 31, Body().U8(2).U8(9).U8(state).Get());
    }
    message(emblem, 32, Body().U32(88).U16(0x0305).Get());
    message(emblem, 90, Body().U16(14080).Get());
    message(emblem, 90, Body().U16(14082).Get());
    message(emblem, 91, Body().U16(14084).Get());
    message(emblem, 91, Body().U8(1).Get());
    seeds.Write("guild_messages", "guild_emblem.bin", emblem.Get());

    // The tournament's windows: the own guild Red, a full bracket (phase 4, the first
    // half decided, the server's clock at 23:58 on the year's last day), the match, the
    // battle boards (a full refresh, an update naming a known fighter), the entered guilds
    // in a chunk and the end, the team skills' points, a use confirmed and one refused,
    // and the storage contents (two potions, one of another kind, one past slot 35, then a
    // record cut short).
    Body windows;
    message(windows, 0, Body().U32(1).U32(10).Text("Red", 16).Zeros(1067 - 20).Get());
    Body bracket;
    bracket.U16(3392).U32(77).Zeros(32);
    bracket.U32(0).U32(30).U32(20).U32(18).U32(11).U32(126).U32(5).U32(351).U32(0);
    bracket.Zeros(72);
    for (std::uint32_t hour = 19; hour < 24; ++hour) {
        bracket.U32(0).U32(0).U32(hour).U32(18).U32(11).U32(126).U32(5).U32(351).U32(0);
    }
    bracket.U32(0).U32(58).U32(23).U32(31).U32(11).U32(126).U32(4).U32(364).U32(0);
    bracket.U8(4);
    const char* names[8] = {"Red", "Blue", "Green", "Gold", "Lions", "Bears", "Wolves", "Owls"};
    for (std::uint32_t i = 0; i < 31; ++i) {
        bracket.U8(i < 8 ? static_cast<std::uint8_t>(i % 2 == 0 ? 1 : 2) : (i == 9 ? 7 : 0));
        bracket.U32(i < 8 ? 10 * (i + 1) : 0).Text(i < 8 ? names[i] : "", 16);
    }
    message(windows, 62, bracket.Get());
    message(windows, 64, Body().U32(10).U32(20).U16(7).U32(10).Get());
    Body board;
    board.U8(1).U32(10).U32(3).U32(1).U32(2);
    board.Text("Me", 20).U32(3).U32(1).U32(30).U32(0).U32(0).U32(1);
    board.Text("Ann", 20).U32(5).U32(2).U32(50).U32(1).U32(1).U32(0);
    message(windows, 78, board.Get());
    message(windows, 78, Body().U8(0).U32(20).U32(2).U32(0).U32(1).Text("Ann", 20).Zeros(24).Get());
    Body entered;
    entered.U16(7240).U8(1).Zeros(4).U16(2);
    entered.U32(10).Text("Red", 16).Text("Me", 20).U8(1).U8(20).U16(12).U16(0);
    entered.U32(20).Text("Blue", 16).Text("Bo", 20).U8(0).U8(21).U16(9).U16(0);
    message(windows, 84, entered.Get());
    message(windows, 84, Body().U16(7243).Get());
    message(windows, 71, Body().U16(9).Get());
    message(windows, 72, Body().U16(6976).U16(3).Get());
    message(windows, 72, Body().U16(6977).U16(1).Get());
    Body store;
    store.U16(4672).U32(123456789).U32(0).U32(0x00010002).U32(0).U8(5);
    store.U8(4).U16(0x1003).U16(124).U32(5);
    store.U8(4).U16(0x2403).U16(124).U32(1);
    store.U8(4).U16(0x1024).U16(124).U32(1);
    store.U8(4).U16(0x1023).U16(124).U32(2);
    store.U8(4).U16(0x1004).U16(124);
    message(windows, 92, store.Get());
    seeds.Write("guild_messages", "guild_tournament_windows.bin", windows.Get());
}

void WriteListSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo,
                    const std::filesystem::path& scratch) {
    seeds.Write("action_sets", "fighter_male.dat", demo.at("ResChar/Action/Fighter-M.dat"));

    LocalBlockList list;
    for (const char* name : {"Ann", "Bo", "a name of exactly thirty-one by", "\xB0\xA1\xB0\xA2"}) {
        list.Block(name);
    }
    const std::string path = (scratch / LocalBlockList::kFileName).string();
    if (list.Save(path)) {
        std::ifstream in(path, std::ios::binary);
        seeds.Write("block_list", "names.zrd",
                    Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    seeds.Write("block_list", "count_past_names.zrd", Body().U32(3).Text("Ann", 32).Get());
}

void WriteStreamSeeds(SeedFolder& seeds) {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += "line " + std::to_string(i) + " of a text that repeats itself\n";
    }
    zlibUtil2 packer;
    const std::uint8_t* packed = nullptr;
    std::uint32_t packedSize = 0;
    if (packer.Compress(text.data(), static_cast<std::uint32_t>(text.size()), packed, packedSize,
                        9) == Z_OK) {
        const char* const names[] = {"memory_text.z", "file_text.z", "file_to_file_text.z"};
        for (const std::uint8_t reader : {0, 1, 2}) {
            Bytes seed(std::size_t{1} + packedSize);
            seed[0] = reader;
            std::copy(packed, packed + packedSize, seed.begin() + 1);
            seeds.Write("zlib_data", names[reader], seed);
        }
    }

    // Frames of the keep-alive, a short body, a body with the long prefix and an empty
    // frame, cut into receive pieces of 7 bytes.
    std::vector<std::uint8_t> stream;
    devserver::AppendFrame(stream, devserver::MakeBody(2, 4, {}));
    devserver::AppendFrame(stream, devserver::MakeBody(3, 1, {1, 2, 3, 4, 5}));
    devserver::AppendFrame(stream, devserver::MakeBody(8, 32, std::vector<std::uint8_t>(300, 9)));
    stream.insert(stream.end(), {0, 0, 0});
    Bytes seed{0x34, 0x12};
    for (std::size_t at = 0; at < stream.size(); at += 7) {
        const std::size_t piece = std::min<std::size_t>(7, stream.size() - at);
        seed.push_back(static_cast<std::uint8_t>(piece));
        seed.insert(seed.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                    stream.begin() + static_cast<std::ptrdiff_t>(at + piece));
    }
    seeds.Write("devserver_frames", "pieces", seed);
    Bytes whole{0, 0, static_cast<std::uint8_t>(std::min<std::size_t>(stream.size(), 255))};
    whole.insert(whole.end(), stream.begin(), stream.begin() + whole[2]);
    seeds.Write("devserver_frames", "one_piece", whole);
}

// The demo's text shaders.
void WriteTextShaderSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    for (const auto& [path, bytes] : demo) {
        const std::filesystem::path file(path);
        if (file.extension() == ".nsf") {
            seeds.Write("nsf_parser", file.filename().string(), bytes);
        }
    }
}

} // namespace

// A cache entry of the target's program, the same with its token count cut short, and
// one written for another profile.
void WriteHlslCacheSeeds(SeedFolder& seeds) {
    using fuzzing::kHlslCacheSeedBuild;
    using fuzzing::kHlslCacheSeedEntry;
    using fuzzing::kHlslCacheSeedSource;
    const std::vector<std::uint32_t> tokens = {0xFFFF0200u, 0x0000FFFEu, 0x0000FFFFu};
    const Bytes entry = platform::HlslProgramCache::WriteRecord(
        kHlslCacheSeedBuild, kHlslCacheSeedSource, kHlslCacheSeedEntry,
        fuzzing::kHlslCacheSeedProfile, tokens);
    seeds.Write("hlsl_program_cache", "entry.bin", entry);
    seeds.Write("hlsl_program_cache", "short_tokens.bin", Bytes(entry.begin(), entry.end() - 4));
    seeds.Write("hlsl_program_cache", "other_profile.bin",
                platform::HlslProgramCache::WriteRecord(kHlslCacheSeedBuild, kHlslCacheSeedSource,
                                                        kHlslCacheSeedEntry, "vs_2_0", tokens));
}

void WriteMapFileSeeds(SeedFolder& seeds) {
    BlockMapWriter map(2);
    map.SetRect(0, 0, 15, 0);
    map.SetBlocked(3, 5);
    map.SetBlocked(15, 15);
    const Bytes blocks = map.Build();
    seeds.Write("block_map", "small.zrbd", blocks);
    seeds.Write("block_map", "rows_not_eight_times.zrbd", map.BuildWithHeader(2, 15));
    seeds.Write("block_map", "short.zrbd", Bytes(blocks.begin(), blocks.end() - 1));
    BlockMapWriter open(1);
    seeds.Write("block_map", "open.zrbd", open.Build());

    DoorBlockWriter doors;
    DoorBlockWriter::Door gate = DoorBlockWriter::SolidDoor("Gate", 8, 8, 15, 23);
    gate.m_kOpenMask.assign(gate.m_kClosedMask.size(), 0x81);
    doors.Add(gate);
    doors.Add(DoorBlockWriter::SolidDoor("Wide", 16, 0, 31, 7));
    doors.Add(DoorBlockWriter::SolidDoor("Twelve", 0, 40, 7, 51));
    seeds.Write("door_blocks", "doors.sbi", doors.Build());
    DoorBlockWriter refused;
    refused.Add(DoorBlockWriter::SolidDoor("Columns", 0, 0, 11, 7));
    refused.Add(DoorBlockWriter::SolidDoor("Outside", 56, 0, 71, 7));
    const Bytes refusedBytes = refused.Build();
    seeds.Write("door_blocks", "refused.sbi", refusedBytes);
    seeds.Write("door_blocks", "short_blob.sbi",
                Bytes(refusedBytes.begin(), refusedBytes.end() - 1));

    AreaFileWriter areas;
    areas.AddCircle("Gate", 100.0f, 100.0f, 10.0f);
    areas.AddRectangle("Hall", 0.0f, 0.0f, 10.0f, 5.0f, 90.0f);
    areas.AddOtherKind("Odd", 2);
    areas.AddCircle("After", 0.0f, 0.0f, 1.0f);
    const Bytes areaBytes = areas.Build();
    seeds.Write("area_info", "areas.aid", areaBytes);
    seeds.Write("area_info", "cut.aid", Bytes(areaBytes.begin(), areaBytes.begin() + 50));
    seeds.Write("area_info", "count_past_records.aid", areas.BuildWithCount(300));

    mapgen::MapObjectSpec objects;
    objects.m_kSky = "Map\\Rou\\Sky.nif";
    objects.m_kWater = {"Map\\Rou\\Water.nif"};
    objects.m_kGroundObjects = {"Map\\Rou\\Hall.nif", "Map\\Rou\\Gate.nif"};
    objects.m_fFrustum = 50000.0f;
    mapgen::MapObjectPlacement tree;
    tree.m_afTranslation = {120.0f, -40.5f, 8.0f};
    tree.m_afRotation = {0.0f, 0.0f, 0.70710677f, 0.70710677f};
    tree.m_fScale = -2.0f;
    objects.m_kDataObjects = {{"Map\\Rou\\Tree.nif", {tree, {}}}, {"Map\\Rou\\Lamp.nif", {}}};
    objects.m_kAmbient = mapgen::Rgb{0.2f, 0.2f, 0.25f};
    objects.m_kDiffuse = mapgen::Rgb{0.9f, 0.85f, 0.8f};
    const std::string full = mapgen::WriteMapObjectFile(objects);
    seeds.Write("map_objects", "full.zrmd", Bytes(full.begin(), full.end()));
    // Cut inside the last instance line: seven numbers.
    const std::string cut = full.substr(0, full.find("Map\\Rou\\Lamp.nif") - 2);
    seeds.Write("map_objects", "cut_instance.zrmd", Bytes(cut.begin(), cut.end()));
    // The file ends after the view distance.
    mapgen::MapObjectSpec plain;
    plain.m_bEndLine = false;
    const std::string bare = mapgen::WriteMapObjectFile(plain);
    seeds.Write("map_objects", "no_objects.zrmd", Bytes(bare.begin(), bare.end()));
}

// A file's bytes with a first byte choosing how the target reads them.
Bytes Prefixed(std::uint8_t first, const Bytes& bytes) {
    Bytes seed{first};
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    return seed;
}

// One message of the development server's message target: opcode, length, payload.
Body& DevMessage(Body& input, unsigned department, unsigned command, const Body& payload) {
    return input.U16(department << 10 | command)
        .U16(static_cast<std::uint32_t>(payload.Size()))
        .Append(payload.Get());
}

// The client's side of each role's road, over the accounts of fuzz/DevServerSeed.h, and
// that accounts file itself.
void WriteDevServerSeeds(SeedFolder& seeds) {
    Body login;
    login.U8(0);
    DevMessage(login, 3, 101, Body().Text("stamp", 64));
    DevMessage(
        login, 3, 90,
        Body().Text("tester", 260).Text("8fe4c11451281c094a6578e6ddbf5eed", 36).Text("ch", 20));
    DevMessage(login, 3, 90, Body().Text("nobody", 260).Zeros(56));
    DevMessage(login, 3, 4, Body().U8(1).Text("1.0", 29));
    DevMessage(login, 3, 27, Body());
    DevMessage(login, 3, 11, Body().U8(3));
    DevMessage(login, 3, 11, Body().U8(9));
    DevMessage(login, 3, 55, Body().Zeros(32));
    seeds.Write("devserver_messages", "login_road", login.Get());

    Body world;
    world.U8(1);
    const std::vector<std::uint8_t> key = devserver::DevLogin::WorldKey(3);
    DevMessage(world, 2, 13, Body());
    DevMessage(world, 3, 15, Body().Text("tester", 256).Append(key));
    DevMessage(world, 4, 1, Body().U8(2));
    DevMessage(world, 5, 7, Body().U8(0));
    DevMessage(world, 5, 1, Body().U8(1).Text("Newbie", 20).U8(0x85).U8(1).U8(2).U8(3).Zeros(8));
    DevMessage(world, 4, 1, Body().U8(9));
    DevMessage(world, 3, 31, Body());
    seeds.Write("devserver_messages", "world_road", world.Get());

    Body zone;
    zone.U8(2);
    DevMessage(zone, 6, 1, Body().U16(7).Text("Alpha", 20).Zeros(49 * 32));
    DevMessage(zone, 4, 113, Body());
    DevMessage(zone, 6, 1, Body().U16(7).Text("Nobody", 20).Zeros(49 * 32));
    DevMessage(zone, 6, 1, Body().U16(7).Text("Alpha", 20));
    seeds.Write("devserver_messages", "zone_road", zone.Get());

    // The stores, the two characters in turn: the first opens a store of two wares, the
    // second looks at it, the first asks for a store there is not, the second buys, the
    // first closes.
    Body stores;
    stores.U8(2);
    DevMessage(stores, 26, 1,
               Body().Text("Wares", 28).U16(7).U8(2 << 1 | 1)
                   .U8(0).U8(0).U32(500).U32(0).U16(0)
                   .U8(1).U8(1).U32(2000).U32(0).U16(0));
    DevMessage(stores, 26, 7, Body().U16(501));
    DevMessage(stores, 26, 10, Body().U16(502));
    DevMessage(stores, 26, 13, Body().U16(501).U8(0).U16(1));
    DevMessage(stores, 26, 4, Body());
    seeds.Write("devserver_messages", "zone_stores", stores.Get());

    // The dice tables: the mini house's join, a bet and the hall of fame; the gamble
    // house's seat, a stake, a take-back, both hall-of-fame lists, a seat cut short and the
    // leave.
    Body dice;
    dice.U8(2);
    DevMessage(dice, 43, 1, Body());
    DevMessage(dice, 43, 26, Body().U32(0).U32(100).U16(0));
    DevMessage(dice, 43, 22, Body());
    DevMessage(dice, 47, 100, Body().U16(300).U8(1).U8(90));
    DevMessage(dice, 47, 113, Body().U32(2).U32(500).U16(1));
    DevMessage(dice, 47, 116, Body().U32(2).U32(100).U16(2));
    DevMessage(dice, 47, 107, Body());
    DevMessage(dice, 47, 111, Body());
    DevMessage(dice, 47, 100, Body().U16(300));
    DevMessage(dice, 47, 104, Body());
    seeds.Write("devserver_messages", "zone_dice_tables", dice.Get());

    // The gamble house's purse: a balance told, both exchange tabs (one refused), the slot
    // machine's start, a spin of ten bets and its win.
    Body purse;
    purse.U8(2);
    DevMessage(purse, 47, 4, Body().U32(5000).U32(0));
    DevMessage(purse, 47, 15, Body().U32(10).U32(0));
    DevMessage(purse, 47, 19, Body().U32(7).U32(0));
    DevMessage(purse, 47, 19, Body().U32(900000).U32(0));
    DevMessage(purse, 47, 201, Body().U16(10).U16(10432));
    DevMessage(purse, 47, 204, Body().U8(0x0A).U8(0x0A).U8(0x09).U8(0x09));
    DevMessage(purse, 47, 209, Body().U16(10452).U16(0).U32(80).U8(1).U8(0));
    seeds.Write("devserver_messages", "zone_gamble_purse", purse.Get());

    const std::string_view accounts(fuzzing::kDevServerSeedAccounts);
    seeds.Write("devserver_messages", "accounts_file",
                Prefixed(3, Bytes(accounts.begin(), accounts.end())));
    const std::string_view scenario = "on 6/3 send 2/66 D40F\nevery 20000 link other Eld Rou\n"
                                      "after 5 link same RouN\n";
    seeds.Write("devserver_messages", "scenario_file",
                Prefixed(3, Bytes(scenario.begin(), scenario.end())));
    const std::string_view answers = "on 12/21 body 04 send 12/22 0007\n"
                                     "on 12/21 body 04 after 3000 send 12/26\n"
                                     "on 12/21 after 10 link same RouN\n";
    seeds.Write("devserver_messages", "scenario_answers",
                Prefixed(3, Bytes(answers.begin(), answers.end())));
}

// The demo's text tables and font set, each with the target's number of its file.
// The sight_messages target: byte 0 the department's pick (4, 6, 7 -> 0, 1, 2), the
// command, then the body. Players and mobs are the devserver sight scenario's records.
void WriteSightSeeds(SeedFolder& seeds) {
    const auto seed = [&](const char* name, std::uint8_t pick, std::uint16_t command,
                          const Bytes& body) {
        Bytes bytes{pick, static_cast<std::uint8_t>(command), static_cast<std::uint8_t>(command >> 8)};
        bytes.insert(bytes.end(), body.begin(), body.end());
        seeds.Write("sight_messages", name, bytes);
    };
    const auto list = [](const std::vector<Bytes>& records) {
        Bytes body{static_cast<std::uint8_t>(records.size())};
        for (const Bytes& record : records) {
            body.insert(body.end(), record.begin(), record.end());
        }
        return body;
    };
    using devserver::DevSight;
    const Bytes player = DevSight::PlayerRecord(3, 500, 500);
    const Bytes mob = DevSight::MobRecord(60, 500, 500);
    seed("player_7_6", 2, 6, player);
    seed("players_7_7", 2, 7, list({player, DevSight::PlayerRecord(4, 500, 500)}));
    Bytes cut = list({player, DevSight::PlayerRecord(4, 500, 500)});
    cut.pop_back();
    seed("players_cut_7_7", 2, 7, cut);
    seed("mob_7_8", 2, 8, mob);
    seed("mobs_7_9", 2, 9, list({mob, DevSight::MobRecord(61, 500, 500)}));
    seed("leave_7_14", 2, 14, {0xE8, 0x03});
    Bytes door(48, 0);
    door[0] = 60;
    door[2] = 4;
    door[13] = 1;
    door[14] = 'G';
    door[46] = 0xE8;
    door[47] = 0x03;
    Bytes strange = door;
    strange[13] = 3;
    seed("doors_7_16", 2, 16, list({door, strange}));
    seed("look_7_2", 2, 2, {0xE8, 0x03, 10, 0, 17, 0, 0, 0});
    seed("abstates_7_25", 2, 25,
         {0xE8, 0x03, 2, 7, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    seed("remove_6_5", 1, 5, {0xC0, 0x5D});  // 24000, an actor
    seed("effects_6_5", 1, 5, {0xAC, 0x4C}); // 19500, every effect object
    Bytes other(30, 0);
    other[10] = '1';
    seed("link_other_6_10", 1, 10, other);
    seed("link_same_6_9", 1, 9, Bytes(10, 1));
    seed("wingstone_6_21", 1, 21, {0x41, 0x11});
    seed("stats_4_52", 0, 52, {2, 0, 11, 0, 0, 0, 30, 1, 0, 0, 0});
    seed("stats_cut_4_53", 0, 53, {3, 0, 11, 0, 0, 0});
    seed("death_4_77", 0, 77, {0x2C, 0x01, 0, 0, 9, 1, 0, 0, 0});
    seed("class_4_90", 0, 90, {0xE8, 0x03, 4});
    seed("metamorph_4_175", 0, 175, {0xE8, 0x03, 2, 0, 0x18, 0x03});
    seed("guides_4_217", 0, 217, {3, 0, 42, 200});
    Bytes attend(70, 0);
    attend[65] = 4;
    seed("attend_4_237", 0, 237, attend);
    seed("statpoint_4_91", 0, 91, {5});
    seed("questids_4_206", 0, 206, {0, 0, 0, 0, 2, 0, 0x21, 0x03, 0x22, 0x03});
    Bytes records(6 + 32, 0);
    records[4] = 1;
    records[6] = 0x44;
    seed("questrecords_4_215", 0, 215, records);
    seed("vault_4_212", 0, 212, {1});
    seed("charinfo_4_223", 0, 223, {2, 1, 0xFF, 0, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    Bytes collect(6 + 11, 7);
    collect[4] = 1;
    collect[5] = 0;
    seed("collect_4_228", 0, 228, collect);
    seed("collect_cut_4_231", 0, 231, {0, 0, 0, 0, 3, 0, 1, 0, 2, 0});
    seed("collect_4_234", 0, 234, {0, 0, 0, 0, 2, 0, 5, 0, 6, 0});
    seed("autouse_4_291", 0, 291, Bytes(52, 1));
    seed("autouse_4_293", 0, 293, {0x28, 0x36});
    seed("autouse_4_301", 0, 301, {0x50, 0x36, 77, 0});
    seed("autouse_4_303", 0, 303, {0x58, 0x36});
    seed("npcpopup_6_42", 1, 42, {});
}

// The act_messages target: byte 0 the command's place in the target's list of movement
// commands, then the body. Walkers are the devserver sight scenario's players 3 and 4.
// Messages the game screen's windows read, as the window-bodies target numbers them (a
// byte, a 16-bit length, the body): the chat settings, passive bonus entries, an NPC and
// a mob list in sight and one leaving, two scenario map marks, a repurchase entry added
// and removed, the server's key defaults, charged goods and compensation pages, take-out
// and gem answers, a script message, the server clock, a notice and the prison clock set
// and ended; then the mount and title windows' messages.
void WriteGameWindowBodySeeds(SeedFolder& seeds) {
    const auto message = [](Body& run, std::uint8_t choice, const Bytes& body) {
        run.U8(choice).U16(static_cast<std::uint32_t>(body.size())).Append(body);
    };
    using devserver::DevSight;
    Body run;
    message(run, 0, Body().U8(1).U8(1).U8(5).Get());
    message(run, 1, Body().U16(301).U16(50).U16(2).U8(1).U8(2).U32(15).U8(3).U8(1).U32(0xFFFFFFF6).Get());
    message(run, 2, DevSight::MobRecord(60, 500, 500));
    Body mobs;
    mobs.U8(2).Append(DevSight::MobRecord(61, 500, 500)).Append(DevSight::MobRecord(62, 520, 500));
    message(run, 3, mobs.Get());
    message(run, 4, Body().U16(DevSight::HandleOf(61)).Get());
    message(run, 5, Body().U16(2).U16(1).U32(10).U32(20).U8(5).U32(60000).U16(2).U32(40).U32(0).U8(16).U32(1000).Get());
    message(run, 6, Body().U16(7).U16(1).Zeros(30).Get());
    message(run, 7, Body().U16(7).Get());
    message(run, 8, Body().U16(8464).U16(2).U16(47).U8(16).U8('1').U16(120).U8(0).U8('Q').Get());
    // Two charged goods, then a count that runs past the body.
    message(run, 9, Body().U16(4161).U8(1).U16(2).U32(1001).U32(1).Zeros(8).U32(1002).U32(2).Zeros(8).Get());
    message(run, 9, Body().U16(4161).U8(0).U16(30).U32(1003).U32(1).Zeros(8).Get());
    // Compensation items: a potion and a recall scroll, then a record cut short.
    message(run, 10, Body().U8(3).U8(1).U16(0x0800).U16(211).U8(5).U8(4).U16(0x0801).U16(112).U32(1).U8(9).U16(0x0802).Get());
    message(run, 11, Body().U32(1001).U16(4161).Get());
    message(run, 11, Body().U32(1002).U16(4165).Get());
    message(run, 12, Body().U16(8320).U16(0x2400).Get());
    message(run, 12, Body().U16(8321).U16(0x2405).Get());
    message(run, 13, Body().U16(8336).U16(0x200C).Get());
    message(run, 14, Body().Text("GemNotice", 9).U8(0).Get());
    message(run, 15, Body().U32(0).U32(5).U32(14).U32(14).U32(2).U32(126).U32(6).U32(72).U32(0).U8(0xFB).Get());
    message(run, 16, Body().U8(6).Append(Bytes{'N', 'o', 't', 'i', 'c', 'e'}).Get());
    message(run, 17, Body().U16(2).Zeros(16).U8('r').U8(0).Get());
    message(run, 18, Body().U16(3497).U32(3725).Get());
    message(run, 18, Body().U16(3496).U32(0).Get());
    seeds.Write("game_window_bodies", "every_message.bin", run.Get());
    // The mount and title windows: the demo horse mounted, hungry and fed; the demo cart's
    // driver's seat of grade 3 (the cart is not in sight: it is asked for) and its hunger;
    // a feed's and a riding item's use answered, and a use of an unknown item; a weapon
    // title registered and a body cut short; a title worn, refused and an unknown code;
    // the title removal opened.
    Body mounts;
    message(mounts, 39, Body().U16(1).Get());
    message(mounts, 40, Body().U16(0).Get());
    message(mounts, 40, Body().U16(60).Get());
    message(mounts, 41, Body().U16(3200).U8(0).U8(3).Get());
    message(mounts, 42, Body().U16(0).Get());
    message(mounts, 42, Body().U16(80).Get());
    message(mounts, 43, Body().U16(1792).U16(122).Get());
    message(mounts, 43, Body().U16(1792).U16(123).Get());
    message(mounts, 43, Body().U16(1792).U16(0xFFFE).Get());
    message(mounts, 44, Body().U16(0x2406).U16(0x2405).U8(1).U16(2489).Get());
    message(mounts, 44, Body().U16(0x2406).U8(1).Get());
    message(mounts, 45, Body().U32(0x0101).U16(2561).Get());
    message(mounts, 45, Body().U32(0x0202).U16(2564).Get());
    message(mounts, 45, Body().U32(0).U16(2999).Get());
    message(mounts, 46, Body().U16(1).Get());
    seeds.Write("game_window_bodies", "mounts_and_titles.bin", mounts.Get());
    // The item working windows: upgrade results (a success, a destruction, an unknown code,
    // a body cut short), a random option roll (three options, then a count past the body
    // and an id past the options), its application, and Karis answers.
    Body work;
    message(work, 53, Body().U16(2243).Get());
    message(work, 53, Body().U16(2247).Get());
    message(work, 54, Body().U16(9999).Get());
    message(work, 55, Body().U8(1).Get());
    message(work, 56, Body().U16(12872).U8(3 << 1 | 1).U8(0).U16(3).U8(7).U16(20).U8(12).U16(15).Get());
    message(work, 56, Body().U16(12872).U8(9 << 1 | 1).U8(40).U16(1).Get());
    message(work, 56, Body().U16(12875).Get());
    message(work, 57, Body().U16(12872).Get());
    message(work, 58, Body().U16(5760).Get());
    message(work, 58, Body().U16(5633).Get());
    seeds.Write("game_window_bodies", "item_work.bin", work.Get());
    // The mount upgrade (both flags, then a body cut short), the term extension, the mix
    // (success, refusal), the option recovery, and the minimon's lists: saved lists with an
    // id not in the bag and a block cut short, both lists switched on and refused, both
    // switched off, an item used up and an unknown code.
    Body more;
    message(more, 59, Body().U16(12840).U8(1).U8(1).U8(3).Get());
    message(more, 59, Body().U16(12840).U8(1).Get());
    message(more, 60, Body().U16(13848).Get());
    message(more, 61, Body().U16(14272).Get());
    message(more, 61, Body().U16(14273).Get());
    message(more, 62, Body().U16(12881).Get());
    Body saved;
    saved.U8(1).U8(1).U16(341);
    for (int i = 0; i < 11; ++i) {
        saved.U16(0xFFFF);
    }
    saved.U16(9999);
    for (int i = 0; i < 11; ++i) {
        saved.U16(0xFFFF);
    }
    saved.U16(0);
    message(more, 63, saved.Get());
    message(more, 63, Body().U8(1).U8(0).U16(341).Get());
    message(more, 64, Body().U16(13864).Get());
    message(more, 64, Body().U16(13867).Get());
    message(more, 66, Body().U16(13880).Get());
    message(more, 66, Body().U16(13883).Get());
    message(more, 65, Body().Get());
    message(more, 67, Body().Get());
    message(more, 68, Body().U16(13896).U16(341).Get());
    message(more, 68, Body().U16(13897).U16(0xFFFF).Get());
    seeds.Write("game_window_bodies", "item_work_more.bin", more.Get());
    // The card collection: the login lists (two cards, then a count past the body; an album
    // with a position past 59; a reward received), another player's cards and album, a
    // closed card opened and refused, a registration (the dragon, a first copy with its
    // notices), an album position set and cleared, a reward received.
    Body cards;
    const auto card = [](Body& body, std::uint32_t time, std::uint32_t serial, std::uint16_t id, std::uint8_t stars) {
        body.U32(time).U32(serial).U16(id).U8(stars);
    };
    Body login;
    login.Zeros(4).U16(2);
    card(login, 100, 1000123, 10, 3);
    card(login, 200, 1000456, 11, 1);
    message(cards, 69, login.Get());
    message(cards, 69, Body().Zeros(4).U16(40).U32(1).Get());
    message(cards, 70, Body().Zeros(4).U16(2).U16(0).U16(10).U16(70).U16(3).Get());
    message(cards, 71, Body().Zeros(4).U16(1).U16(1).Get());
    Body viewed;
    viewed.Zeros(20).U16(11200).Zeros(4).U16(1);
    card(viewed, 300, 1000789, 1, 6);
    message(cards, 72, viewed.Get());
    message(cards, 73, Body().Zeros(20).U16(11200).Zeros(4).U16(1).U16(2).U16(10).Get());
    message(cards, 74, Body().U16(11136).U8(10).Get());
    message(cards, 74, Body().U16(1).U8(3).Get());
    message(cards, 75, Body().U8(0).U16(1).U8(3).U32(1234567).U16(11152).Get());
    message(cards, 76, Body().U16(3).U16(10).U16(11168).Get());
    message(cards, 76, Body().U16(3).U16(0xFFFF).U16(11168).Get());
    message(cards, 77, Body().U16(1).U16(11176).Get());
    seeds.Write("game_window_bodies", "collection.bin", cards.Get());
    // The kingdom quest's and the events' windows, chosen by their numbers: the quest timer
    // started and another kind; the attendance (the first week attended on the ninth day,
    // then a received list running past the body), a day stamped, a reward of the first
    // week and an unknown one, the day moved on and past the period, a new period and one
    // cut short; a result ranking of one, lives, the live ranking of one, kills, scores and
    // the team board; the dungeon timer, the camera looking down, the stop-watch started,
    // cut short and closed, an event ranking of one, the event timer started and ended.
    using game_window_bodies::WindowBodyChoice;
    const auto choose = [&message](Body& run, std::uint8_t department, std::uint16_t command, const Bytes& body) {
        message(run, WindowBodyChoice(department, command), body);
    };
    Body events;
    choose(events, 2, 16, Body().U8(1).U16(310).Get());
    choose(events, 2, 16, Body().U8(2).U16(90).Get());
    Body attend;
    attend.Zeros(12).U32(1).U32(11).U32(126).Zeros(12).U8(8);
    for (int day = 0; day < 28; ++day) {
        attend.U8(day < 7 ? 1 : 0);
    }
    choose(events, 4, 237, attend.U8(0).Get());
    Body longList;
    longList.Zeros(37 + 28).U8(40).U8(0);
    choose(events, 4, 237, longList.Get());
    choose(events, 4, 240, Body().Get());
    choose(events, 4, 242, Body().U8(0).U8(0).Get());
    choose(events, 4, 242, Body().U8(0).U8(200).Get());
    choose(events, 4, 245, Body().U8(9).Get());
    choose(events, 4, 245, Body().U8(200).Get());
    choose(events, 4, 246, Body().Zeros(12).U32(1).U32(0).U32(127).Zeros(16).Get());
    choose(events, 4, 246, Body().U32(1).Get());
    choose(events, 22, 20, Body().U8(1).U32(7).Text("Rook", 20).U8(0).U8(0).U32(1500).U32(2).U32(9).U32(3).Get());
    choose(events, 22, 24, Body().U8(3).Get());
    choose(events, 22, 33, Body().U8(1).Zeros(17).Text("Rook", 20).U32(2).U32(0).U32(300).Get());
    choose(events, 22, 34, Body().U16(2).U16(6).Get());
    choose(events, 22, 54, Body().U32(2).U32(1).Get());
    choose(events, 22, 60, Body().U8(1).Zeros(20).Get());
    choose(events, 22, 61, Body().Get());
    choose(events, 27, 22, Body().U16(3725).Get());
    choose(events, 27, 26, Body().U8(1).U32(3650).U32(3700).U16(600).U16(45).Get());
    choose(events, 27, 29, Body().U8(0).U16(20).Get());
    choose(events, 27, 29, Body().U8(0).Get());
    choose(events, 27, 29, Body().U8(1).Get());
    Body ranks;
    ranks.U8(1).Text("Demo", 20).U32(1200).Zeros(39 * 25);
    choose(events, 27, 32, ranks.Get());
    choose(events, 27, 33, Body().Get());
    choose(events, 27, 34, Body().U32(5).Get());
    seeds.Write("game_window_bodies", "kingdom_events.bin", events.Get());
}

// ScriptMsg rows as the script-message plan target reads them (a switch byte, the handle,
// the caller's text when switched on, the row): a row of each display kind, a face row's
// kind 4, a balloon without a character, a kind past 5 and a row cut short.
void WriteScriptMessageSeeds(SeedFolder& seeds) {
    const auto row = [](std::uint32_t kind, std::uint32_t ms) {
        return Body().U16(7).Text("MerchantGreet", 32).Text("Hello %s", 512).U32(kind).U8(255).U8(128).U8(0).U8(0).U32(ms).Get();
    };
    for (std::uint32_t kind = 0; kind <= 6; ++kind) {
        seeds.Write("script_message_plan", "kind_" + std::to_string(kind),
                    Body().U8(0).U16(kind == 0 ? 42 : 0xFFFF).Append(row(kind, 1500)).Get());
    }
    seeds.Write("script_message_plan", "balloon_without_character", Body().U8(0).U16(0xFFFF).Append(row(0, 0)).Get());
    seeds.Write("script_message_plan", "given_text", Body().U8(1).U16(3).Text("Ann", 4).Append(row(3, 999)).Get());
    Bytes cut = row(1, 0);
    cut.resize(300);
    seeds.Write("script_message_plan", "cut_row", Body().U8(0).U16(1).Append(cut).Get());
}

// The NPC dialogue's window actions as the dialogue-windows target reads them (the word,
// even "opendlg" and odd "linkto", the click mode before, the argument): every window
// "opendlg" knows, one it does not, and the face cuts of "linkto" with two numbers, one,
// numbers beyond 32 bits and none.
// The social messages with their windows open: byte 0 is the command's place in the
// target's list (16: 14/85, 15: 14/83, 62: 38/110, 73: 44/10, 101: 44/61, 107: 12/1).
void WriteSocialWindowSeeds(SeedFolder& seeds) {
    Body page;
    page.U8(16).U16(0).U8(0).U8(1).U16(2).U16(25);
    for (int i = 0; i < 25; ++i) {
        page.Zeros(6).Text("Seeker" + std::to_string(i + 1), 20).Text("Looking for a party", 128);
    }
    seeds.Write("social_messages", "match_page_14_85", page.Get());
    Body cut;
    cut.U8(16).U16(1).U8(0).U8(0).U16(1).U16(3).Zeros(6).Text("Me", 20).Zeros(100);
    seeds.Write("social_messages", "match_page_cut_14_85", cut.Get());
    seeds.Write("social_messages", "match_unregistered_14_83", Body().U8(15).U16(1365).Get());
    Body academy;
    academy.U8(62).U16(6104).U32(7).U32(1).U8(3);
    for (std::uint32_t location : {3u, 0x2404u, 72u}) {
        academy.U8(4).U16(location).U16(211).U32(5);
    }
    seeds.Write("social_messages", "academy_list_38_110", academy.Get());
    seeds.Write("social_messages", "loot_options_44_10", Body().U8(73).U8(1).U8(2).Get());
    seeds.Write("social_messages", "loot_master_44_61", Body().U8(101).Text("Talker", 20).Text("Me", 20).Get());
    seeds.Write("social_messages", "academy_move_12_1", Body().U8(107).U16(0x2402).U16(9).U16(211).U8(3).Get());
    // Instance level offers on the demo dungeon's map: two levels, one, none, four with one
    // past level 2, an unknown map, and a count past the body.
    const auto offer = [](const char* map, std::initializer_list<std::uint32_t> levels, std::uint8_t count) {
        Body body;
        body.U8(social_messages_target::SocialCommandChoice(41, 12)).U16(7).Text(map, 12).U8(count);
        for (std::uint32_t level : levels) {
            body.U32(level);
        }
        return body.Get();
    };
    seeds.Write("social_messages", "indun_levels_41_12", offer("IDDragon", {0, 1}, 2));
    seeds.Write("social_messages", "indun_level_41_12", offer("IDDragon", {2}, 1));
    seeds.Write("social_messages", "indun_none_41_12", offer("IDDragon", {}, 0));
    seeds.Write("social_messages", "indun_many_41_12", offer("IDDragon", {2, 9, 0, 1}, 4));
    seeds.Write("social_messages", "indun_unknown_map_41_12", offer("NoSuchMap", {0, 1}, 2));
    seeds.Write("social_messages", "indun_cut_41_12", offer("IDDragon", {0}, 3));
}

void WriteNpcDialogWindowSeeds(SeedFolder& seeds) {
    for (const char* pcWindow : {"itemupgrade", "weapontitle", "enchant", "kingdomquestwin", "make_karis",
                                 "guildmenu", "moverupgrade", "itemmix", "inventory"}) {
        seeds.Write("npc_dialog_windows", std::string("opendlg_") + pcWindow, Body().U8(0).U8(7).Text(pcWindow, std::strlen(pcWindow)).Get());
    }
    const std::pair<const char*, const char*> kLinks[] = {{"two", "3 4"},
                                                          {"one", "3"},
                                                          {"huge", "-2147483649 99999999999"},
                                                          {"words", "face cut"}};
    for (const auto& [pcName, pcNumbers] : kLinks) {
        seeds.Write("npc_dialog_windows", std::string("linkto_") + pcName, Body().U8(1).U8(0).Text(pcNumbers, std::strlen(pcNumbers)).Get());
    }
}

// The server menu of three, two and one answers (a count of 7, a body cut inside its
// answers), the report replies by result and state, three timed marks (one replacing a
// key, one of kind 22) and an NPC record and a block of two (then a count past the block).
void WriteMapMenuSeeds(SeedFolder& seeds) {
    using map_menus_fuzz::MapMenusSelector;
    const auto message = [](Body& run, std::uint8_t department, std::uint16_t command, const Bytes& body) {
        run.U8(MapMenusSelector(department, command)).U16(static_cast<std::uint32_t>(body.size())).Append(body);
    };
    const auto menu = [](std::uint8_t count, std::uint16_t npc, std::size_t cut) {
        Body body;
        body.Text("Where to?", 9).Zeros(119).U8(1).U16(npc).U32(100).U32(200).U16(50).U8(count);
        for (std::uint8_t i = 1; i <= 3; ++i) {
            body.U8(i).Text("answer", 6).Zeros(26);
        }
        Bytes bytes = body.Get();
        bytes.resize(std::min(bytes.size(), cut));
        return bytes;
    };
    Body run;
    message(run, 15, 1, menu(3, 0xFFFF, 241));
    message(run, 15, 1, menu(2, 0x10, 241));
    message(run, 15, 1, menu(1, 0xFFFF, 241));
    message(run, 15, 1, menu(7, 0xFFFF, 200));
    message(run, 15, 1, menu(3, 0xFFFF, 100));
    message(run, 32, 2, Body().Zeros(20).U32(9).U16(3904).Get());
    message(run, 32, 2, Body().Zeros(20).U32(0).U16(3907).Get());
    message(run, 32, 4, Body().U32(9).U16(3904).Get());
    message(run, 32, 4, Body().U32(9).U16(1).Get());
    message(run, 32, 6, Body().U16(3904).U32(9).U8(2).Text("stored", 6).Zeros(122).Get());
    message(run, 32, 6, Body().U16(3904).U32(9).U8(0).Get());
    message(run, 32, 6, Body().U16(3936).Get());
    message(run, 32, 6, Body().U16(3928).Get());
    message(run, 27, 23, Body().U16(3).U16(1).U32(10).U32(20).U8(5).U32(60000).U16(1).U32(40).U32(0).U8(30).U32(0)
                             .U16(2).U32(50).U32(60).U8(22).U32(1000).Get());
    message(run, 27, 23, Body().U16(40).U16(3).U32(10).Get());
    message(run, 7, 8, devserver::DevSight::MobRecord(70, 500, 500));
    Body mobs;
    mobs.U8(2).Append(devserver::DevSight::MobRecord(71, 500, 500)).Append(devserver::DevSight::MobRecord(72, 520, 500));
    message(run, 7, 9, mobs.Get());
    message(run, 7, 9, Body().U8(9).Append(devserver::DevSight::MobRecord(73, 500, 500)).Get());
    seeds.Write("map_menus", "every_message.bin", run.Get());
}

void WriteActSeeds(SeedFolder& seeds) {
    enum : std::uint8_t {
        kState = 0, kStop = 1, kWalk = 2, kRun = 3, kMoveFail = 4, kRideOn = 9, kRideOff = 12,
        kRidePetOn = 15, kFeed = 19, kKnockBack = 22, kMoveTo = 24, kFast = 26, kPath = 27,
        kAction = 29, kByName = 30, kByNameStop = 31
    };
    const auto seed = [&](const char* name, std::uint8_t pick, const Bytes& body) {
        Bytes bytes{pick};
        bytes.insert(bytes.end(), body.begin(), body.end());
        seeds.Write("act_messages", name, bytes);
    };
    const std::uint16_t walker = devserver::DevSight::HandleOf(3);
    const std::uint16_t other = devserver::DevSight::HandleOf(4);
    const auto segment = [](std::uint16_t handle, std::uint32_t toX, std::uint32_t toY,
                            std::uint16_t speed) {
        return Body().U16(handle).U32(300).U32(300).U32(toX).U32(toY).U16(speed).Get();
    };
    seed("state_8_9", kState, Body().U16(walker).U8(2).Get());
    seed("stop_8_19", kStop, Body().U16(walker).U32(400).U32(500).Get());
    seed("walk_8_24", kWalk, segment(walker, 600, 700, 60));
    seed("run_8_26", kRun, segment(other, 900, 200, 115));
    seed("run_still_8_26", kRun, segment(other, 300, 300, 0));
    Bytes fast = segment(walker, 1000, 1000, 200);
    fast.push_back(1);
    seed("fast_8_105", kFast, fast);
    seed("path_8_106", kPath,
         Body().U16(walker).U16(60).U8(0).U8(3).U32(400).U32(400).U32(500).U32(400).U32(500)
             .U32(500).Get());
    seed("path_cut_8_106", kPath,
         Body().U16(walker).U16(60).U8(0).U8(3).U32(400).U32(400).U32(500).U32(400).Get());
    seed("path_off_ground_8_106", kPath,
         Body().U16(walker).U16(60).U8(0).U8(2).U32(400).U32(400).U32(9000).U32(400).Get());
    seed("movefail_8_27", kMoveFail, Body().U32(700).U32(800).Get());
    seed("knockback_8_73", kKnockBack, Body().U32(700).U32(800).Get());
    seed("moveto_8_77", kMoveTo, Body().U32(7000).U32(800).Get());
    seed("ride_on_8_40", kRideOn, Body().U16(2689).Get());
    seed("ride_off_8_44", kRideOff, Body().U16(other).Zeros(43).Get());
    seed("ride_pet_8_63", kRidePetOn, Body().U16(12).Get());
    seed("feed_8_70", kFeed, Body().U16(0).Get());
    seed("action_8_114", kAction, Body().U8(0).U16(walker).U32(123456).Get());
    seed("by_name_8_116", kByName, Body().U16(walker).Text("ActionCollect", 14).Get());
    seed("by_name_stop_8_117", kByNameStop, Body().U16(walker).U8('A').U8('c').Get());
}

void WriteTextAndFontSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    const char* const files[] = {"TextData.zrn", "TextData2.zrn", "TextData3.zrn", "FontSet.zrn"};
    for (std::uint8_t i = 0; i < 4; ++i) {
        seeds.Write("text_and_font_tables", files[i],
                    Prefixed(i, demo.at(std::string("ResSystem/") + files[i])));
    }
}

// Files enciphered with the font-file key and with a key of one character.
void WriteEncryptedSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    const auto enciphered = [&](const std::string& key, const Bytes& plain, const char* name) {
        Encrypt::Stream out;
        if (!Encrypt::EncryptMethodXor(key).Encode(Encrypt::Stream(plain), out)) {
            return;
        }
        Bytes seed{static_cast<std::uint8_t>(key.size())};
        seed.insert(seed.end(), key.begin(), key.end());
        seed.insert(seed.end(), out.GetBytes().begin(), out.GetBytes().end());
        seeds.Write("encrypted_file", name, seed);
    };
    enciphered(AppSettings::FontFileKey(), demo.at("ResSystem/font.ini"), "font_key.bin");
    enciphered("k", Bytes{0, 1, 2, 255}, "short_key.bin");
    enciphered("k", Bytes{7}, "one_byte.bin");
}

// The animation sets' KF files: the class-stat board's (set 0) and a character's (set 1),
// read by several sequence indexes; and a creation-screen KF bound to the board.
void WriteKfSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    const Bytes& board = demo.at("ResMenu/CharCreate/class_stat/class_stat.kf");
    seeds.Write("kf_sequences", "class_stat.kf", Prefixed(0, board));
    seeds.Write("kf_sequences", "class_stat_index3.kf", Prefixed(3 << 1, board));
    seeds.Write("kf_sequences", "fighter_m.kf",
                Prefixed(1, demo.at("ResChar/Fighter-m/Fighter-m.kf")));
    seeds.Write("kf_sequences", "create_fighter_m.kf",
                Prefixed(0, demo.at("ResMenu/CharCreate/CharCreateAni/Fighter-m.kf")));
}

// The objects as a file of the current version, without its header (the header line, the
// version, the byte order and the user version).
Bytes NifBody(const std::vector<NiObject*>& objects) {
    NiStream stream;
    for (NiObject* object : objects) {
        stream.InsertObject(object);
    }
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        return {};
    }
    const auto* newline = static_cast<const unsigned char*>(std::memchr(block.get(), '\n', size));
    if (!newline) {
        return {};
    }
    const std::size_t header = static_cast<std::size_t>(newline - block.get()) + 1 + 9;
    return Bytes(block.get() + std::min<std::size_t>(header, size), block.get() + size);
}

// A geometry node with the toon settings and marker (current version, the target's tenth
// version), and pictures saved as NIF files.
void WriteToonAndImageSeeds(SeedFolder& seeds) {
    WdRkToonRegister_v2Ptr toon = new WdRkToonRegister_v2;
    NiNodePtr node = new NiNode;
    WdRkToonExtraDataPtr settings = new WdRkToonExtraData;
    settings->m_bSelfTexture = true;
    settings->m_fLineSize = 0.25f;
    settings->m_bLineColorRevision = true;
    node->AddExtraData(WdRkToonExtraData::SETTINGS_NAME, settings);
    JQTR_ISShader_v2Ptr marker = new JQTR_ISShader_v2;
    node->AddExtraData(JQTR_ISShader_v2::MARKER_NAME, marker);
    const Bytes body = NifBody({node});
    if (!body.empty()) {
        seeds.Write("toon_and_image_nif", "toon_node.nif", Prefixed(10, body));
    }
    const Bytes alone = NifBody({settings});
    if (!alone.empty()) {
        seeds.Write("toon_and_image_nif", "toon_settings.nif", Prefixed(10, alone));
    }
    // The settings under a name whose first byte is zero: a present, empty name, which
    // its clone must keep.
    settings->SetName("Zname");
    Bytes unnamed = NifBody({settings});
    const auto name = std::search(unnamed.begin(), unnamed.end(), std::begin("Zname"), std::end("Zname") - 1);
    if (name != unnamed.end()) {
        *name = 0;
        seeds.Write("toon_and_image_nif", "toon_settings_empty_name.nif", Prefixed(10, unnamed));
    }
    // The same in a node's list: loaded, the list keeps the present, empty name; saved, it
    // is no name, which the next load gives the list's own name for it.
    NiNodePtr holder = new NiNode;
    holder->AddExtraData("Zname", settings);
    holder->AddExtraData(JQTR_ISShader_v2::MARKER_NAME, marker);
    Bytes held = NifBody({holder});
    const auto heldName = std::search(held.begin(), held.end(), std::begin("Zname"), std::end("Zname") - 1);
    if (heldName != held.end()) {
        *heldName = 0;
        seeds.Write("toon_and_image_nif", "toon_node_empty_name.nif", Prefixed(10, held));
    }
    for (const auto& [name, levels] :
         {std::pair{"picture.nif", 1u}, std::pair{"picture_mips.nif", 3u}}) {
        NiPixelDataPtr picture = new NiPixelData(4, 4, NiPixelFormat::RGBA32, levels);
        NiStream stream;
        stream.InsertObject(picture);
        std::unique_ptr<unsigned char[]> block;
        unsigned int size = 0;
        if (stream.SaveToMemory(block, size)) {
            seeds.Write("toon_and_image_nif", name,
                        Prefixed(0x80, Bytes(block.get(), block.get() + size)));
        }
    }
}

// The demo's sounds and the sound writer's, as 2D, 3D and streamed sources.
void WriteAudioSourceSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    const Bytes& click = demo.at("ResSound/interface/SFX_CLICK.wav");
    seeds.Write("audio_sources", "click_2d.wav", Prefixed(0, click));
    seeds.Write("audio_sources", "click_3d.wav", Prefixed(1, click));
    seeds.Write("audio_sources", "click_streamed_looped.wav", Prefixed(2 | 4, click));
    const std::vector<std::int16_t> tone = wav::MakeTone(22050, 2000, 440.0f);
    std::vector<std::int16_t> stereo;
    for (std::int16_t sample : tone) {
        stereo.insert(stereo.end(), {sample, static_cast<std::int16_t>(-sample)});
    }
    seeds.Write("audio_sources", "adpcm_stereo_3d.wav",
                Prefixed(1, wav::WriteImaAdpcmWav(2, 22050, stereo, 512)));
    seeds.Write("audio_sources", "adpcm_streamed.wav",
                Prefixed(2, wav::WriteImaAdpcmWav(1, 22050, tone, 256)));
    const Bytes mp3 = wav::WriteSilentMp3(12);
    seeds.Write("audio_sources", "silent_2d.mp3", Prefixed(0, mp3));
    seeds.Write("audio_sources", "silent_streamed.mp3", Prefixed(2, mp3));
    seeds.Write("audio_sources", "silent_3d.mp3", Prefixed(1, mp3));
}

// The demo map's ambience table, and one of every row kind the reader meets.
void WriteAmbienceSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    seeds.Write("ambience_table", "demo_rou.zrn", demo.at("ResSystem/AmbienceSound/Rou.zrn"));
    const std::vector<AmbienceAreaSpec> areas = {
        {"amb.wav", 0, 0, 100, 0, 50, 0},     {"amb.wav", 0, 0, 200, 0, 100, 0},
        {"amb.wav", 0, 0, 300, 0, 100, 0},    {"amb.wav", 0, 0, 400, 0, 100, 0},
        {"amb.wav", 0, 0, 500, 0.5f, 100, 0}, {"amb.wav", 0, 900, 256, 0, 100, 1},
        {"amb.wav", 0, 910, 256, 0, 100, 1},  {"missing.wav", 50, 50, 60, 0, 100, 7},
    };
    seeds.Write("ambience_table", "every_kind.zrn", WriteAmbienceTable(areas));
    // A streamed loop whose name is empty names the sound folder itself.
    seeds.Write("ambience_table", "folder_sound.zrn", WriteAmbienceTable({{"", 0, 0, 100, 0, 100, 0}}));
}

// The demo's assembly programs, as text and assembled.
void WriteShaderProgramSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    for (const char* name : {"RkLine", "RkAniLine"}) {
        const Bytes& text = demo.at(std::string("shader/") + name + ".vsh");
        seeds.Write("shader_program_files", std::string(name) + ".vsh", Prefixed(0, text));
        ID3DXBuffer* code = nullptr;
        if (D3DXAssembleShader(reinterpret_cast<const char*>(text.data()),
                               static_cast<std::uint32_t>(text.size()), nullptr, nullptr, 0, &code,
                               nullptr) == D3D_OK &&
            code) {
            const auto* bytes = static_cast<const std::uint8_t*>(code->GetBufferPointer());
            seeds.Write("shader_program_files", std::string(name) + ".vso",
                        Prefixed(2, Bytes(bytes, bytes + code->GetBufferSize())));
            code->Release();
        }
    }
}

// The demo's effect object, and scenes of the effect-scene writer with every cue kind,
// a "SizeBound" marker and a "#Decal" node.
void WriteEffectSceneSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    seeds.Write("effect_scenes", "demo_effect_object.nif",
                demo.at("ResEffect/DemoEffectObject.nif"));
    EffectSceneDesc cues;
    cues.m_bParticles = false;
    cues.m_kSoundKeys = {{0.1f, "AE00001"}, {0.2f, "AE17"}, {0.3f, "AE00017"}};
    cues.m_kShakeKeys = {{0.2f, "MyCamOsc"}, {0.2f, "12"}, {0.4f, "FAllCamOsc"},
                         {0.4001f, "01"}, {0.6f, "AllCamOsc"}, {0.7f, "FMyCamOsc"}};
    cues.m_fSizeBoundRadius = 50.0f;
    Bytes bytes;
    std::string error;
    if (WriteEffectSceneNif(cues, bytes, error)) {
        seeds.Write("effect_scenes", "cues.nif", bytes);
    }
    EffectSceneDesc decal;
    decal.m_bParticles = false;
    decal.m_fDecalRadius = 25.0f;
    decal.m_kDecalLook.m_uiTextureSize = 4;
    if (WriteEffectSceneNif(decal, bytes, error)) {
        seeds.Write("effect_scenes", "decal.nif", bytes);
    }
}

// The programs of the demo's effect files, each with its entry point and profile (the
// target's numbering: 1 vs_2_0, 3 ps_2_0, 5 ps_3_0), and the effect files themselves,
// compiled with the effect compiler (0) and for the device (1).
void WriteEffectSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    struct Program {
        const char* m_pcFile;
        const char* m_pcEntry;
        std::uint8_t m_ucProfile;
    };
    const Program programs[] = {
        {"shader/RkDemoEffect.fx", "DemoVS", 1},  {"shader/RkDemoEffect.fx", "BandsPS", 5},
        {"shader/RkDemoEffect.fx", "FlatPS", 3},  {"shader/RkSkinning.fx", "SurfaceVS", 1},
        {"shader/RkSkinning.fx", "OutlineVS", 1}, {"shader/RkSkinning.fx", "OutlinePS", 3},
    };
    for (const Program& program : programs) {
        const Bytes& text = demo.at(program.m_pcFile);
        std::string hlsl;
        std::string errors;
        if (!platform::ParseEffectText(reinterpret_cast<const char*>(text.data()), text.size(),
                                       hlsl, errors)) {
            std::fprintf(stderr, "%s: %s\n", program.m_pcFile, errors.c_str());
            continue;
        }
        Bytes seed{program.m_ucProfile};
        const std::string entry = std::string(program.m_pcEntry) + "\n";
        seed.insert(seed.end(), entry.begin(), entry.end());
        seed.insert(seed.end(), hlsl.begin(), hlsl.end());
        seeds.Write("hlsl_compile", program.m_pcEntry, seed);
    }
    for (const char* name : {"RkDemoEffect", "RkSkinning"}) {
        const Bytes& text = demo.at(std::string("shader/") + name + ".fx");
        seeds.Write("effect_files", std::string(name) + "_compiler.fx", Prefixed(0, text));
        seeds.Write("effect_files", std::string(name) + "_device.fx", Prefixed(1, text));
    }
}

// The demo's cursor files for the shapes they stand for, and the cursor writer's monochrome
// and small colour cursors.
void WriteCursorSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    const std::pair<std::uint8_t, const char*> shapes[] = {
        {0, "NorCursor"}, {1, "AtkCursor"}, {14, "RecoverCusror"}};
    for (const auto& [shape, name] : shapes) {
        seeds.Write("cursor_mgr", std::string(name) + ".cur",
                    Prefixed(shape, demo.at(std::string("ResMenu/cursor/") + name + ".cur")));
    }
    CurPicture picture;
    picture.m_uiWidth = picture.m_uiHeight = 16;
    picture.m_usHotSpotX = 3;
    picture.m_usHotSpotY = 40; // outside the picture
    for (std::uint32_t i = 0; i < 16 * 16; ++i) {
        picture.m_kRgba.insert(picture.m_kRgba.end(),
                               {200, 100, static_cast<std::uint8_t>(i), 255});
    }
    seeds.Write("cursor_mgr", "colour16.cur", Prefixed(5, WriteColorCur(picture)));
    std::fill(picture.m_kRgba.begin(), picture.m_kRgba.end(), 255);
    seeds.Write("cursor_mgr", "mono16.cur", Prefixed(7, WriteMonochromeCur(picture)));
}

// Loading pictures from the picture writer and the demo's progress bar (TGA files).
void WriteLoadingPictureSeeds(SeedFolder& seeds, const std::map<std::string, Bytes>& demo) {
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t i = 0; i < 16 * 8; ++i) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i), 40, 80, 255});
    }
    seeds.Write("loading_picture", "picture.tga", Prefixed(0, WriteTga32(16, 8, rgba)));
    seeds.Write("loading_picture", "progress_bar.tga",
                Prefixed(0, demo.at("ResMenu/loading/ProgressBar.tga")));
}

// One message of the login screens' target: opcode, length, body.
void ScreenMessage(Body& input, const devserver::DevReply& reply) {
    DevMessage(input, reply.department, reply.command, Body().Append(reply.payload));
}

void ScreenMessages(Body& input, const std::vector<devserver::DevReply>& replies) {
    for (const devserver::DevReply& reply : replies) {
        ScreenMessage(input, reply);
    }
}

// What the development server answers each screen's requests, over the accounts of
// fuzz/DevServerSeed.h, after the scramble seed.
// A small movie as playback reads it (two red pictures, two blue), whole and cut, and
// the input-method bus's signals as the service sends them.
void PaintMovieSeed(int frame, std::uint8_t* bgra, int width, int height, void*) {
    for (int i = 0; i < width * height; ++i) {
        bgra[i * 4 + (frame < 2 ? 2 : 0)] = 255;
        bgra[i * 4 + 3] = 255;
    }
}

void WriteMovieAndImeSeeds(SeedFolder& seeds, const std::string& scratch) {
    // (Containers that stamp a date or a random id into the file would change every run.)
    const std::string path = scratch + "/red_blue.avi";
    std::string error;
    if (platform::WriteMovieFile(path, 32, 24, 10, 4, &PaintMovieSeed, nullptr, error)) {
        std::ifstream in(path, std::ios::binary);
        const Bytes movie(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
        seeds.Write("movie_file", "red_blue.avi", movie);
        // Cut in the middle of its pictures: the pictures before the cut, then the end.
        seeds.Write("movie_file", "red_blue_cut.avi",
                    Bytes(movie.begin(), movie.begin() + static_cast<long>(movie.size() / 2)));
    } else {
        std::fprintf(stderr, "movie seed: %s\n", error.c_str());
    }
    auto signal = [&](const char* name, std::uint8_t index, const Bytes& payload) {
        Bytes seed{index};
        seed.insert(seed.end(), payload.begin(), payload.end());
        seeds.Write("ime_bus_payload", name, seed);
    };
    // "한" and "韓", "寒", "漢" in UTF-8.
    signal("commit", 0, platform::MakeImeBusTextPayload("CommitText", "\xED\x95\x9C", 0, true));
    signal("preedit", 1,
           platform::MakeImeBusTextPayload("UpdatePreeditText", "\xED\x95\x9C", 1, true));
    signal("hide_preedit", 2, {});
    signal("table", 3,
           platform::MakeImeBusTablePayload(
               {"\xE9\x9F\x93", "\xE5\xAF\x92", "\xE6\xBC\xA2", "a", "b"}, 2, 3, true));
    signal("table_no_page", 3, platform::MakeImeBusTablePayload({"a", "b"}, 0, 1, true));
    signal("show_table", 4, {});
    signal("hide_table", 5, {});
    signal("forward_key", 6, {0x61, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // A commit holding a number where its text belongs, six bytes after the signal's: the
    // number needs an alignment the payload's own start does not give it.
    signal("commit_number", 0, {0x61, 0, 0, 0, 0, 0x75});
}

void WriteLoginScreenSeeds(SeedFolder& seeds) {
    devserver::DevLogin login;
    std::string error;
    if (!login.ParseAccounts(fuzzing::kDevServerSeedAccounts, error)) {
        std::fprintf(stderr, "accounts: %s\n", error.c_str());
        return;
    }
    login.SetWorldServer("127.0.0.1", 1);
    std::string note;
    const Body seed = Body().U16(0x1234);
    const auto request = [](const char* name, std::size_t size, std::size_t nameSize) {
        return Body().Text(name, nameSize).Zeros(size - nameSize).Get();
    };

    Body account;
    account.U8(0);
    DevMessage(account, 2, 7, seed);
    Bytes good = Body()
                     .Text("tester", 260)
                     .Text("8fe4c11451281c094a6578e6ddbf5eed", 36)
                     .Text("ch", 20)
                     .Get();
    ScreenMessages(account, login.Handle(3, 90, good, note));
    ScreenMessages(account, login.Handle(3, 27, {}, note));
    ScreenMessages(account, login.Handle(3, 11, {3}, note));
    ScreenMessages(account, login.Handle(3, 11, {9}, note));
    ScreenMessages(account, login.Handle(3, 90, request("nobody", 316, 260), note));
    seeds.Write("login_frameworks", "account", account.Get());

    devserver::DevWorldMgr world(login);
    world.SetZoneServer("127.0.0.1", 1);
    const std::vector<std::uint8_t> key = devserver::DevLogin::WorldKey(3);
    Bytes worldLogin = Body().Text("tester", 256).Append(key).Get();
    Body worldNet;
    worldNet.U8(1);
    DevMessage(worldNet, 2, 7, seed);
    ScreenMessages(worldNet, world.Handle(3, 15, worldLogin, note));
    seeds.Write("login_frameworks", "world_login", worldNet.Get());
    Body refused;
    refused.U8(1);
    ScreenMessages(refused, world.Handle(3, 15, request("nobody", 320, 256), note));
    seeds.Write("login_frameworks", "world_login_refused", refused.Get());

    Body select;
    select.U8(3);
    ScreenMessages(select, world.Handle(28, 4, {}, note));
    ScreenMessages(select, world.Handle(28, 12, {}, note));
    ScreenMessages(select, world.Handle(31, 6, {}, note));
    ScreenMessages(select, world.Handle(5, 15, Body().U8(0).Text("Renamed", 20).Get(), note));
    ScreenMessages(select, world.Handle(5, 7, {2}, note));
    ScreenMessages(select, world.Handle(5, 7, {5}, note));
    ScreenMessages(select, world.Handle(4, 1, {9}, note));
    ScreenMessages(select, world.Handle(4, 1, {0}, note));
    seeds.Write("login_frameworks", "char_select", select.Get());
    Body back;
    back.U8(3);
    ScreenMessages(back, world.Handle(3, 51, {}, note));
    seeds.Write("login_frameworks", "char_select_back", back.Get());

    Body create;
    create.U8(4);
    const Bytes made = Body().U8(1).Text("Newbie", 20).U8(0x85).U8(1).U8(2).U8(3).Zeros(8).Get();
    ScreenMessages(create, world.Handle(5, 1, made, note));
    ScreenMessages(create, world.Handle(5, 1, made, note)); // the name is taken now
    ScreenMessages(create, world.Handle(5, 1, {1}, note));
    seeds.Write("login_frameworks", "char_create", create.Get());

    // The store as the file has it: the world manager renamed and deleted characters.
    devserver::DevLogin fresh;
    fresh.ParseAccounts(fuzzing::kDevServerSeedAccounts, error);
    devserver::DevZone zone(fresh);
    Body zoneNet;
    zoneNet.U8(2);
    DevMessage(zoneNet, 2, 7, seed);
    const Bytes zoneLogin = Body().U16(7).Text("Alpha", 20).Zeros(49 * 32).Get();
    ScreenMessages(zoneNet, zone.Handle(1, 6, 1, zoneLogin, note));
    seeds.Write("login_frameworks", "zone_login", zoneNet.Get());
    Body zoneRefused;
    zoneRefused.U8(2);
    ScreenMessages(zoneRefused, zone.Handle(1, 6, 1, Bytes{1, 2}, note));
    seeds.Write("login_frameworks", "zone_login_refused", zoneRefused.Get());

    // The link screen meets the same answers on the new zone server: the cipher seed, the
    // character's messages and the stat block, or the refusal.
    devserver::DevLogin linkLogin;
    linkLogin.ParseAccounts(fuzzing::kDevServerSeedAccounts, error);
    devserver::DevZone linkZone(linkLogin);
    Body link;
    DevMessage(link, 2, 7, seed);
    ScreenMessages(link, linkZone.Handle(1, 6, 1, zoneLogin, note));
    seeds.Write("link_messages", "zone_change", link.Get());
    Body linkRefused;
    DevMessage(linkRefused, 2, 7, seed);
    ScreenMessages(linkRefused, linkZone.Handle(2, 6, 1, Bytes{1, 2}, note));
    DevMessage(linkRefused, 6, 4, Body().U16(0x0147).U8(3));
    seeds.Write("link_messages", "zone_change_refused", linkRefused.Get());
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_writer <corpus folder>\n");
        return 2;
    }
    SeedFolder seeds(argv[1]);
    const std::map<std::string, Bytes> demo = DemoFiles();
    WriteDataTableSeeds(seeds, demo);
    WritePlayGuideSeeds(seeds, demo);
    WriteAccountSeeds(seeds, demo);
    WriteDataMessageSeeds(seeds);
    WriteGuildNameSeeds(seeds);
    WriteGuildMessageSeeds(seeds);
    WriteGuildAcademySeeds(seeds);
    WriteWeddingSeeds(seeds);
    WriteItemRepairSeeds(seeds);
    WriteGambleSeeds(seeds);
    WriteKeyRemapListSeeds(seeds);
    WriteHlslCacheSeeds(seeds);
    WriteWorldSelectSeeds(seeds);
    WriteTextShaderSeeds(seeds, demo);
    WriteMapFileSeeds(seeds);
    WriteDevServerSeeds(seeds);
    WriteSightSeeds(seeds);
    WriteActSeeds(seeds);
    WriteGameWindowBodySeeds(seeds);
    WriteNpcDialogWindowSeeds(seeds);
    WriteMapMenuSeeds(seeds);
    WriteSocialWindowSeeds(seeds);
    WriteTextAndFontSeeds(seeds, demo);
    WriteEncryptedSeeds(seeds, demo);
    WriteKfSeeds(seeds, demo);
    WriteToonAndImageSeeds(seeds);
    WriteAudioSourceSeeds(seeds, demo);
    WriteAmbienceSeeds(seeds, demo);
    WriteShaderProgramSeeds(seeds, demo);
    WriteEffectSeeds(seeds, demo);
    WriteEffectSceneSeeds(seeds, demo);
    WriteCursorSeeds(seeds, demo);
    WriteLoadingPictureSeeds(seeds, demo);
    WriteLoginScreenSeeds(seeds);
    WriteScriptMessageSeeds(seeds);

    std::error_code error;
    std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / "lodestar_seed_writer_XXXXXX";
    std::string pattern = scratch.string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }
    WriteListSeeds(seeds, demo, pattern);
    WriteMovieAndImeSeeds(seeds, pattern);
    std::filesystem::remove_all(pattern, error);
    WriteStreamSeeds(seeds);
    return seeds.Failed() ? 1 : 0;
}
