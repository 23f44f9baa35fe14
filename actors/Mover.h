#pragma once
// A vehicle or siege machine of the world, announced by the server's mover record; other
// chars may take seats in it. So far what the character manager needs: its initialiser,
// its model from the model cache, its grade and the release of its passengers.

#include "actors/Char.h"

#include <cstdint>

class Mover : public Char {
public:
    bool IsMover() const override { return true; }
    // Handle, mover id and hit points; state 1, no class, not a player, appearing.
    bool InitFromMoverRecord(std::uint32_t moverId, std::uint16_t handle, std::uint32_t hp);
    bool LoadModel(bool reload, int mode) override;
    std::uint32_t GetMoverId() const { return m_uiMoverId; }

    // The grade effect of a mover (the grade is kept; its effect comes with the mover's
    // effect work).
    static void SetGradeEffect(bool on, Mover* mover, std::uint8_t grade);
    std::uint8_t GetGrade() const { return m_ucGrade; }
    // Every seated char leaves its seat (seats come with the mover's seat work: none is
    // held yet).
    void ReleasePassengers() {}

private:
    std::uint32_t m_uiMoverId = 0xFFFFFFFFu;
    std::uint8_t m_ucGrade = 0;
};
