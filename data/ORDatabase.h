#pragma once
// The text-table library: tables written as plain text with directives, kept in memory as
// typed fields bound into one data block per record, with lookups by record order, by a
// sorted key column and by the value of any column. Independent of the .zrn tables.
//
//   ; comment                        #table Items
//   #delimiter ,                     #columntype index string[16] byte word dwrd
//   #columnname Key Name Kind Count Price
//   #record sword "Long Sword" 1 10 300      (texts are single tokens; \x20 is a blank)
//   #end
//
// Directives: comment, brace, ignore, delimiter, exchange, table, columntype,
// columnname, record, recordin, end (see ORTextReader for tokens and numbers). Table and
// column names are compared as 20 zero-padded bytes.

#include "data/ORList.h"
#include "data/ORTable.h"
#include "data/ORTextReader.h"

#include <string>
#include <string_view>

class ORDatabase {
public:
    static constexpr int kTableSlots = 32;
    // Lines are read in pieces of at most this many characters.
    static constexpr std::size_t kMaxLine = 2047;

    ORDatabase();
    ~ORDatabase();
    ORDatabase(const ORDatabase&) = delete;
    ORDatabase& operator=(const ORDatabase&) = delete;

    // Reads the directives of the file until "end"; false at the first error, whose text
    // GetErrorMessage then gives. A later load adds to the tables (settings persist).
    bool Load(std::string_view path);
    // The same for text already in memory.
    bool LoadText(std::string_view text);

    bool MakePrimaryKey(std::string_view table, std::string_view column);

    // The data block of the record whose key is `key`; null when none.
    const std::uint8_t* FindRecordByKey(std::string_view table, std::string_view key) const;
    const std::uint8_t* FindRecordByKey(std::string_view table, long long key) const;
    // The value of `column` in the record found by key, and its type code.
    const void* GetFieldByKey(std::string_view column, std::string_view table, std::string_view key,
                              int& type) const;
    const void* GetFieldByKey(std::string_view column, std::string_view table, long long key,
                              int& type) const;
    // The data block of record n (0 = first in file order).
    const std::uint8_t* GetRecordByOrder(std::string_view table, int n) const;
    // The data block of the (n+1)-th record whose column equals the value.
    const std::uint8_t* FindRecordByValue(std::string_view table, std::string_view column,
                                          std::string_view value, int n) const;
    const std::uint8_t* FindRecordByValue(std::string_view table, std::string_view column,
                                          long long value, int n) const;
    // The value of `target` in that record, and its type code.
    const void* GetFieldByValue(std::string_view target, std::string_view table,
                                std::string_view column, std::string_view value, int n,
                                int& type) const;
    const void* GetFieldByValue(std::string_view target, std::string_view table,
                                std::string_view column, long long value, int n, int& type) const;
    // Records of the table; -1 for an unknown table.
    int GetRecordCount(std::string_view table) const;
    int CountRecordsWithValue(std::string_view table, std::string_view column,
                              std::string_view value) const;
    int CountRecordsWithValue(std::string_view table, std::string_view column,
                              long long value) const;

    const std::string& GetErrorMessage() const { return m_kMessage; }
    int GetErrorCode() const { return m_iErrorCode; }
    bool HasError() const { return m_bError; }
    int GetLineCount() const { return m_iLineCount; }
    const ORTable* FindTable(std::string_view name) const;

private:
    class LineSource;

    bool Run(LineSource& source);
    // Reads lines until one holds a directive; false with the error set.
    bool ReadDirective(LineSource& source, std::string& line, std::size_t& namePos,
                       std::string& name);
    bool Dispatch(const std::string& directive, ORTextReader& reader, bool& ended);
    bool Fail(const char* message);
    ORTable* FindTableMutable(std::string_view name);
    const ORRecord* FindNthRecord(const ORTable& table, std::string_view column,
                                  std::string_view value, int n) const;

    int m_iErrorCode = 0;
    std::string m_kMessage = "Noerr";
    bool m_bError = false;
    int m_iLineCount = 0;
    ORSyntax m_kSyntax;
    List<ORTable> m_kTables;
    ORTable* m_pkCurrent = nullptr;
};
