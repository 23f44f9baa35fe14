#pragma once
// The pictures of the demo's icons: items, skills, actions, abnormal states, the main
// menu bar's buttons and the marks laid over item icons, each painted with IconPainter
// (32 x 32 design units, scaled to the cell). A picture may take a tint (a potion's
// liquid, a gem's stone, a book's cover); a picture of the same kind in another tint is
// another icon.

#include "tools/demodata/IconPainter.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class IconPicture {
    // Items.
    Sword,
    Bow,
    Staff,
    Claw,
    Axe,
    Pickaxe,
    Shield,
    Armour,
    Boot,
    Ring,
    Necklace,
    Potion,
    Scroll,
    Letter,
    Book,
    Gem,
    Coins,
    Pouch,
    Chest,
    Key,
    Card,
    CardBack,
    Flag,
    House,
    Chair,
    Vase,
    Medal,
    Meat,
    Horseshoe,
    Star,
    Capsule,
    Crate,
    Paw,
    Ore,
    Ticket,
    // Skills.
    Slash,
    Burst,
    Charge,
    Target,
    Leaf,
    Heal,
    Drop,
    Swirl,
    CrossedSwords,
    // Actions and emotes.
    Hand,
    Smile,
    Tear,
    Note,
    Footsteps,
    Trade,
    Party,
    Speech,
    Envelope,
    // Abnormal states.
    Skull,
    Halo,
    Daze,
    // The main menu bar.
    Gear,
    Person,
    TwoHeads,
    Question,
    Gift,
    ChevronsRight,
    ChevronsLeft,
    // Marks over an item's icon (transparent elsewhere).
    CornerDiamond,
    CornerQuest,
    CornerLock,
    CornerLink,
    CornerArrow,
    CornerSparkle,
    // The quest window's daily mark, after the pictures guild emblems go round.
    Sun,
};

struct IconSpec {
    IconPicture m_ePicture;
    DemoColour m_kTint;
};

// The picture's shapes on the painter.
void DrawIconPicture(IconPainter& painter, const IconSpec& spec);

// The usual backgrounds: an item or skill slot's dark slate, and the lighter one of a
// button under the mouse.
extern const IconPainter::Background kIconSlot;
extern const IconPainter::Background kIconSlotLit;

// An atlas of square cells, `width` x `height` texels, as RGBA rows: cell i (row by row)
// shows `cells[i]` on the background (none: transparent). A cell the list leaves empty
// shows one of a few common things (a gem, a potion, a book...) in a tint of its own, so
// that no two cells look alike.
std::vector<std::uint8_t> PaintIconAtlas(std::uint32_t width, std::uint32_t height,
                                         std::uint32_t cell,
                                         const std::vector<std::optional<IconSpec>>& cells,
                                         const IconPainter::Background* background);
// A tint for the n-th cell of a kind: colours going round the hue circle.
DemoColour IconFillerTint(std::uint32_t n);
