#pragma once
// What an actor looks like and where its items hang. The shape keeps the four appearance
// bytes (class, gender, hair, colour, face), the 43-byte shape record the server sends for
// every player (20 item ids, then 4-bit upgrade levels in bytes 40-42), and the bindings
// into the actor's body model: the 27 link nodes items hang on, the three exchangeable body
// parts (body, legs, shoes) per level of detail, the face and eye nodes and the hair parts.
//
// Equipping an item records it at its position and, unless an item that covers it is worn
// (an overlay, a hidden head), shows it: an attached model hangs on a link node, a body
// set exchanges a body part. Overlays ("costumes") of the body, legs and shoes may force
// other parts bare (body set 255) until they go.

#include "actors/SpactralGlowController.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiPointer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

class CharSet;
class Effect;
class Item;
class ItemInfo;
class ItemViewInfo;
class NiNode;
class NiTexture;

class CharShape {
public:
    static constexpr std::size_t kRecordSize = 43;
    static constexpr int kPositionCount = 20;
    static constexpr int kLinkCount = 27;
    static constexpr int kHairPartCount = 6;
    static constexpr int kEffectSlotCount = 30;
    static constexpr std::uint16_t kNoItem = 0xFFFF;
    // Head height when the body has no "HairLink".
    static constexpr float kDefaultHeadHeight = 53.0f;

    // Positions of the shape record.
    enum Position : int {
        POS_HAT = 0,
        POS_MOUTH = 1,
        POS_WEAPON = 2,
        POS_BODY = 3,
        POS_SHIELD = 4,
        POS_LEGS = 5,
        POS_BOOTS = 6,
        POS_BOOT_OVERLAY = 7,
        POS_LEG_OVERLAY = 8,
        POS_BODY_OVERLAY = 9,
        POS_HAT_OVERLAY = 10,
        POS_MINI_CHEST_R = 11,
        POS_EYE = 12,
        POS_OFFHAND_OVERLAY = 13,
        POS_WEAPON_OVERLAY = 14,
        POS_BACK = 15,
        POS_WORLD_COS = 16,
        POS_TAIL = 17,
        POS_MINI_CHEST = 18,
        POS_SHIELD_OVERLAY = 19,
    };
    // Link node indexes.
    enum Link : int {
        LINK_HAT = 0, LINK_HAIR = 1, LINK_FACE = 2, LINK_EYE = 3, LINK_MOUTH = 4,
        LINK_CHEST = 5, LINK_CHEST_R = 6, LINK_BACK = 7, LINK_TOP = 8, LINK_SHIELD = 11,
        LINK_WEAPON = 12, LINK_LEFT_BRACELET = 13, LINK_RIGHT_BRACELET = 14, LINK_TAIL = 16,
        LINK_LEFT_SHOES = 17, LINK_RIGHT_SHOES = 18, LINK_WORLD_COS = 26,
    };
    enum Part : int { PART_BODY = 0, PART_LEGS = 1, PART_SHOES = 2 };

    static const char* const kLinkNames[kLinkCount];

    CharShape();
    virtual ~CharShape();
    CharShape(const CharShape&) = delete;
    CharShape& operator=(const CharShape&) = delete;

    // --- appearance and record --------------------------------------------------------
    // Class id from bits 2-6 of the first byte, gender from its bit 7 (1 male), hair id,
    // hair colour; the FaceInfo row of the face byte gives the face model and texture
    // numbers of the class line and gender (255 keeps the current number). Mob id: none.
    void SetAppearanceBytes(const std::uint8_t* bytes);
    // Copies the record; null resets it.
    void SetShapeRecord(const std::uint8_t* record);
    // Every id 0xFFFF, levels 0, no part forced bare, mini-monster slot kind 0.
    void ResetShapeRecord();

