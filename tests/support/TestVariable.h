#pragma once
// A variable of the test environment (the build gives each its value, see
// tests/support/TestRun.h). Unset or empty, the test fails with a message naming it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline std::string TestVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        ADD_FAILURE() << "the test environment's variable " << name << " is not set";
        return {};
    }
    return value;
}
