// The dice board's moving parts in the demo data: the three dice (a pipped cube each, with
// an animation set of six throws, one per face, "MiniGame01_Dice<A|B|C>.kfm" in
// "ResChar\MiniGame0<n>_Dice", with sequences face x 100 + die), the board's effects under
// "ResEffect\" (the throw's streak, the betting-start and jackpot banners, the coin, the
// win burst, the button and result flashes: plain textured plates whose size and alpha are
// keyed, drawn from both sides because the board turns some of them over) and the dice
// game's interface sounds.

#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiKFMTool.h"
#include "engine/animation/NiPosKey.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "tools/combattext/CombatTextWriter.h"
#include "tools/demodata/DemoPicture.h"
#include "tools/demodata/DemoTables.h"
#include "tools/kf/KfWriter.h"
#include "tools/kfm/KfmWriter.h"
#include "tools/layout/LayoutWriter.h"
#include "tools/wav/WavWriter.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr float kDemoDicePi = 3.14159265f;
constexpr float kDemoDieHalf = 17.0f;
constexpr int kDemoDieCell = 32;
constexpr float kDemoThrowSeconds = 1.0f;
constexpr std::uint32_t kDemoDiceToneRate = 11025;

std::vector<std::uint8_t> DemoDiceSave(NiObject* object) {
    NiStream stream;
    stream.InsertObject(object);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        return {};
    }
    return std::vector<std::uint8_t>(block.get(), block.get() + size);
}

NiSourceTexturePtr DemoDiceTexture(const DemoPicture& picture) {
    NiPixelDataPtr pixels =
        new NiPixelData(picture.GetWidth(), picture.GetHeight(), NiPixelFormat::RGBA32, 1, 1);
    std::memcpy(pixels->GetPixels(0, 0), picture.GetPixels().data(), picture.GetPixels().size());
    NiSourceTexturePtr texture = new NiSourceTexture;
    texture->SetSourcePixelData(pixels);
    return texture;
}

// The six faces side by side, 32 x 32 each: ivory with red (one, four) or black pips.
DemoPicture DemoDieFaces() {
    DemoPicture picture(kDemoDieCell * 6, kDemoDieCell);
    const int spots[7][2] = {{8, 8}, {24, 8}, {8, 16}, {16, 16}, {24, 16}, {8, 24}, {24, 24}};
    const char* faces[6] = {"3", "05", "035", "0156", "01356", "012456"};
    for (int face = 0; face < 6; ++face) {
        const int x0 = face * kDemoDieCell;
        picture.Panel(x0, 0, kDemoDieCell, kDemoDieCell, 2, {246, 242, 228, 255}, {190, 184, 168, 255});
        const DemoColour pip = face == 0 || face == 3 ? DemoColour{200, 30, 30, 255} : DemoColour{30, 30, 30, 255};
        const int size = face == 0 ? 8 : 6;
        for (const char* c = faces[face]; *c; ++c) {
            const int* spot = spots[*c - '0'];
            picture.Fill(x0 + spot[0] - size / 2, spot[1] - size / 2, size, size, pip);
        }
    }
    return picture;
}

