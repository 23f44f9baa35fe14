/*
 * Builds text tables for the tests in memory; the caller puts the returned writer into a file.
 */
#pragma once
// Text-table fixtures: rows of (text id, voice, sound, text) written with the .zrn writer.

#include "data/TextData.h"
#include "tests/data/DataTestFiles.h"

#include <string>
#include <vector>

struct TextRowSpec {
    std::uint32_t id;
    std::string text;
    // None stands for a row that plays nothing.
    std::string voice = "None";
    std::string sound = "None";
};

inline ZrnWriter MakeTextTable(const std::vector<TextRowSpec>& rows, std::uint32_t tableId = 385) {
    ZrnWriter writer(tableId);
    writer.SetScrambled(true);
    writer.AddColumn("id", zrn::kColumnU32, 0, 4);
    writer.AddColumn("voice", zrn::kColumnText, 4, 32);
    writer.AddColumn("sound", zrn::kColumnText, 36, 32);
    writer.AddColumn("text", zrn::kColumnText, 68, 256);
    for (const TextRowSpec& spec : rows) {
        // The row holds just the text and its terminator, though the column is declared 256 wide:
        // the text "one" makes 68 + 3 + 1 = 72 bytes.
        ZrnRowBuilder row(68 + spec.text.size() + 1);
        row.U32(0, spec.id).Text(4, 32, spec.voice).Text(36, 32, spec.sound);
        row.Text(68, spec.text.size() + 1, spec.text);
        writer.AddRow(row);
    }
    return writer;
}
