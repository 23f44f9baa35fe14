#pragma once
// A piece of furniture in a mini-house room: the server's object id, the furniture item it
// was made from, the model shown for it (its root carries the object's root name, so that
// a picked node leads back to the piece), the key of its furniture row and the characters
// seated on it. The room (MiniHouseRoom) owns the pieces by object id.

#include "engine/core/NiNode.h"
#include "minihouse/ResElement.h"
#include "minihouse/mhObjAniActor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class mhObject {
public:
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr std::uint8_t kNoSeat = 255;
    // The prefix of every root name; the object id follows an at sign.
    static constexpr std::string_view kRootPrefix = "Rooot";

    mhObject() = default;
    virtual ~mhObject();
    mhObject(const mhObject&) = delete;
    mhObject& operator=(const mhObject&) = delete;

    // Takes the model of the piece (named after the object) as its normal model (key 1)
    // and looks up the furniture row of the item's index name: 1 done, 4 without a model.
    int Init(std::uint16_t usObjectId, std::uint16_t usItemId, NiNode* pkModel);
    // As above with a clone of the cached model element: 3 when the clone fails (the
    // piece then has no model).
    int Init(std::uint16_t usObjectId, std::uint16_t usItemId, const ResElement* pkElement);
    // A variant model for a state key (2 or 3); a key already held keeps its model.
    bool AddStateModel(int iKey, std::unique_ptr<ResElement> pkElement);
    bool HasStateModel(int iKey) const { return m_kStateModels.contains(iKey); }
    // The piece's animation step (mhObjAniActor::Update on the shown model's actor):
    // mhObjAniActor::kDisappeared once its disappear animation has ended, kAnimated for
    // an animated model, kNotAnimated otherwise.
    virtual int Update(float fTime);
    // Plays an animation row of the piece, then the next one: only an animated (KFM)
    // model plays; false otherwise.
    bool PlayAnimation(std::uint16_t usAnimationId, std::uint16_t usNextId);
    // Plays the first row of the piece's item of the kind (mhObjAniActor::kAppearKind,
    // kDisappearKind): false when the item has none or the model is not animated.
    bool PlayAnimationOfKind(std::uint16_t usKind);
    const mhObjAniActor& GetActor() const { return m_kActor; }
    // The actor manager of the shown model; null for a plain model.
    NiActorManager* GetActorManager() const;

    std::uint16_t GetObjectId() const { return m_usObjectId; }
    std::uint16_t GetItemId() const { return m_usItemId; }
    // The first field of the furniture row (kNone without a row).
    std::uint16_t GetFurnitureKey() const { return m_usFurnitureKey; }
    std::uint16_t GetRowWord() const { return m_usRowWord; }
    std::uint8_t GetRowByte() const { return m_ucRowByte; }
    const std::string& GetRootName() const { return m_kRootName; }
    // The model shown (null without one).
    NiNode* GetModel() const;
    const ResElement* GetCurrentElement() const { return m_pkCurrent; }
    std::int32_t GetState() const { return m_iState; }
    // Shows the model of the state (key 1 for state 0, 3 for state 4, else the state
    // itself), keeping the place and turn of the one shown; false (nothing changes) when
    // the piece has no model for it.
    bool SetState(std::int32_t iState);
    static int StateKey(std::int32_t iState) { return iState == 0 ? 1 : iState == 4 ? 3 : iState; }

    void SetPosition(const NiPoint3& kPosition);
    // Turns the piece by the angle (radians) about the upright axis.
    void SetRotation(float fAngle);

    // Seats by action position: free, its occupant (kNone when free), the position of a
    // handle (kNoSeat when none); a taken position is not given twice.
    bool IsSeatFree(std::uint8_t ucPosition) const { return !m_kSeats.contains(ucPosition); }
    std::uint16_t SeatOccupant(std::uint8_t ucPosition) const;
    std::uint8_t FindSeatOf(std::uint16_t usHandle) const;
    bool TakeSeat(std::uint8_t ucPosition, std::uint16_t usHandle);
    void LeaveSeat(std::uint16_t usHandle);

private:
    void TakeRows(std::uint16_t usObjectId, std::uint16_t usItemId);
    int TakeNormalModel(std::unique_ptr<ResElement> pkElement);

    std::uint16_t m_usObjectId = kNone;
    std::uint16_t m_usItemId = kNone;
    std::uint16_t m_usFurnitureKey = kNone;
    std::uint16_t m_usRowWord = kNone;
    std::uint8_t m_ucRowByte = 255;
    std::int32_t m_iState = 0;
    std::string m_kRootName{kRootPrefix};
    std::map<int, std::unique_ptr<ResElement>> m_kStateModels;
    ResElement* m_pkCurrent = nullptr;
    mhObjAniActor m_kActor;
    std::map<std::uint8_t, std::uint16_t> m_kSeats;
};