// A cube of the faces' picture: the face showing n looks along its outward axis, one
// along +z, six along -z, two +y, five -y, three +x, four -x.
NiPointer<NiTriShape> DemoDieBody() {
    struct Face {
        int m_iValue;
        NiPoint3 m_kNormal;
        NiPoint3 m_kRight;
        NiPoint3 m_kDown;
    };
    const Face faces[6] = {
        {1, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {6, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {2, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {5, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {3, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {4, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    };
    auto* positions = new NiPoint3[24];
    auto* uvs = new NiPoint2[24];
    auto* triangles = new std::uint16_t[36];
    for (int f = 0; f < 6; ++f) {
        const Face& face = faces[f];
        const float u0 = static_cast<float>(face.m_iValue - 1) / 6.0f;
        const float u1 = static_cast<float>(face.m_iValue) / 6.0f;
        const NiPoint3 centre = face.m_kNormal * kDemoDieHalf;
        const NiPoint3 right = face.m_kRight * kDemoDieHalf;
        const NiPoint3 down = face.m_kDown * kDemoDieHalf;
        const int base = f * 4;
        positions[base + 0] = centre - right - down;
        positions[base + 1] = centre + right - down;
        positions[base + 2] = centre - right + down;
        positions[base + 3] = centre + right + down;
        uvs[base + 0] = NiPoint2(u0, 0.0f);
        uvs[base + 1] = NiPoint2(u1, 0.0f);
        uvs[base + 2] = NiPoint2(u0, 1.0f);
        uvs[base + 3] = NiPoint2(u1, 1.0f);
        // Wound so that the renderer's back-face culling keeps the faces seen from outside
        // (the cube is drawn without a depth test, as every window is).
        const std::uint16_t corners[6] = {0, 1, 2, 2, 1, 3};
        for (int i = 0; i < 6; ++i) {
            triangles[f * 6 + i] = static_cast<std::uint16_t>(base + corners[i]);
        }
    }
    NiPointer<NiTriShape> shape = new NiTriShape(24, positions, nullptr, nullptr, uvs, 1, 0, 12, triangles);
    shape->SetName("DieBody");
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetBaseTexture(DemoDiceTexture(DemoDieFaces()));
    texturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    shape->AddProperty(texturing);
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    shape->AddProperty(material);
    return shape;
}

NiQuaternion DemoDiceTurn(float angle, const NiPoint3& axis) {
    NiQuaternion turn;
    turn.FromAngleAxis(angle, axis);
    return turn;
}

// The turn that brings the face of the value toward the camera (+z of the die's root).
NiQuaternion DemoFaceUp(int value) {
    switch (value) {
    case 2: return DemoDiceTurn(kDemoDicePi / 2.0f, NiPoint3(1, 0, 0));
    case 3: return DemoDiceTurn(-kDemoDicePi / 2.0f, NiPoint3(0, 1, 0));
    case 4: return DemoDiceTurn(kDemoDicePi / 2.0f, NiPoint3(0, 1, 0));
    case 5: return DemoDiceTurn(-kDemoDicePi / 2.0f, NiPoint3(1, 0, 0));
    case 6: return DemoDiceTurn(kDemoDicePi, NiPoint3(1, 0, 0));
    default: return NiQuaternion::IDENTITY;
    }
}

} // namespace

// Where die n (1-3) comes to rest, against the die's root: the board puts the root at
// (500, 350) of the board turned over about x, and the dice rest in the ring's well, over
// the result dice ("ResultDice01" ... at x 330, 380, 430, y 80, 36 wide).
NiPoint3 DemoDieRest(int die) {
    const float x = 348.0f + 50.0f * static_cast<float>(die - 1);
    const float y = 98.0f;
    return NiPoint3(x - 500.0f, 350.0f - y, 0.0f);
}

// The files of die n: its model, its six throws and the animation set.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> DemoDieFiles(int die) {
    const char letter = static_cast<char>('A' + die - 1);
    const std::string name = std::string("MiniGame01_Dice") + letter;
    const std::string folder = "ResChar/MiniGame0" + std::to_string(die) + "_Dice/";
    NiNodePtr root = new NiNode;
    root->SetName(name.c_str());
    NiNodePtr body = new NiNode;
    body->SetName("Die");
    body->AttachChild(DemoDieBody());
    root->AttachChild(body);
    NiTransformControllerPtr controller = new NiTransformController;
    controller->SetTarget(body);
    root->Update(0.0f);
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    files.emplace_back(folder + name + ".nif", DemoDiceSave(root));
    KfmWriter set;
    set.m_kModelPath = name + ".nif";
    set.m_kModelRoot = name;
    NiStream stream;
    const NiPoint3 rest = DemoDieRest(die);
    // Each die tumbles about its own axis from the throw's corner into its place.
    const NiPoint3 axes[3] = {NiPoint3(0.6f, 0.8f, 0.0f), NiPoint3(0.8f, 0.0f, 0.6f), NiPoint3(0.0f, 0.6f, 0.8f)};
    // The throw comes from the ring's top right corner (board 580 - 20 n, 40).
    const NiPoint3 start(80.0f - 20.0f * static_cast<float>(die), 310.0f, 0.0f);
    for (int value = 1; value <= 6; ++value) {
        KfWriter sequence("Throw" + std::to_string(value));
        KfWriter::TransformChannel channel;
        channel.m_kObjectName = "Die";
        const float times[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
        const float spins[6] = {2.5f, 1.9f, 1.3f, 0.7f, 0.25f, 0.0f};
        // From the corner in a falling arc that bounces twice before it settles.
        const float reach[6] = {0.0f, 0.45f, 0.8f, 0.95f, 1.02f, 1.0f};
        const float lift[6] = {0.0f, 30.0f, 0.0f, 12.0f, 0.0f, 0.0f};
        const NiQuaternion up = DemoFaceUp(value);
        for (int k = 0; k < 6; ++k) {
            const float t = times[k] * kDemoThrowSeconds;
            const NiPoint3 place = start + (rest - start) * reach[k] + NiPoint3(0.0f, lift[k], 0.0f);
            channel.m_kTranslations.push_back({t, place});
            channel.m_kRotations.push_back({t, up * DemoDiceTurn(spins[k] * kDemoDicePi, axes[die - 1])});
        }
        sequence.AddChannel(channel);
        sequence.AddTextKey(0.0f, "start");
        sequence.AddTextKey(kDemoThrowSeconds, "end");
        sequence.SetKeyRange(0.0f, kDemoThrowSeconds);
        sequence.SetCycleType(NiControllerSequence::CLAMP);
        stream.InsertObject(sequence.Build());
        set.AddSequence(static_cast<std::uint32_t>(value * 100 + die), (name + ".kf").c_str(), value - 1);
    }
    set.AddTransitionsBetweenAll(NiKFMTool::TRANS_DEFAULT_NONSYNC, 0.1f);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        return {};
    }
    files.emplace_back(folder + name + ".kf", std::vector<std::uint8_t>(block.get(), block.get() + size));
    files.emplace_back(folder + name + ".kfm", set.SaveBinary("2.0.0.0"));
    return files;
}

namespace {

// The picture of a plate: a soft disc, a ring, a four-pointed star or a streak, white (the
// material gives the colour), with an optional caption across it.
enum class DemoPlateShape { Disc, Ring, Star, Streak, Coin };

DemoPicture DemoPlatePicture(DemoPlateShape shape, int w, int h, const char* caption) {
    DemoPicture picture(static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h));
    const float cx = static_cast<float>(w) / 2.0f;
    const float cy = static_cast<float>(h) / 2.0f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / cx;
            const float dy = (static_cast<float>(y) + 0.5f - cy) / cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            float a = 0.0f;
            switch (shape) {
            case DemoPlateShape::Disc: a = 1.0f - r; break;
            case DemoPlateShape::Ring: a = 1.0f - std::fabs(r - 0.75f) * 6.0f; break;
            case DemoPlateShape::Star: a = 1.0f - std::min(std::fabs(dx), std::fabs(dy)) * 6.0f - r * 0.6f; break;
            case DemoPlateShape::Streak: a = (1.0f - std::fabs(dy) * 1.2f) * (1.0f - std::fabs(dx)); break;
            case DemoPlateShape::Coin: a = r < 0.9f ? 1.0f : 0.0f; break;
            }
            a = std::clamp(a, 0.0f, 1.0f);
            if (a > 0.0f) {
                std::uint8_t shade = 255;
                if (shape == DemoPlateShape::Coin && r > 0.7f) {
                    shade = 190;
                }
                picture.Fill(x, y, 1, 1, {shade, shade, shade, static_cast<std::uint8_t>(a * 255.0f)});
            }
        }
    }
    if (caption) {
        picture.Caption(0, 0, w, h, caption, {255, 255, 255, 255}, h / 3, true);
    }
    return picture;
}

// Keys of one float over time.
using DemoKeys = std::vector<std::pair<float, float>>;

NiFloatKeyLin* DemoFloatKeys(const DemoKeys& keys) {
    auto* animKeys = new NiFloatKeyLin[keys.size()];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        animKeys[i].m_fTime = keys[i].first;
        animKeys[i].m_fValue = keys[i].second;
    }
    return animKeys;
}

// A plate effect: a node named `name` holding a plate of the picture, w x h and centred,
// tinted `colour`, its alpha and its node's scale keyed (and the node moved along `moves`
// when given: (time, place) pairs).
struct DemoPlateSpec {
    const char* m_pcName;
    DemoPlateShape m_eShape;
    int m_iW;
    int m_iH;
    NiColor m_kColour;
    DemoKeys m_kAlpha;
    DemoKeys m_kScale;
    std::vector<std::pair<float, NiPoint3>> m_kMoves;
    const char* m_pcCaption = nullptr;
    // The board plays the effect turned half round about the view axis: the plate is laid
    // the other way round under it, so that its caption reads upright.
    bool m_bPlayedHalfTurned = false;
};

std::vector<std::uint8_t> DemoPlateEffect(const DemoPlateSpec& spec) {
    NiNodePtr root = new NiNode;
    root->SetName(spec.m_pcName);
    NiNodePtr mover = new NiNode;
    mover->SetName("Move");
    root->AttachChild(mover);
    LayoutQuadSpec quad;
    quad.m_kRect = {-static_cast<float>(spec.m_iW) / 2.0f, -static_cast<float>(spec.m_iH) / 2.0f,
                    static_cast<float>(spec.m_iW), static_cast<float>(spec.m_iH)};
    NiPointer<NiTriShape> plate = MakeLayoutQuads({quad});
    plate->SetName("Plate");
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetBaseTexture(DemoDiceTexture(DemoPlatePicture(spec.m_eShape, spec.m_iW, spec.m_iH, spec.m_pcCaption)));
    texturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    plate->AddProperty(texturing);
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetEmittance(spec.m_kColour);
    material->SetAlpha(1.0f);
    plate->AddProperty(material);
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
    plate->AddProperty(alpha);
    NiStencilPropertyPtr sides = new NiStencilProperty;
    sides->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    plate->AddProperty(sides);
    if (spec.m_bPlayedHalfTurned) {
        NiMatrix3 back;
        back.MakeZRotation(kDemoDicePi);
        plate->SetRotate(back);
    }
    mover->AttachChild(plate);

    NiFloatDataPtr alphaData = new NiFloatData;
    alphaData->ReplaceKeys(DemoFloatKeys(spec.m_kAlpha), static_cast<unsigned int>(spec.m_kAlpha.size()), LINKEY);
    NiPointer<NiAlphaController> fade = new NiAlphaController;
    fade->SetInterpolator(new NiFloatInterpolator(alphaData));
    fade->SetCycleType(NiTimeController::CLAMP);
    fade->SetBeginKeyTime(spec.m_kAlpha.front().first);
    fade->SetEndKeyTime(spec.m_kAlpha.back().first);
    fade->SetTarget(material);

    NiTransformDataPtr moveData = new NiTransformData;
    moveData->ReplaceScaleKeys(DemoFloatKeys(spec.m_kScale), static_cast<unsigned int>(spec.m_kScale.size()), LINKEY);
    if (!spec.m_kMoves.empty()) {
        auto* posKeys = new NiPosKeyLin[spec.m_kMoves.size()];
        for (std::size_t i = 0; i < spec.m_kMoves.size(); ++i) {
            posKeys[i].SetTime(spec.m_kMoves[i].first);
            posKeys[i].SetValue(spec.m_kMoves[i].second);
        }
        moveData->ReplacePosKeys(posKeys, static_cast<unsigned int>(spec.m_kMoves.size()), LINKEY);
    }
    auto* move = new NiTransformController(new NiTransformInterpolator(moveData));
    move->SetCycleType(NiTimeController::CLAMP);
    move->SetBeginKeyTime(spec.m_kScale.front().first);
    move->SetEndKeyTime(spec.m_kScale.back().first);
    move->SetTarget(mover);
    root->Update(0.0f);
    return DemoDiceSave(root);
}

void BuildDemoDiceSounds(DemoTables& tables) {
    // The dice game's interface sounds (the interface table's entries 32-45), short tones:
    // rising for the good news, a rattle of low notes for the dice.
    const struct {
        const char* m_pcName;
        std::vector<float> m_kNotes;
    } sounds[] = {
        {"DiceConnect", {392, 523}},          {"DiceStartBetting", {523, 659}},
        {"DiceBettingLogo", {523, 659, 784}}, {"DiceOutMoney", {880}},
        {"DiceChipsPiledUp_Pair", {1320, 1100}}, {"DiceChipsPiledUp_Single", {1320}},
        {"DiceBettingCheckUp", {660, 660}},   {"Cast_Clock", {1000}},
        {"Cast_Alarm", {1400, 1000, 1400}},   {"Dice_CoinClick", {1600}},
        {"DiceRoll_Pair", {180, 220, 160, 240, 200}}, {"DiceRoll_Single01", {260, 200}},
        {"DiceFinalResult", {659, 784}},      {"Dice_fanfare", {523, 659, 784, 1047, 784, 1047}},
    };
    for (const auto& sound : sounds) {
        tables.AddFile(std::string("ResSound/interface/") + sound.m_pcName + ".wav",
                       wav::WritePcmWav(1, kDemoDiceToneRate,
                                        wav::MakeMelody(kDemoDiceToneRate, sound.m_kNotes, kDemoDiceToneRate / 12)));
    }
}

} // namespace

