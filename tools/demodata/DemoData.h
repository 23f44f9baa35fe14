#pragma once
// The demo data: a small, complete and deterministic data tree that the client and the
// tests can start from. It holds every table the start-up loading reads (with the table
// ids the client checks and row sizes that cover every field the program reads), the
// text tables, the chat filters and the action sets of the twelve class models:
//
//   ResSystem\*.zrn          the tables
//   ResChar\Action\*.dat      the class action sets
//   ResChar\<class>-m\, -f\  the class models: body, KF sequences, animation set, faces,
//                             eyes, hair and body sets (the character model generator)
//   ResCtrl\CharDamageShake.nif  the damage-shake controller
//   ResEffect\DemoFountain.nif  a particle fountain (the particle-scene writer)
//   ResMap\field\<map>\, ResMap\MHfield\<map>\   each map's terrain: description
//                             <map>.ini, heights, layer textures and blend images (the
//                             map generator)
//   ResMenu\loading\*.tga     the loading picture and its progress bar
//   ResMenu\Game\*.nif        window layout scenes (written by the layout writer)
//   ResMenu\cursor\*.cur      the mouse cursors (written by the cursor writer)
//   ResSystem\font.ini, npctext.dat, npctextbox.dat   the game font, enciphered
//   ResSound\X_Rou.mp3, ResSound\interface\SFX_CLICK.wav   the demo music and click
//   Default.conf              the world configuration defaults
//   shader\                   the shader folder: the toon outline programs RkLine.vsh
//                             and RkAniLine.vsh (no shader library yet)
//
// The content is small and coherent: the six class lines, an item of every item class,
// a chain of skills with cooldown groups, a few maps and mobs, and the texts of the
// result codes. Texts are code page 949 bytes. Options scale the tables up for
// benchmarks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DemoDataOptions {
    // ItemInfo and ItemViewInfo rows beyond the demo items (ids from 1000).
    std::uint32_t m_uiExtraItemRows = 0;
    // Rows added to every other table of the start-up loading.
    std::uint32_t m_uiExtraRows = 0;
};

struct DemoFile {
    // Relative path with '/' separators ("ResSystem/ItemInfo.zrn").
    std::string m_kPath;
    std::vector<std::uint8_t> m_kBytes;
};

// Every file of the tree, in path order.
std::vector<DemoFile> BuildDemoData(const DemoDataOptions& options = {});
// Writes the tree below `root` (folders made as needed, each file through a temporary
// file and a rename). False with `error` naming the file that failed.
bool WriteDemoData(const std::string& root, const DemoDataOptions& options, std::string& error);

// The row structure size the demo data writes for a table file ("ItemInfo.zrn"); 0 for a
// file it does not know.
std::uint32_t GetDemoRowSize(std::string_view fileName);
// The table id of a table file of the demo data; 0 for a file it does not know.
std::uint32_t GetDemoTableId(std::string_view fileName);