    std::uint8_t GetClassId() const { return m_ucClassId; }
    std::uint8_t GetGender() const { return m_ucGender; }
    std::uint8_t GetHairId() const { return m_ucHairId; }
    std::uint8_t GetHairColor() const { return m_ucHairColor; }
    std::uint8_t GetFaceId() const { return m_ucFaceId; }
    std::uint8_t GetFaceModelNumber() const { return m_ucFaceModelNumber; }
    std::uint8_t GetFaceTextureNumber() const { return m_ucFaceTextureNumber; }
    const std::uint8_t* GetAppearanceBytes() const { return m_aucAppearance.data(); }

    std::uint16_t GetMobId() const { return m_usMobId; }
    void SetMobId(std::uint16_t id) { m_usMobId = id; }
    std::uint8_t GetClassByte() const { return m_ucClassByte; }
    void SetClassByte(std::uint8_t classByte) { m_ucClassByte = classByte; }

    // Item id at a record position (0-19); 0xFFFF when empty or out of range.
    std::uint16_t GetItemId(int position) const;
    // The 4-bit upgrade level of a position; 0 for positions without one.
    std::uint8_t GetUpgradeLevel(int position) const;
    // The same in a 43-byte record.
    static std::uint8_t GetRecordLevel(const std::uint8_t* record, int position);
    const std::uint8_t* GetShapeRecord() const { return m_aucRecord.data(); }
    // The equip kind a record position holds (1 hat ... 29 shield overlay).
    static int GetPositionKind(int position);

    std::uint16_t GetWeaponItem(std::uint8_t& level) const;
    std::uint16_t GetShieldItem(std::uint8_t& level) const;
    std::uint16_t GetWeaponOverlayItem() const { return GetItemId(POS_WEAPON_OVERLAY); }
    std::uint16_t GetOffHandOverlayItem() const { return GetItemId(POS_OFFHAND_OVERLAY); }
    std::uint16_t GetShieldOverlayItem() const { return GetItemId(POS_SHIELD_OVERLAY); }

    // 10, 20 ... 90 by the hand item's weapon class and two-hand byte; 0 without weapon
    // (30 for a bow-class off-hand item alone).
    std::int32_t GetWeaponKind() const;

    // --- body binding -------------------------------------------------------------------
    // Binds the links, the level parts, the face and eye nodes of a body model (players);
    // monsters and NPCs (class id 0) bind seven links only. Then the head height.
    void BindBody(NiAVObject* root);
    NiNode* GetLink(int index) const {
        return index >= 0 && index < kLinkCount ? m_apkLinks[index] : nullptr;
    }
    NiAVObject* GetBodyRoot() const { return m_pkBodyRoot; }
    // The spectral glow of the body: its target is the bound root; attached items join it.
    CSpactralGlow_Shader_Controller& GetGlow() { return m_kGlow; }
    NiAVObject* GetCurrentPart(int part) const {
        return part >= 0 && part < 3 ? m_apkCurrentParts[part] : nullptr;
    }
    NiAVObject* GetLevelPart(int part, int level) const {
        return part >= 0 && part < 3 && level >= 0 && level < 3 ? m_aapkLevelParts[part][level]
                                                                : nullptr;
    }
    NiNode* GetBodyFaceNode() const { return m_pkBodyFaceNode; }
    NiAVObject* GetBodyEyeNode() const { return m_pkBodyEyeNode; }
    float GetHeadHeight() const { return m_fHeadHeight; }
    // Counts the nodes the shape has put into its body's tree (parts, link models, eyes):
    // a lookup of a named object keeps while the count stays.
    std::uint32_t GetTreeChanges() const { return m_uiTreeChanges; }
    bool IsPartForcedBare(int part) const { return part >= 0 && part < 3 && m_aucForcedBare[part]; }

    // The face and hair nodes the face and hair work sets up.
    void SetHairPart(int index, NiAVObject* node);
    NiAVObject* GetHairPart(int index) const {
        return index >= 0 && index < kHairPartCount ? m_aspHairParts[index].Get() : nullptr;
    }
    void SetFaceModel(NiAVObject* face, NiAVObject* faceEyeNode);
    NiAVObject* GetFaceModel() const { return m_spFaceModel; }
    bool IsFaceHidden() const { return m_ucFaceHidden != 0; }

