#pragma once
// The items lying on the ground of the current map. The server announces each with a
// 16-bit handle, the item id and a ground point; the item shows as a small ground model
// that carries the item's own icon (through the icon-atlas shader, DynaminUV), with a
// looping glow for a large drop. Items hide when the player walks away and go when the
// server removes them, the map is released or the player leaves their range.
//
// The start-up list makes the one manager in its place of the start-up order and
// destroys it in reverse; it is published while it lives.

#include "engine/core/NiNode.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiSourceTexture.h"
#include "world/DynaminUV.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DropItem {
public:
    DropItem(NiNode* node, bool large) : m_iLarge(large ? 1 : 0), m_spNode(node) {}
    virtual ~DropItem() = default;
    DropItem(const DropItem&) = delete;
    DropItem& operator=(const DropItem&) = delete;

    std::uint16_t GetItemId() const { return m_usItemId; }
    std::uint16_t GetHandle() const { return m_usHandle; }
    bool IsLarge() const { return m_iLarge != 0; }
    // The item's "_DropItem_" node.
    NiNode* GetNode() const { return m_spNode; }
    // The item's name from its ItemInfo row; none when the id has no row.
    std::optional<std::string_view> GetName() const;

private:
    friend class DropItemManager;

    std::uint16_t m_usItemId = 0xFFFF;
    std::uint16_t m_usHandle = 0xFFFF;
    std::int32_t m_iLarge = 0;
    NiNodePtr m_spNode;
};

class DropItemManager {
public:
    static constexpr std::uint16_t kNoHandle = 0xFFFF;
    static constexpr const char* kNodeName = "_DropItem_";
    static constexpr const char* kGroundModel = "GrdNIFLarge";
    static constexpr const char* kLoopEffect = "GrdNIFLargeEffect_Loop";
    static constexpr const char* kOneShotEffect = "GrdNIFLargeEffect_Noloop";
    // The drop record of the server's message: u16 handle, u16 item id, u32 x, u32 y,
    // two bytes the client does not read, then the flags (bit 3: a large drop).
    static constexpr std::size_t kRecordSize = 15;
    static constexpr std::uint8_t kLargeDropFlag = 0x08;
    // Items farther than the view distance less this are hidden.
    static constexpr float kHideMargin = 1000.0f;

    DropItemManager();
    ~DropItemManager();
    DropItemManager(const DropItemManager&) = delete;
    DropItemManager& operator=(const DropItemManager&) = delete;

    // The one living instance, or null.
    static DropItemManager* GetInstance() { return ms_pkInstance; }

    // Makes the icon shader and loads the two glow models; true only when both loaded
    // (the one-shot glow is tried only after the looping one).
    bool Init();
    // Deletes every item, empties the caches, releases the glows and the shader.
    void Release();
    // Deletes every item (the map is released).
    void Clear();

    bool IsInitialized() const { return m_bInitialized; }

    // An item from the server's drop record (kRecordSize bytes or more), set on the ground
    // under its point; false for a short record or when Add fails.
    bool AddFromPacket(const std::uint8_t* record, std::size_t size);
    // Puts an item on the ground (below the field scene's drop-item root), replacing one
    // with the same handle. False for handle 0xFFFF, an id without a view row, or a model
    // or icon that cannot be read.
    bool Add(std::uint16_t itemId, std::uint16_t handle, bool large, const NiPoint3& position,
             bool oneShot);
    // False when no item has the handle.
    bool Remove(std::uint16_t handle);
    DropItem* FindByHandle(std::uint16_t handle) const;
    DropItem* FindByNode(const NiAVObject* node) const;

    // The distance pass of a frame, for the player standing at `viewer` with the view
    // distance `viewDistance`: items nearer than viewDistance - 1000 are shown, the
    // others hidden, and those beyond viewDistance removed.
    void Update(const NiPoint3& viewer, std::uint32_t viewDistance);

    // A new "_DropItem_" node holding a clone of the ground model `model` (of the item
    // folder's "GroundItem") whose first geometry shows the icon atlas `icon` (of the
    // menu folder's "Icon"), with a clone of the looping glow when `loop` is set and of
    // the one-shot glow too when `oneShot` is also set; null when the model or the icon
    // cannot be read.
    NiNodePtr BuildModel(std::string_view model, std::string_view icon, bool oneShot, bool loop);

    std::size_t GetCount() const { return m_kItems.size(); }
    const std::vector<std::unique_ptr<DropItem>>& GetItems() const { return m_kItems; }
    DynaminUV* GetShader() const { return m_spShader; }
    NiNode* GetLoopEffect() const { return m_spLoopEffect; }
    NiNode* GetOneShotEffect() const { return m_spOneShotEffect; }

private:
    NiNodePtr LoadGroundModel(std::string_view name) const;
    NiSourceTexture* GetIcon(std::string_view name);
    NiNode* GetModel(std::string_view name);

    static DropItemManager* ms_pkInstance;
    std::vector<std::unique_ptr<DropItem>> m_kItems;
    std::map<std::string, NiNodePtr, std::less<>> m_kModels;
    std::map<std::string, NiSourceTexturePtr, std::less<>> m_kIcons;
    NiNodePtr m_spLoopEffect;
    NiNodePtr m_spOneShotEffect;
    DynaminUVPtr m_spShader;
    bool m_bInitialized = false;
};
