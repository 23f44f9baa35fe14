#pragma once
// Writes door files (".sbi"): i32 record count, then per door a 32-byte NUL-padded name
// and six i32 (x0, y0, x1, y1 — an inclusive cell rectangle —, mask byte count, mask
// offset), then the mask blob with each door's closed mask followed by its open mask.
// Mask byte j covers 8 cells of row y0 + j div (W / 8), from column
// x0 + (8·j) mod W, least significant bit first (W = x1 - x0 + 1).

#include <cstdint>
#include <string>
#include <vector>

class DoorBlockWriter {
public:
    struct Door {
        std::string m_kName;
        std::int32_t m_iX0 = 0;
        std::int32_t m_iY0 = 0;
        std::int32_t m_iX1 = 0;
        std::int32_t m_iY1 = 0;
        std::vector<std::uint8_t> m_kClosedMask;
        std::vector<std::uint8_t> m_kOpenMask; // as long as the closed mask
    };

    // A door over the rectangle whose closed mask blocks every cell and whose open mask
    // frees every one. Its columns should be a multiple of 8.
    static Door SolidDoor(std::string name, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                          std::int32_t y1);

    // Adds a door; its masks go into the blob in the order added.
    void Add(Door door);
    std::vector<Door>& GetDoors() { return m_kDoors; }

    std::vector<std::uint8_t> Build() const;

private:
    std::vector<Door> m_kDoors;
};
