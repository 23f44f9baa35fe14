// The text-shader parser's passes: render states, programs, texture stages, samplers and
// constant maps.

#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMappings.h"
#include "engine/shaders/NSBShader.h"
#include "engine/shaders/NSBStateVocabulary.h"
#include "engine/shaders/NSFParser.h"

#include <cstring>

namespace {

// States are stored as 32-bit words, so a float is carried as its bit pattern rather than
// converted: 1.0f becomes 0x3F800000, not 1. The memcpy keeps this within the aliasing rules,
// which a pointer cast would break.
std::uint32_t NSFFloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Result types of the constant-map operators by operand type (uint 3 .. color 10);
// 0 is invalid.
constexpr std::uint8_t kNSFMultiplyTypes[8][8] = {
    {3, 4, 5, 6, 7, 8, 9, 10},     // uint
    {4, 4, 5, 6, 7, 8, 9, 10},     // float
    {5, 5, 5, 0, 0, 0, 0, 0},      // point2
    {6, 6, 0, 6, 0, 6, 0, 0},      // point3
    {7, 7, 0, 0, 7, 0, 7, 0},      // point4
    {8, 8, 0, 6, 0, 8, 0, 0},      // matrix3
    {9, 9, 0, 0, 7, 0, 9, 10},     // matrix4
    {10, 10, 0, 0, 10, 0, 10, 10}, // color
};
// Unlike the product table, this one gives float for uint divided by uint, and its matrix rows are
// zero, so a matrix cannot be divided even by a scalar. Rows are the left operand and columns the
// right, as in the table above.
constexpr std::uint8_t kNSFDivideTypes[8][8] = {
    {4, 4, 0, 0, 0, 0, 0, 0},    // uint
    {4, 4, 0, 0, 0, 0, 0, 0},    // float
    {5, 5, 5, 0, 0, 0, 0, 0},    // point2
    {6, 6, 0, 6, 0, 0, 0, 0},    // point3
    {7, 7, 0, 0, 7, 0, 0, 0},    // point4
    {0, 0, 0, 0, 0, 0, 0, 0},    // matrix3
    {0, 0, 0, 0, 0, 0, 0, 0},    // matrix4
    {10, 10, 0, 0, 0, 0, 0, 10}, // color
};

// Gives the type an operator entry will carry, or 0 when the operands do not fit together.
// AddOperatorEntry turns that 0 into an error, so a new type needs a row and a column in both
// tables as well as a wider range check here.
std::uint32_t NSFOperatorResultType(std::uint32_t op, std::uint32_t left, std::uint32_t right) {
    if (left < 3 || left > 10 || right < 3 || right > 10) {
        return 0;
    }
    // Types start at 3 and the tables at 0. For matrix3 (8) times point3 (6) this reads row 5,
    // column 3 of the product table, which is 6, a point3; with the operands swapped, row 3,
    // column 5 gives 6 too.
    const std::uint32_t l = left - 3;
    const std::uint32_t r = right - 3;
    switch (op) {
    case 0x10000000u:
        return kNSFMultiplyTypes[l][r];
    case 0x20000000u:
        return kNSFDivideTypes[l][r];
    default: // add and subtract
        if (left == right) {
            return left;
        }
        // Unequal types can be added or subtracted only when they are uint and float, in either
        // order, and the result is then float. Point4 and color, for instance, do not mix here
        // although both have four components.
        return (left == 3 || left == 4) && (right == 3 || right == 4) ? 4 : 0;
    }
}

} // namespace

// --- passes ---------------------------------------------------------------------------------

void NSFParser::ParsePass() {
    // Consumes the keyword that opened the block. The pass is then read entry by entry, with
    // m_pkPass telling the nested parsers where to store what they read. Without an implementation
    // m_pkPass stays null, and the text is still parsed in full but the nested actions store
    // nothing in a pass.
    Take();
    if (At(NSF_N_STRING)) {
        Take(); // the pass name is not kept
    }
    Expect(NSF_L_ACCOLADE);
    Push(4);
    m_pkPass = m_pkImplementation ? m_pkImplementation->GetPass(m_uiPassIndex, true) : nullptr;
    // The body is tested after the first entry, so a pass with empty braces is a syntax error: the
    // closing brace reaches the default case. The order of the entries is free and a kind may
    // occur more than once.
    do {
        switch (Peek().m_iToken) {
        case NSF_RENDERSTATES:
            ParseRenderStates();
            break;
        case NSF_VSPROGRAM:
            ParseProgram(true);
            break;
        case NSF_PSPROGRAM:
            ParseProgram(false);
            break;
        case NSF_VSCONSTANTMAP:
            ParseConstantMap(false);
            break;
        case NSF_PSCONSTANTMAP:
            ParseConstantMap(true);
            break;
        case NSF_STAGE:
            ParseStage(false);
            break;
        case NSF_SAMPLER:
            ParseStage(true);
            break;
        case NSF_USERDEFINEDDATA:
            ParseUserDefinedData();
            break;
        default:
            SyntaxError({NSF_RENDERSTATES, NSF_VSCONSTANTMAP, NSF_VSPROGRAM, NSF_PSCONSTANTMAP,
                         NSF_PSPROGRAM, NSF_STAGE, NSF_SAMPLER, NSF_USERDEFINEDDATA});
        }
    } while (!At(NSF_R_ACCOLADE));
    Take();
    Pop(4);
    // The index moves on once per finished pass, so the next block of the same implementation asks
    // for the next slot.
    ++m_uiPassIndex;
    // Must be cleared here: the render state and constant map parsers take a null pass to mean
    // that their block belongs to the implementation itself.
    m_pkPass = nullptr;
}

// --- render states --------------------------------------------------------------------------

