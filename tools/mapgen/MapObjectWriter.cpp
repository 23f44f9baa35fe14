/*
 * Turns a map-object description into line-based text. Lines are emitted in a fixed order, with
 * counts written ahead of the entries they cover. Bad names and overlong lines do not stop the
 * writing; they are remembered, and the finished text is then replaced by an empty string.
 */
#include "tools/mapgen/MapObjectWriter.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace mapgen {

namespace {

constexpr std::size_t kMaxLineLength = 255; // its line feed included

// The shortest text that reads back as the same float.
std::string Number(float value) {
    char buffer[32];
    // Nine significant digits are enough for any finite float. 0.85f stops at six as "0.85", while
    // 16777216 needs eight.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof(buffer), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) {
            break;
        }
    }
    return buffer;
}

// Names share lines with counts, separated by a space, so whitespace inside one would split it
// into two fields.
bool IsName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '\0') {
            return false;
        }
    }
    return true;
}

class Lines {
public:
    void Add(const std::string& line) {
        // The line feed counts, so 254 characters fit and 255 do not. Once false, the flag stays
        // false.
        m_bFits = m_bFits && line.size() + 1 <= kMaxLineLength;
        m_kText += line;
        m_kText += '\n';
    }
    void Add(const std::string& keyword, const Rgb& colour) {
        Add(keyword + " " + Number(colour[0]) + " " + Number(colour[1]) + " " + Number(colour[2]));
    }
    bool Fits() const { return m_bFits; }
    // Moves the text out, so call it once, after the last line is added.
    std::string Take() { return std::move(m_kText); }

private:
    std::string m_kText;
    bool m_bFits = true;
};

} // namespace

std::string WriteMapObjectFile(const MapObjectSpec& spec) {
    Lines lines;
    bool names = true;
    const auto models = [&](const char* keyword, const std::vector<std::string>& list) {
        // An empty list still writes its keyword with a count of 0.
        lines.Add(std::string(keyword) + " " + std::to_string(list.size()));
        for (const std::string& model : list) {
            names = names && IsName(model);
            lines.Add(model);
        }
    };
    lines.Add("zrmd0_5");
    lines.Add(spec.m_kSky ? "Sky 1" : "Sky 0");
    if (spec.m_kSky) {
        names = names && IsName(*spec.m_kSky);
        lines.Add(*spec.m_kSky);
    }
    models("Water", spec.m_kWater);
    models("GroundObject", spec.m_kGroundObjects);
    lines.Add("GlobalLight", spec.m_kGlobalLight);
    lines.Add("Fog " + Number(spec.m_fFogDepth) + " " + Number(spec.m_kFogColor[0]) + " " +
              Number(spec.m_kFogColor[1]) + " " + Number(spec.m_kFogColor[2]));
    lines.Add("BackGroundColor", spec.m_kBackgroundColor);
    lines.Add("Frustum " + Number(spec.m_fFrustum));
    for (const MapObjectBlock& block : spec.m_kDataObjects) {
        names = names && IsName(block.m_kModel);
        // The count equals the number of placement lines that follow, each holding translation,
        // rotation and then scale.
        lines.Add(block.m_kModel + " " + std::to_string(block.m_kPlacements.size()));
        for (const MapObjectPlacement& placement : block.m_kPlacements) {
            std::string line;
            for (float value : placement.m_afTranslation) {
                line += Number(value) + " ";
            }
            for (float value : placement.m_afRotation) {
                line += Number(value) + " ";
            }
            lines.Add(line + Number(placement.m_fScale));
        }
    }
    if (spec.m_bEndLine) {
        lines.Add("DataObjectLoadingEnd");
    }
    // Unlike the sky, which writes "Sky 0" when absent, an unset light colour leaves no line at
    // all.
    if (spec.m_kAmbient) {
        lines.Add("DirectionLightAmbient", *spec.m_kAmbient);
    }
    if (spec.m_kDiffuse) {
        lines.Add("DirectionLightDiffuse", *spec.m_kDiffuse);
    }
    if (!names || !lines.Fits()) {
        return {};
    }
    return lines.Take();
}

} // namespace mapgen