    // --- equipment ----------------------------------------------------------------------
    // Equips the whole record in its load order / the preview order (no hand items).
    bool LoadShapeRecord();
    bool LoadShapeRecordPreview();
    bool EquipItemById(std::uint16_t id, std::uint8_t level);
    bool EquipItemInfo(const ItemInfo* info);
    bool EquipItemInfoById(std::uint16_t id);
    bool EquipItem(const Item* item);
    bool UnequipItem(int kind);
    // Called once after each outermost equip or unequip (the char restarts the effects its
    // worn models carry); equips made inside another equip do not call it again.
    void SetEquipmentChanged(std::function<void()> changed) { m_kEquipmentChanged = std::move(changed); }
    // The node of the hand item whose text-key block describes its weapon trail (the
    // first object below the weapon link that carries one); null without such an item.
    NiAVObject* FindWeaponTrailNode() const;
    // Hangs the node (or nothing) on the link in place of its equipped node.
    bool AttachToLink(int link, NiNode* node, int effectSlot);
    static void DetachLinkChild(NiNode* node, const char* childName);
    bool ApplySetPart(int kind, CharSet* set, NiTexture* texture);
    bool ApplyDefaultPart(int part);
    bool ApplyBarePart(int part);
    bool RestorePart(int part);
    bool ApplyDefaultBody() { return ApplyDefaultPart(PART_BODY); }
    bool ApplyDefaultLegs() { return ApplyDefaultPart(PART_LEGS); }
    bool ApplyDefaultShoes() { return ApplyDefaultPart(PART_SHOES); }
    bool ApplyBareBody() { return ApplyBarePart(PART_BODY); }
    bool ApplyBareLegs() { return ApplyBarePart(PART_LEGS); }
    bool ApplyBareShoes() { return ApplyBarePart(PART_SHOES); }
    bool RestoreBody() { return RestorePart(PART_BODY); }
    bool RestoreLegs() { return RestorePart(PART_LEGS); }
    bool RestoreShoes() { return RestorePart(PART_SHOES); }
    // Bit 0: hair and face shown. Else hair parts and eyes hidden, hair part i shown again
    // by bit i+1, the face shown by bit 7 (else hidden).
    void ApplyHatFlags(std::uint8_t flags);
    void SetHeadItemsHidden(bool hidden) { m_ucHeadItemsHidden = hidden ? 1 : 0; }
    bool AreHeadItemsHidden() const { return m_ucHeadItemsHidden != 0; }
    void ReequipHeadItems();
    // The shield of position 4 again (after a weapon that takes the second hand changed).
    void RefreshSecondHand();
    void SetLinkVisible(int index, bool visible);
    // The link's children other than its equipped node.
    void ShowLinkExtras(int index, bool visible);
    std::int32_t GetMiniMonsterSlotKind() const { return m_iMiniSlotKind; }
    // The equipment cell (25 or 28) the next mini monster goes to.
    void SetMiniMonsterSlotKind(std::int32_t kind) { m_iMiniSlotKind = kind; }

    void SetRideId(std::int32_t id) { m_iRideId = id; }
    std::int32_t GetRideId() const { return m_iRideId; }
    void SetRideValue(std::uint16_t value) { m_usRideValue = value; }
    std::uint16_t GetRideValue() const { return m_usRideValue; }
    std::uint8_t GetRenderFlag() const { return m_ucRenderFlag; }
    // True once a body model is bound (the model loading sets it).
    bool IsReady() const { return m_bReady; }
    void SetReady(bool ready) { m_bReady = ready; }