void NSFParser::ParseRenderStates() {
    // Reads name = value pairs, each with an optional SAVE, into the state group of the pass or,
    // outside a pass, of the implementation. A bad name or value is reported and only that pair is
    // dropped; a token that does not fit the grammar ends the file.
    Take();
    Expect(NSF_L_ACCOLADE);
    Push(3);
    m_pkStateGroup = m_pkPass             ? m_pkPass->GetRenderStateGroup()
                     : m_pkImplementation ? m_pkImplementation->GetRenderStateGroup()
                                          : nullptr;
    do {
        const std::string name = Expect(NSF_N_STRING).m_kText;
        Expect(NSF_ASSIGN);
        const std::uint32_t state = NSBStateVocabulary::GetRenderStateIndex(name.c_str());
        // Stays true only while the pair can be stored. Parsing goes on after it turns false,
        // because the value and SAVE must still be consumed for the next pair to start at the
        // right token.
        bool valid = true;
        if (state == NSBStateVocabulary::INVALID) {
            NiShaderFactory::ReportError(
                1, 1, "* PARSE ERROR: %s\n    InvalidRenderState (%s)\n    at line %d\n", Path(),
                name.c_str(), GetLine());
            valid = false;
        } else if (state == NSBStateVocabulary::DEPRECATED) {
            NiShaderFactory::ReportError(
                1, 1, "* PARSE WARNING: %s\n    DeprecatedRenderState (%s)\n    at line %d\n",
                Path(), name.c_str(), GetLine());
            valid = false;
        }
        std::uint32_t value = 0;
        switch (Peek().m_iToken) {
        case NSF_L_ANGLEBRACKET:
            Take();
            Expect(NSF_N_STRING);
            Expect(NSF_R_ANGLEBRACKET);
            valid = false; // taken from the attribute when the shader is used
            break;
        case NSF_N_STRING: {
            const std::string valueName = Take().m_kText;
            // The name of a value has meaning only for a known state, so the lookup is skipped
            // once the state itself was refused. This also avoids a second message for the same
            // pair.
            if (valid &&
                !NSBStateVocabulary::GetRenderStateValue(state, valueName.c_str(), value)) {
                NiShaderFactory::ReportError(
                    1, 1, "* PARSE ERROR: %s\n    Invalid RenderStateValue (%s)\n    at line %d\n",
                    Path(), valueName.c_str(), GetLine());
                valid = false;
            }
            break;
        }
        case NSF_N_BOOL:
            value = Take().m_bBool ? 1 : 0;
            break;
        case NSF_N_FLOAT:
            // The number's form in the text decides how it is stored: a float keeps its bits, so
            // 1.0 gives 0x3F800000, while the integer 1 gives 1. The two spellings are therefore
            // not interchangeable for a state.
            value = NSFFloatBits(Take().m_fFloat);
            break;
        case NSF_N_HEX:
            value = Take().m_uiNumber;
            break;
        case NSF_N_INT:
            // A negative integer wraps to its two's complement form, so -1 is stored as
            // 0xFFFFFFFF.
            value = static_cast<std::uint32_t>(Take().m_iInt);
            break;
        default:
            SyntaxError(
                {NSF_L_ANGLEBRACKET, NSF_N_HEX, NSF_N_FLOAT, NSF_N_INT, NSF_N_STRING, NSF_N_BOOL});
        }
        bool save = false;
        if (At(NSF_SAVE)) {
            Take();
            save = true;
        }
        if (valid && m_pkStateGroup) {
            m_pkStateGroup->SetState(state, value, save, false);
        }
    } while (!At(NSF_R_ACCOLADE));
    Take();
    Pop(3);
    m_pkStateGroup = nullptr;
}

// --- programs -------------------------------------------------------------------------------

void NSFParser::SetProgramFile(bool vertex, std::uint32_t platforms, const std::string& file) {
    // A program outside a live pass has nowhere to go; its text has already been read by the
    // caller, so returning here loses no position in the file.
    if (!m_pkPass) {
        return;
    }
    // The two platform bits are tested independently, so a mask of 0xA stores the same file name
    // through both setters, and a mask with neither bit stores nothing.
    if (platforms & 0x2u) {
        vertex ? m_pkPass->SetVertexShaderProgramFile(file.c_str())
               : m_pkPass->SetPixelShaderProgramFile(file.c_str());
    }
    if (platforms & 0x8u) {
        vertex ? m_pkPass->SetVertexShaderProgramFileXenon(file.c_str())
               : m_pkPass->SetPixelShaderProgramFileXenon(file.c_str());
    }
}

// Accepts two forms. The short one is a file name, then an optional entry point and an optional
// target; the block form names its platforms first and then lists assignments. The vertex flag
// picks the setters of the pass, and for a block also whether the software processing entry is
// allowed.
void NSFParser::ParseProgram(bool vertex) {
    Take();
    auto setEntryPoint = [this, vertex](const std::string& text) {
        if (m_pkPass) {
            vertex ? m_pkPass->SetVertexShaderEntryPoint(text.c_str())
                   : m_pkPass->SetPixelShaderEntryPoint(text.c_str());
        }
    };
    auto setTarget = [this, vertex](const std::string& text) {
        if (m_pkPass) {
            vertex ? m_pkPass->SetVertexShaderTarget(text.c_str())
                   : m_pkPass->SetPixelShaderTarget(text.c_str());
        }
    };
    if (!At(NSF_L_ACCOLADE)) {
        // The opening brace is in this list only so that the error message names it as a possible
        // token; the test above has already ruled it out. The short form has no platform list, so
        // the file is set for both platform bits.
        const std::string file =
            ExpectOneOf({NSF_PATH, NSF_N_STRING, NSF_N_QUOTE, NSF_L_ACCOLADE}).m_kText;
        SetProgramFile(vertex, 0x2u | 0x8u, file);
        // The strings are told apart by position alone: the first is the entry point, the second
        // the target. A target therefore cannot be given without an entry point in this form.
        if (At(NSF_N_STRING)) {
            setEntryPoint(Take().m_kText);
            if (At(NSF_N_STRING)) {
                setTarget(Take().m_kText);
            }
        }
        return;
    }
    Take();
    Push(3);
    Expect(NSF_PLATFORM);
    Expect(NSF_ASSIGN);
    // The platform list must come first because the program entries below are filtered by it. The
    // member is shared with the platform blocks of constant maps, and both set it anew before
    // reading their entries.
    m_uiPlatformFlags = ParsePlatformList();
    do {
        // Only a vertex program offers the software processing entry; in a pixel program that
        // token is a syntax error. The last branch below relies on this, since it treats whatever
        // is left over as that entry.
        const int entry =
            vertex ? ExpectOneOf({NSF_PROGRAM, NSF_ENTRYPOINT, NSF_SHADERTARGET, NSF_SOFTWAREVP})
                         .m_iToken
                   : ExpectOneOf({NSF_PROGRAM, NSF_ENTRYPOINT, NSF_SHADERTARGET}).m_iToken;
        Expect(NSF_ASSIGN);
        if (entry == NSF_PROGRAM) {
            SetProgramFile(vertex, m_uiPlatformFlags,
                           ExpectOneOf({NSF_PATH, NSF_N_STRING, NSF_N_QUOTE}).m_kText);
        } else if (entry == NSF_ENTRYPOINT) {
            // Entry point and target are stored on the pass without regard to the platform list;
            // only the file name is kept per platform.
            setEntryPoint(Expect(NSF_N_STRING).m_kText);
        } else if (entry == NSF_SHADERTARGET) {
            setTarget(Expect(NSF_N_STRING).m_kText);
        } else {
            const bool software = Expect(NSF_N_BOOL).m_bBool;
            if (m_pkPass) {
                m_pkPass->SetSoftwareVertexProcessing(software);
            }
        }
    } while (!At(NSF_R_ACCOLADE));
    Take();
    Pop(3);
}

// --- stages and samplers ----------------------------------------------------------------------

