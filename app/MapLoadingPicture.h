#pragma once
// The loading picture of a map, as the loading and link screens and the game framework's
// loading frames find it: the map's MapViewInfo row names the picture, a file in the
// menu folder's "Loading" folder.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class DataRow;

class MapLoadingPicture {
public:
    // Offset of the loading-picture name in a MapViewInfo row.
    static constexpr std::size_t kPictureNameOffset = 132;

    // The MapViewInfo row of the map with that name (12-byte field at row offset 2); empty
    // when there is none or the table is not loaded.
    static DataRow FindMapViewRow(std::string_view mapName);
    // The MapViewInfo row with that map index; empty when the index is not valid.
    static DataRow GetMapViewRowById(std::uint16_t usMap);

    // The path of a picture: "<menu folder>Loading\<name>.png" when that file can be opened
    // for reading, else the same with ".tga". Empty for an empty name or one that would
    // leave the folder (a separator or "..").
    static std::string FindPicturePath(std::string_view name);
};
