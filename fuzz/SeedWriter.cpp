// Writes the seeds of the fuzz targets whose inputs this system's own writers can make:
// table files and action sets from the demo data, block lists from their saver, a map's
// block, door and area files from the map file writers,
// compressed blocks from the deflater, frames from the development server's framing, and
// messages laid out field by field as the readers describe them.
//
//   fuzz_seed_writer <corpus folder>      e.g. build-ci/fuzz/fuzz_seed_writer fuzz/corpus
//
// Each seed is written to <corpus folder>/<target>/<name>; other files are left alone.

#include "data/CDataReader.h"
#include "data/LocalBlockList.h"
#include "data/ZlibUtil.h"
#include "fuzz/DataTableFiles.h"
#include "fuzz/HlslProgramCacheSeed.h"
#include "platform/HlslProgramCache.h"
#include "tools/demodata/DemoData.h"
#include "tools/devserver/DevFraming.h"
#include "tools/mapfiles/AreaFileWriter.h"
#include "tools/mapfiles/BlockMapWriter.h"
#include "tools/mapfiles/DoorBlockWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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
    seeds.Write("world_select_files", "order_short",
                Body().U8(0).U32(5).U32(1).U8(2).Get());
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
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_writer <corpus folder>\n");
        return 2;
    }
    SeedFolder seeds(argv[1]);
    const std::map<std::string, Bytes> demo = DemoFiles();
    WriteDataTableSeeds(seeds, demo);
    WriteAccountSeeds(seeds, demo);
    WriteDataMessageSeeds(seeds);
    WriteHlslCacheSeeds(seeds);
    WriteWorldSelectSeeds(seeds);
    WriteTextShaderSeeds(seeds, demo);
    WriteMapFileSeeds(seeds);

    std::error_code error;
    std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / "lodestar_seed_writer_XXXXXX";
    std::string pattern = scratch.string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }
    WriteListSeeds(seeds, demo, pattern);
    std::filesystem::remove_all(pattern, error);
    WriteStreamSeeds(seeds);
    return seeds.Failed() ? 1 : 0;
}