void NSFParser::ParseStage(bool sampler) {
    // STAGE and SAMPLER share this method and the same GetStage lookup, and differ in the entries
    // they accept. m_pkStage holds the target for the entry parsers and is null when there is no
    // pass or no such stage, so those parsers check it before storing and read their tokens either
    // way.
    Take();
    // A stage the device does not have is an error; its block is read and dropped.
    const std::uint32_t index = ExpectIndex(sampler ? "sampler" : "stage", NSBPass::kMaxStages);
    if (At(NSF_N_STRING)) {
        Take(); // the stage name is not kept
    }
    Expect(NSF_L_ACCOLADE);
    Push(5);
    m_pkStage = m_pkPass ? m_pkPass->GetStage(index, true) : nullptr;
    // A STAGE block starts with the texture transform off, and a transform matrix or transform
    // flags entry in it turns it on again. A SAMPLER block leaves the setting alone, because
    // clearing it there would undo what a STAGE block for the same index had set.
    if (m_pkStage && !sampler) {
        m_pkStage->SetUseTextureTransform(false);
    }
    // The closing brace is tested first, so an empty block is accepted here, unlike an empty pass
    // or render state block.
    while (!At(NSF_R_ACCOLADE)) {
        if (At(NSF_TSS_TEXTURE)) {
            // A texture entry is valid in both kinds of block. A transform matrix in a SAMPLER
            // block falls through to the sampler parser, which rejects it as a syntax error.
            ParseStageTexture();
        } else if (!sampler && At(NSF_TSS_TEXTRANSMATRIX)) {
            ParseStageTransformMatrix();
        } else if (sampler) {
            ParseSamplerState();
        } else {
            ParseStageState();
        }
    }
    Take();
    Pop(5);
    m_pkStage = nullptr;
}

// Handles three forms: a named map, a decal with its number, and a name in angle brackets that
// refers to an attribute or an object. The first two are encoded straight from the tokens, while
// the third must be looked up in the shader built so far, so what it names has to be declared
// earlier in the file.
void NSFParser::ParseStageTexture() {
    Take();
    Expect(NSF_ASSIGN);
    // In the texture flags, bits 24 to 27 tell the forms apart: clear for a named map, 0x1000000
    // for a decal, 0x2000000 for a texture attribute. The masks used below keep bits 28 to 31, so
    // the 0x10000000 set by a USEMAPINDEX entry survives whichever entry comes first.
    NSBTextureStage* stage = m_pkStage;
    const int token = Peek().m_iToken;
    if (token >= NSF_NTM_BASE && token <= NSF_NTM_BUMP) {
        Take();
        if (stage) {
            // Map numbers start at 2 and sit from bit 20 upward: NSF_NTM_BASE gives 0x200000 and
            // the token after it 0x300000. The sum depends on the order of the token enum.
            const std::uint32_t map = static_cast<std::uint32_t>(token - NSF_NTM_BASE + 2) << 20;
            stage->SetTextureFlags((stage->GetTextureFlags() & 0xF0FFFFFFu) | map);
        }
        return;
    }
    if (token == NSF_NTM_DECAL) {
        Take();
        const std::uint32_t decal = static_cast<std::uint32_t>(Expect(NSF_N_INT).m_iInt);
        if (stage) {
            // The decal number goes into the low bits beside its marker, so decal 3 on a stage
            // without flags gives 0x1000003.
            stage->SetTextureFlags((stage->GetTextureFlags() & 0xF00FFFFFu) | decal | 0x1000000u);
        }
        return;
    }
    if (token != NSF_L_ANGLEBRACKET) {
        SyntaxError({NSF_L_ANGLEBRACKET, NSF_NTM_BASE, NSF_NTM_DARK, NSF_NTM_DETAIL, NSF_NTM_GLOSS,
                     NSF_NTM_GLOW, NSF_NTM_BUMP, NSF_NTM_DECAL});
    }
    Take();
    const std::string name = Expect(NSF_N_STRING).m_kText;
    Expect(NSF_R_ANGLEBRACKET);
    // The whole reference has been consumed by now, so a dropped stage can leave without upsetting
    // the parse. No lookup is made for it and no message about an unknown name appears.
    if (!stage || !m_pkShader) {
        return;
    }
    // Attributes are searched before objects, so an attribute hides an object of the same name.
    // Once one is found the search ends, even if it turns out not to hold a texture; that case is
    // reported instead of trying the object table. The global attribute list is not consulted
    // here.
    NSBAttributeDesc* attribute = m_pkShader->GetAttributeList()->GetAttributeByName(name.c_str());
    if (attribute) {
        std::uint32_t slot = 0;
        const char* file = nullptr;
        if (attribute->GetValue_Texture(slot, file)) {
            stage->SetTextureFlags((stage->GetTextureFlags() & 0xF00FFFFFu) | slot | 0x2000000u);
        } else {
            NiShaderFactory::ReportError(
                1, 1,
                "* PARSE ERROR: %s\n    GetValue_Texture at line %d\n    Attribute name = %s\n",
                Path(), GetLine(), name.c_str());
        }
        return;
    }
    const NSBObjectTable::ObjectDesc* object =
        m_pkShader->GetObjectTable()->GetObjectByName(name.c_str());
    if (!object) {
        NiShaderFactory::ReportError(
            1, 1,
            "* PARSE ERROR: %s\n    TextureNotFound at line %d\n    Attribute/Object name = %s\n",
            Path(), GetLine(), name.c_str());
    } else if (object->GetType() >= 5 && object->GetType() <= 8) {
        // The type goes in the high byte and the index below it: type 6 with index 2 gives 0x602.
        // Only object types 5 to 8 can act as a texture; others get the message below.
        stage->SetDynamicEffectTextureFlags(
            static_cast<std::uint16_t>(object->GetType() * 256 + object->GetIndex()));
    } else {
        NiShaderFactory::ReportError(
            1, 1, "* PARSE ERROR: %s\n    InvalidObjectType at line %d\n    Object name = %s\n",
            Path(), GetLine(), name.c_str());
    }
}

// The matrix comes either from a named global value or from 16 constants in the text. The source
// is kept in the top bits of the transform flags, 0x10000000 for global and 0x20000000 for
// constant, with the optional mode in the low bits.
void NSFParser::ParseStageTransformMatrix() {
    Take();
    Expect(NSF_ASSIGN);
    const int source = ExpectOneOf({NSF_TTSRC_GLOBAL, NSF_TTSRC_CONSTANT}).m_iToken;
    std::uint32_t option = 0;
    if (AtRange(NSF_TT_WORLD_PARALLEL, NSF_TT_DIFFUSE_CUBE_MAP)) {
        // Modes count from 1 so that 0 can mean that none was given. A global source with
        // NSF_TT_WORLD_PARALLEL thus gives 0x10000001.
        option = static_cast<std::uint32_t>(Take().m_iToken - NSF_TT_WORLD_PARALLEL + 1);
    }
    if (source == NSF_TTSRC_GLOBAL) {
        const std::string name = Expect(NSF_N_STRING).m_kText;
        if (m_pkStage) {
            m_pkStage->SetTextureTransformFlags(option | 0x10000000u);
            m_pkStage->SetGlobalName(name.empty() ? nullptr : name.c_str());
            m_pkStage->SetUseTextureTransform(true);
        }
        return;
    }
    // m_kFloats is shared with the other parsers of float lists. It has to be emptied first, or
    // values left from an earlier list would be taken as the start of this matrix.
    ResetFloatLists();
    ParseFloats(m_kFloats, 16);
    if (m_pkStage) {
        m_pkStage->SetTextureTransformFlags(option | 0x20000000u);
        m_pkStage->SetTextureTransform(m_kFloats.data());
        m_pkStage->SetUseTextureTransform(true);
    }
}

