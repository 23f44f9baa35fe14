#pragma once
// A link from one actor to another that never dangles: a seat in the table of living
// chars and the generation the seat had when the link was made. A char takes a seat when
// it is built and gives it back when it is destroyed, which bumps the seat's generation,
// so every link to it answers null from then on, whichever road removed it. The table
// keeps its seats for reuse: after warm-up, making and dropping chars allocates nothing
// here.

#include <cstdint>

class Char;

class CharLink {
public:
    CharLink() = default;
    // A link to the char (an empty link for null).
    static CharLink To(const Char* target);

    // The linked char while it lives, else null.
    Char* Get() const;
    bool IsSet() const { return m_uiSeat != kNoSeat; }
    void Reset() { *this = CharLink(); }
    bool operator==(const CharLink& other) const = default;

private:
    friend class Char;
    static constexpr std::uint32_t kNoSeat = 0xFFFFFFFFu;

    // A char's own seat, taken when it is built and given back when it goes.
    static CharLink Enter(Char* self);
    static void Leave(const CharLink& self);

    std::uint32_t m_uiSeat = kNoSeat;
    std::uint32_t m_uiGeneration = 0;
};
