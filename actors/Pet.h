#pragma once
// A pet of the world, announced by the server's pet record: its model and action set come
// from the pet tables by its 32-bit pet id. A pet is no mob.

#include "actors/Char.h"
#include "data/DataRow.h"

#include <cstdint>
#include <string_view>

class Pet : public Char {
public:
    static constexpr std::size_t kPetNameSize = 16;

    bool IsMob() const override { return false; }
    bool IsPet() const override { return true; }
    // Pet id, handle and name; an empty name takes the default display name of the pet's
    // view row, the map's view distance becomes the sight range. Always true.
    bool InitFromPetRecord(std::uint32_t petId, std::uint16_t handle, std::string_view name);
    // The pet's actor and action set from the model cache; false without a model.
    bool LoadModel(bool reload, int mode) override;
    std::uint32_t GetPetId() const { return m_uiPetId; }

private:
    std::uint32_t m_uiPetId = 0xFFFFFFFFu;
};

// The first "PupView.zrn" row whose leading name text equals the text exactly; empty
// when none does or the table is not loaded.
DataRow FindPupViewRowByName(std::string_view name);