// Returns the argument's distance from NSF_TA_CURRENT in the low bits, with alpha replicate in bit
// 30 and complement in bit 31. The modifiers may come in either order, so the first argument with
// both gives 0xC0000000.
std::uint32_t NSFParser::ParseTextureArgument() {
    const std::uint32_t argument = static_cast<std::uint32_t>(
        ExpectRange(NSF_TA_CURRENT, NSF_TA_TFACTOR).m_iToken - NSF_TA_CURRENT);
    std::uint32_t modifiers = 0;
    for (int i = 0; i < 2 && (At(NSF_TA_ALPHAREPLICATE) || At(NSF_TA_COMPLEMENT)); ++i) {
        const std::uint32_t bit =
            Peek().m_iToken == NSF_TA_ALPHAREPLICATE ? 0x40000000u : 0x80000000u;
        if (modifiers & bit) {
            // The repeated modifier is left as the lookahead rather than consumed. The caller then
            // meets it where SAVE, another entry or the closing brace should be, and reports the
            // syntax error there.
            break; // the same modifier twice is no argument
        }
        Take();
        modifiers |= bit;
    }
    return argument | modifiers;
}

// Turns one entry of a STAGE block into a state number and a 32-bit value for the stage's state
// group. The numbers are this engine's own order: 0 to 3 color, 4 to 7 alpha, 8 the result
// argument, from 9 the bump values, 15 the coordinate index and 16 the transform flags.
void NSFParser::ParseStageState() {
    const int token = Peek().m_iToken;
    // The range is checked before the token is taken, so the syntax error still has the offending
    // token as its lookahead.
    if (token < NSF_TSS_COLOROP || token > NSF_TSS_TEXTURETRANSFORMFLAGS) {
        SyntaxError({NSF_R_ACCOLADE, NSF_TSS_TEXTURE, NSF_TSS_COLOROP, NSF_TSS_ALPHAOP,
                     NSF_TSS_TEXCOORDINDEX, NSF_TSS_TEXTRANSMATRIX});
    }
    Take();
    std::uint32_t state = 0;
    std::uint32_t value = 0;
    bool valid = true;
    switch (token) {
    case NSF_TSS_COLOROP:
    case NSF_TSS_ALPHAOP:
        Expect(NSF_ASSIGN);
        state = token == NSF_TSS_COLOROP ? 0 : 4;
        value = static_cast<std::uint32_t>(ExpectRange(NSF_TOP_DISABLE, NSF_TOP_LERP).m_iToken -
                                           NSF_TOP_DISABLE);
        break;
    case NSF_TSS_COLORARG0:
    case NSF_TSS_COLORARG1:
    case NSF_TSS_COLORARG2:
    case NSF_TSS_ALPHAARG0:
    case NSF_TSS_ALPHAARG1:
    case NSF_TSS_ALPHAARG2:
    case NSF_TSS_RESULTARG: {
        Expect(NSF_ASSIGN);
        // The index is the token's distance from NSF_TSS_COLORARG0, so this table must keep step
        // with the order of the token enum. Distance 0 gives state 1 and distance 7 gives state 8.
        static const std::uint32_t kStates[] = {1, 2, 3, 0, 5, 6, 7, 8};
        state = kStates[token - NSF_TSS_COLORARG0];
        value = ParseTextureArgument();
        break;
    }
    case NSF_TSS_CONSTANT_DEPRECATED:
        Expect(NSF_ASSIGN);
        // The value must still be well formed although it is thrown away; only the warning remains
        // of this entry.
        Expect(NSF_N_HEX);
        NiShaderFactory::ReportError(
            1, 1,
            "* PARSE WARNING: %s\n    DeprecatedTextureStageState (TSS_CONSTANT)\n    at line %d\n",
            Path(), GetLine());
        valid = false;
        break;
    case NSF_TSS_BUMPENVMAT00:
    case NSF_TSS_BUMPENVMAT01:
    case NSF_TSS_BUMPENVMAT10:
    case NSF_TSS_BUMPENVMAT11:
    case NSF_TSS_BUMPENVLSCALE:
    case NSF_TSS_BUMPENVLOFFSET:
        Expect(NSF_ASSIGN);
        // NSF_TSS_BUMPENVMAT00 is state 9 and the tokens after it count up from there, so their
        // enum order fixes the state numbers.
        state = static_cast<std::uint32_t>(token - NSF_TSS_BUMPENVMAT00 + 9);
        if (At(NSF_L_ANGLEBRACKET)) {
            Take();
            Expect(NSF_N_STRING);
            Expect(NSF_R_ANGLEBRACKET);
            // The attribute's name is read for the grammar only and no state is written for this
            // entry.
            valid = false;
        } else {
            value = NSFFloatBits(ExpectOneOf({NSF_L_ANGLEBRACKET, NSF_N_FLOAT}).m_fFloat);
        }
        break;
    case NSF_TSS_TEXCOORDINDEX: {
        Expect(NSF_ASSIGN);
        state = 15;
        // The generation mode occupies the bits from 28 up and the coordinate set the low bits.
        // The mode is optional: the token right after NSF_TCI_PASSTHRU followed by 1 gives
        // 0x10000001, and a bare 1 gives just 1.
        static const std::uint32_t kFlags[] = {0, 0x10000000u, 0x20000000u, 0x30000000u,
                                               0x40000000u};
        if (AtRange(NSF_TCI_PASSTHRU, NSF_TCI_SPHEREMAP)) {
            value = kFlags[Take().m_iToken - NSF_TCI_PASSTHRU];
        }
        if (At(NSF_USEMAPINDEX)) {
            Take();
            if (m_pkStage) {
                // USEMAPINDEX replaces the number: the request is noted in the stage's texture
                // flags at once, and the state value then carries the mode alone.
                m_pkStage->SetTextureFlags(m_pkStage->GetTextureFlags() | 0x10000000u);
            }
        } else {
            value |= static_cast<std::uint32_t>(ExpectOneOf({NSF_N_INT, NSF_USEMAPINDEX}).m_iInt);
        }
        break;
    }
    case NSF_TSS_TEXTURETRANSFORMFLAGS: {
        Expect(NSF_ASSIGN);
        state = 16;
        const int flags = Peek().m_iToken;
        if (flags >= NSF_TTFF_COUNT1 && flags <= NSF_TTFF_COUNT4) {
            Take();
            // The count is stored as itself, with 0x100 added for projected coordinates: COUNT1
            // PROJECTED gives 0x101. PROJECTED alone gives 0x100, and DISABLE takes no PROJECTED
            // after it.
            value = static_cast<std::uint32_t>(flags - NSF_TTFF_COUNT1 + 1);
            if (At(NSF_TTFF_PROJECTED)) {
                Take();
                value |= 0x100u;
            }
        } else if (flags == NSF_TTFF_PROJECTED || flags == NSF_TTFF_DISABLE) {
            Take();
            value = flags == NSF_TTFF_PROJECTED ? 0x100u : 0u;
        } else {
            SyntaxErrorRange(NSF_TTFF_DISABLE, NSF_TTFF_PROJECTED);
        }
        // Restores the setting that ParseStage turned off at the start of the block, so transform
        // flags without a matrix entry are enough to switch the transform on.
        if (m_pkStage) {
            m_pkStage->SetUseTextureTransform(true);
        }
        break;
    }
    default:
        SyntaxError({NSF_R_ACCOLADE, NSF_TSS_TEXTURE, NSF_TSS_COLOROP, NSF_TSS_ALPHAOP,
                     NSF_TSS_TEXCOORDINDEX, NSF_TSS_TEXTRANSMATRIX});
    }
    bool save = false;
    if (At(NSF_SAVE)) {
        Take();
        save = true;
    }
    // SAVE is consumed above even for a dropped state, because otherwise it would be taken for the
    // next entry.
    if (valid && m_pkStage) {
        m_pkStage->GetTextureStageGroup()->SetState(state, value, save, false);
    }
}