void BuildDemoDiceEffects(DemoTables& tables) {
    for (int die = 1; die <= 3; ++die) {
        for (auto& [path, bytes] : DemoDieFiles(die)) {
            tables.AddFile(path, std::move(bytes));
        }
    }
    const NiColor gold(1.0f, 0.85f, 0.35f);
    const NiColor white(1.0f, 1.0f, 1.0f);
    // The throw: a warm streak that sweeps in and fades as the dice leave the hand.
    tables.AddFile("ResEffect/DiceThrow.nif",
                   DemoPlateEffect({"DiceThrow", DemoPlateShape::Streak, 260, 60, gold,
                                    {{0.0f, 0.0f}, {0.15f, 1.0f}, {0.6f, 0.8f}, {1.0f, 0.0f}},
                                    {{0.0f, 0.4f}, {0.4f, 1.2f}, {1.0f, 1.4f}},
                                    {{0.0f, NiPoint3(80.0f, 0.0f, 0.0f)}, {1.0f, NiPoint3(-60.0f, 0.0f, 0.0f)}}}));
    tables.AddFile("ResEffect/DiceBettingStart.nif",
                   combattext::BuildBannerNif("PLACE YOUR BETS", 255, 220, 90, 2.0f));
    tables.AddFile("ResEffect/DiceJackpot.nif", combattext::BuildBannerNif("JACKPOT!", 255, 200, 40, 3.0f));
    // The coin: a gold piece dropping onto the table.
    tables.AddFile("ResEffect/CoinBETTING.nif",
                   DemoPlateEffect({"CoinBETTING", DemoPlateShape::Coin, 40, 40, gold,
                                    {{0.0f, 1.0f}, {0.35f, 1.0f}, {0.5f, 0.0f}},
                                    {{0.0f, 1.4f}, {0.35f, 1.0f}, {0.5f, 1.0f}},
                                    {{0.0f, NiPoint3(0.0f, 90.0f, 0.0f)}, {0.35f, NiPoint3(0.0f, 0.0f, 0.0f)},
                                     {0.5f, NiPoint3(0.0f, 0.0f, 0.0f)}}}));
    // The win: a burst with the word across it, over the board's middle (the board turns it
    // half round).
    tables.AddFile("ResEffect/BetWin.nif",
                   DemoPlateEffect({"BetWin", DemoPlateShape::Star, 240, 240, gold,
                                    {{0.0f, 0.0f}, {0.2f, 1.0f}, {1.2f, 0.8f}, {1.8f, 0.0f}},
                                    {{0.0f, 0.2f}, {0.3f, 1.0f}, {1.8f, 1.3f}},
                                    {},
                                    "WIN!",
                                    true}));
    // A won kind's flash and a result die's flash: rings that open and fade.
    tables.AddFile("ResEffect/DiceGameBTN.nif",
                   DemoPlateEffect({"DiceGameBTN", DemoPlateShape::Ring, 80, 80, white,
                                    {{0.0f, 1.0f}, {0.7f, 0.0f}},
                                    {{0.0f, 0.4f}, {0.7f, 1.4f}}}));
    tables.AddFile("ResEffect/DiceGame_DiceResult.nif",
                   DemoPlateEffect({"DiceGame_DiceResult", DemoPlateShape::Disc, 72, 72, gold,
                                    {{0.0f, 1.0f}, {0.6f, 0.0f}},
                                    {{0.0f, 0.5f}, {0.6f, 1.3f}}}));
    BuildDemoDiceSounds(tables);
}
