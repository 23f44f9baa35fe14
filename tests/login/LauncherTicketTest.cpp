/*
 * Checks how a ticket travels from a launcher to the client, from the cipher up to the whole
 * hand-over. The first tests work on strings alone: text is enciphered to hex in 16-byte blocks,
 * pieces joined by '|' are deciphered and put together, and the result is split at commas into an
 * address, a port and four texts. The fixture tests then write real files to the runtime folder
 * and let LoadLauncherToken find them through command-line arguments, filling a LoginInfo and a
 * LauncherTicket. Loading consumes the files it accepts, so the order of writing, loading and
 * checking for existence matters in each test.
 */
#include "login/LauncherTicket.h"

#include "login/LoginInfo.h"
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// At 25 characters this is longer than the 16 bytes used as the key, so the tests that share it
// are keyed by "launcher-token-0".
constexpr const char* kTicketTestToken = "launcher-token-0123456789";

// Hand-over files in the runtime folder, written as a launcher would (mode 0600), and
// removed again after each test.
class LauncherTicketTest : public ::testing::Test {
protected:
    // Files the loader has already consumed are still listed here. Removing a missing file is no
    // error, and the error_code overload keeps any other failure from throwing out of the
    // teardown.
    void TearDown() override {
        for (const std::string& path : m_kWritten) {
            std::error_code error;
            std::filesystem::remove(path, error);
        }
    }

    // Puts the name straight after the runtime folder's path, so a name such as "../outside.hex"
    // lands beside the folder. The path is noted before the file is written, so the teardown
    // removes it even when a later step throws.
    std::string Write(const std::string& name, const std::string& bytes,
                      std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_write) {
        const std::string path = platform::RuntimeFolder() + name;
        m_kWritten.push_back(path);
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the mode changes and before a loader opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        std::filesystem::permissions(path, mode);
        return path;
    }
    // A ticket file holding the text enciphered under the token.
    std::string WriteTicket(const std::string& name, const std::string& text,
                            const std::string& token = kTicketTestToken) {
        std::string hex;
        EncryptToHex(text, token, hex);
        return Write(name, hex);
    }
    static bool Exists(const std::string& name) {
        return std::filesystem::exists(platform::RuntimeFolder() + name);
    }

    std::vector<std::string> m_kWritten;
};

// The output starts as "stale" so that a call which succeeds without setting it shows up in the
// caller's comparison.
std::string TicketDecrypt(const std::string& hex, const std::string& key) {
    std::string out = "stale";
    EXPECT_EQ(DecryptFromHex(hex, key, out), 0) << hex;
    return out;
}

} // namespace

TEST(LauncherTicketHex, HexDigitsParseUntilTheFirstOtherCharacter) {
    struct Case {
        const char* m_pcText;
        int m_iValue;
    };
    // Parsing keeps the value reached so far: "1g" gives 1, while "0x12" stops at the 'x' and
    // gives 0, so no prefix is understood.
    const Case cases[] = {{"1f", 31}, {"A0", 160}, {"fF", 255}, {"g1", 0},
                          {"1g", 1},  {"", 0},     {"7", 7},    {"0x12", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ParseHex(c.m_pcText), c.m_iValue) << c.m_pcText;
    }
    // The trim works in place and returns the new length; a text of spaces alone ends up empty.
    std::string text = "ab  ";
    EXPECT_EQ(TrimTrailingSpaces(text), 2u);
    EXPECT_EQ(text, "ab");
    text = "   ";
    EXPECT_EQ(TrimTrailingSpaces(text), 0u);
    text = "a\t";
    EXPECT_EQ(TrimTrailingSpaces(text), 2u) << "only spaces are trimmed";
}