// Sampler counterpart of ParseStageState. It works out a state number, 0 to 2 for addressing, 3
// for the border color, 4 to 6 for filters and 7 upward for the rest, and writes to the stage's
// sampler group. Deprecated entries are parsed in full, warned about and not stored.
void NSFParser::ParseSamplerState() {
    const int token = Peek().m_iToken;
    if (token < NSF_TSAMP_ADDRESSU || token > NSF_TSAMP_COLORKEYCOLOR_DEPRECATED) {
        SyntaxError({NSF_R_ACCOLADE, NSF_TSS_TEXTURE, NSF_TSAMP_ADDRESSU, NSF_TSAMP_ADDRESSV,
                     NSF_TSAMP_MINFILTER, NSF_TSAMP_MAGFILTER});
    }
    Take();
    std::uint32_t state = 0;
    std::uint32_t value = 0;
    bool valid = true;
    bool useMapValue = false;
    // Consumes a name in angle brackets if one is next and returns whether it did. The entry is
    // then marked as not to be stored, so callers read a literal value only when this returns
    // false.
    auto attributeReference = [this, &valid]() {
        if (!At(NSF_L_ANGLEBRACKET)) {
            return false;
        }
        Take();
        Expect(NSF_N_STRING);
        Expect(NSF_R_ANGLEBRACKET);
        valid = false;
        return true;
    };
    auto deprecated = [this, &valid](const char* name) {
        NiShaderFactory::ReportError(
            1, 1, "* PARSE WARNING: %s\n    DeprecatedSamplerState (%s)\n    at line %d\n", Path(),
            name, GetLine());
        valid = false;
    };
    switch (token) {
    case NSF_TSAMP_ADDRESSU:
    case NSF_TSAMP_ADDRESSV:
    case NSF_TSAMP_ADDRESSW:
    case NSF_TSAMP_MAGFILTER:
    case NSF_TSAMP_MINFILTER:
    case NSF_TSAMP_MIPFILTER: {
        Expect(NSF_ASSIGN);
        // Rests on the token enum placing the three address tokens before the filter tokens. The
        // flag then selects the state base, the range of allowed modes and the point from which
        // modes count as deprecated.
        const bool address = token <= NSF_TSAMP_ADDRESSW;
        state = address ? static_cast<std::uint32_t>(token - NSF_TSAMP_ADDRESSU)
                        : static_cast<std::uint32_t>(token - NSF_TSAMP_MAGFILTER + 4);
        const char* name = token == NSF_TSAMP_ADDRESSU    ? "TSAMP_ADDRESSU"
                           : token == NSF_TSAMP_ADDRESSV  ? "TSAMP_ADDRESSV"
                           : token == NSF_TSAMP_ADDRESSW  ? "TSAMP_ADDRESSW"
                           : token == NSF_TSAMP_MAGFILTER ? "TSAMP_MAGFILTER"
                           : token == NSF_TSAMP_MINFILTER ? "TSAMP_MINFILTER"
                                                          : "TSAMP_MIPFILTER";
        const int first = address ? NSF_TADDR_WRAP : NSF_TEXF_NONE;
        const int last = address ? NSF_TADDR_CLAMPTOEDGE_DEPRECATED : NSF_TEXF_MAX_DEPRECATED;
        const int deprecatedFrom =
            address ? NSF_TADDR_CLAMPTOEDGE_DEPRECATED : NSF_TEXF_FLATCUBIC_DEPRECATED;
        if (At(NSF_USEMAPVALUE)) {
            Take();
            // The same number marks a deprecated mode below, so it cannot tell the two cases apart
            // by itself; useMapValue does. The checks that follow must look at both, or a
            // legitimate USEMAPVALUE would be dropped as deprecated.
            value = 0x7FFFFFFF;
            useMapValue = true;
        } else {
            if (!AtRange(first, last)) {
                SyntaxErrorRange(first, last);
            }
            const int mode = Take().m_iToken;
            // Modes are stored as their distance from the first of their kind, so NSF_TADDR_WRAP
            // and NSF_TEXF_NONE both become 0. Deprecated ones sit at the end of each range, and
            // the marker makes the check below warn and drop them.
            value = mode >= deprecatedFrom ? 0x7FFFFFFFu : static_cast<std::uint32_t>(mode - first);
        }
        // The W address has no map value to take, so this request is refused, whereas for the
        // other five states it is passed on to the sampler group.
        if (useMapValue && token == NSF_TSAMP_ADDRESSW) {
            NiShaderFactory::ReportError(1, 0,
                                         "* PARSE ERROR: %s\n    UseMapValue not allowed for "
                                         "TSAMP_ADDRESSW SamplerState\n    at line %d\n",
                                         Path(), GetLine());
            valid = false;
        } else if (value == 0x7FFFFFFFu && !useMapValue) {
            NiShaderFactory::ReportError(
                1, 1,
                "* PARSE WARNING: %s\n    Deprecated value for %s SamplerState\n    at line %d\n",
                Path(), name, GetLine());
            valid = false;
        }
        break;
    }
    case NSF_TSAMP_BORDERCOLOR:
        Expect(NSF_ASSIGN);
        state = 3;
        if (!attributeReference()) {
            value = ExpectOneOf({NSF_L_ANGLEBRACKET, NSF_N_HEX}).m_uiNumber;
        }
        break;
    case NSF_TSAMP_MIPMAPLODBIAS:
    case NSF_TSAMP_MAXMIPLEVEL:
    case NSF_TSAMP_MAXANISOTROPY:
    case NSF_TSAMP_SRGBTEXTURE:
    case NSF_TSAMP_ELEMENTINDEX:
    case NSF_TSAMP_DMAPOFFSET:
        Expect(NSF_ASSIGN);
        state = static_cast<std::uint32_t>(token - NSF_TSAMP_MIPMAPLODBIAS + 7);
        if (!attributeReference()) {
            // The values of this whole group are read as integers, and a negative one is stored in
            // two's complement form.
            value = static_cast<std::uint32_t>(ExpectOneOf({NSF_L_ANGLEBRACKET, NSF_N_INT}).m_iInt);
        }
        break;
    case NSF_TSAMP_ALPHAKILL_DEPRECATED:
        Expect(NSF_ASSIGN);
        if (!attributeReference()) {
            ExpectOneOf(
                {NSF_L_ANGLEBRACKET, NSF_TAK_DISABLE_DEPRECATED, NSF_TAK_ENABLE_DEPRECATED});
        }
        deprecated("TSAMP_ALPHAKILL");
        break;
    case NSF_TSAMP_COLORKEYOP_DEPRECATED:
        Expect(NSF_ASSIGN);
        ExpectRange(NSF_TCKOP_DISABLE_DEPRECATED, NSF_TCKOP_KILL_DEPRECATED);
        deprecated("TSAMP_COLORKEYOP");
        break;
    case NSF_TSAMP_COLORSIGN_DEPRECATED:
        Expect(NSF_ASSIGN);
        Expect(NSF_N_STRING);
        deprecated("TSAMP_COLORSIGN");
        break;
    case NSF_TSAMP_COLORKEYCOLOR_DEPRECATED:
        Expect(NSF_ASSIGN);
        if (!attributeReference()) {
            ExpectOneOf({NSF_L_ANGLEBRACKET, NSF_N_HEX});
        }
        deprecated("TSAMP_COLORKEYCOLOR");
        break;
    default:
        SyntaxError({NSF_R_ACCOLADE, NSF_TSS_TEXTURE, NSF_TSAMP_ADDRESSU, NSF_TSAMP_ADDRESSV,
                     NSF_TSAMP_MINFILTER, NSF_TSAMP_MAGFILTER});
    }
    bool save = false;
    if (At(NSF_SAVE)) {
        Take();
        save = true;
    }
    if (valid && m_pkStage) {
        m_pkStage->GetSamplerStageGroup()->SetState(state, value, save, useMapValue);
    }
}

