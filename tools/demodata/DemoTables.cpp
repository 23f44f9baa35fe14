/*
 * Gathers the rows and loose files of the demo tree in memory and turns them into one list of
 * paths and bytes. Rows go through Add to a table writer, which Table makes when a file name is
 * first used; loose files go straight into a map. Finish builds the tables and joins both, so rows
 * added after it are not in the list it returned. The functions below the class encode texts, fill
 * monster rows, and make and serialise small models.
 */
#include "tools/demodata/DemoTables.h"

#include "platform/Cp949.h"
#include "tools/decalmodel/DecalModelWriter.h"
#include "tools/layout/LayoutWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

ZrnRowBuilder DemoTables::NewRow(std::string_view file) const {
    return ZrnRowBuilder(GetDemoRowSize(file));
}

ZrnWriter& DemoTables::Table(std::string_view file) {
    auto found = m_kTables.find(file);
    if (found == m_kTables.end()) {
        // Id and row size both come from the file name, so the writer agrees with the rows NewRow
        // hands out.
        ZrnWriter writer(GetDemoTableId(file));
        writer.SetRowSize(GetDemoRowSize(file));
        found = m_kTables.emplace(std::string(file), std::move(writer)).first;
    }
    return found->second;
}

void DemoTables::Add(std::string_view file, const ZrnRowBuilder& row) {
    Table(file).AddRow(row);
}

// A second file under the same path replaces the first.
void DemoTables::AddFile(std::string path, std::vector<std::uint8_t> bytes) {
    m_kFiles[std::move(path)] = std::move(bytes);
}

const std::string* DemoTables::NoteText(std::string_view file, std::uint32_t id, const std::string& text) {
    // emplace leaves an existing entry alone, so the first text stays. The returned pointer leads
    // into the map and survives later insertions.
    const auto [it, added] = m_kTextIds.emplace(std::make_pair(std::string(file), id), text);
    return added ? nullptr : &it->second;
}

std::size_t DemoTables::GetRowCount(std::string_view file) const {
    const auto found = m_kTables.find(file);
    return found == m_kTables.end() ? 0 : found->second.GetRowCount();
}

std::vector<DemoFile> DemoTables::Finish() const {
    // Works on a copy, so Finish can be called again. A table replaces a loose file that has the
    // same path.
    std::map<std::string, std::vector<std::uint8_t>> files = m_kFiles;
    for (const auto& [name, writer] : m_kTables) {
        files["ResSystem/" + name] = writer.Build();
    }
    std::vector<DemoFile> result;
    result.reserve(files.size());
    for (auto& [path, bytes] : files) {
        result.push_back({path, std::move(bytes)});
    }
    return result;
}

std::string DemoText(std::string_view utf8) {
    std::string cp949;
    // A failed conversion is not reported: the caller gets the UTF-8 bytes back.
    if (!platform::Utf8ToCp949(utf8, cp949)) {
        return std::string(utf8);
    }
    return cp949;
}

ZrnRowBuilder AddDemoMob(DemoTables& tables, std::uint16_t id, const char* name,
                         const char* displayUtf8, std::int32_t level, std::uint32_t maxHp,
                         std::uint8_t npc) {
    ZrnRowBuilder info = tables.NewRow("MobInfo.zrn");
    // The columns are packed without padding: the flag is byte 82 and the next 32-bit number
    // starts at 83.
    info.U16(0, id)
        .Text(2, 32, name)
        .Text(34, 32, DemoText(displayUtf8))
        .I32(66, level)
        .U32(70, maxHp)
        .U32(74, 60)
        .U32(78, 115)
        .U8(82, npc)
        .U32(83, 1000); // drawn at the model's own size
    tables.Add("MobInfo.zrn", info);
    ZrnRowBuilder view = tables.NewRow("MobViewInfo.zrn");
    view.U16(0, id).Text(2, 32, name).Text(34, 32, name);
    return view;
}

NiNodePtr BuildDemoDisc(const char* rootName, const char* objectName, const std::uint8_t (&inner)[4],
                        const std::uint8_t (&outer)[4], float side) {
    DecalModelSpec spec;
    spec.m_kRootName = rootName;
    spec.m_kObjectName = objectName;
    // A small texture: the demo data stays within its size budget.
    spec.m_uiTextureSize = 16;
    std::copy(std::begin(inner), std::end(inner), spec.m_aucInner);
    std::copy(std::begin(outer), std::end(outer), spec.m_aucOuter);
    spec.m_bAlphaBlend = true;
    spec.m_bTwoSided = true;
    spec.m_bSelfLit = true;
    NiNodePtr root = BuildDecalModel(spec);
    NiAVObject* disc = root->GetObjectByName(objectName);
    disc->SetAppCulled(false);
    disc->SetScale(side);
    // Brings the world transforms up to date with the new scale.
    root->Update(0.0f);
    return root;
}

std::vector<std::uint8_t> SaveDemoModel(NiNode* root, const char* file) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!SaveLayoutScene(root, bytes, error)) {
        std::fprintf(stderr, "demodata: %s: %s\n", file, error.c_str());
        std::abort();
    }
    return bytes;
}
