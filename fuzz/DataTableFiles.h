// The table files the data-table fuzz target chooses from, in the order its first input
// byte counts them: the start-up loading's table files in their order, then the skill
// tables and the chat filters, each with the loader the client reads it with. The seed
// writer (fuzz/SeedWriter.cpp) numbers its seeds by the same list.

#pragma once

#include "data/DataTableCatalogue.h"
#include "data/SkillTables.h"
#include "data/TextFilterTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

struct TableFile {
    // The file below "ResSystem\".
    std::string m_kName;
    // The file's start-up step and the steps without a file that follow it (they build
    // indexes over what it loaded), or the loader that reads it on first use.
    std::vector<bool (*)(std::string_view)> m_kLoaders;
};

inline std::vector<TableFile> MakeTableFiles() {
    std::vector<TableFile> files;
    const auto steps = GetDataTableSteps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].m_pcFileName) {
            continue;
        }
        TableFile file{steps[i].m_pcFileName, {steps[i].m_pfnLoad}};
        for (std::size_t next = i + 1;
             next < steps.size() && !steps[next].m_pcFileName && steps[next].m_pfnLoad; ++next) {
            file.m_kLoaders.push_back(steps[next].m_pfnLoad);
        }
        files.push_back(std::move(file));
    }
    const auto loadSkills = [](std::string_view) { return LoadSkillTables(); };
    for (const char* name :
         {"ActiveSkill.zrn", "ActiveSkillView.zrn", "PassiveSkill.zrn", "PassiveSkillView.zrn"}) {
        files.push_back({name, {loadSkills}});
    }
    // The filter lists are built from their tables on first use: the next use reads the
    // file.
    const auto forgetFilters = [](std::string_view) {
        ResetTextFilters();
        return true;
    };
    for (const char* name : {"SlanderFilter.zrn", "EmotionFilter.zrn", "BadNameFilter.zrn"}) {
        files.push_back({name, {forgetFilters}});
    }
    return files;
}

// The position of the file in the list; the list's size when it is not there.
inline std::size_t FindTableFile(const std::vector<TableFile>& files, std::string_view name) {
    std::size_t index = 0;
    while (index < files.size() && files[index].m_kName != name) {
        ++index;
    }
    return index;
}

} // namespace fuzzing
