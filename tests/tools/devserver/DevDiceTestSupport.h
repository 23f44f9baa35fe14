#pragma once
// The dice tables' tests of the development server: what a table sends as "dept/cmd"
// (all to connection 1), the bytes of a body, and a stake request's body.

#include "tools/devserver/DevDice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using DevDiceBytes = std::vector<std::uint8_t>;
using DevDiceSent = std::vector<std::string>;

inline DevDiceSent DevDiceNames(const devserver::DevDice::Sends& sends) {
    DevDiceSent names;
    for (const auto& [to, reply] : sends) {
        EXPECT_EQ(to, 1);
        names.push_back(std::to_string(reply.department) + "/" + std::to_string(reply.command));
    }
    return names;
}

inline std::uint32_t DevDiceU32At(const DevDiceBytes& bytes, std::size_t at) {
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
           static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

// A stake (or take-back) request: {kind, amount, request number}.
inline DevDiceBytes DevDiceStake(std::uint32_t kind, std::uint32_t amount, std::uint16_t number) {
    DevDiceBytes body;
    for (std::uint32_t v : {kind, amount}) {
        for (int i = 0; i < 4; ++i) {
            body.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    body.push_back(static_cast<std::uint8_t>(number));
    body.push_back(static_cast<std::uint8_t>(number >> 8));
    return body;
}