    // --- part exchange, sub items and item effects ----------------------------------------
    // The set's level-0 part (none without levels) takes the place of the current part;
    // the part's level entries are forgotten.
    bool ReplaceBodyPart(CharSet* set);
    bool ReplaceLegPart(CharSet* set);
    bool ReplaceShoesPart(CharSet* set);
    // Exchanges the skinned geometry of a part slot for a copy of `newPart`, bound to the
    // body's own skeleton (bones inside link-node equipment are never chosen). False,
    // changing nothing, without a body root, a current part or a new part, or when a bone
    // of the new part's skin is missing in the body (logged).
    bool SwapPart(int slot, NiAVObject* newPart);
    // The item's extra models at other link points, entered under its equip kind (a hat's
    // under 27).
    void AddSubItems(const ItemInfo& info, const ItemViewInfo& view);
    bool PlaceSubItem(int kind, int positionKind, std::string_view model, std::string_view texture,
                      const char* nodeName);
    void RemoveSubItems(int kind);
    std::size_t GetSubItemCount(int kind) const { return m_kSubItems.count(kind); }
    // The upgrade effects of an item of level 2 or more below the node, into a slot.
    bool PlaceItemEffects(const Item* item, NiNode* node, int slot);
    bool ApplyUpgradeTexEffect(NiNode* node, std::uint8_t level, const char* const* names,
                               int nameCount);
    void ShowItemEffects(bool visible);
    void SetItemEffectSlot(int slot, Effect* a, Effect* b);
    void ClearItemEffectSlot(int slot) { RemoveItemEffects(slot); }
    std::pair<Effect*, Effect*> GetItemEffectSlot(int slot) const {
        return slot >= 0 && slot < kEffectSlotCount ? m_akItemEffects[slot]
                                                    : std::pair<Effect*, Effect*>();
    }
    bool ShowCostumeWeaponUpgrade(const ItemInfo& overlay, NiNode* model);
    bool ShowCostumeShieldUpgrade(const ItemInfo& overlay, NiNode* model);
    // The marks of the worn mini monsters (auto loot, auto item use).
    void RefreshAutoLootEffect(bool on);
    void RefreshAutoUseEffect(bool on);
    void ShowAutoLootEffect(bool visible);
    void ShowAutoUseEffect(bool visible);
    void SetAutoLootFlag(bool on) { m_ucAutoLootOn = on ? 1 : 0; }
    void SetAutoUseFlag(bool on) { m_ucAutoUseOn = on ? 1 : 0; }
    bool GetAutoLootFlag() const { return m_ucAutoLootOn != 0; }
    bool GetAutoUseFlag() const { return m_ucAutoUseOn != 0; }
    Effect* GetAutoLootEffect() const { return m_pkAutoLootEffect; }
    Effect* GetAutoUseEffect() const { return m_pkAutoUseEffect; }

    // --- face, eyes and hair ----------------------------------------------------------------
    void ApplyFace();
    // Hangs the face model on "FaceLink" and uses it as the face.
    bool SetFaceModel(NiNode* node);
    void SetEyeNode(NiAVObject* node);
    // Bit 0 or 4 shows the eyes; the same flags twice do nothing.
    void SetEyeState(std::uint8_t flags);
    std::uint8_t GetEyeFlags() const { return m_ucEyeFlags; }
    // Takes `flags` as the applied eye state without changing the eye node.
    void SetEyeFlagsField(std::uint8_t flags) { m_ucEyeFlags = flags; }
    NiAVObject* GetFaceEyeNode() const { return m_pkFaceEyeNode; }
    static bool ApplyEyeTexture(NiAVObject* node, NiTexture* texture);
    bool ApplyFaceTexture(NiTexture* texture);
    static bool ApplyNodeTexture(NiNode* node, NiTexture* texture);
    void SetHair(std::uint8_t hairId);
    void LoadHairPart(int part, std::uint8_t hairId, bool isModel, std::string_view name,
                      std::string_view textureName);
    void ClearHair();
    bool ApplyHairColor(std::uint8_t color);
    // The face and hair numbers the preview actors set before applying them.
    void SetFaceModelNumber(std::uint8_t number) { m_ucFaceModelNumber = number; }
    void SetFaceTextureNumber(std::uint8_t number) { m_ucFaceTextureNumber = number; }
    void SetHairColor(std::uint8_t colour) { m_ucHairColor = colour; }

private:
    bool EquipItemModel(const Item* item);
    bool UnequipItemModel(int kind);
    void SetItemAt(int position, std::uint16_t id);
    void SetUpgradeLevel(int position, std::uint8_t level);
    void ClearPosition(int position) { SetItemAt(position, kNoItem); SetUpgradeLevel(position, 0); }
    bool IsSet(int position) const { return GetItemId(position) != kNoItem; }
    bool IsTwoPartWeapon(int position) const;
    // Table A: records the item and prepares; false when only recorded (nothing shown).
    bool RecordAndPrepare(int kind, const Item& item, const ItemViewInfo& view);
    // Table B.
    void AttachModel(int kind, NiNode* model, bool twoPart);
    void ApplyOverlayHiding(int kind, const ItemViewInfo& view);
    void UndoOverlayHiding(int part);
    // Replaces the shown geometry of a part with (a copy of) the set's level-0 part.
    bool ReplacePart(int part, CharSet* set);
    void SetPartTexture(int part, NiTexture* texture);
    // Exchanges the part with that of the class's set of the number, with its texture.
    bool ApplyNumberedSetPart(int part, std::uint16_t setNumber);
    void ReapplyHandOverlay();
    void ReapplyShieldOverlay();
    // The sub items attached for an equip kind go; the item effects of a slot go.
    void RemoveItemEffects(int slot);
    NiNode* MakeSubItemNode(int kind, int link, int split, std::string_view model,
                            std::string_view texture, const char* nodeName);
    void RemoveAutoEffect(Effect*& effect);
    void RefreshMiniMonsterEffect(bool on, std::uint32_t monsterKind, std::uint8_t& flag,
                                  Effect*& effect, const char* effectName);
    // After a mini monster of kind 25 is worn / after one of kind 25 or 28 goes.
    void OnMiniMonsterEquipped();
    void OnMiniMonsterRemoved(int kind);
    void ForgetBinding();

