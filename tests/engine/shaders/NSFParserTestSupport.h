/*
 * Gives parser tests a fixture that swaps in its own shader factory, error callback and output
 * function, then parses strings as if they were the file test.nsf. A test builds its source, often
 * with InPass or InImplementation, calls Parse, and then inspects the shaders, the output text and
 * the reports. Both buffers are static, because the callbacks are plain functions without a
 * fixture pointer, and they are emptied before each test and each parse. The shaders of the last
 * parse stay in the fixture's list until TearDown frees them. A derived fixture that overrides
 * SetUp or TearDown must call the one here.
 */
#pragma once
// Parses text-shader sources in memory for the parser tests: records the parser's output,
// the shader factory's error reports and the shaders made.

#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiTPointerList.h"
#include "engine/shaders/NSBShader.h"
#include "engine/shaders/NSFFileLoader.h"
#include "engine/shaders/NSFParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class NSFParserFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_spFactory = new NiShaderFactory;
        NiShaderFactory::SetShaderFactory(m_spFactory);
        NiShaderFactory::SetErrorCallback(&RecordReport);
        // The earlier output function is kept so that TearDown can put it back.
        m_pfnPreviousOutput = SetNSFOutputFunction(&RecordOutput);
        Output().clear();
        Reports().clear();
    }
    void TearDown() override {
        // The parsed shaders are deleted first, while the factory is still installed.
        Release();
        SetNSFOutputFunction(m_pfnPreviousOutput);
        NiShaderFactory::SetShaderFactory(nullptr);
    }

    // Returns the number of errors, 0 for a clean parse. Tests call it repeatedly with the same
    // list and count on finding only the newest text's shaders in it.
    int Parse(const std::string& text) {
        Output().clear();
        Reports().clear();
        return NSFParseText("test.nsf", text.data(), text.size(), m_kParsed);
    }
    // The n-th shader made by the last parse.
    NSBShader* Shader(std::size_t n = 0) {
        std::size_t i = 0;
        // GetNext returns the entry at `position` and moves on, so `i` counts in step with it. An
        // `n` past the end gives null.
        for (auto position = m_kParsed.GetHeadPos(); position; ++i) {
            NSFParsedShader* holder = m_kParsed.GetNext(position);
            if (i == n) {
                return holder->GetShader();
            }
        }
        return nullptr;
    }
    std::size_t ShaderCount() const { return m_kParsed.GetSize(); }
    // A shader with one implementation "I" holding `body`, and optional shader-level text.
    static std::string InImplementation(const std::string& body, const std::string& before = "") {
        return "NSFSHADER S {\n" + before + "\nIMPLEMENTATION I {\n" + body + "\n}\n}\n";
    }
    static std::string InPass(const std::string& body, const std::string& before = "") {
        return InImplementation("PASS P {\n" + body + "\n}", before);
    }
    // The reports (code 1) whose text holds `part`.
    static std::size_t CountReports(const std::string& part) {
        std::size_t count = 0;
        for (const std::string& report : Reports()) {
            // Counts reports, not occurrences: one that holds `part` twice adds 1.
            count += report.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // A static inside the function needs no definition in a source file, so several tests can
    // include this header.
    static std::string& Output() {
        static std::string output;
        return output;
    }
    static std::vector<std::string>& Reports() {
        static std::vector<std::string> reports;
        return reports;
    }

private:
    static void RecordOutput(const char* text, std::size_t length) {
        Output().append(text, length);
    }
    static std::uint32_t RecordReport(const char* message, std::uint32_t, std::uint32_t) {
        Reports().emplace_back(message);
        return 0;
    }
    void Release() {
        // GetNext has already moved `position` past the entry when it is deleted. The list holds
        // plain pointers, so it is emptied afterwards to leave none dangling.
        for (auto position = m_kParsed.GetHeadPos(); position;) {
            delete m_kParsed.GetNext(position);
        }
        m_kParsed.RemoveAll();
    }

    NiPointer<NiShaderFactory> m_spFactory;
    NSFOutputFunction m_pfnPreviousOutput = nullptr;
    NiTPointerList<NSFParsedShader*> m_kParsed;
};
