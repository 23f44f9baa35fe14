#pragma once
// The world configuration list: named configuration objects ("WorldSetting",
// "GlowScreenEffect", ...) with their values, loaded at start-up from "Default.conf", a
// file in the Windows profile format:
//
//   [Section]          one object per section, the section name is its name
//   Key=Value          one value of the object; blanks around key and value are dropped
//   ; comment          lines starting with ';' or '#' are ignored, as are blank lines
//
// Until the reflected configuration classes exist the values are kept as texts; a
// boolean reads "TRUE"/"FALSE" (any case) or a number.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

class CWorldConfig {
public:
    explicit CWorldConfig(std::string name) : m_kName(std::move(name)) {}
    const std::string& GetName() const { return m_kName; }
    // The value's text, or null when the object has no such key (letter case ignored).
    const std::string* FindValue(std::string_view key) const;
    // The value as a boolean; false when missing or not a boolean.
    bool GetBool(std::string_view key, bool& value) const;
    void SetValue(std::string_view key, std::string value);
    std::size_t GetValueCount() const { return m_kValues.size(); }

private:
    std::string m_kName;
    std::map<std::string, std::string> m_kValues; // key in upper case
};

class WorldConfigList {
public:
    // Reads a profile file (a data path) and adds or updates its objects. False when the
    // file is missing, unreadable, larger than 1 MiB or holds a malformed line (a line
    // outside a section, a section header without ']', a value line without '='); the
    // objects read before the bad line stay.
    bool Load(std::string_view path);
    // The same on text already in memory.
    bool LoadText(std::string_view text);
    // The object of that name (letter case ignored), or null.
    CWorldConfig* Find(std::string_view name);
    std::size_t GetCount() const { return m_kObjects.size(); }
    void Clear() { m_kObjects.clear(); }

private:
    std::map<std::string, CWorldConfig> m_kObjects; // name in upper case
};

// The process-wide list.
WorldConfigList* GetWorldConfigList();
