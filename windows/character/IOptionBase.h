#pragma once
// Interface of the objects that keep a character option block: Load reads the block from
// a reader over the received bytes (true on success), Save appends it to a byte buffer.

#include "app/LittleEndian.h"

#include <cstdint>
#include <vector>

class IOptionBase {
public:
    virtual ~IOptionBase() = default;
    virtual bool Load(LittleEndian::Reader& reader) = 0;
    virtual void Save(std::vector<std::uint8_t>& writer) const = 0;
};