TEST(LauncherTicketHex, EncipheredTextsComeBackAndBlocksAreZeroPadded) {
    struct Case {
        std::string m_kText;
        std::size_t m_uiHexLength;
    };
    // The hex length is 32 digits for each started block of 16 characters: 17 characters need two
    // blocks, so 64 digits, and 4095 need 256 blocks, so 8192. A text of exactly 16 gets no extra
    // padding block, and an empty one gives no digits at all.
    const Case cases[] = {
        {"", 0},
        {"a", 32},
        {std::string(16, 'x'), 32},
        {std::string(17, 'x'), 64},
        {"10.0.0.5,9010,a,b,c", 64},
        {std::string(4095, 'q'), 8192},
    };
    for (const Case& c : cases) {
        std::string hex;
        EncryptToHex(c.m_kText, kTicketTestToken, hex);
        EXPECT_EQ(hex.size(), c.m_uiHexLength) << c.m_kText.size();
        EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(TicketDecrypt(hex, kTicketTestToken), c.m_kText);
        // Upper-case digits read the same.
        std::string upper = hex;
        for (char& ch : upper) {
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        EXPECT_EQ(TicketDecrypt(upper, kTicketTestToken), c.m_kText);
    }
    std::string hex;
    EncryptToHex(std::string(5000, 'q'), kTicketTestToken, hex);
    EXPECT_EQ(hex.size(), 8192u) << "at most 4095 characters are enciphered";
    // The explicit length of 5 keeps the zero byte and the "cd" behind it in the string; built
    // from the literal alone, it would already end at "ab".
    EncryptToHex(std::string("ab\0cd", 5), kTicketTestToken, hex);
    EXPECT_EQ(TicketDecrypt(hex, kTicketTestToken), "ab") << "a text ends at its zero byte";

    // A block contributes its bytes up to its first zero byte; trailing spaces go.
    EncryptToHex("first  ", kTicketTestToken, hex);
    EXPECT_EQ(TicketDecrypt(hex, kTicketTestToken), "first");
    // The joined hex holds three blocks: "first  " with its zero padding, sixteen full characters,
    // then "XY". The two spaces survive because they are no longer at the end of the whole text,
    // which is where trimming applies.
    std::string two;
    EncryptToHex("0123456789abcdefXY", kTicketTestToken, two);
    EXPECT_EQ(TicketDecrypt(hex + two, kTicketTestToken), "first  0123456789abcdefXY");

    // 33 digits do not make whole blocks of 32. The call reports -1 and also empties the output,
    // so no earlier text is left in it.
    std::string out = "stale";
    EXPECT_EQ(DecryptFromHex(std::string(33, 'a'), kTicketTestToken, out), -1);
    EXPECT_EQ(out, "");
}

TEST(LauncherTicketHex, TheKeyIsTheTokensFirstSixteenBytes) {
    std::string reference;
    std::string other;
    EncryptToHex("ticket", "short", reference);
    // Five letters and eleven zero bytes, given with their length so that the string really holds
    // all 16.
    EncryptToHex("ticket", std::string("short\0\0\0\0\0\0\0\0\0\0\0", 16), other);
    EXPECT_EQ(other, reference) << "a short token is padded with zero bytes";
    EncryptToHex("ticket", "0123456789abcdef", reference);
    EncryptToHex("ticket", "0123456789abcdef and more", other);
    EXPECT_EQ(other, reference) << "only 16 bytes of a longer token count";
    // Differs from the reference token in the sixteenth byte only, which shows that the last byte
    // of the key counts and that case matters.
    EncryptToHex("ticket", "0123456789abcdeF", other);
    EXPECT_NE(other, reference);
}

TEST(LauncherTicketHex, PiecesJoinAndABadPieceFailsTheTicket) {
    std::string a;
    std::string b;
    // The cut falls inside the port: "90" ends one piece and "10" starts the next, so 9010 appears
    // only if the deciphered texts are joined before any field is read.
    EncryptToHex("10.0.0.5,90", kTicketTestToken, a);
    EncryptToHex("10,x,y,z", kTicketTestToken, b);
    struct Case {
        std::string m_kText;
        bool m_bGood;
        const char* m_pcTicket;
    };
    // Empty pieces from leading, doubled or trailing bars are skipped, but a text with no piece at
    // all fails. One malformed piece fails the whole ticket even when those before it are good.
    const Case cases[] = {
        {a + "|" + b, true, "10.0.0.5,9010,x,y,z"},
        {"|" + a, true, "10.0.0.5,90"},
        {a + "||" + b + "|", true, "10.0.0.5,9010,x,y,z"},
        {a + "|" + b + "a", false, ""}, // a piece of 33 hex characters
        {a + "|" + std::string(33, '0'), false, ""},
        {"", false, ""},
        {std::string(8000, '0'), false, ""}, // a piece too long to hold
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(DecryptTicketPieces(c.m_kText, kTicketTestToken, out), c.m_bGood)
            << c.m_kText.size();
        if (c.m_bGood) {
            EXPECT_EQ(out, c.m_pcTicket);
        }
    }
    // Deciphered pieces of more than 4095 characters in all are refused.
    std::string big;
    EncryptToHex(std::string(4000, 'p'), kTicketTestToken, big);
    std::string out;
    EXPECT_FALSE(DecryptTicketPieces(big + "|" + big, kTicketTestToken, out));
}

TEST(LauncherTicketFields, TicketsNeedFiveFieldsAndAnAddress) {
    struct Case {
        const char* m_pcText;
        bool m_bGood;
        const char* m_pcAddress;
        int m_iPort;
        const char* m_apcTexts[4];
    };
    const Case cases[] = {
        {"10.0.0.5,9010,a,b,c", true, "10.0.0.5", 9010, {"a", "b", "c", ""}},
        {"10.0.0.5,9010,a,b,c,d,dropped", true, "10.0.0.5", 9010, {"a", "b", "c", "d"}},
        {"10.0.0.5,,,,,", true, "10.0.0.5", 0, {"", "", "", ""}},
        {"10.0.0.5,,,,", false, "", 0, {}}, // the last separator adds no field
        {"10.0.0.5, 77x,a,b,c", true, "10.0.0.5", 77, {"a", "b", "c", ""}},
        {"10.0.0.5,9010,a,b", false, "", 0, {}},        // four fields
        {"10.0.0.5,9010,a,b,", false, "", 0, {}},       // a separator at the end adds none
        {"255.255.255.2555,1,a,b,c", false, "", 0, {}}, // 16 characters, not an address
        {"010.000.000.0001,1,a,b,c", false, "", 0, {}},
        {"100.100.100.10000,1,a,b,c", false, "", 0, {}}, // 17 characters
        {"login.example,1,a,b,c", false, "", 0, {}},
        {"", false, "", 0, {}},
    };
    for (const Case& c : cases) {
        LauncherTicket ticket;
        ASSERT_EQ(ParseTicketText(c.m_pcText, ticket), c.m_bGood) << c.m_pcText;
        // The failing rows leave their expected texts as null pointers, which must not be compared
        // with a std::string.
        if (!c.m_bGood) {
            continue;
        }
        EXPECT_EQ(ticket.m_kAddress, c.m_pcAddress);
        EXPECT_EQ(ticket.m_iPort, c.m_iPort);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(ticket.m_akTexts[i], c.m_apcTexts[i]) << c.m_pcText << " text " << i;
        }
    }
    // Leading and doubled separators do produce empty fields; only the one at the very end does
    // not.
    const auto fields = SplitTicketFields(",a,,b,", ',');
    EXPECT_EQ(fields, (std::vector<std::string_view>{"", "a", "", "b"}));
    LauncherTicket ticket;
    // An overlong text is cut to kLauncherFieldLength and does not make the ticket fail.
    ASSERT_TRUE(ParseTicketText("1.2.3.4,1," + std::string(3000, 'f') + ",b,c", ticket));
    EXPECT_EQ(ticket.m_akTexts[0].size(), kLauncherFieldLength);
}

