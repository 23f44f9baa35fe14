#pragma once
// Writes 8-bit RGB pictures as PNG files (the reference screenshots of the rendering
// tests) and encodes RGBA pictures (the demo data's emblem atlases). The reader is
// NiPNGReader.

#include <cstdint>
#include <string>
#include <vector>

// `rgb` holds height rows of width RGB triples, top row first. False when the size does
// not match or the file cannot be written.
bool NiWritePNGFile(const std::string& path, std::uint32_t width, std::uint32_t height,
                    const std::vector<std::uint8_t>& rgb);
// The PNG bytes of an 8-bit RGBA picture (`rgba`: height rows of width RGBA quadruples, top
// row first); empty when the size does not match or the encoder fails.
std::vector<std::uint8_t> NiEncodePNGRgba(std::uint32_t width, std::uint32_t height,
                                          const std::vector<std::uint8_t>& rgba);