// --- constant maps --------------------------------------------------------------------------

void NSFParser::ParseConstantMap(bool pixel) {
    Take();
    Expect(NSF_L_ACCOLADE);
    Push(3);
    // Kept for AddOperatorEntry, which works out the type of a predefined operand differently for
    // pixel and vertex maps.
    m_bPixelMap = pixel;
    if (m_pkPass) {
        m_pkConstantMap =
            pixel ? m_pkPass->GetPixelConstantMap() : m_pkPass->GetVertexConstantMap();
    } else if (m_pkImplementation) {
        m_pkConstantMap = pixel ? m_pkImplementation->GetPixelConstantMap()
                                : m_pkImplementation->GetVertexConstantMap();
    } else {
        m_pkConstantMap = nullptr;
    }
    do {
        ParseConstantMapEntry();
    } while (!At(NSF_R_ACCOLADE));
    Take();
    Pop(3);
    m_pkConstantMap = nullptr;
}

// Reads a braced group whose entries apply only to the listed platforms. It changes no parser
// below it: it sets the mask and m_bPlatformBlock, and AddMapEntry picks the platform form of the
// add from those.
void NSFParser::ParseConstantMapPlatformBlock() {
    Take();
    // This method and ParseConstantMapEntry call each other, so the nesting depth is set by the
    // text. The entries pushed here are what make deep nesting reach kMaxStackDepth.
    Push(5);
    if (m_bPlatformBlock) {
        // A nested block counts as an error, which fails the file, but parsing goes on so that
        // later mistakes are reported in the same run.
        Error("Syntax Error: Embedded ConstantMap Platform-block");
    }
    m_bPlatformBlock = true;
    Expect(NSF_PLATFORM);
    Expect(NSF_ASSIGN);
    // The mask replaces the earlier one and must be read before the entries, since they are added
    // as soon as they are parsed.
    m_uiPlatformFlags = ParsePlatformList();
    do {
        ParseConstantMapEntry();
    } while (!At(NSF_R_ACCOLADE));
    Take();
    Pop(5);
    m_bPlatformBlock = false;
}

// The one place where entries enter a map, so the choice between a general and a platform entry is
// made here for all the kinds. It returns false without a map or when the map refuses the entry;
// the global and operator forms turn that into a counted error.
bool NSFParser::AddMapEntry(const char* key, std::uint32_t flags, std::uint32_t extra,
                            std::uint32_t shaderRegister, std::uint32_t count, const char* variable,
                            std::uint32_t dataSize, std::uint32_t dataStride, const void* data,
                            bool copy) {
    if (!m_pkConstantMap) {
        return false;
    }
    if (m_bPlatformBlock) {
        return m_pkConstantMap->AddPlatformSpecificEntry(m_uiPlatformFlags, key, flags, extra,
                                                         shaderRegister, count, variable, dataSize,
                                                         dataStride, data, copy);
    }
    return m_pkConstantMap->AddEntry(key, flags, extra, shaderRegister, count, variable, dataSize,
                                     dataStride, data, copy);
}

