#pragma once
// A pet of the world, announced by the server's pet record: its own name and its model
// from the model cache.

#include "actors/Char.h"

#include <cstdint>
#include <string_view>

class Pet : public Char {
public:
    static constexpr std::size_t kPetNameSize = 16;

    bool IsPet() const override { return true; }
    // Pet id, handle and name (at most 16 characters); not a player.
    bool InitFromPetRecord(std::uint32_t petId, std::uint16_t handle, std::string_view name);
    bool LoadModel(bool reload, int mode) override;
    std::uint32_t GetPetId() const { return m_uiPetId; }

private:
    std::uint32_t m_uiPetId = 0xFFFFFFFFu;
};
