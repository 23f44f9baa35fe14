#pragma once
// A vehicle or siege machine of the world, announced by the server's mover record; other
// chars take its seats. Each seat is a node of the model ("#Chair" for the driver's seat,
// "#Chair02"-"#Chair10" for the others) with a MoverSlotView row of the mover's slot-view
// group; a seat may have a node "HideSlotNN" that shows only while the seat is taken, and
// per animation kind the body and overlay actions its occupant plays.

#include "actors/Char.h"
#include "data/DataRow.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Effect;
class NiAVObject;

// One seat of a mover.
class MoverSlot {
public:
    // The seat animations: 1 idle, 2 walk, 3 run, 4 recover, 6 stand up, 7 sit.
    enum CharAniType : std::uint32_t {
        ANI_IDLE = 1, ANI_WALK = 2, ANI_RUN = 3, ANI_RECOVER = 4, ANI_STAND_UP = 6, ANI_SIT = 7,
    };
    struct sSlotAniCode {
        std::int32_t m_iOverlayCode = 0; // 0: none
        std::int32_t m_iBodyCode = 0;
    };

    // The seat of number index + 1 in the slot-view group; null without its row.
    static std::unique_ptr<MoverSlot> Build(NiAVObject* seat, NiAVObject* hide, std::int32_t index,
                                            std::string_view group);

    std::int32_t GetIndex() const { return m_iIndex; }
    NiAVObject* GetSeatNode() const { return m_spSeatNode; }
    NiAVObject* GetHideNode() const { return m_spHideNode; }
    Char* GetOccupant() const { return m_kOccupant.Get(); }
    // The row's animated flag: the seat plays seat animations (and seats above the first
    // count as usable).
    bool IsAnimated() const { return m_kRow.U8(33) != 0; }
    const sSlotAniCode* FindAnimation(std::uint32_t kind) const;
    std::int32_t GetOverlayCode() const { return m_iOverlayCode; }

private:
    friend class Mover;
    std::int32_t m_iIndex = 0;
    NiPointer<NiAVObject> m_spSeatNode;
    NiPointer<NiAVObject> m_spHideNode;
    std::map<std::uint32_t, sSlotAniCode> m_kAnimations;
    std::int32_t m_iOverlayCode = 0;
    DataRow m_kRow;
    // A link, so an occupant removed first leaves nothing dangling in the seat.
    CharLink m_kOccupant;
};

class Mover : public Char {
public:
    static constexpr int kMaxSeats = 10;

    ~Mover() override;
    bool IsMover() const override { return true; }
    // Handle, mover id and hit points; state 1, no class, not a player, appearing.
    bool InitFromMoverRecord(std::uint32_t moverId, std::uint16_t handle, std::uint32_t hp);
    // The mover's model from the model cache, then its seats.
    bool LoadModel(bool reload, int mode) override;
    // The occupants follow the mover: the driver at its position, the others at their
    // seat nodes' x and y.
    void Update(float time) override;
    // The seat step of Update: each occupant to its seat, the seated player's path.
    void UpdateSeats();
    std::uint32_t GetMoverId() const { return m_uiMoverId; }

    // The mover's name has a MoverHG row / a MoverAbility row. With the ability row the
    // mover has its own hit points, takes abnormal states and shows its own tint.
    bool HasHGRow() const { return m_bHasHGRow; }
    bool HasAbility() const { return m_bHasAbility; }
    bool IsMob() const override { return false; }
    // States reach the mover only with its ability row.
    void OnAbStateAdded(AbStateInst& state, bool quiet) override;
    // The own tint with the ability row; else the first tint among the occupants, in
    // seat order (0 for none).
    std::uint32_t GetAbStateFlags() const override;
    // Not available while the seated local player follows a path (kept by Update).
    bool IsAvailable() const override { return m_bPathFlag == 0; }
    void SetPathFlag(bool on) { m_bPathFlag = on ? 1 : 0; }

    // The grade effect: on, the MoverUpgradeEffect row of the grade names the effect that
    // hangs on the carrier's "EFNODE" (its "Scale NN" extra text gives the scale in
    // hundredths); off, the effect goes. A grade of 0 or a row naming "-" attaches nothing.
    void SetGradeEffect(bool on, Char* carrier, std::uint8_t grade);
    std::uint8_t GetGrade() const { return m_ucGrade; }
    const Effect* GetGradeEffect() const { return m_pkGradeEffect; }

    // ---- seats -------------------------------------------------------------------------
    // The seats of the model's seat nodes, in the order found; an entry is null when the
    // seat's MoverSlotView row is missing.
    void BuildSeats(NiAVObject* modelRoot);
    std::size_t GetSeatCount() const { return m_kSeats.size(); }
    const MoverSlot* GetSlot(std::uint32_t seat) const;
    Char* GetOccupant(std::uint32_t seat) const;
    NiAVObject* GetSeatNode(std::uint32_t seat) const;
    bool IsSlotActive(std::uint32_t seat, bool ask) const;
    bool FindFreeSeat(std::uint32_t& seat) const;
    bool HasFreeSeat() const;
    // Seats the occupant (the driver's seat also gives the mover its recover code); the
    // mover idles afterwards. Nothing out of range or for a null occupant.
    void SeatChar(Char* occupant, std::uint32_t seat);
    // The occupant leaves the seat (its overlay stops, the hide node hides).
    void ReleaseSeat(std::uint32_t seat);
    void ReleaseAllSeats();
    void ReleasePassengers() { ReleaseAllSeats(); }
    // Forgets a char that is going away wherever it still holds a seat (without asking it
    // to leave).
    void ForgetOccupant(const Char* occupant);
    // Every occupant of an animated seat plays the seat's body action of that kind and
    // its overlay (0 stops the previous one).
    void PlaySeatAnimations(std::uint32_t kind);
    std::int32_t GetDriverCode() const { return m_iDriverCode; }

    bool PlayIdle() override;
    bool PlayWalk() override;
    bool PlayRun() override;
    bool PlaySit() override;
    bool PlayStandUp() override;

private:
    std::uint32_t m_uiMoverId = 0xFFFFFFFFu;
    std::uint8_t m_ucGrade = 0;
    std::uint8_t m_bHasHGRow = 0;
    std::uint8_t m_bHasAbility = 0;
    std::uint8_t m_bPathFlag = 0;
    Effect* m_pkGradeEffect = nullptr; // owned by the effect manager
    std::vector<std::unique_ptr<MoverSlot>> m_kSeats;
    std::int32_t m_iDriverCode = 0;
};

// Mover table rows: the MoverMain row of a mover id, the MoverView row of a mover name,
// the MoverSlotView row of a group and seat number; the number of MoverSlotCharAni rows
// of a group. Empty (0) when missing or the table is not loaded.
DataRow FindMoverMainRow(std::uint32_t moverId);
DataRow FindMoverViewByName(std::string_view name);
DataRow FindMoverSlotViewRow(std::string_view group, std::uint8_t seatNumber);
std::int32_t CountMoverSlotCharAniRows(std::string_view group);
DataRow FindMoverAbilityRow(std::string_view name);
DataRow FindMoverHGByName(std::string_view name);
// The scale of a grade effect from the text of its node's first extra data: "Scale NN"
// (the word in any case) gives NN hundredths; anything else 0.
float ReadGradeEffectScale(const char* text);