// Parses one mapping and adds it at once. The top four bits of the flags record its kind: 1
// constant, 2 predefined, 3 attribute, 4 global, 5 operator, 6 object. AddOperatorEntry reads
// these bits back, so a change here must be matched there.
void NSFParser::ParseConstantMapEntry() {
    // A register or a shader variable's name: the variable form has no register.
    struct Target {
        // All bits set stands for no register, which is what a mapping by variable name passes on.
        // Variable() returns a pointer into this object, so the Target has to outlive the call
        // that uses it.
        std::uint32_t m_uiRegister = 0xFFFFFFFF;
        std::string m_kVariable;
        const char* Variable() const { return m_kVariable.empty() ? nullptr : m_kVariable.c_str(); }
    };
    auto parseTarget = [this](bool quoteAllowed) {
        Target target;
        if (At(NSF_N_INT)) {
            target.m_uiRegister = static_cast<std::uint32_t>(Take().m_iInt);
        } else if (quoteAllowed) {
            target.m_kVariable = ExpectOneOf({NSF_N_INT, NSF_N_STRING, NSF_N_QUOTE}).m_kText;
        } else {
            target.m_kVariable = ExpectOneOf({NSF_N_INT, NSF_N_STRING}).m_kText;
        }
        return target;
    };
    auto parseInt = [this]() { return static_cast<std::uint32_t>(Expect(NSF_N_INT).m_iInt); };

    switch (Peek().m_iToken) {
    case NSF_L_ACCOLADE:
        ParseConstantMapPlatformBlock();
        return;
    case NSF_CMDEFINED: {
        Take();
        const int kind = Peek().m_iToken;
        // The bone kinds have keywords of their own and take two numbers, the first bone and the
        // bone count, where other predefined mappings take a key and one extra number.
        if (kind >= NSF_BONEMATRIX3 && kind <= NSF_SKINBONEMATRIX4) {
            Take();
            const Target target = parseTarget(true);
            const std::uint32_t first = parseInt();
            const std::uint32_t bones = parseInt();
            const bool four = kind == NSF_BONEMATRIX4 || kind == NSF_SKINBONEMATRIX4;
            const bool skin = kind == NSF_SKINBONEMATRIX3 || kind == NSF_SKINBONEMATRIX4;
            // Indexed by the token's distance from NSF_BONEMATRIX3, so the names must stay in the
            // order of the enum.
            static const char* const kKeys[] = {"BoneMatrix3", "BoneMatrix4", "SkinBoneMatrix3",
                                                "SkinBoneMatrix4"};
            // The extra word holds the bone count in its upper half and the first bone in its
            // lower half. BoneMatrix3 with first bone 2 and 20 bones gives 0x140002 and 20 * 3 =
            // 60 registers; a 4-row kind would need 80.
            AddMapEntry(kKeys[kind - NSF_BONEMATRIX3], 0x20000000u, bones * 65536u + first,
                        target.m_uiRegister, bones * (four ? 4u : 3u), target.Variable());
            if (m_pkImplementation) {
                NSBHardwareRequirements* requirements = m_pkImplementation->GetRequirements();
                // The mapping also decides what the implementation asks for: registers per bone,
                // and calculation method 0 for the skin kinds or 1 for the plain ones. This is
                // recorded on the implementation even when the map belongs to a pass.
                requirements->m_uiBoneMatrixRegisters = four ? 4 : 3;
                requirements->m_uiBoneCalcMethod = skin ? 0 : 1;
            }
            return;
        }
        const std::string key = ExpectStringOrQuote();
        const Target target = parseTarget(true);
        const std::uint32_t extra = parseInt();
        // The text gives no register count for a predefined mapping, so 0 is passed.
        AddMapEntry(key.c_str(), 0x20000000u, extra, target.m_uiRegister, 0, target.Variable());
        return;
    }
    case NSF_CMOBJECT: {
        Take();
        const std::string object = Expect(NSF_N_STRING).m_kText;
        const std::string mapping = Expect(NSF_N_STRING).m_kText;
        const Target target = parseTarget(false);
        AddObjectEntry(object, mapping, target.m_uiRegister, target.Variable());
        return;
    }
    case NSF_CMATTRIBUTE: {
        Take();
        const std::string name = ExpectStringOrQuote();
        const std::uint32_t shaderRegister = parseInt();
        const std::uint32_t count = parseInt();
        const std::uint32_t extra = parseInt();
        std::uint32_t type = 0;
        if (m_pkShader) {
            // The shader's own attributes come before the global ones, so a local one hides a
            // global of the same name. A name found in neither list is still added, with type 0,
            // which AddOperatorEntry later refuses as an operand type.
            const NSBAttributeDesc* attribute =
                m_pkShader->GetAttributeList()->GetAttributeByName(name.c_str());
            if (!attribute) {
                attribute = m_pkShader->GetGlobalAttributeList()->GetAttributeByName(name.c_str());
            }
            type = attribute ? attribute->GetType() : 0;
        }
        AddMapEntry(name.c_str(), 0x30000000u | type, extra, shaderRegister, count, nullptr);
        return;
    }
    case NSF_CMCONSTANT: {
        Take();
        const std::string name = ExpectStringOrQuote();
        const std::uint32_t shaderRegister = parseInt();
        const std::uint32_t count = parseInt();
        ResetFloatLists();
        const std::size_t floats = ParseFloatList(m_kFloats, {1, 2, 3, 4, 8, 9, 12, 16});
        // The size is in bytes, four per float, so a list of 12 gives 48. The copy flag is needed
        // because the data lies in m_kFloats, which the next float list overwrites.
        AddMapEntry(name.c_str(), 0x10000000u, 0, shaderRegister, count, nullptr,
                    static_cast<std::uint32_t>(4 * floats), 4, m_kFloats.data(), true);
        return;
    }
    case NSF_CMGLOBAL: {
        Take();
        const std::string name = ExpectStringOrQuote();
        const std::uint32_t shaderRegister = parseInt();
        const std::uint32_t count = parseInt();
        if (!AddGlobalEntry(name, shaderRegister, count)) {
            Error("Syntax Error: AddGlobalAttributeToConstantMap!");
            DiscardLookahead();
        }
        return;
    }
    case NSF_CMOPERATOR: {
        Take();
        const std::string name = Expect(NSF_N_STRING).m_kText;
        const std::uint32_t shaderRegister = parseInt();
        const std::uint32_t count = parseInt();
        const std::string left = Expect(NSF_N_STRING).m_kText;
        const int op = ExpectOneOf({NSF_ASTERIK, NSF_FORWARDSLASH, NSF_PLUS, NSF_MINUS}).m_iToken;
        const std::string right = Expect(NSF_N_STRING).m_kText;
        // The two options are accepted only in this order. Written the other way round, INVERSE is
        // left over after TRANSPOSE and becomes a syntax error at the next entry. Reading them
        // also peeks at the token that follows the whole entry.
        const bool inverse = At(NSF_INVERSE) ? (Take(), true) : false;
        const bool transpose = At(NSF_TRANSPOSE) ? (Take(), true) : false;
        // These values take the top four bits of the extra word, and NSFOperatorResultType
        // switches on the same constants. Its default branch covers both plus and minus.
        const std::uint32_t opValue = op == NSF_ASTERIK        ? 0x10000000u
                                      : op == NSF_FORWARDSLASH ? 0x20000000u
                                      : op == NSF_PLUS         ? 0x30000000u
                                                               : 0x40000000u;
        if (!AddOperatorEntry(name, shaderRegister, count, left, opValue, right, inverse,
                              transpose)) {
            Error("Syntax Error: SetupOperatorEntry!");
            DiscardLookahead();
        }
        return;
    }
    default:
        SyntaxError({NSF_L_ACCOLADE, NSF_CMDEFINED, NSF_CMATTRIBUTE, NSF_CMCONSTANT, NSF_CMGLOBAL,
                     NSF_CMOPERATOR, NSF_CMOBJECT});
    }
}

// Maps a property of a declared object to a register or variable. The object must already be in
// the shader's table, as the lookup happens while the entry is parsed. A failure is reported and
// the entry dropped, and the rest of the map is still read.
void NSFParser::AddObjectEntry(const std::string& object, const std::string& mapping,
                               std::uint32_t shaderRegister, const char* variable) {
    const NSBObjectTable::ObjectDesc* desc =
        m_pkShader ? m_pkShader->GetObjectTable()->GetObjectByName(object.c_str()) : nullptr;
    if (!desc) {
        NiShaderFactory::ReportError(
            1, 0, "* PARSE ERROR: %s\n    GetObjectByName at line %d\n    Local name = %s\n",
            Path(), GetLine(), object.c_str());
        return;
    }
    std::uint32_t mappingId = 0;
    // The order matters: the lookup fills mappingId, and the check of the mapping against the
    // object's type runs only if that succeeded.
    if (!LookUpObjectMapping(mapping.c_str(), mappingId) ||
        !IsObjectMappingValidForType(mappingId, desc->GetType())) {
        NiShaderFactory::ReportError(
            1, 0,
            variable ? "* PARSE ERROR: %s\n    IsObjectMappingValidForType at line %d\n    Local "
                       "name = %s\n    Object mapping = %s\n"
                     : "* PARSE ERROR: %s\n    IsObjectMappingValidForType at line %d\n    Object "
                       "name = %s\n    Object mapping = %s\n",
            Path(), GetLine(), object.c_str(), mapping.c_str());
        return;
    }
    // Joining both names keeps entries apart when several objects use the same mapping. Mapping A
    // on object B is stored under A@@B, which is also the name a lookup by key has to use.
    const std::string key = mapping + "@@" + object;
    // The object's type goes in bits 8 and up, so type 5 gives 0x60000500, and its index goes in
    // the extra word. The numeric mapping id served only for the check above; the entry keeps the
    // mapping as text in its key.
    AddMapEntry(key.c_str(), 0x60000000u + desc->GetType() * 256u, desc->GetIndex(), shaderRegister,
                0, variable);
}

