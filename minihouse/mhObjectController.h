#pragma once
// The mini-house room's handler of what the player asks of one piece of furniture: the
// information of a furniture item and the use of a piece with one of its animations. It
// keeps the last request of each kind for the room's information page and the piece's
// animation to take up.

#include <cstdint>

class mhObjectController {
public:
    static constexpr std::uint16_t kNone = 0xFFFF;

    // The information of the furniture of the id is asked for.
    void ShowObjectInfo(std::uint16_t usFurnitureId) { m_usInfoId = usFurnitureId; }
    std::uint16_t GetInfoId() const { return m_usInfoId; }
    // The piece of the object id is used with the animation row of the id.
    void UseObject(std::uint16_t usObjectId, std::uint16_t usAnimationId) {
        m_usUseObject = usObjectId;
        m_usUseAnimation = usAnimationId;
    }
    std::uint16_t GetUseObject() const { return m_usUseObject; }
    std::uint16_t GetUseAnimation() const { return m_usUseAnimation; }
    void Reset() { *this = mhObjectController(); }

private:
    std::uint16_t m_usInfoId = kNone;
    std::uint16_t m_usUseObject = kNone;
    std::uint16_t m_usUseAnimation = kNone;
};
