#pragma once
// Generator of placeholder character assets: a skinned body per class and gender with its
// three levels of detail, the item link nodes and the face, eye, hair, name and collision
// markers; face, hair and item models (items with "Left" and "Right" parts); body sets;
// flat-colour DDS textures; the KF sequences and the KFM animation set of a class folder;
// the damage-shake controller file. Every name here is one the actor code looks up, so
// the demo data and the tests build their models from the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace charmodel {

// The 27 item link nodes of a body, in link-index order.
extern const char* const kLinkNames[27];
// Names the actor code finds in a body besides the links.
constexpr const char* kFaceNode = "#Face";
constexpr const char* kEyeNode = "EyeShape";
constexpr const char* kHairNode = "#Hair01";
constexpr const char* kCollisionNode = "#CD";
constexpr const char* kNameNode = "#Name01";
// The cameras a portrait of the body is drawn through.
constexpr const char* kPortraitCameras[3] = {"Zeduru01", "Zeduru02", "Zeduru03"};
// The node holding the lights a portrait of the body is lit by.
constexpr const char* kPortraitLight = "Zeduru Light";
constexpr const char* kBoneRoot = "Bip01";
constexpr const char* kLodNames[3] = {"LOD0", "LOD1", "LOD2"};
constexpr const char* kPartNames[3] = {"Body", "Leg", "Shoes"};
// The flat colour (red, green, blue) of the base map the body parts carry in their files.
constexpr std::uint8_t kBodyTextureColour[3] = {235, 225, 205};
// The node of a face model the shape attaches as the face.
constexpr const char* kFaceGroup = "LODGroup01";
// The sub-item model of every class folder (with "Left" and "Right" parts).
constexpr const char* kSubItemModel = "Dummy01";

// Where the bone root stands at a time of a one-second clip (x right, y back, z up in the
// body's own space: the figure faces -y).
struct PathKey {
    float m_fTime;
    float m_afPlace[3];
};
// How the weapon link is turned at a time of a one-second clip, in degrees: first tipped
// forward about the body's x axis (the blade, standing up, leans toward the front, -y; a
// negative tip leans it back over the shoulder), then turned about the upright axis (a
// positive turn carries a forward blade toward the body's left, +x).
struct SwingKey {
    float m_fTime;
    float m_fTip;
    float m_fTurn;
};
// One sequence of a class animation set: its code, its name and its text keys.
struct SequenceSpec {
    std::uint32_t m_uiCode;
    const char* m_pcName;
    std::vector<const char*> m_kTextKeys; // spread evenly over the clip
    // Played once and held at its end (the creation screen's greeting), else looped.
    bool m_bOnce = false;
    // The bone root's path; empty: a rise of one unit.
    std::vector<PathKey> m_kPath = {};
    // The weapon link's swing; empty: the link rests upright (every other sequence puts a
    // swung weapon back in the hand).
    std::vector<SwingKey> m_kSwing = {};
};
// The attacks' swing: the weapon is raised back over the shoulder, chopped forward and
// down (a little across the body to the left) and brought back upright.
const std::vector<SwingKey>& AttackSwing();
// Idle, battle stand, walk, run, jump, attacks (swinging the weapon), damage, death,
// gathering and emotes, with the stands, walks and runs of each class line and weapon
// variant, plus the stand 801100 every game-mode actor starts with.
const std::vector<SequenceSpec>& ClassSequences();
// The creation screen's idle (102010), greeting (102020, played once) and turn (102030):
// in its own folder they take the place of the class's battle stands of those codes.
const std::vector<SequenceSpec>& CreatePoseSequences();

// How a class line's placeholder body looks: the cloth colour of its base map, the torso's
// width, how far the arms stand out, a robe hanging from the waist (its length; 0 for
// none) and shoulder pads. The default is the fighter's plain tunic.
struct BodyLook {
    std::uint8_t m_aucCloth[3] = {kBodyTextureColour[0], kBodyTextureColour[1], kBodyTextureColour[2]};
    float m_fTorsoWidth = 22.0f;
    float m_fArmX = 14.0f;
    float m_fRobe = 0.0f;
    bool m_bPads = false;
};
// The look of a class folder ("Fighter", "Cleric", "Archer", "Mage", "Joker", "Sentinel")
// and gender: each class line its own colour and cut, a woman's torso narrower with a
// skirt. The male fighter wears the default.
BodyLook ClassBodyLook(const std::string& folder, bool male);

