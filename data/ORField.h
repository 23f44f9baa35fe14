#pragma once
// The typed columns and fields of the text-table library. A column header knows its type
// and size; a field binds one column into a record's data block and reads its value from
// the text.
//
//   type      code  size in the record
//   index     1     20 bytes (zero-padded, no terminator when 20 long)
//   string    2     N bytes, declared as string[N]
//   byte      3     1 byte (a number below 256)
//   word      4     2 bytes (a number below 65536)
//   dwrd      5     4 bytes (dword is the same)

#include "data/ORTextReader.h"

#include <cstdint>
#include <memory>
#include <string_view>

enum ORColumnType : int {
    kORColumnIndex = 1,
    kORColumnString = 2,
    kORColumnByte = 3,
    kORColumnWord = 4,
    kORColumnDwrd = 5,
};

constexpr std::size_t kORNameSize = 20;
// Longest string column we accept.
constexpr int kORMaxStringLength = 0x10000;

class ORColumnHeader {
public:
    explicit ORColumnHeader(int size) : m_iSize(size) {}
    virtual ~ORColumnHeader() = default;

    // Reads the type's parameters from the text and sets the column size; returns the
    // error text, or null on success.
    virtual const char* ReadParameters(ORTextReader& reader);
    virtual int GetType() const = 0;

    int m_iSize;
    char m_acName[kORNameSize] = {};
};

class ORColumnHeaderIndex : public ORColumnHeader {
public:
    ORColumnHeaderIndex() : ORColumnHeader(static_cast<int>(kORNameSize)) {}
    int GetType() const override { return kORColumnIndex; }
};

class ORColumnHeaderString : public ORColumnHeader {
public:
    ORColumnHeaderString() : ORColumnHeader(0) {}
    // "[N]" directly after the type name.
    const char* ReadParameters(ORTextReader& reader) override;
    int GetType() const override { return kORColumnString; }
};

class ORColumnHeaderByte : public ORColumnHeader {
public:
    ORColumnHeaderByte() : ORColumnHeader(1) {}
    int GetType() const override { return kORColumnByte; }
};

class ORColumnHeaderWord : public ORColumnHeader {
public:
    ORColumnHeaderWord() : ORColumnHeader(2) {}
    int GetType() const override { return kORColumnWord; }
};

class ORColumnHeaderDwrd : public ORColumnHeader {
public:
    ORColumnHeaderDwrd() : ORColumnHeader(4) {}
    int GetType() const override { return kORColumnDwrd; }
};

// The type code of a type name (compared in lower case); 0 when unknown.
int FindORColumnType(std::string_view name);
std::unique_ptr<ORColumnHeader> CreateORColumnHeader(int type);

class ORField {
public:
    explicit ORField(const ORColumnHeader& header) : m_pkHeader(&header) {}
    virtual ~ORField() = default;

    // True when the field's value equals the value text.
    virtual bool Equals(std::string_view value) const = 0;
    // Binds the field at `place` in the data block; returns the column size.
    virtual int Bind(std::uint8_t* place) {
        m_pucValue = place;
        return m_pkHeader->m_iSize;
    }
    // Reads the value from the text; the error text, or null on success.
    virtual const char* Read(ORTextReader& reader) = 0;
    virtual const void* GetValue() const { return m_pucValue; }
    virtual int GetType() const { return m_pkHeader->GetType(); }

    const ORColumnHeader* GetHeader() const { return m_pkHeader; }

protected:
    const ORColumnHeader* m_pkHeader;
    std::uint8_t* m_pucValue = nullptr;
};

class ORFieldIndex : public ORField {
public:
    using ORField::ORField;
    bool Equals(std::string_view value) const override;
    const char* Read(ORTextReader& reader) override;
};

class ORFieldString : public ORField {
public:
    using ORField::ORField;
    bool Equals(std::string_view value) const override;
    const char* Read(ORTextReader& reader) override;
};

class ORFieldByte : public ORField {
public:
    using ORField::ORField;
    bool Equals(std::string_view value) const override;
    const char* Read(ORTextReader& reader) override;
};

class ORFieldWord : public ORField {
public:
    using ORField::ORField;
    bool Equals(std::string_view value) const override;
    const char* Read(ORTextReader& reader) override;
};

class ORFieldDwrd : public ORField {
public:
    using ORField::ORField;
    bool Equals(std::string_view value) const override;
    const char* Read(ORTextReader& reader) override;
};

std::unique_ptr<ORField> CreateORField(const ORColumnHeader& header);

// The name as a 20-byte zero-padded field (cut at 20).
void PadORName(std::string_view name, char (&padded)[kORNameSize]);
