// The main character's readers of server bytes: the title-list message and the stat block
// of game entry. Whatever the bytes, the title list holds the no-title entry and at most
// 512 entries, never a received title 0 or 10, and a refused body leaves only the
// no-title entry; a block shorter than 240 bytes is refused.
//
// Input: byte 0 picks the reader (even: title list, odd: game entry), the rest is the body.

#include "actors/MainChar.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>

namespace main_char_target {

using fuzzing::Check;

namespace {

MainChar& FuzzMainChar() {
    static MainChar* s_pkMain = new MainChar;
    return *s_pkMain;
}

} // namespace

// Longest input: a full title list of 512 entries.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 1 + 6 + 2 * MainChar::kTitleCapacity);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    MainChar& main = FuzzMainChar();
    const std::uint8_t* body = data + 1;
    const std::size_t bodySize = size - 1;
    if (data[0] % 2 == 0) {
        const bool taken = main.SetTitleList(body, bodySize);
        const int count = main.GetTitleCount();
        Check(count >= 1 && count <= MainChar::kTitleCapacity);
        Check(main.GetTitle(0).m_ucId == 0);
        Check(taken || count == 1);
        for (int i = 1; i < count; ++i) {
            Check(main.GetTitle(i).m_ucId != 0 && main.GetTitle(i).m_ucId != 10);
        }
    } else {
        const bool placed = main.InitFromCharData(body, bodySize);
        Check(!placed || bodySize >= MainChar::kCharDataSize);
    }
    return 0;
}

} // namespace main_char_target