// Copies the present value of a global attribute into the map, so the entry carries its own data.
// False means no map or shader, a type without a case below, or a refused add, and the caller
// counts it as an error.
bool NSFParser::AddGlobalEntry(const std::string& name, std::uint32_t shaderRegister,
                               std::uint32_t count) {
    if (!m_pkConstantMap || !m_pkShader) {
        return false;
    }
    const NSBAttributeDesc* attribute =
        m_pkShader->GetGlobalAttributeList()->GetAttributeByName(name.c_str());
    if (!attribute) {
        return true; // not a global attribute: skipped without a word
    }
    const std::uint32_t type = attribute->GetType();
    // Everything starts at zero because the results of the getters are not tested: a getter that
    // writes nothing leaves a zero value in the entry. Sixteen floats fit the largest type, the
    // 4x4 matrix.
    float values[16] = {};
    std::uint32_t size = 0;
    std::uint8_t boolean = 0;
    std::uint32_t number = 0;
    // Float types use the array, while bool and unsigned int redirect this pointer to their own
    // variables so that their bytes are stored unconverted.
    const void* data = values;
    switch (type) {
    case NiShaderAttributeDesc::ATTRIB_TYPE_BOOL: {
        bool value = false;
        attribute->GetValue_Bool(value);
        boolean = value ? 1 : 0;
        data = &boolean;
        // A bool is stored as a single byte, unlike the other types, whose sizes are multiples of
        // four.
        size = 1;
        break;
    }
    case NiShaderAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT:
        attribute->GetValue_UnsignedInt(number);
        data = &number;
        size = 4;
        break;
    case NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT:
        attribute->GetValue_Float(values[0]);
        size = 4;
        break;
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT2: {
        NiPoint2 point;
        attribute->GetValue_Point2(point);
        values[0] = point.x;
        values[1] = point.y;
        size = 8;
        break;
    }
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT3: {
        NiPoint3 point;
        attribute->GetValue_Point3(point);
        values[0] = point.x;
        values[1] = point.y;
        values[2] = point.z;
        size = 12;
        break;
    }
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT4:
        attribute->GetValue_Point4(values);
        size = 16;
        break;
    case NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3:
        attribute->GetValue_Matrix3(values);
        // Nine packed floats of 4 bytes, with no padding to four per row.
        size = 36;
        break;
    case NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4:
        attribute->GetValue_Matrix4(values);
        size = 64;
        break;
    case NiShaderAttributeDesc::ATTRIB_TYPE_COLOR: {
        NiColorA color(0.0f, 0.0f, 0.0f, 0.0f);
        attribute->GetValue_Color(color);
        values[0] = color.r;
        values[1] = color.g;
        values[2] = color.b;
        values[3] = color.a;
        size = 16;
        break;
    }
    default:
        return false;
    }
    // The copy flag is essential, since data points at locals of this call. The size serves as the
    // stride too, making the value one element, and the attribute's type goes in the low byte of
    // the flags, where AddOperatorEntry looks for it.
    return AddMapEntry(name.c_str(), 0x40000000u | type, 0, shaderRegister, count, nullptr, size,
                       size, data, true);
}

// Adds an entry computed from two others of the same map. The operands are found by key at this
// moment, so they must stand earlier in the text. Checks run from existence through kind, index
// and type to the combination, and the first failure counts an error and returns false, after
// which the caller counts its own.
bool NSFParser::AddOperatorEntry(const std::string& name, std::uint32_t shaderRegister,
                                 std::uint32_t count, const std::string& left, std::uint32_t op,
                                 const std::string& right, bool inverse, bool transpose) {
    if (!m_pkConstantMap) {
        return false;
    }
    const NiD3DShaderConstantMapEntry* operands[2] = {
        m_pkConstantMap->GetEntryByKey(left.c_str()),
        m_pkConstantMap->GetEntryByKey(right.c_str())};
    if (!operands[0] || !operands[1]) {
        Error("CM_Operator operand not found\n");
        return false;
    }
    std::uint32_t types[2] = {0, 0};
    std::int32_t indices[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        // Only kinds 1 to 4 can be operands. Operator and object entries are refused, so an
        // operator cannot be built on the result of another one.
        const std::uint32_t kind = operands[i]->GetFlags() & 0xF0000000u;
        if (kind != 0x10000000u && kind != 0x20000000u && kind != 0x30000000u &&
            kind != 0x40000000u) {
            Error("CM_Operator operand INVALID TYPE\n");
            return false;
        }
    }
    for (int i = 0; i < 2; ++i) {
        indices[i] = m_pkConstantMap->GetEntryIndex(i == 0 ? left.c_str() : right.c_str());
        // The extra word has 12 bits for each operand's index.
        if (indices[i] < 0 || indices[i] >= 4096) {
            Error("CM_Operator operand INVALID INDEX\n");
            return false;
        }
    }
    for (int i = 0; i < 2; ++i) {
        const std::uint32_t kind = operands[i]->GetFlags() & 0xF0000000u;
        // A predefined entry has no type in its flags: in a pixel map it counts as point4 (7), in
        // a vertex map the type is looked up by its key. For the other kinds the low byte of the
        // flags is the type.
        types[i] = kind == 0x20000000u
                       ? (m_bPixelMap ? 7u : GetPredefinedMappingType(operands[i]->GetKey()))
                       : operands[i]->GetFlags() & 0xFFu;
    }
    for (std::uint32_t type : types) {
        // These types have no row in the operator tables. Refusing them here gives them a message
        // of their own, separate from the one for two usable types that do not combine.
        if (type == 0 || type == 1 || type == 2 || type == 11) {
            Error("Invalid Operator Type");
            return false;
        }
    }
    const std::uint32_t result = NSFOperatorResultType(op, types[0], types[1]);
    if (result == 0) {
        Error("Invalid Operator - Result was invalid");
        return false;
    }
    // Packs the operation into one word: left index in bits 0 to 11, right index in 12 to 23,
    // inverse in 24, transpose in 25 and the operator from 28 up. Entries 2 and 5 multiplied with
    // inverse give 0x11005002. An index of 4096 or more would spill into its neighbour, hence the
    // limit above.
    const std::uint32_t extra = static_cast<std::uint32_t>(indices[0]) |
                                (static_cast<std::uint32_t>(indices[1]) << 12) | op |
                                (inverse ? 0x1000000u : 0u) | (transpose ? 0x2000000u : 0u);
    // The result type goes in the low byte, as for attributes and globals, so a matrix4 result
    // gives 0x50000009. No data is stored; the entry refers to its operands by index alone, so it
    // depends on their positions in the map.
    return AddMapEntry(name.c_str(), 0x50000000u + result, extra, shaderRegister, count, nullptr);
}
