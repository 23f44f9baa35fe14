#pragma once
// A small text description of a table, for the command-line writer and for building
// demo data by hand:
//
//   # comment
//   table 385                 table id
//   scramble 1                scramble the body (0 or 1; default 0)
//   rowsize 100               row structure size (default: the columns' total)
//   column id u32             columns in row order: u8 u16 u32 i8 i16 i32 f32,
//   column name text 32       text N (zero-padded field), bytes N (hex digits)
//   row 7 | None | Hello      one row; values separated by '|'
//
// Values are trimmed of blanks; in texts "\|", "\\", "\n" and "\xNN" (any byte, e.g. a
// code page 949 character) are escapes. Numbers are decimal or 0x hex, signed types may
// be negative.

#include "tools/zrn/ZrnWriter.h"

#include <string>
#include <string_view>

// Fills `writer` from the description; false with `error` naming the line otherwise.
bool ParseZrnDescription(std::string_view text, ZrnWriter& writer, std::string& error);

// A readable listing of a table file: header, columns and rows (decoded through our
// column descriptors, else in hex). False with `error` when the file does not load.
bool DumpZrn(const std::vector<std::uint8_t>& file, std::string& listing, std::string& error);
