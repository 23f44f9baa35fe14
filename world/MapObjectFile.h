#pragma once
// The map-object file ("zrmd"): a line-oriented text that lists what a map is made of
// beyond its terrain. Lines, in this fixed order:
//
//   zrmd0_5                      the version tag (the only one accepted)
//   Sky n                        n not 0: one line with the sky model follows
//   Water n                      n lines, one water model each
//   GroundObject n               n lines, one ground model each
//   GlobalLight r g b
//   Fog depth r g b
//   BackGroundColor r g b
//   Frustum distance             above 20000 taken as 20000
//   <model> <count>              data-object blocks, each with count lines of eight
//   tx ty tz qx qy qz qw scale     numbers (translation, quaternion, uniform scale)
//   DataObjectLoadingEnd         ends the blocks (so does the end of the file)
//   DirectionLightAmbient r g b  optional
//   DirectionLightDiffuse r g b  optional
//
// Tokens are separated by white space; numbers are read as the C library reads them (the
// leading number of a token). A line holds at most 255 characters, its line feed
// included; a carriage return before the line feed is dropped. Keywords are compared
// exactly with the first token of their line.
//
// Reading stops at the first fault with everything read before it kept, so a map load
// can build what came before the fault as the game always has; the result names the
// section the fault lies in and the line. A count never makes the reader reserve room or
// read beyond the lines that are there.
//
// The second form is the fog scan of a reload: every token that reads "Fog" in any case
// (tokens split at blanks, tabs, line ends, "#" and the zero character) is followed by
// the fog depth.

#include "engine/core/NiColor.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiQuaternion.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MapObjectFile {
public:
    static constexpr const char* kVersionTag = "zrmd0_5";
    static constexpr std::size_t kMaxLineLength = 255; // its line feed included
    static constexpr float kMaxViewDistance = 20000.0f;
    // Larger files are refused before they are read (a map holds some thousands of
    // objects, well below this).
    static constexpr std::size_t kMaxFileSize = 64u << 20;

    // The parts of the file in their order; a read that stops names the part it stopped
    // in, and every part before it is complete.
    enum class Section {
        Version,
        Sky,
        Water,
        GroundObject,
        GlobalLight,
        Fog,
        BackGroundColor,
        Frustum,
        DataObjects,
        Complete, // the blocks are read; the optional light lines never fail
    };

    struct Instance {
        NiPoint3 m_kTranslation;
        NiQuaternion m_kRotation; // as written: x, y, z, then w
        float m_fScale = 1.0f;    // as written; placing uses its absolute value
    };

    struct DataObject {
        std::string m_kModel;
        std::int32_t m_iCount = 0;          // as written (negative: no instance lines)
        std::vector<Instance> m_kInstances; // the lines read (fewer after a fault)
    };

    std::int32_t m_iSkyCount = 0; // as written; not 0 means one sky line
    std::string m_kSky;
    std::vector<std::string> m_kWater;
    std::vector<std::string> m_kGroundObjects;
    NiColor m_kGlobalLight;
    float m_fFogDepth = 0.0f;
    NiColor m_kFogColor;
    NiColor m_kBackgroundColor;
    float m_fFrustum = 0.0f; // as written; see GetViewDistance
    std::vector<DataObject> m_kDataObjects;
    bool m_bEndLine = false; // the blocks ended with "DataObjectLoadingEnd"
    bool m_bHasAmbient = false;
    NiColor m_kAmbient; // black without the line
    bool m_bHasDiffuse = false;
    NiColor m_kDiffuse; // black without the line

    // How far the read got.
    struct Result {
        Section m_eReached = Section::Version;
        std::size_t m_uiLine = 0; // the line at fault (1 for the first; for a missing
                                  // line the one after the last); 0 when complete
        std::string m_kError;     // empty when complete

        bool Ok() const { return m_eReached == Section::Complete; }
        // Every line of the section was read (the section lies before the fault).
        bool HasRead(Section section) const { return section < m_eReached; }
    };

    // Reads the text into this (replacing what it held).
    Result Read(std::string_view text);
    // Reads a data path; a file that does not open or is too large stops at the version.
    Result Load(std::string_view path);

    // The view distance the map asks for: the Frustum value, at most 20000 (a value that
    // is not a number counts as the most).
    float GetViewDistance() const;

    // The fog depths of the reload scan, in file order.
    static std::vector<float> ScanFogDepths(std::string_view text);
    // The same for a data path; false (and none) when it does not open.
    static bool ScanFogDepthsFile(std::string_view path, std::vector<float>& depths);

    // The file's text: read whole, at most kMaxFileSize bytes; false when it does not open
    // or is larger.
    static bool ReadText(std::string_view path, std::string& text);
};
