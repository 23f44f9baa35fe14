#pragma once
// Writes the files of the floating combat texts and the screen overlays the way the client
// reads them, for the demo data, the tests and the benchmarks:
//
//   ResEffect\Number.nif         the digit pictures of the six colour sets ("W20p00" ...
//                                "W20p09", "R20p..", "Y20p..", "G20p..", "S00" .., "H00" ..)
//                                and the words "Miss", "Block", "Resist", "Immune": one
//                                textured quad each, its colour in its material
//   ResCtrl\NormalHitCtrl.nif    the rise ("Move") and fade ("Plane01"'s material) of a hit
//   ResCtrl\CriticalHitCtrl.nif  the same for criticals, with "noise" and "size"
//   ResEffect\CriticalEffect.nif the critical banner: a flashing panel
//   result banners                a coloured panel with a word, fading in and out
//   ResEffect\BlindEffect.dds    the blind vignette: opaque in the middle, clear at the edge
//
// The pictures are drawn from a small block font of our own (3 x 5 cells, M, N and W 5 x 5).

#include <cstdint>
#include <string>
#include <vector>

namespace combattext {

// The rise and fade of one hit's digits (seconds); the life of a number is the end key
// time of its rise.
struct HitTiming {
    float m_fRiseTime = 0.3f;
    float m_fLife = 1.2f;
    float m_fFadeStart = 0.8f;
    // Pixels the digits rise (screen y is downwards).
    float m_fRise = 24.0f;
};

// The size in pixels of one digit of a set (0-5), and of a word.
void DigitSize(int set, std::uint32_t& width, std::uint32_t& height);
void WordSize(const char* word, std::uint32_t& width, std::uint32_t& height);

// "Number.nif" without the named objects (a test's missing template).
std::vector<std::uint8_t> BuildNumberNif(const std::vector<std::string>& omit = {});
// "NormalHitCtrl.nif" or "CriticalHitCtrl.nif"; `omit` names an object to leave out.
std::vector<std::uint8_t> BuildHitCtrlNif(bool critical, const HitTiming& timing = {},
                                          const std::string& omit = {});
// Where an overlay's middle stands from its node (pixels, y downwards), whether its alpha
// pulses in a loop (dim, full, dim over the seconds) rather than coming in, holding and
// going out once, and the turn its node is played with (a matrix that may scale too): the
// plate is laid out under the inverse of it, so that turned it faces the screen upright.
struct OverlayLook {
    float m_fCentreX = 0.0f;
    float m_fCentreY = 0.0f;
    bool m_bPulse = false;
    float m_afPlayedTurn[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // rows
    // A banner's word on a clear ground instead of its dark plate.
    bool m_bClearGround = false;
};
// A banner: a panel of the colour with the word on it, its alpha animated over
// `seconds` (in, hold, out).
std::vector<std::uint8_t> BuildBannerNif(const char* word, std::uint8_t red, std::uint8_t green,
                                         std::uint8_t blue, float seconds, const OverlayLook& look = {});
// A quiz mark: a ring (right) or a cross (wrong) of the colour, `size` pixels square on a
// clear ground, centred on its node, its alpha animated over `seconds` as a banner's.
std::vector<std::uint8_t> BuildQuizMarkNif(bool right, std::uint8_t red, std::uint8_t green,
                                           std::uint8_t blue, float seconds, std::uint32_t size = 192,
                                           const OverlayLook& look = {});
// The blind vignette (size x size, alpha from 255 in the middle to 0 at the edge).
std::vector<std::uint8_t> BuildBlindTexture(std::uint32_t size = 64);

} // namespace combattext
