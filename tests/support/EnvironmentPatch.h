#pragma once
// Sets or unsets environment variables for the object's life; the earlier values come
// back when it goes.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class EnvironmentPatch {
public:
    EnvironmentPatch() = default;
    EnvironmentPatch(const EnvironmentPatch&) = delete;
    EnvironmentPatch& operator=(const EnvironmentPatch&) = delete;

    // A null value unsets the variable.
    void Set(const char* name, const char* value) {
        const char* before = std::getenv(name);
        m_kSaved.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    void Set(const char* name, const std::string& value) { Set(name, value.c_str()); }

    ~EnvironmentPatch() {
        for (auto it = m_kSaved.rbegin(); it != m_kSaved.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_kSaved;
};