TEST_F(LauncherTicketTest, TheLauncherHandsOverTheLoginServerOnce) {
    const std::string text = "10.0.0.5,9100,one,two,three,four";
    WriteTicket("ticket.hex", text);
    const std::vector<std::string> args = {"client", "-tvr_token", kTicketTestToken, "-tvr_ticket",
                                           "ticket.hex"};
    LoginInfo login;
    LauncherTicket ticket;
    ASSERT_TRUE(LoadLauncherToken(args, login, ticket));
    EXPECT_TRUE(login.m_bLauncher);
    EXPECT_EQ(login.m_kToken, kTicketTestToken);
    EXPECT_EQ(ticket.m_kAddress, "10.0.0.5");
    EXPECT_EQ(ticket.m_iPort, 9100);
    EXPECT_EQ(ticket.m_akTexts[3], "four");
    EXPECT_FALSE(Exists("ticket.hex")) << "the ticket is read once";
    // The login information keeps it enciphered again, so it can be read once more.
    EXPECT_EQ(TicketDecrypt(login.m_kTicketHex, kTicketTestToken), text);
    // The file is gone by now, so this read can only draw on the token and the hex kept in the
    // login information.
    LauncherTicket again;
    ASSERT_TRUE(RereadLauncherTicket(login, again));
    EXPECT_EQ(again.m_kAddress, "10.0.0.5");
    EXPECT_EQ(again.m_iPort, 9100);

    // The same arguments with a fresh LoginInfo: the token option alone switches launcher mode on,
    // before the missing ticket makes the load fail.
    LoginInfo second;
    LauncherTicket none;
    EXPECT_FALSE(LoadLauncherToken(args, second, none)) << "nothing left to read";
    EXPECT_TRUE(second.m_bLauncher) << "launcher mode stays when the ticket fails";
    EXPECT_FALSE(RereadLauncherTicket(LoginInfo(), again)) << "not in launcher mode";
}

