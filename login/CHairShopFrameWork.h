#pragma once
// The hair shop: the screen on which the player changes the looks of the character being
// played (hair style, hair colour, face, gender), each change paid with a coupon whose
// count the world manager keeps. The game enters it after leaving the zone server; the
// world-manager connection stays open and is the only one the shop uses.
//
// Two sets of looks are kept: the owned looks (what the character has) and the preview
// looks, a 4-byte shape record that the windows change and the preview actor shows. A
// purchase sends the preview record; when the world manager accepts, the preview becomes
// the owned looks. Leaving sends 3/31; the character list that answers it switches to
// character select.

#include "app/RkFrameWork.h"
#include "engine/core/NiPointer.h"
#include "login/HairShopMessages.h"
#include "actors/ToonHandOver.h"

#include <array>
#include <span>
#include <cstdint>
#include <vector>

class Avatar;
class CHairShopOkCancelWin;
class CHairShopViewCtrlWin;
class CHairShopwin;
class Net;
class NiAVObject;
class NiCamera;
class NiNode;
class Shadow;
namespace WorldLogin {
struct CharList;
}

class CHairShopFrameWork : public RkFrameWork {
    RkDeclareFrameWork;

public:
    // Framework messages.
    enum Message : std::int32_t {
        MSG_TO_ACCOUNT = 9,
        MSG_PURCHASE_CONFIRMED = 10,
        MSG_GENDER_CHANGE_CONFIRMED = 11,
        MSG_QUIT = 12,
    };
    static constexpr std::int32_t kMaxPacketsPerFrame = 100;
    static constexpr std::int32_t kIdleAction = 102010;
    static constexpr float kTurnSpeed = 2.0f; // radians per second
    // The kind GetCouponKind answers when nothing changed.
    static constexpr std::uint8_t kNoChangeKind = 255;
    static constexpr std::uint8_t kGenderCouponKind = 5;
    // Texts of the boxes (main text table).
    static constexpr std::uint32_t kLostSessionText = 0x16526A50;
    static constexpr std::uint32_t kLostConnectionText = 0xCF16104B;
    static constexpr std::uint32_t kNothingChangedText = 0x827D7D69;
    static constexpr std::uint32_t kNoCouponText = 0x9DF1C6C1;
    static constexpr std::uint32_t kConfirmPurchaseText = 0x8F9E7F6E; // one text argument
    static constexpr std::uint32_t kConfirmGenderText = 0x6889597F;
    static constexpr std::uint32_t kPurchasedText = 0xA68A81BF;
    static constexpr std::uint32_t kRefusedText = 0xD4D93C40;
    static constexpr std::uint32_t kFailedText = 0x94E7E8D1;
    static constexpr std::uint32_t kUnavailableText = 0x382D6040;

    CHairShopFrameWork();
    ~CHairShopFrameWork() override;