    std::array<NiAVObjectPtr, kHairPartCount> m_aspHairParts;
    NiAVObjectPtr m_spFaceModel;
    std::array<NiNode*, kLinkCount> m_apkLinks{};
    NiNode* m_pkBodyFaceNode = nullptr;
    std::uint8_t m_ucFaceModelNumber = 0;
    NiAVObject* m_pkBodyEyeNode = nullptr;
    std::uint8_t m_ucEyeFlags = 1;
    std::uint32_t m_uiTreeChanges = 0;
    NiAVObject* m_pkFaceEyeNode = nullptr;
    std::uint8_t m_ucFaceHidden = 0;
    std::uint8_t m_ucFaceTextureNumber = 0;

    std::array<std::uint8_t, 4> m_aucAppearance{};
    std::array<std::uint8_t, kRecordSize> m_aucRecord{};
    std::uint8_t m_ucClassId = 0;
    std::uint8_t m_ucGender = 1;
    std::uint8_t m_ucHairId = 255;
    std::uint8_t m_ucHairColor = 0;
    std::uint8_t m_ucFaceId = 0;
    std::uint16_t m_usMobId = 0xFFFF;
    std::uint8_t m_ucClassByte = 0;
    std::int32_t m_iRideId = -1;
    float m_fHeadHeight = 30.0f;
    std::array<std::uint8_t, 3> m_aucForcedBare{};
    NiAVObject* m_pkBodyRoot = nullptr;
    CSpactralGlow_Shader_Controller m_kGlow;
    std::array<NiAVObject*, 3> m_apkCurrentParts{};
    NiAVObject* m_aapkLevelParts[3][3] = {};
    std::multimap<int, NiPointer<NiNode>> m_kSubItems;
    std::array<std::pair<Effect*, Effect*>, kEffectSlotCount> m_akItemEffects{};
    std::uint8_t m_ucAutoLootOn = 0;
    Effect* m_pkAutoLootEffect = nullptr;
    std::int32_t m_iMiniSlotKind = 0;
    std::uint8_t m_ucAutoUseOn = 0;
    Effect* m_pkAutoUseEffect = nullptr;
    std::uint8_t m_ucHeadItemsHidden = 0;

    std::uint16_t m_usRideValue = 0;
    std::uint8_t m_ucRenderFlag = 0;
    bool m_bReady = false;
    std::function<void()> m_kEquipmentChanged;
    int m_iEquipDepth = 0;
};