TEST_F(LauncherTicketTest, OnlyAPrivateTicketOfTheRuntimeFolderIsTaken) {
    namespace fs = std::filesystem;
    struct Case {
        const char* m_pcName;
        fs::perms m_eMode;
        bool m_bTaken;
    };
    // The mode must let the owner both read and write and give the group nothing: an extra group
    // read bit is refused, and so is a file its owner can only read.
    const Case cases[] = {
        {"private.hex", fs::perms::owner_read | fs::perms::owner_write, true},
        {"shared.hex", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
         false},
        {"readonly.hex", fs::perms::owner_read, false},
    };
    for (const Case& c : cases) {
        WriteTicket(c.m_pcName, "10.0.0.6,9011,a,b,c");
        fs::permissions(platform::RuntimeFolder() + c.m_pcName, c.m_eMode);
        LoginInfo login;
        LauncherTicket ticket;
        // The ticket option stands before the token option here, the reverse of the hand-over
        // test, so neither order may matter.
        const std::vector<std::string> args = {"client", "-tvr_ticket", c.m_pcName, "-tvr_token",
                                               kTicketTestToken};
        EXPECT_EQ(LoadLauncherToken(args, login, ticket), c.m_bTaken) << c.m_pcName;
        EXPECT_EQ(Exists(c.m_pcName), !c.m_bTaken) << "a refused file is left alone";
    }

    // A full path is taken only when its folder is the runtime folder.
    const std::string inside = WriteTicket("full.hex", "10.0.0.7,9012,a,b,c");
    LoginInfo login;
    LauncherTicket ticket;
    std::vector<std::string> args = {"client", "-tvr_token", kTicketTestToken, "-tvr_ticket",
                                     inside};
    EXPECT_TRUE(LoadLauncherToken(args, login, ticket));
    EXPECT_EQ(ticket.m_kAddress, "10.0.0.7");
    // A private ticket beside the runtime folder, named in three ways.
    WriteTicket("../outside.hex", "10.0.0.8,9013,a,b,c");
    // This file has the mode and token of a ticket that would be accepted, so its place is the
    // only ground for refusing it.
    for (const std::string& name : {platform::RuntimeFolder() + "../outside.hex",
                                    platform::RuntimeFolder() + "../lodestar/../outside.hex",
                                    std::string("../outside.hex")}) {
        // The last argument is the value of -tvr_ticket, so replacing it changes the ticket's name
        // and nothing else.
        args.back() = name;
        EXPECT_FALSE(LoadLauncherToken(args, login, ticket)) << name;
    }
    EXPECT_TRUE(Exists("../outside.hex")) << "no file outside the folder is taken";
}