    bool Start(const RkFrameRecord* pkRecord) override;
    void Update(float fTime) override;
    void Render() override;
    void Stop() override;
    std::int32_t OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                          std::int32_t iLength, const std::uint8_t* pucPayload) override;
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override;

    // --- what the windows call ------------------------------------------------------------
    void SetHair(std::uint8_t ucHair);
    void SetHairColor(std::uint8_t ucColor);
    void SetFace(std::uint8_t ucFace);
    void SetGender(std::uint8_t ucGender);
    // The buy button: checks the change and the coupons, then asks for confirmation.
    void ConfirmPurchase();
    // The reset button: the preview takes the owned looks again.
    void RevertPreview();
    // The leave button: 3/31 once.
    void Leave();
    void SetTurning(bool bTurning) { m_bTurning = bTurning; }
    bool IsTurning() const { return m_bTurning; }
    void SetTurnDirection(std::uint8_t ucDirection) { m_ucTurnDirection = ucDirection; }
    std::uint8_t GetTurnDirection() const { return m_ucTurnDirection; }

    // The kind of coupon the preview's change needs (changed false and kNoChangeKind when
    // the preview equals the owned looks).
    std::uint8_t GetCouponKind(bool& bChanged) const;
    // The coupon kind the purchase would spend for a change of that kind, or -1 when no
    // entry can pay for it.
    std::int32_t FindCoupon(std::uint8_t ucKind) const;

    // --- state ---------------------------------------------------------------------------
    // The owned looks and the preview both become the record (as at start).
    void TakeLooks(const std::uint8_t* pucShape);
    const std::array<std::uint8_t, HairShop::kShapeSize>& GetPreviewLooks() const {
        return m_aucPreview;
    }
    // The owned looks as a shape record: the preview's class bits with the owned gender,
    // hair, colour and face.
    std::array<std::uint8_t, HairShop::kShapeSize> GetOwnedLooks() const;
    const HairShop::CouponList& GetCoupons() const { return m_kCoupons; }
    bool IsLeaveSent() const { return m_bLeaveSent; }
    // The text id of the last box the screen showed (0 before the first).
    std::uint32_t GetLastBoxText() const { return m_uiLastBoxText; }
    Avatar* GetPreviewActor() const { return m_pkPreview; }
    NiNode* GetRoot() const { return m_spRoot; }
    NiNode* GetAnchor() const { return m_spAnchor; }
    NiCamera* GetCamera() const { return m_spCamera; }
    CHairShopwin* GetShopWin() const { return m_pkShopWin; }
    CHairShopViewCtrlWin* GetViewCtrlWin() const { return m_pkViewCtrlWin; }
    CHairShopOkCancelWin* GetOkCancelWin() const { return m_pkOkCancelWin; }
    Net* GetConnection() const { return m_spNet; }

    void RotateRight();
    void RotateLeft();
    void SendPurchase();
    void RequestCoupons();

private:
    bool CreateScene();
    bool CreatePreview();
    bool CreateWindows();
    bool TakeConnection();
    bool CreateShadows();
    void UpdateShadows();
    void CloseWindows();
    void ReleaseScene();
    void Rotate(float fAngle);
    // Shows the whole preview looks on the actor (the last steps of a gender change).
    void ApplyPreviewLooks();
    void OnCouponList(std::span<const std::uint8_t> kPayload);
    void OnPurchaseResult(std::uint16_t usResult);
    void OnCharList(const WorldLogin::CharList& kList);
    // A modal box of style 1 with the text; the first button queues the message (0 none).
    void ShowBox(std::uint32_t uiTextId, std::int32_t iFirstButtonMessage = 0);
    void ShowCodeBox(std::uint32_t uiTextId, std::uint16_t usCode);
    void SendToWorld(std::uint32_t uiDepartment, std::uint32_t uiCommand, const void* pvBody,
                     std::uint32_t uiSize);
    // The idle action, then the preview actors step at time 0.
    void RefreshPreview();

    NiPointer<NiCamera> m_spCamera;
    ToonHandOver m_kToon;
    bool m_bTurning = false;
    std::uint8_t m_ucTurnDirection = 0;
    NiAVObject* m_pkModelRoot = nullptr;
    bool m_bLeaveSent = false;
    CHairShopOkCancelWin* m_pkOkCancelWin = nullptr;
    CHairShopViewCtrlWin* m_pkViewCtrlWin = nullptr;
    CHairShopwin* m_pkShopWin = nullptr;
    NiPointer<NiNode> m_spRoot;
    NiPointer<NiNode> m_spLitNode;
    NiPointer<NiNode> m_spAnchor;
    NiPointer<NiNode> m_spFaceAnchor;
    Avatar* m_pkPreview = nullptr;
    std::array<std::uint8_t, HairShop::kShapeSize> m_aucPreview{};
    NiPointer<Net> m_spNet;
    NiPointer<NiNode> m_spShadowNode;
    std::vector<NiPointer<Shadow>> m_kShadows;
    std::vector<NiAVObject*> m_kGroundObjects;
    std::uint32_t m_uiShadowCount = 0;
    std::vector<NiAVObject*> m_kCasters;
    HairShop::CouponList m_kCoupons{};
    std::uint8_t m_ucOwnedHair = 0;
    std::uint8_t m_ucOwnedColor = 0;
    std::uint8_t m_ucOwnedFace = 0;
    std::uint8_t m_ucOwnedGender = 0;
    std::uint32_t m_uiLastBoxText = 0;
};
