// The guild emblems of the demo data: twenty emblem atlases (in "ResMenu\Icon\Png":
// "GuildEmblem000.png" ... "GuildEmblem019.png", 256 x 256, eight outline colours in the
// rows, eight symbols in the columns), so that the picker has three pages and its last
// one half full, and the picker's texts.

#include "engine/devices/NiPNGWriter.h"
#include "tools/demodata/DemoTables.h"
#include "tools/demodata/IconPictures.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kEmblemAtlasCount = 20;
constexpr std::uint32_t kEmblemAtlasSide = 256;
constexpr std::uint32_t kEmblemCell = 32;
constexpr std::uint32_t kEmblemSide = kEmblemAtlasSide / kEmblemCell;

// The outline colours, one per atlas row.
constexpr DemoColour kEmblemOutlines[kEmblemSide] = {
    {220, 50, 50, 255},  {240, 140, 30, 255}, {240, 220, 60, 255}, {60, 200, 80, 255},
    {60, 200, 220, 255}, {70, 110, 230, 255}, {170, 80, 220, 255}, {235, 235, 235, 255},
};

// The picker's texts (third text table).
const struct {
    std::uint32_t m_uiId;
    const char* m_pcText;
} kEmblemTexts[] = {
    {0x99F0E4FC, "길드 문장"},
    {0xEA533926, "테두리 색"},
    {0x2E533E7C, "문장 모양"},
    {0xC44F1605, "문장을 고르세요."},
    {0x2C3B4F9B, "확인"},
    {0x1B4C4C56, "이전 페이지"},
    {0x2E3F4AAA, "다음 페이지"},
    {0x73A38DDB, "문장을 선택해 주세요."},
    {0xC0EE4A29, "길드 마스터만 문장을 바꿀 수 있습니다."},
    {0x4FA1A77A, "문장을 바꿀 수 없습니다."},
    {0x73A0EFE7, "길드 문장이 바뀌었습니다."},
};

// Atlas `n`: symbol s of row r is a picture of its own (going round the pictures) in the
// row's colour, on the slot's dark backing inside a two-texel frame of that colour.
std::vector<std::uint8_t> EmblemAtlas(std::uint32_t n) {
    constexpr auto pictures = static_cast<std::uint32_t>(IconPicture::CornerDiamond);
    std::vector<std::optional<IconSpec>> cells(kEmblemSide * kEmblemSide);
    for (std::uint32_t r = 0; r < kEmblemSide; ++r) {
        for (std::uint32_t s = 0; s < kEmblemSide; ++s) {
            cells[r * kEmblemSide + s] = IconSpec{
                static_cast<IconPicture>((n * kEmblemSide + s) % pictures), kEmblemOutlines[r]};
        }
    }
    std::vector<std::uint8_t> rgba =
        PaintIconAtlas(kEmblemAtlasSide, kEmblemAtlasSide, kEmblemCell, cells, &kIconSlot);
    for (std::uint32_t y = 0; y < kEmblemAtlasSide; ++y) {
        for (std::uint32_t x = 0; x < kEmblemAtlasSide; ++x) {
            const std::uint32_t cx = x % kEmblemCell;
            const std::uint32_t cy = y % kEmblemCell;
            if (cx < 2 || cy < 2 || cx >= kEmblemCell - 2 || cy >= kEmblemCell - 2) {
                const DemoColour& c = kEmblemOutlines[y / kEmblemCell];
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kEmblemAtlasSide + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
            }
        }
    }
    return rgba;
}

std::vector<std::uint8_t> EmblemPngBytes(std::uint32_t width, std::uint32_t height,
                                         const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> bytes = NiEncodePNGRgba(width, height, rgba);
    if (bytes.empty()) {
        // The picture is the program's own: one that cannot be encoded is a bug to fix.
        std::fprintf(stderr, "demodata: an emblem atlas cannot be encoded\n");
        std::abort();
    }
    return bytes;
}

} // namespace

void BuildDemoGuildEmblems(DemoTables& tables) {
    for (std::uint32_t n = 0; n < kEmblemAtlasCount; ++n) {
        char name[64];
        std::snprintf(name, sizeof(name), "ResMenu/Icon/Png/GuildEmblem%03u.png", n);
        tables.AddFile(name, EmblemPngBytes(kEmblemAtlasSide, kEmblemAtlasSide, EmblemAtlas(n)));
    }
    for (const auto& text : kEmblemTexts) {
        AddDemoText(tables, "TextData3.zrn", text.m_uiId, DemoText(text.m_pcText));
    }
}