TEST_F(LauncherTicketTest, TheTokenComesFromTheTokenFileOrTheCommandLine) {
    struct Case {
        const char* m_pcName;
        std::string m_kTokenFile; // empty: no token file
        std::vector<std::string> m_kArgs;
        std::string m_kToken;
        bool m_bLauncher;
    };
    // Only a token option with a non-empty value turns launcher mode on; a token from the file
    // alone leaves it off. The 70-character line is cut to 64, which also loses its line feed.
    const Case cases[] = {
        {"a token file's first line, with its line feed",
         "file-token\nsecond line\n",
         {"client"},
         "file-token\n",
         false},
        {"at most 64 characters of it",
         std::string(70, 'k') + "\n",
         {"client"},
         std::string(64, 'k'),
         false},
        {"the option replaces the file's line",
         "file-token\n",
         {"client", "-tvr_token", "cmd-token"},
         "cmd-token",
         true},
        {"an option without a value",
         "file-token\n",
         {"client", "-tvr_token"},
         "file-token\n",
         false},
        {"an option with an empty value",
         "file-token\n",
         {"client", "-tvr_token", ""},
         "file-token\n",
         false},
        {"an empty argument ends the scan", "", {"client", "", "-tvr_token", "late"}, "", false},
        {"the option among others",
         "",
         {"client", "-i", "1.2.3.4", "-tvr_token", "t", "-f"},
         "t",
         true},
    };
    for (const Case& c : cases) {
        if (!c.m_kTokenFile.empty()) {
            Write("Token.txt", c.m_kTokenFile);
        }
        LoginInfo login;
        LauncherTicket ticket;
        // None of the rows names a ticket, so loading reports false throughout, yet the token and
        // the mode are still filled in.
        EXPECT_FALSE(LoadLauncherToken(c.m_kArgs, login, ticket)) << c.m_pcName;
        EXPECT_EQ(login.m_kToken, c.m_kToken) << c.m_pcName;
        EXPECT_EQ(login.m_bLauncher, c.m_bLauncher) << c.m_pcName;
        // The file goes even when the option overrides its line. This also keeps one row's token
        // from reaching the later rows that write no file.
        EXPECT_FALSE(Exists("Token.txt")) << c.m_pcName << ": the token file is read once";
    }
    // The token file's line keys the ticket as it stands, line feed included.
    Write("Token.txt", "abc\n");
    // No -tvr_token is passed below, so the key can only come from Token.txt. Were the line feed
    // stripped on reading, the key would differ from the four bytes used here and the address
    // would not come back.
    WriteTicket("keyed.hex", "10.0.0.9,9014,a,b,c", "abc\n");
    LoginInfo login;
    LauncherTicket ticket;
    login.m_bLauncher = true; // as if the option had been given without replacing the line
    EXPECT_TRUE(LoadLauncherToken(std::vector<std::string>{"client", "-tvr_ticket", "keyed.hex"},
                                  login, ticket));
    EXPECT_EQ(ticket.m_kAddress, "10.0.0.9");
}
