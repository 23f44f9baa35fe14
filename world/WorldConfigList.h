#pragma once
// The world configuration list: every live configuration object (the field scene's
// "WorldSetting", the screen effects), found by name, and the loading of a configuration
// file into all of them. A file is in the profile ("ini") format: one section per object
// (its name), one key per property of its class; section and key names match in any
// letter case, values do not.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CBaseObject;

// The text a configuration read gives for a key the file does not have.
inline constexpr std::string_view kConfigStringDefault = "STRING_DEFAULT";
// The longest configuration value read.
inline constexpr std::size_t kConfigValueLength = 255;

class WorldConfigList {
public:
    // The first registered object whose name is exactly `name` (same bytes), else null.
    CBaseObject* Find(std::string_view name) const;
    // Appends the object; false for null, for an object already registered and when
    // another registered object has the same name.
    bool Add(CBaseObject* object);
    // Removes the object's first occurrence; false when it is not registered.
    bool Remove(CBaseObject* object);

    // Sets every registered object's properties from the file (a data path): for each
    // object in registration order and each property of its class in name order, the
    // key's text is converted by the property's type: bool is true exactly for "TRUE";
    // int and unsigned int take the text's leading integer (0 without one); float its
    // leading number. A missing key, or one whose text is "STRING_DEFAULT", leaves the
    // property as it is. False when the file does not exist, and, at once, for an
    // object without a class descriptor or a property of another type; what was set
    // before stays set.
    bool Load(std::string_view path);

    std::size_t GetCount() const { return m_kObjects.size(); }
    CBaseObject* GetAt(std::size_t index) const {
        return index < m_kObjects.size() ? m_kObjects[index] : nullptr;
    }

private:
    std::vector<CBaseObject*> m_kObjects; // not owned: owners remove theirs before deleting
};

// The process-wide list.
WorldConfigList* GetWorldConfigList();

// True when a file exists at `path` (a data path).
bool ConfigFileExists(std::string_view path);
// Reads `key` of `section` of the file at `path`, cut to `maxLength` characters, with
// `defaultText` for a missing key. False without reading for a null default, and when
// the text read is "STRING_DEFAULT".
bool ReadConfigValue(std::string_view path, std::string_view section, std::string_view key,
                     std::string& value, std::size_t maxLength, const char* defaultText);
