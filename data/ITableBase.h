#pragma once
// Bases of the in-memory data tables. Each table class derives from
// ITableBase<Row, Tab> (rows by number) or IIDTableBase<Row, Tab, Key> (also by a 16-bit
// id), holds its file in an embedded CDataReader and has exactly one instance, made by
// its loader and released at exit (data/DataTableRegistry.h).
//
// `Row` is the table's row view: DataRow or a class derived from it with named field
// accessors, constructible from (data, size). Rows stay in the reader's buffer.
//
// A concrete table supplies its loader:
//   class ItemInfoTab : public IIDTableBase<ItemInfo, ItemInfoTab> {
//   public:
//       static constexpr std::uint32_t kTableId = 19303;
//       static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
//   };

#include "data/CDataReader.h"
#include "data/DataTableRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

template <class Row, class Tab> class ITableBase {
public:
    ITableBase() = default;
    ITableBase(const ITableBase&) = delete;
    ITableBase& operator=(const ITableBase&) = delete;

    // Called once just before the instance is deleted at exit.
    virtual void OnRelease() {}
    // Called by the loader after every load that passed the table id check; its result
    // is the loader's result.
    virtual bool BuildIndex() { return true; }
    virtual ~ITableBase() = default;

    CDataReader& GetReader() { return m_kReader; }
    const CDataReader& GetReader() const { return m_kReader; }
    // The path of the last load that passed the table id check.
    const std::string& GetFilePath() const { return m_kFilePath; }
    std::uint32_t GetRowCount() const { return m_kReader.GetRowCount(); }
    // Row number `index`; an empty row at or past the count.
    Row GetRow(std::uint32_t index) const { return ToRow(m_kReader.GetRow(index)); }

    // The class's instance, null until its loader made it.
    static Tab* GetInstance() { return ms_pkInstance; }
    // Makes the instance when there is none.
    static Tab* CreateInstance() {
        if (!ms_pkInstance) {
            ms_pkInstance = new Tab();
            RegisterDataTableRelease(&ITableBase::ReleaseInstance);
        }
        return ms_pkInstance;
    }
    // OnRelease, then deletes the instance; nothing when there is none.
    static void ReleaseInstance() {
        Tab* table = ms_pkInstance;
        if (table) {
            table->OnRelease();
            delete table;
            ms_pkInstance = nullptr;
        }
    }

protected:
    // The plain loader: makes the instance, empties its reader, loads the file and checks
    // its table id (the row record size is not checked), keeps the path and builds the
    // index. Whatever was derived from earlier rows is dropped before the data goes, so a
    // failed load never leaves an index into released or reused memory.
    static bool LoadTable(std::string_view path, std::uint32_t tableId) {
        ITableBase* table = CreateInstance();
        table->ClearIndex();
        table->m_kReader.FreeData();
        if (!table->m_kReader.Load(path)) {
            return false;
        }
        if (!table->m_kReader.HasHeader() || table->m_kReader.GetTableId() != tableId) {
            return false;
        }
        table->m_kFilePath.assign(path);
        return table->BuildIndex();
    }

    // Drops everything derived from the rows.
    virtual void ClearIndex() {}

    static Row ToRow(const DataRow& row) { return Row(row.Data(), row.Size()); }

    CDataReader m_kReader;
    std::string m_kFilePath;

private:
    static inline Tab* ms_pkInstance = nullptr;
};

template <class Row, class Tab, class Key = unsigned short int>
class IIDTableBase : public ITableBase<Row, Tab> {
public:
    // The id of a row: its first 16-bit field.
    virtual Key GetRowId(const DataRow& row) const { return static_cast<Key>(row.U16(0)); }
    // Every id but 0xFFFF.
    virtual bool IsValidId(Key id) const { return id != static_cast<Key>(0xFFFF); }

    // Builds the id index over the rows: false for a table without rows. When two rows
    // share an id, the later row wins.
    bool BuildIndex() override {
        const std::uint32_t count = this->m_kReader.GetRowCount();
        if (count == 0) {
            return false;
        }
        Key largest = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const Key id = GetRowId(this->m_kReader.GetRow(i));
            if (i == 0 || id > largest) {
                largest = id;
            }
        }
        m_kIdIndex.assign(static_cast<std::size_t>(largest) + 1, DataRow());
        for (std::uint32_t i = 0; i < count; ++i) {
            const DataRow row = this->m_kReader.GetRow(i);
            m_kIdIndex[GetRowId(row)] = row;
        }
        m_usLargestId = largest;
        return true;
    }

    // The row with id `id`; empty for an invalid id, an id above the largest, or an id
    // that no row carries.
    Row GetRowById(Key id) const {
        if (!IsValidId(id) || static_cast<std::size_t>(id) >= m_kIdIndex.size()) {
            return Row();
        }
        return this->ToRow(m_kIdIndex[id]);
    }

    Key GetLargestId() const { return m_usLargestId; }
    // Entries of the id index (largest id + 1; 0 without an index).
    std::size_t GetIndexSize() const { return m_kIdIndex.size(); }

protected:
    void ClearIndex() override {
        m_kIdIndex.clear();
        m_usLargestId = 0;
    }

    std::vector<DataRow> m_kIdIndex;
    Key m_usLargestId = 0;
};
