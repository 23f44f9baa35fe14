#pragma once
// The start-up loading of every game table the client keeps for the whole run, in a
// fixed order, with the indexes derived from them. Files are taken from the system
// resource folder ("ResSystem\"). The first step that fails stops the loading and shows
// its failure text in a message box ("ItemInfo.zrn InitError!!"); the tables loaded so
// far stay loaded. The loading screen is drawn at 40, 50 and 60 % on the way.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct DataTableStep {
    // The file of a table step; null for the steps that build an index, load the skill
    // tables or the actors' action sets, check the slander filter or draw progress.
    const char* m_pcFileName;
    // The table id the file's header must carry (0 for steps without a file).
    std::uint32_t m_uiTableId;
    // The step's loader, given the file's path (empty without a file); null for a
    // progress step.
    bool (*m_pfnLoad)(std::string_view path);
    // The message-box text when the step fails; null when it fails without one.
    const char* m_pcFailureText;
    // The loading screen percentage a progress step draws (0 for other steps).
    int m_iProgress = 0;
};

// The caption of the failure message box.
constexpr const char* kDataTableErrorCaption = "Application Initialize Error!";
// The folder the tables are read from.
constexpr const char* kSystemResourceFolder = "ResSystem\\";

// Every step in order (116 tables and the steps between them).
std::span<const DataTableStep> GetDataTableSteps();

// The data path of every table file the steps read, in the order they read them (the
// skill tables' files among them): what can be read ahead (PreparedTableFiles).
std::vector<std::string> GetDataTableFilePaths();

// Runs the steps in order; `drawLoadingScreen` (may be empty) is called with 40, 50 and
// 60. True when every step succeeded.
bool LoadDataTables(const std::function<void(int percent)>& drawLoadingScreen);

// The step loaders that are not a table class's own.
bool LoadCharacterTitleData(std::string_view path);
bool LoadItemMixData(std::string_view path);