// One file of the generated tree: a data path with '/' separators and its bytes.
struct File {
    std::string m_kPath;
    std::vector<std::uint8_t> m_kBytes;
};

// The body NIF: root "Scene Root" > "Bip01" (animated bone) with the links and markers,
// the portrait cameras and lights, and "LOD0"-"LOD2" each holding "Body", "Leg" and
// "Shoes" geometry skinned to "Bip01" (the lower levels the same boxes with their corners
// shared; "LOD2" one shape of all three parts below the nested holders "Body" > "Leg" >
// "Shoes"); a bone level-of-detail controller on "Bip01" shows one level (level 0 as the
// file is read). Every geometry carries a texturing property. A set's lower levels are
// hidden (only level 0 is worn).
std::vector<std::uint8_t> BuildBodyNif(const BodyLook& look = {});
// A body set ("setNNN.nif"): only the three levels of body parts.
std::vector<std::uint8_t> BuildSetNif(const BodyLook& look = {});
// A hair model "HairNNN" of the style (0-4: short crop, crest, long at the back, two buns,
// a tall top); the style wraps around.
std::vector<std::uint8_t> BuildHairNif(const std::string& name, int style);
// The number of hair styles BuildHairNif knows (the class folders hold one model each).
constexpr int kHairStyles = 5;
// The face models and face textures of a class folder (numbers 1 and up; texture 0 is the
// body face's own).
constexpr int kFaceModels = 3;
// A small model named `name`: a node holding a textured geometry; with `twoParts` the node
// holds the children "Left" and "Right", each with its geometry; `eyeNode` adds an
// "EyeShape" child (face models).
std::vector<std::uint8_t> BuildPartNif(const std::string& name, bool twoParts, bool eyeNode = false);
// A face model "FaceNNN" of the style (0: the plain head, 1: a beard, 2: a broad head
// with a nose): the head in "LODGroup01" and its own "EyeShape".
std::vector<std::uint8_t> BuildFaceNif(const std::string& name, int style);
// A sword: a node named `name` holding grip, guard and blade, the blade standing up, with
// the weapon trail's key ("Type 0 Width 12") and its dummies "AftImgDummy0" and "AftImgDummy1".
std::vector<std::uint8_t> BuildSwordNif(const std::string& name);
// The marks by which a worn item's parts are drawn as effects.
enum class SwordMark {
    // A "NOOUTLINE" node holding a sheath of light ("<name>Glow") around the blade: the
    // wearer runs it as an effect while the sword is worn.
    NoOutline,
    // The node "<name>Flame" carries the extra data "#EF"; its child "<name>Flame01",
    // which holds that name, holds a sheath of flame around the blade: that part is drawn
    // without the cartoon shading and its outline.
    EffectNode,
};
// The sword of BuildSwordNif with its effect part marked.
std::vector<std::uint8_t> BuildMarkedSwordNif(const std::string& name, SwordMark mark);
// An upgradable item: its mesh in "LODGroup01" (two parts: "LODGroup02" in "Left" and
// "LODGroup03" in "Right") and the effect points "WUP01" and "WUP02", plus a node "WUP1"
// that is no effect point.
std::vector<std::uint8_t> BuildUpgradeItemNif(const std::string& name, bool twoParts);
// A mini monster: "Left" and "Right" (one for "Chest", one for "Chest_R"), each with its
// mesh and the node "Mini" its marks hang on.
std::vector<std::uint8_t> BuildMiniMonsterNif(const std::string& name);
// An upgrade texture effect ("UpgradeTexEffNN.nif"): a geometry whose texturing carries a
// dark, a detail and a glow map (without images), and an "EffectNode".
std::vector<std::uint8_t> BuildUpgradeTexEffectNif();
// A node whose transform controller the actors shake on damage.
std::vector<std::uint8_t> BuildDamageShakeNif();
// A 4 x 4 DDS of one colour.
std::vector<std::uint8_t> BuildFlatDds(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Every file of one class folder ("Fighter", male or not) below "ResChar/<folder>-m/":
// the body "<folder>-m.nif", the KF file "<folder>-m.kf", the animation set
// "<folder>-m.kfm", faces "Face001.nif" to "Face003.nif" (the face in "LODGroup01", its own
// "EyeShape"), face textures "<folder>-m-face000.dds" to "-face003.dds" (skin tones) and
// the eye texture "EyeShape000.dds", the hair models "Hair001.nif" to "Hair005.nif" (one
// per style) with their texture "Hair001.dds", the sub-item model "Dummy01.nif", the bare
// set "set255.nif" and the sets 1 and 2, all in the class's look.
// `extra` sequences are added to the class's own (the select screen's poses); one with a
// code the class has takes that sequence's place (the creation screen's poses).
std::vector<File> BuildClassFolder(const std::string& folder, bool male,
                                   const std::vector<SequenceSpec>& extra = {});
// The bodies of the demo monsters: a person (the class body), a slime, a wolf on four
// legs, a crab with claws and a hooded archer with a bow; and the gamble house's objects:
// a dice table with the seats "Avatar01" (its front) to "Avatar04" round it and a slot
// machine with its seat "Avatar01" in front (seat nodes under the model's root).
enum class MobShape { Person, Slime, Wolf, Crab, Archer, DiceTable, SlotMachine };
// A monster's body NIF. A person is the class body (BuildBodyNif); every other shape has
// the class body's nodes (the animated "Bip01" with the links, "#CD", "#Name01", the
// portrait cameras and lights, its face toward -y) and a skinned mesh of its own, whose
// texture coordinates pick the colours of the monster's skin (BuildMobSkinDds of the
// colour, which the file also carries). A bone level-of-detail controller on "Bip01"
// shows that mesh at levels 0 and 1 and, at level 2, a mesh of fewer boxes in the same
// size and colours (small details left out, neighbouring boxes made one), held below the
// "#EF" node "FarBody" > "FarBodyPlain" so that the cartoon shading draws it without the
// outline.
std::vector<std::uint8_t> BuildMobBodyNif(MobShape shape, std::uint8_t red, std::uint8_t green,
                                          std::uint8_t blue);
// A monster's skin: 16 x 16 texels of 4 x 4 blocks of one colour each, the colour given
// first, then a darker and a lighter shade of it, and the colours of eyes, glints, wood,
// strings, faces and mouths.
std::vector<std::uint8_t> BuildMobSkinDds(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// A mob's folder "ResChar/<folder>/": the animated body "<folder>.nif" of the shape,
// "<folder>.kf" and "<folder>.kfm" with the class sequences, and the skin "<folder>.dds"
// (of one colour for a person).
std::vector<File> BuildMobFolder(const std::string& folder, std::uint8_t red,
                                 std::uint8_t green, std::uint8_t blue,
                                 MobShape shape = MobShape::Person);
// A mover's model: a cart with the driver's seat "#Chair", a passenger's seat "#Chair03"
// whose canopy "HideSlot03" shows only while it is taken, and the grade effect's node
// "EFNODE" (extra text "Scale 150").
std::vector<std::uint8_t> BuildMoverNif();
// A mover's folder "ResChar/<folder>/": that model, "<folder>.kf" and "<folder>.kfm" with
// the class sequences (idle, walk and run among them).
std::vector<File> BuildMoverFolder(const std::string& folder);
// A still object of the map (a door, a gathering object): one box of the size on the
// animated bone root, the skin "<folder>.dds" of one colour and its own sequences.
struct PropSpec {
    float m_fWidth;
    float m_fDepth;
    float m_fHeight;
    std::uint8_t m_aucColour[3];
    std::vector<SequenceSpec> m_kSequences;
};
std::vector<File> BuildPropFolder(const std::string& folder, const PropSpec& prop);
// The character select screen's poses of a class line (1-5) and gender, one per slot
// (0-5) and phase: idle (10), selected (20, played once), selected idle (30); code = line
// x 10^7 + (1 male, 2 female: the gender flag set or clear) x 10^5 + slot x 1000 + phase.
std::vector<SequenceSpec> SelectPoseSequences(int line, bool male);

} // namespace charmodel
