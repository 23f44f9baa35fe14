// Text tables are read from files of the data folder: whatever the text, a load either
// stops at its first error (with the error's text and code) or ends at "#end", the same
// whether the text comes from a file or from memory, and every lookup (by order, by key,
// by the value of any column, counted or not) hands out records and fields that lie
// inside the record's data block. Names and values for the lookups are the text's own
// words, so that lookups find what the text declared as often as they miss.
//
// Input: the text.

#include "data/ORDatabase.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace text_tables_target {

namespace {

using fuzzing::Check;

const char* const kTextTablesFile = "table.txt";

// Up to 10 words of the text: what a table, a column or a value may be called.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words{""};
    std::size_t at = 0;
    while (at < text.size() && words.size() < 10) {
        while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ') {
            ++at;
        }
        std::size_t end = at;
        while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ') {
            ++end;
        }
        if (end > at) {
            std::string word(text.substr(at, end - at));
            if (word.size() > 1 && (word[0] == '#' || word[0] == '"')) {
                word.erase(0, 1);
            }
            // Each word once: a repeated word would repeat every lookup it takes part in.
            if (std::find(words.begin(), words.end(), word) == words.end()) {
                words.push_back(std::move(word));
            }
        }
        at = end;
    }
    return words;
}

// The records of one table by their data blocks, gathered once per table.
class TextTablesRecords {
public:
    explicit TextTablesRecords(const ORTable& table) {
        table.ForEachRecord([&](const ORRecord* record) {
            m_kByBlock.emplace(record->m_kData.data(), record);
            return true;
        });
    }

    // A data block a lookup handed out must be one of the table's records; its bytes are
    // read. (Records made before a later "columntype" keep their shorter blocks.)
    std::uint32_t Touch(const std::uint8_t* block) const {
        if (!block) {
            return 0;
        }
        const auto found = m_kByBlock.find(block);
        Check(found != m_kByBlock.end());
        std::uint32_t sum = 0;
        for (const std::uint8_t byte : found->second->m_kData) {
            sum += byte;
        }
        return sum;
    }

private:
    std::unordered_map<const std::uint8_t*, const ORRecord*> m_kByBlock;
};

// The field's bytes, as many as its column declares.
std::uint32_t TouchField(const ORTable& table, std::string_view column, const void* value,
                         int type) {
    if (!value) {
        return 0;
    }
    char padded[kORNameSize];
    PadORName(column, padded);
    for (const auto& header : table.m_apkHeaders) {
        if (header && std::memcmp(header->m_acName, padded, kORNameSize) == 0) {
            Check(header->GetType() == type);
            std::uint32_t sum = 0;
            for (int i = 0; i < header->m_iSize; ++i) {
                sum += static_cast<const std::uint8_t*>(value)[i];
            }
            return sum;
        }
    }
    Check(false); // a field of a column the table does not have
    return 0;
}

void Query(ORDatabase& database, const std::vector<std::string>& words) {
    std::uint32_t sum = 0;
    for (const std::string& name : words) {
        const ORTable* table = database.FindTable(name);
        if (!table) {
            Check(database.GetRecordCount(name) == -1);
            continue;
        }
        const TextTablesRecords blocks(*table);
        const int records = database.GetRecordCount(name);
        Check(records >= 0 && static_cast<std::size_t>(records) == table->GetRecordCount());
        Check(database.GetRecordByOrder(name, records) == nullptr);
        for (int n = 0; n < records && n < 8; ++n) {
            sum += blocks.Touch(database.GetRecordByOrder(name, n));
        }
        for (const std::string& column : words) {
            database.MakePrimaryKey(name, column);
            for (const std::string& value : words) {
                int type = 0;
                sum += blocks.Touch(database.FindRecordByKey(name, value));
                const void* field = database.GetFieldByKey(column, name, value, type);
                sum += TouchField(*table, column, field, type);
                const int count = database.CountRecordsWithValue(name, column, value);
                Check(count >= 0 && count <= records);
                sum += blocks.Touch(database.FindRecordByValue(name, column, value, 0));
                Check(database.FindRecordByValue(name, column, value, count) == nullptr);
                for (const std::string& target : {words.back(), column}) {
                    field = database.GetFieldByValue(target, name, column, value, 0, type);
                    sum += TouchField(*table, target, field, type);
                }
            }
            sum += blocks.Touch(database.FindRecordByValue(name, column, 1LL, 0));
            sum += blocks.Touch(database.FindRecordByKey(name, 1LL));
        }
    }
    volatile std::uint32_t kept = sum;
    (void)kept;
}

} // namespace

// Longest input: a text of a few hundred lines.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzzing::WriteFile(fuzzing::PrivateDataRoot() / kTextTablesFile, data, size);
    ORDatabase fromFile;
    ORDatabase fromText;
    const bool loaded = fromFile.Load(kTextTablesFile);
    Check(fromText.LoadText(text) == loaded);
    Check(fromText.GetErrorCode() == fromFile.GetErrorCode());
    Check(fromText.GetErrorMessage() == fromFile.GetErrorMessage());
    Check(fromText.GetLineCount() == fromFile.GetLineCount());
    Check(loaded == !fromText.HasError());
    Query(fromText, Words(text));
    return 0;
}

} // namespace text_tables_target
