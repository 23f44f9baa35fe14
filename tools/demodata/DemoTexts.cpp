// The demo texts: the three text tables (with a text for every result code that shows
// one, and the texts of the allowed-classes line), the chat filters, the script messages
// and their faces, and the named game constants.

#include "data/ErrorCodeText.h"
#include "data/UseClassType.h"
#include "tools/demodata/DemoTables.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Where the text starts in a row of a text table: 4 bytes of id and two 32-byte name columns, 4 +
// 32 + 32 = 68. AddText uses it for the row's length and for the text's position, so it has to
// change together with the column offsets there.
constexpr std::size_t kTextOffset = 68;

// Puts one text into a text table and sees to it that an id has one meaning per file. NoteText is
// asked first and records the id; a row is built only when the id is new to that file. The bytes
// are stored as given, with no conversion here, so the caller passes code page 949 text, and a
// repeated text is compared in that converted form.
void AddText(DemoTables& tables, std::string_view file, std::uint32_t id, const std::string& text) {
    // A null answer means the id was unknown and has now been noted, so the branch is skipped.
    // Otherwise the pointer leads to the text noted first. The file is part of the key: the same
    // number in TextData.zrn and in TextData2.zrn is not a repeat.
    if (const std::string* first = tables.NoteText(file, id, text)) {
        // Two wordings for one id end the program before a table with the second one can be built.
        // The message names the file and the id; the file name is printed with an explicit length
        // because a string_view need not end in a zero.
        if (*first != text) {
            // The texts are part of the program: a clash is a bug to fix at once.
            std::fprintf(stderr, "demodata: %.*s: text 0x%08X given twice\n", static_cast<int>(file.size()),
                         file.data(), static_cast<unsigned>(id));
            std::abort();
        }
        // Repeating an id with the same text is allowed and adds nothing. For example, 0x8BF7ED01
        // of TextData.zrn is listed as 레벨 in BuildCharInfoTexts and again in BuildFriendsTexts;
        // the second call ends here and the table keeps one row.
        return;
    }
    // The row is sized for its own text instead of coming from DemoTables::NewRow, which gives one
    // length per file. The extra byte is the closing zero: "NPC" has 3 bytes, so its row is 68 + 3
    // + 1 = 72 bytes long. An empty text would still make a row of 69 bytes.
    ZrnRowBuilder row(kTextOffset + text.size() + 1);
    // The columns follow one another without a gap: the id in bytes 0 to 3, the name columns from
    // 4 and from 36, the text from 68. Both name columns get the same filler word, so these rows
    // differ only in id and text.
    row.U32(0, id)
        .Text(4, 32, "None")
        .Text(36, 32, "None")
        .Text(kTextOffset, text.size() + 1, text);
    tables.Add(file, row);
}

// Turns the table number of an ErrorCodeTextRef into a file name. Only 1 and 2 are told apart;
// other values, 0 included, lead to TextData3.zrn instead of being refused. The names have to
// match those in BuildTextTables, because DemoTables would treat a different spelling as another
// table, one without the scramble flag.
const char* TextFile(std::uint8_t table) {
    switch (table) {
    case 1:
        return "TextData.zrn";
    case 2:
        return "TextData2.zrn";
    default:
        return "TextData3.zrn";
    }
}

// A text for every result code that shows a table row (codes sharing a row write it once).
void BuildResultCodeTexts(DemoTables& tables) {
    // Maps a row, given as table number and text id, to one result code that shows it. Collecting
    // first and writing afterwards gives a shared row a single text. The ordered key also makes
    // the second loop go through the rows by table number and then by rising id, whatever the
    // order of the codes.
    std::map<std::pair<std::uint8_t, std::uint32_t>, std::uint16_t> rows;
    // The counter is wider than the codes: a 16-bit one would wrap from 0xFFFF back to 0 and the
    // loop would not end. All 65,536 possible codes are tried.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        ErrorCodeTextRef ref;
        // The reference is read only after the lookup has succeeded. A code without a text row is
        // passed over and leaves no trace in the map.
        if (FindErrorCodeText(static_cast<std::uint16_t>(code), ref)) {
            // emplace does not overwrite, so a shared row keeps the lowest code that shows it. If
            // codes 10 and 20 named the same row, 10 would stay and 20 would be dropped, and the
            // switch below would see only 10.
            rows.emplace(std::make_pair(ref.m_ucTable, ref.m_uiTextId),
                         static_cast<std::uint16_t>(code));
        }
    }
    for (const auto& [key, code] : rows) {
        std::string text;
        // Four codes have a wording of their own and the rest share a numbered one. A special case
        // takes effect only while its code is the lowest of those that share the row. If a lower
        // code came to show the same row, that code would pick the text, and no error would point
        // to the change.
        switch (code) {
        case kLimitRandomOptionCode:
            // The placeholder is stored as it stands, here and in the two cases below; this
            // function does not fill it in.
            text = DemoText("랜덤 옵션은 %d번까지 바꿀 수 있습니다.");
            break;
        case kMixMinUpgradeCode:
            text = DemoText("+%d 이상 강화된 아이템만 조합할 수 있습니다.");
            break;
        case kAddMixItemCode:
            text = DemoText("조합에는 %s이(가) 필요합니다.");
            break;
        case kLoginWrongPasswordCode:
            text = DemoText("계정 이름 또는 비밀번호가 맞지 않습니다.");
            break;
        default:
            // The number in brackets is the distance of the text id from kErrorCodeTextIdBase, not
            // the result code: the row with id base + 12 reads "처리할 수 없습니다. (12)". It tells rows
            // with the same wording apart on screen. The digits can be appended after the
            // conversion because they have the same bytes in both encodings.
            text = DemoText("처리할 수 없습니다. (") +
                   std::to_string(key.second - kErrorCodeTextIdBase) + ")";
            break;
        }
        AddText(tables, TextFile(key.first), key.second, text);
    }
    // Passes the same check as the rows above. If a result code pointed to kGenericErrorTextId in
    // TextData.zrn, its text would already be noted, and this different wording would stop the
    // program.
    AddText(tables, "TextData.zrn", kGenericErrorTextId, DemoText("알 수 없는 오류"));
}

// Sets up the three text tables and adds the rows whose ids come from the data headers. The list
// builders further down bring their ids as literals and count on the flag set here.
void BuildTextTables(DemoTables& tables) {
    for (const char* file : {"TextData.zrn", "TextData2.zrn", "TextData3.zrn"}) {
        // Table makes the writer on first use, so the flag can be set while the table has no rows,
        // and all three tables reach DemoTables::Finish even if one gets no text. Later AddText
        // calls find the same writer by its name and leave the flag alone.
        tables.Table(file).SetScrambled(true);
    }
    BuildResultCodeTexts(tables);
    // BuildDialogTexts lists these two wordings as well, under literal ids. Where a constant
    // equals one of those literals, the second call counts as a harmless repeat only as long as
    // the wordings agree, so change them together.
    AddText(tables, "TextData.zrn", kAllClassesTextId, DemoText("모든 클래스"));
    AddText(tables, "TextData.zrn", kClassesCanUseTextId, DemoText("사용 가능"));
}

// The captions and texts of the dialogs: the message boxes' buttons, the input window's
// prompt and the market search's answers.
void BuildDialogTexts(DemoTables& tables) {
    // An id may be listed twice for the same file only with identical wording, and that holds
    // across all the builders, not just within this list. The reverse is free: 닫기 is listed under
    // several ids, one for each place that shows it, and changing one entry leaves the others as
    // they were.
    const struct {
        // One of the three files that BuildTextTables marks as scrambled. The file is half of a
        // text's identity: 예 is listed for TextData.zrn as 0x92C1BAAB and for TextData2.zrn as
        // 0x32518C68. Moving an entry to another file makes it a different text, and the old place
        // is then empty.
        const char* m_pcFile;
        // Ids that look alike can belong to different texts, so each digit counts. 0x7B8D83C5 is
        // the caption 위력 and 0x7B8D83C6 the sentence explaining it. The four loot grades run from
        // 0x0D77667A to 0x0D7A667A in steps of 0x10000, from 일반 up to 영웅.
        std::uint32_t m_uiId;
        // UTF-8, converted only in the loop after the list. A long text may be split over adjacent
        // literals, which the compiler joins without a blank, so a blank at a break has to stand
        // inside the quotes. A \n becomes a line feed in the stored text, as in the help text
        // 0x96897A90.
        const char* m_pcText;
    } texts[] = {
        {"TextData.zrn", 0x4F5F499F, "확인"},
        {"TextData.zrn", 0x88A297E1, "취소"},
        {"TextData.zrn", 0x425FA2A9, "구매"},
        {"TextData.zrn", 0x53AB9599, "판매"},
        {"TextData.zrn", 0x92C1BAAB, "예"},
        {"TextData.zrn", 0x9AE7FBE7, "아니오"},
        {"TextData.zrn", 0x4B512F76, "수락"},
        {"TextData.zrn", 0x5B916E95, "거절"},
        // The friend request the second scripted player sends a newly made character.
        {"TextData.zrn", 0xD2302531, "%s 님이 친구 등록을 요청했습니다."},
        {"TextData.zrn", 0xEAF9353B, "입력해 주세요."},
        {"TextData3.zrn", 0x0E37156C, "검색"},
        {"TextData3.zrn", 0x150C5652, "시세를 검색합니다."},
        {"TextData3.zrn", 0x7C76B0C9, "닫기"},
        {"TextData3.zrn", 0xE40B203C, "잠시 후에 다시 검색해 주세요."},
        // The account screen.
        {"TextData.zrn", 0x9EF1E105, "계정을 입력해 주세요."},
        {"TextData.zrn", 0xF1323F58, "비밀번호를 입력해 주세요."},
        {"TextData.zrn", 0xC50DD512, "로그인 서버에 연결할 수 없습니다."},
        {"TextData.zrn", 0xD009162F, "로그인 서버와의 연결이 끊어졌습니다."},
        {"TextData.zrn", 0xD3141630, "월드 서버와의 연결이 끊어졌습니다."},
        {"TextData.zrn", 0x16526A50, "다른 곳에서 접속하여 연결이 끊어졌습니다."},
        {"TextData.zrn", 0x3E413758, "서버가 접속을 종료합니다."},
        {"TextData.zrn", 0x40526158, "월드 서버에 연결할 수 없습니다."},
        {"TextData.zrn", 0x414F1857, "로그인할 수 없습니다."},
        {"TextData.zrn", 0xD11E2748, "잠시 후에 다시 로그인해 주세요."},
        {"TextData.zrn", 0x9FF9F4E6, "적용"},
        // The option panel's check box, ticked while the screen is not a window.
        {"TextData.zrn", 0x3354398D, "전체 화면"},
        {"TextData.zrn", 0x1A1F264B, "월드 서버가 로그인을 거절했습니다."},
        {"TextData.zrn", 0x283D4D3A, "월드가 점검 중입니다."},
        {"TextData.zrn", 0x29878F92, "월드에 접속할 수 없습니다."},
        {"TextData.zrn", 0xF04A3156, "월드가 가득 찼습니다."},
        {"TextData.zrn", 0x687C9E69, "월드 접속이 제한되었습니다."},
        {"TextData.zrn", 0xE2E3F21A, "월드를 찾을 수 없습니다."},
        {"TextData.zrn", 0x03382D26, "잠시 후에 다시 시도해 주세요."},
        {"TextData3.zrn", 0x2641359D, "https://example.com/signup"},
        {"TextData3.zrn", 0x29418899, "https://example.com/password"},
        // The loot windows: the claim roll of a ground item and the question before
        // picking up an item that binds.
        {"TextData2.zrn", 0x1CA58C64, "이 아이템의 소유권을 두고 주사위를 굴리시겠습니까?"},
        {"TextData2.zrn", 0x1A341301, "이 아이템은 주우면 귀속됩니다. 주우시겠습니까?"},
        {"TextData2.zrn", 0x32518C68, "예"},
        {"TextData2.zrn", 0x27513972, "아니오"},
        // The game master's windows.
        {"TextData.zrn", 0x33414E85, "그래픽"},
        {"TextData.zrn", 0x92A08DDA, "GM 수감"},
        {"TextData.zrn", 0x464C888A, "이름"},
        {"TextData.zrn", 0x8B998D95, "시간(분)"},
        {"TextData.zrn", 0x9A8FD7D6, "사유"},
        {"TextData.zrn", 0x9995E4E0, "수감"},
        {"TextData.zrn", 0x2C3D282F, "변경"},
        {"TextData.zrn", 0x86888DE3, "이름을 입력해 주세요."},
        {"TextData.zrn", 0xDF433325, "시간을 입력해 주세요."},
        {"TextData.zrn", 0x2052296F, "사유를 입력해 주세요."},
        {"TextData.zrn", 0xD44D2C2A, "내용을 입력해 주세요."},
        // The private store's sign (owner, kind of store, title line) and the guild box a
        // guild emblem opens (name, propensity, two values, a count, a last value).
        {"TextData.zrn", 0x4A88AF73, "%s의 %s%s"},
        {"TextData.zrn", 0xF5D4F4C6, "판매 상점"},
        {"TextData.zrn", 0xA9E104B5, "구매 상점"},
        {"TextData2.zrn", 0x7E97E3DF, "[%s] 성향 %u (%u, %u) 기록 %u / %u"},
        // The guild's invitations and the server's question, and the guild tournament's
        // notices on the war information line, its end box and a match without opponent.
        {"TextData.zrn", 0x210BFF34, "%s 님이 [%s]에 초대했습니다. 가입하시겠습니까?"},
        {"TextData2.zrn", 0xB6D4B72D, "길드 초대가 끝났습니다."},
        {"TextData2.zrn", 0x08597E70, "아카데미 초대가 끝났습니다."},
        {"TextData.zrn", 0xCDD2133D, "서버의 질문입니다. 동의하시겠습니까?"},
        {"TextData.zrn", 0x80CAB5D5, "답변이 전달되었습니다."},
        {"TextData.zrn", 0x38281F8B, "상대 길드가 없습니다."},
        {"TextData2.zrn", 0x14542566, "%s [%s] 님이 %s 님을 쓰러뜨렸습니다"},
        {"TextData2.zrn", 0x20588487, "%s [%s] 님이 %s 님에게 쓰러졌습니다"},
        {"TextData2.zrn", 0x21288084, "[%s] 길드가 깃발을 차지했습니다"},
        {"TextData2.zrn", 0x24221E32, "[%s] 길드가 깃발을 잃었습니다"},
        {"TextData2.zrn", 0xE303073D, "[%s] 길드가 [%s] 길드에 %d : %d 로 승리했습니다"},
        {"TextData2.zrn", 0xE30A344E, "[%s] 길드가 [%s] 길드에 %d : %d 로 패배했습니다"},
        {"TextData2.zrn", 0x8495E9CD, "토너먼트가 끝났습니다. 경기장을 나가시겠습니까?"},
        // The player store window: titles, labels, buttons, the dialogs' questions and
        // the answers of opening a store and of buying from one.
        {"TextData.zrn", 0xF5D4F4D7, "개인 상점 (판매)"},
        {"TextData.zrn", 0xA9E104C6, "개인 상점 (구매)"},
        {"TextData.zrn", 0x48443B44, "상점 이름"},
        {"TextData.zrn", 0xE3F7DDDB, "판매 물품 (오른쪽 클릭: 구매)"},
        {"TextData.zrn", 0xEEF50750, "구매 희망 물품"},
        {"TextData.zrn", 0x4D427C91, "판매 수익"},
        {"TextData.zrn", 0x3C969088, "소지금"},
        {"TextData.zrn", 0x385F4540, "상점 열기"},
        {"TextData.zrn", 0xDC41502D, "새로 고침"},
        {"TextData.zrn", 0x4D364F8E, "닫기"},
        {"TextData.zrn", 0x37494293, "수량을 입력해 주세요."},
        {"TextData.zrn", 0x9B9A90D3, "판매 가격"},
        {"TextData.zrn", 0x3B609389, "개당 가격을 입력해 주세요."},
        {"TextData.zrn", 0x8CAB9C90, "구매 가격"},
        {"TextData.zrn", 0x90A2F2E2, "개당 구매 가격을 입력해 주세요."},
        {"TextData.zrn", 0x304F413D, "소지금이 부족합니다."},
        {"TextData.zrn", 0x83A26BE7, "상점에 올릴 수 없는 아이템입니다."},
        {"TextData.zrn", 0xC603DBDF, "개인 상점을 열었습니다."},
        {"TextData.zrn", 0x82A9E4E5, "물품을 구매했습니다."},
        {"TextData.zrn", 0xA6F2284E, "이미 팔린 물품입니다."},
        {"TextData.zrn", 0xEDFC2259, "상점 주인을 찾을 수 없습니다."},
        {"TextData2.zrn", 0x65A68581, "판매 상점 이름"},
        {"TextData2.zrn", 0xAAE2DED2, "구매 상점 이름"},
        {"TextData2.zrn", 0x3D836EA9, "상점이 닫혔습니다."},
        {"TextData2.zrn", 0x614D7B88, "물품 칸"},
        {"TextData2.zrn", 0xEEC4C250, "상점 닫기"},
        {"TextData2.zrn", 0x31240238, "다시 열기"},
        // The quantity and money dialogs: a count outside 1..bound, the money dialog's
        // message and its refusal of no amount; the reward money dialog's buttons, its two
        // messages and the notice of a declined reward.
        {"TextData.zrn", 0x97A69795, "1부터 %u까지 입력해 주세요."},
        {"TextData.zrn", 0x3BAFA08D, "금액을 입력하지 않았습니다."},
        {"TextData2.zrn", 0x9BA4D1EF, "받기"},
        {"TextData2.zrn", 0xF23B3C34, "다음에"},
        {"TextData2.zrn", 0x598881B7, "약속 보상금을 받을 수 있습니다."},
        {"TextData2.zrn", 0xD60A0715, "지금 받으시겠습니까?"},
        {"TextData2.zrn", 0x40A8555A, "보상금을 받지 않았습니다."},
        // The skill book, the action windows, the main menu bar and the walk/run button.
        {"TextData.zrn", 0x9EFEF4E8, "스킬"},
        {"TextData2.zrn", 0xE0E1D5D8, "스킬 이름을 누르면 스킬을 강화합니다."},
        {"TextData.zrn", 0x4B47438C, "스킬 포인트"},
        {"TextData.zrn", 0x36602732, "초기화 아이템"},
        {"TextData.zrn", 0xDBF6F1F3, "액티브 스킬"},
        {"TextData.zrn", 0xEAF8FB37, "패시브 스킬"},
        {"TextData.zrn", 0xF2E5F03B, "생산 스킬"},
        {"TextData3.zrn", 0x6A8A9870, "이전 페이지"},
        {"TextData3.zrn", 0x25449D82, "다음 페이지"},
        {"TextData2.zrn", 0xADE6D0ED, "스킬 강화"},
        {"TextData2.zrn", 0x0FD01F2C, "다음 레벨"},
        {"TextData2.zrn", 0x5D271E1B, "이전 레벨"},
        // The skill power-up window: its title, buttons, the four kinds and the help lines.
        {"TextData.zrn", 0x4255438F, "스킬 강화"},
        {"TextData.zrn", 0xA2A3EDF2, "강화"},
        {"TextData.zrn", 0x8BB8CFEE, "바뀐 강화 단계가 없습니다."},
        {"TextData.zrn", 0xC9403836, "스킬이 강화되었습니다."},
        {"TextData.zrn", 0x7B8D83C5, "위력"},
        {"TextData.zrn", 0x7B8D83C6, "스킬의 위력이 오릅니다."},
        {"TextData.zrn", 0x74A0977D, "소모 SP"},
        {"TextData.zrn", 0x75A0977D, "사용하는 SP가 줄어듭니다."},
        {"TextData.zrn", 0xE3F2C6F5, "지속 시간"},
        {"TextData.zrn", 0xE3F2C6F6, "효과가 오래 갑니다."},
        {"TextData.zrn", 0xDEE7072C, "재사용 시간"},
        {"TextData.zrn", 0xDEE7082C, "다시 쓰는 시간이 줄어듭니다."},
        {"TextData2.zrn", 0x96897A90, "스킬을 슬롯에 놓고 단계를 올리거나 내립니다.\n내리려면 스킬 초기화 아이템이 필요합니다."},
        // The production window, the trade choice and the trade reset windows.
        {"TextData.zrn", 0xE9E5F047, "생산"},
        {"TextData.zrn", 0xE7063C41, "재료"},
        {"TextData.zrn", 0x9EA4A8EF, "닫기"},
        {"TextData.zrn", 0xA4B2F8FA, "중지"},
        {"TextData.zrn", 0xA2EBECEC, "단계"},
        {"TextData.zrn", 0x29313778, "만들 개수가 없습니다."},
        {"TextData.zrn", 0x2534818C, "배우지 않은 제조법입니다."},
        {"TextData.zrn", 0xE90AF0F0, "생산 스킬 선택"},
        {"TextData.zrn", 0x7DEEC8DD, "비어 있음"},
        {"TextData.zrn", 0x73B8DCE0, "%s 님, %s을(를) 배우시겠습니까?"},
        {"TextData.zrn", 0x86FAC9DE, "약초와 나무를 모읍니다."},
        {"TextData.zrn", 0x81B1C2E3, "물약을 만듭니다."},
        {"TextData.zrn", 0x84ECC9E4, "무기를 만듭니다."},
        {"TextData.zrn", 0xCD01BC29, "옷을 만듭니다."},
        {"TextData.zrn", 0xCAF8C8E4, "가구를 만듭니다."},
        {"TextData.zrn", 0xE90AE6F0, "생산 스킬 초기화"},
        {"TextData.zrn", 0xD60A3048, "잊을 생산 스킬을 생산 탭에서 끌어다 놓으세요."},
        {"TextData.zrn", 0x9912DBF5, "초기화"},
        {"TextData.zrn", 0x4DA87B87, "%s을(를) 잊으시겠습니까?"},
        {"TextData.zrn", 0x90A89DE5, "액션"},
        {"TextData.zrn", 0xD9392C3D, "기본 액션"},
        {"TextData.zrn", 0x8EB3E6F0, "감정 표현"},
        {"TextData2.zrn", 0x27538081, "액션"},
        {"TextData2.zrn", 0x275F7897, "프리미엄 액션"},
        {"TextData2.zrn", 0x7B12D0DC, "프리미엄 액션"},
        {"TextData.zrn", 0xF3F7FCFE, "시스템"},
        {"TextData.zrn", 0xE539444E, "마이룸"},
        {"TextData.zrn", 0xDEEFF1FF, "액션"},
        {"TextData.zrn", 0xEA504941, "커뮤니티"},
        {"TextData.zrn", 0xA204FBF0, "퀘스트"},
        {"TextData.zrn", 0x98FEF4F4, "스킬"},
        {"TextData.zrn", 0xEF4F3F50, "인벤토리"},
        {"TextData.zrn", 0xE2F5413C, "아이템몰"},
        {"TextData.zrn", 0xD8DC563D, "도움말"},
        {"TextData.zrn", 0xD8353F40, "캐릭터 정보"},
        {"TextData2.zrn", 0xF5DBB444, "메뉴 접기"},
        {"TextData2.zrn", 0xACA48DFD, "걷기로 바꿉니다. Z 키로 달리기와 걷기를 바꿉니다."},
        // The item tooltip: classes, requirement, stat, price, time-limit, restriction,
        // set, socket and option-change lines.
        {"TextData.zrn", 0xDC00D34E, "착용 가능: %s"},
        {"TextData.zrn", 0x96FED6E1, "모든 클래스"},
        {"TextData.zrn", 0xEA04D9F3, "사용 가능"},
        {"TextData.zrn", 0xD7383A33, "요구 레벨 %d"},
        {"TextData.zrn", 0x46436F89, "한손 무기"},
        {"TextData.zrn", 0x4B437992, "양손 무기"},
        {"TextData.zrn", 0xF2FBFC44, "힘"},
        {"TextData.zrn", 0xE3ECFC4A, "민첩"},
        {"TextData.zrn", 0xEDEBFC40, "체력"},
        {"TextData.zrn", 0xECF1FC46, "지능"},
        {"TextData.zrn", 0xE3F5FC40, "정신력"},
        {"TextData.zrn", 0x1D424C56, "공격력 %d ~ %d (+%d)"},
        {"TextData.zrn", 0x1E424C56, "공격력 %d ~ %d"},
        {"TextData.zrn", 0x0E454C48, "방어력 %d (+%d)"},
        {"TextData.zrn", 0x0F454C48, "방어력 %d"},
        {"TextData.zrn", 0x3F452739, "공격 속도 %.1f초"},
        {"TextData.zrn", 0x98A2FCFE, "개당 가격 (%d개)"},
        {"TextData.zrn", 0x3089A194, "가격 (%d개)"},
        {"TextData.zrn", 0x9EB2A8F8, "합계"},
        {"TextData.zrn", 0x7ACAD1D9, "사용 기한: %s"},
        {"TextData.zrn", 0x27444090, "남은 시간: "},
        {"TextData.zrn", 0x97BEF4E9, "%d일 "},
        {"TextData.zrn", 0xA703F2F6, "%d시간 "},
        {"TextData.zrn", 0xF507F634, "%d분"},
        {"TextData.zrn", 0x3C4F342C, "재사용 대기"},
        {"TextData.zrn", 0x9CB3EDF8, "%d시간"},
        {"TextData.zrn", 0x9CACA8F9, "%s%d분"},
        {"TextData.zrn", 0x535F8C99, "초"},
        {"TextData2.zrn", 0x8AA2A8FA, "거래할 수 없습니다."},
        {"TextData2.zrn", 0xF64F3F3F, "귀속 아이템"},
        {"TextData2.zrn", 0x2E63888D, "귀속 전"},
        {"TextData2.zrn", 0xE004343E, "귀속됨"},
        {"TextData2.zrn", 0x85A0A8EB, "창고에 넣을 수 없습니다."},
        {"TextData2.zrn", 0xF6403A3D, "사용 시 귀속"},
        {"TextData2.zrn", 0xDB653F36, "세트 구성"},
        {"TextData2.zrn", 0xDB03E333, "%d 세트 효과"},
        {"TextData2.zrn", 0xCED02416, "효과:"},
        {"TextData2.zrn", 0xB8D2E5D2, "사용 효과:"},
        {"TextData3.zrn", 0x87AC6D7A, "빈 소켓 %d개"},
        {"TextData3.zrn", 0x2A586979, "소켓 %d개"},
        {"TextData3.zrn", 0xE2ED021D, "옵션 변경 가능 %d회"},
        {"TextData3.zrn", 0x17C17067, "조합 재료"},
        // A riding item's upgrade lines.
        {"TextData3.zrn", 0x3D202268, "이동 속도 +%d"},
        {"TextData3.zrn", 0x3D7B6760, "공격력 +%d"},
        {"TextData3.zrn", 0x3D7B676B, "마법 공격력 +%d"},
        {"TextData3.zrn", 0x89776A68, "방어력 +%d"},
        {"TextData3.zrn", 0xA0BAAEA6, "최대 체력 +%d"},
        {"TextData3.zrn", 0x3D216C59, "등급 효과 발동"},
        // The side inventories and the tool result.
        {"TextData.zrn", 0xE90C344B, "아이템을 꺼낼 수 없습니다"},
        {"TextData.zrn", 0xC2E7260D, "유료 아이템 목록을 받지 못했습니다."},
        {"TextData2.zrn", 0x6DF3BFF1, "%s 사용 완료"},
        // The soul-stone tooltip.
        {"TextData.zrn", 0x474A93A0, "체력 영혼석"},
        {"TextData.zrn", 0x475593A0, "정신력 영혼석"},
        {"TextData.zrn", 0xE9F80745, "보유 개수: %d"},
        {"TextData.zrn", 0xD502074B, "회복량: %d"},
        {"TextData.zrn", 0x2D4F563C, "단축키 E로 사용하면 체력을 바로 회복합니다. 전투 중에도 쓸 수 있습니다."},
        // The SP stone's description runs past the box's twenty lines.
        {"TextData.zrn", 0x2D5A563C,
         "단축키 Q로 사용하면 정신력을 바로 회복합니다. 전투 중에도 쓸 수 있습니다. "
         "영혼석은 상점에서 충전하며 한 번에 하나씩 소모됩니다. 영혼석은 상점에서 충전하며 한 번에 하나씩 "
         "소모됩니다. 영혼석은 상점에서 충전하며 한 번에 하나씩 소모됩니다. 영혼석은 상점에서 충전하며 한 번에 "
         "하나씩 소모됩니다. 영혼석은 상점에서 충전하며 한 번에 하나씩 소모됩니다. 영혼석은 상점에서 충전하며 "
         "한 번에 하나씩 소모됩니다. 영혼석은 상점에서 충전하며 한 번에 하나씩 소모됩니다. 영혼석은 상점에서 "
         "충전하며 한 번에 하나씩 소모됩니다. 영혼석은 상점에서 충전하며 한 번에 하나씩 소모됩니다. 영혼석은 "
         "상점에서 충전하며 한 번에 하나씩 소모됩니다. 영혼석은 상점에서 충전하며 한 번에 하나씩 소모됩니다."},
        // The gem windows and the socket panel.
        {"TextData2.zrn", 0xCCE10B19, "무기에 보석을 박아 힘을 더합니다."},
        {"TextData2.zrn", 0x2B4F2789, "무기를 올려 주세요"},
        {"TextData2.zrn", 0x1F523439, "보석 박기"},
        {"TextData2.zrn", 0x1E4B2C7A, "보석 빼기"},
        {"TextData2.zrn", 0xCB06243E, "닫기"},
        {"TextData2.zrn", 0x5A927D7D, "등록"},
        {"TextData2.zrn", 0x6E866EC7, "빈 소켓"},
        {"TextData2.zrn", 0x2E472839, "보석을 올려 주세요"},
        {"TextData2.zrn", 0x76A66687, "잠긴 소켓"},
        {"TextData2.zrn", 0xCAEBF956, "%s (%d단계)"},
        {"TextData2.zrn", 0xCAEBFA56, "%s"},
        {"TextData2.zrn", 0xBD5A1741, "처리 중입니다."},
        {"TextData2.zrn", 0x1A543726, "보석이 없는 소켓입니다."},
        {"TextData2.zrn", 0x8DF3F602, "무기만 올릴 수 있습니다."},
        {"TextData2.zrn", 0xD4FCEAF7, "보석만 올릴 수 있습니다."},
        {"TextData3.zrn", 0xE94B4980, "이 무기에 맞지 않는 보석입니다."},
        {"TextData3.zrn", 0x4634170F, "Ctrl: 소켓 보기"},
        {"TextData3.zrn", 0x71A8C9F1, "보석을 박았습니다."},
        {"TextData3.zrn", 0x81B4C4D3, "보석을 뺐습니다."},
        // The inventory: its title, page tabs, money tips, dialogs and refusals.
        {"TextData.zrn", 0xF0F6EEF6, "인벤토리"},
        {"TextData.zrn", 0x3742948E, "현재 페이지"},
        {"TextData.zrn", 0x28537F8A, "현재 페이지 (확장)"},
        {"TextData.zrn", 0xDAF8E945, "페이지 보기"},
        {"TextData.zrn", 0xD6E9FA30, "확장 페이지 보기"},
        {"TextData.zrn", 0xD9F5404C, "확장되지 않은 페이지입니다."},
        {"TextData.zrn", 0xA49B8177, "판매할 수 없는 아이템입니다."},
        {"TextData.zrn", 0x9E948B81, "기간제 아이템은 판매하거나 보관할 수 없습니다."},
        {"TextData.zrn", 0x91A8CDCE, "창고에 빈 자리가 없습니다."},
        {"TextData.zrn", 0x0E2F1C6E, "길드 창고에는 넣을 수 없습니다."},
        {"TextData.zrn", 0x4A432A41, "이 아이템을 판매하시겠습니까?"},
        {"TextData.zrn", 0xFBF1412E, "나눌 개수"},
        {"TextData.zrn", 0x4C907C7F, "판매할 개수"},
        {"TextData.zrn", 0x2C588E90, "구입할 개수"},
        {"TextData.zrn", 0x5B531F00, "소지금이 부족합니다."},
        {"TextData2.zrn", 0xA6FD0F42, "지금은 착용할 수 없습니다."},
        // The minimap's and the full map's buttons and the full map's legend.
        {"TextData.zrn", 0xF9FE2744, "확대"},
        {"TextData.zrn", 0xF9522E4A, "축소"},
        {"TextData.zrn", 0xF9FB2623, "전체 지도"},
        {"TextData.zrn", 0x9A9C6BE6, "격자"},
        {"TextData.zrn", 0xFA4B2544, "월드맵"},
        {"TextData2.zrn", 0x8E10C8C0, "지도 목록"},
        {"TextData2.zrn", 0x729894C6, "투명도"},
        {"TextData2.zrn", 0x8FA26CBF, "범례"},
        {"TextData2.zrn", 0xE22C1F11, "나"},
        {"TextData2.zrn", 0x3949342C, "NPC"},
        {"TextData2.zrn", 0xD6C8D823, "파티원"},
        // The NPC dialogue: the next-page reply, the more-quests button and the quest
        // list's title and status words.
        {"TextData.zrn", 0x96ADFCF0, "다음"},
        {"TextData2.zrn", 0x9F8E7BA9, "퀘스트 %d/%d"},
        {"TextData2.zrn", 0xF8FBDA5C, "퀘스트 목록"},
        {"TextData.zrn", 0x8988D7BA, "수락 가능"},
        {"TextData.zrn", 0xA4FDEBBD, "진행 중"},
        {"TextData.zrn", 0x859CC9CD, "완료 가능"},
        // The party windows: the invitation, the member panels' options and the loot rules.
        {"TextData.zrn", 0xD5EDEEEB, "%s 님이 파티에 초대했습니다. 참여하시겠습니까?"},
        {"TextData.zrn", 0xE7F0EDE7, "수락"},
        {"TextData.zrn", 0xE9F4EDEE, "거절"},
        // The party made an expedition (the second player does it once the player joins).
        {"TextData2.zrn", 0x41766A8B, "파티가 원정대가 되었습니다."},
        {"TextData2.zrn", 0x460A1735, "%s 님이 원정대장이 되었습니다."},
        {"TextData2.zrn", 0x3569283D, "버프 보기"},
        {"TextData2.zrn", 0x356C3181, "보조 효과 보기"},
        {"TextData2.zrn", 0x3566338F, "특수 효과 보기"},
        {"TextData2.zrn", 0xDB1D2246, "기타 효과 보기"},
        {"TextData2.zrn", 0xBC907078, "파티 루팅 설정"},
        {"TextData3.zrn", 0x949172F1, "획득 방식"},
        {"TextData3.zrn", 0xCF47F72D, "아이템 등급"},
        {"TextData2.zrn", 0x64462634, "루팅 담당"},
        {"TextData.zrn", 0xE54F4142, "자유 획득"},
        {"TextData.zrn", 0x78A8A1CF, "순서대로"},
        {"TextData2.zrn", 0x799878B4, "루팅 담당자"},
        {"TextData2.zrn", 0x2C518D68, "주사위"},
        {"TextData3.zrn", 0x0D77667A, "일반 이상"},
        {"TextData3.zrn", 0x0D78667A, "고급 이상"},
        {"TextData3.zrn", 0x0D79667A, "희귀 이상"},
        {"TextData3.zrn", 0x0D7A667A, "영웅 이상"},
        {"TextData2.zrn", 0x89694B76, "초대할 캐릭터의 이름을 입력하세요."},
        // The mount status windows: the speed line, the feed tooltip, mounting, hunger and
        // the feed refusals.
        {"TextData2.zrn", 0xE4F43647, "속도 %d"},
        {"TextData2.zrn", 0xEFF2282E, "먹이: %s"},
        {"TextData2.zrn", 0x2939242B, "가진 먹이: %d개"},
        {"TextData.zrn", 0x43482579, "탈것에 올랐습니다."},
        {"TextData.zrn", 0x81A4DDE2, "배가 고파서 달릴 수 없습니다."},
        {"TextData.zrn", 0x71A9AB9A, "먹이를 먹지 않는 탈것입니다."},
        {"TextData.zrn", 0xBBEEADED, "이 탈것이 먹는 먹이가 아닙니다."},
    };
    for (const auto& text : texts) {
        // The conversion has to come before AddText, which sizes the row by counting bytes. 확인
        // takes 6 bytes in UTF-8 but 4 in code page 949, so its row is 68 + 4 + 1 = 73 bytes long.
        AddText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}

// Fills three word lists that share a layout: the word in a 32-byte column, and at offset 32 what
// belongs to it, which is a replacement, a name or a number. The rows go straight to
// DemoTables::Add without the check that text ids get, so a word listed twice is not noticed here
// and is added twice.
void BuildFilters(DemoTables& tables) {
    // The replacement need not be as long as the word. BADWORD has seven letters and gets three
    // stars; 바보 has two syllables, which are four bytes in code page 949, and gets two.
    const char* slander[][2] = {{"BADWORD", "***"}, {"바보", "**"}};
    for (const auto& s : slander) {
        ZrnRowBuilder row = tables.NewRow("SlanderFilter.zrn");
        // Only the word is converted, since the stars have the same bytes in both encodings. The
        // 32 bytes of the column are counted after conversion: sixteen Hangul syllables would fill
        // it and leave no room for a closing zero.
        row.Text(0, 32, DemoText(s[0])).Text(32, 32, s[1]);
        tables.Add("SlanderFilter.zrn", row);
    }
    // The right-hand names are plain ASCII and are stored without conversion. The left side needs
    // it: the two letters of ㅋㅋ take three bytes each in UTF-8 and two each in code page 949.
    const char* emotions[][2] = {{"hello", "Greeting"}, {"ㅋㅋ", "Laugh"}};
    for (const auto& e : emotions) {
        ZrnRowBuilder row = tables.NewRow("EmotionFilter.zrn");
        row.Text(0, 32, DemoText(e[0])).Text(32, 32, e[1]);
        tables.Add("EmotionFilter.zrn", row);
    }
    const struct {
        const char* m_pcWord;
        // Admin carries 0 and the other two words 1, so the list has an entry of both kinds.
        // Removing Admin would leave only kind 1.
        std::uint32_t m_uiKind;
    } badNames[] = {{"Admin", 0}, {"GM", 1}, {"운영자", 1}};
    for (const auto& b : badNames) {
        ZrnRowBuilder row = tables.NewRow("BadNameFilter.zrn");
        // The second column is a 32-bit number here instead of a text, so the bytes in use end at
        // 36. NewRow gives the row the file's full size, and what is not set stays zero.
        row.Text(0, 32, DemoText(b.m_pcWord)).U32(32, b.m_uiKind);
        tables.Add("BadNameFilter.zrn", row);
    }
}

// Adds the script messages and one face to go with them. The two tables are tied together by the
// message's name, not by its id: the FaceCutMsg row begins with MerchantGreet, the name of message
// 2. Renaming it in one place only would leave the face row without a message of that name.
void BuildScriptMessages(DemoTables& tables) {
    const struct {
        // The ids run from 1 to 7 without a gap. They are typed by hand and not checked for
        // repeats here, so a new message needs a number that is still free.
        std::uint16_t m_usId;
        // Stored unconverted, so it has to stay ASCII, and it has to fit a 32-byte column. The
        // face row below refers to a message by this name.
        const char* m_pcName;
        const char* m_pcText;
        // Chooses where the message is displayed; the note inside the list names the places for 2,
        // 3 and 5. The seven messages cover each value from 0 to 5, and only 0 occurs twice.
        // Dropping one of the messages 2, 3, 5, 6 or 7 would therefore leave a display place
        // without a demo message.
        std::uint32_t m_uiKind;
    } messages[] = {{1, "Welcome", "로우 마을에 오신 것을 환영합니다.", 0},
                    {2, "MerchantGreet", "어서 오세요, %s님.", 4},
                    {3, "Notice", "공지", 1},
                    // The demonstration's tutorial (DemoTutorial.cpp).
                    {4, "TutorialWalk", "바닥의 표시까지 걸어가세요.", 0},
                    // The other display places: the second announcement, the central
                    // information window and the tutorial's box (the inventory scenario).
                    {5, "GemNotice", "현자에게 보석 세공을 맡길 수 있습니다.", 2},
                    {6, "RewardInform", "보상이 도착했습니다.", 3},
                    {7, "BagNotice", "가방의 보상 탭을 열어 보세요.", 5}};
    for (const auto& m : messages) {
        ZrnRowBuilder row = tables.NewRow("ScriptMsg.zrn");
        // The text column runs from 34 to 545 and holds 512 bytes, or 256 Hangul syllables with no
        // closing zero. The kind fills 546 to 549 and three single bytes follow at 550, 551 and
        // 552. Byte 553 is skipped and stays zero, because the row starts out cleared, and the
        // last number begins at 554. Apart from the first four columns, the messages get identical
        // values.
        row.U16(0, m.m_usId)
            .Text(2, 32, m.m_pcName)
            .Text(34, 512, DemoText(m.m_pcText))
            .U32(546, m.m_uiKind)
            .U8(550, 255)
            .U8(551, 255)
            .U8(552, 255)
            .U32(554, 3000);
        tables.Add("ScriptMsg.zrn", row);
    }
    ZrnRowBuilder face = tables.NewRow("FaceCutMsg.zrn");
    // The first name has to be spelled exactly as in message 2 above. Two 32-byte columns take up
    // bytes 0 to 63, which puts the single byte at 64.
    face.Text(0, 32, "MerchantGreet").Text(32, 32, "FaceMerchant").U8(64, 1);
    tables.Add("FaceCutMsg.zrn", face);
}

// Writes one row per named number. There is no id column: the name alone tells the rows apart, so
// its spelling, capitals included, is part of the data. A name listed twice would give two rows,
// since nothing here compares them.
void BuildConstants(DemoTables& tables) {
    const struct {
        // ASCII, stored without DemoText in a 32-byte column. The longest name listed,
        // KQPlayerList_ResetListCoolTime, has 30 characters; one of 32 would fill the column and
        // leave no closing zero.
        const char* m_pcName;
        // Goes into a 16-bit column at offset 32, so the range is 0 to 65,535. Widening this field
        // alone would not let larger values through, as the U16 call below writes two bytes.
        std::uint16_t m_usValue;
    } constants[] = {{"AddMixItem", 134},
                     {"MixMinUpgrade", 3},
                     {"LimitRandomOption", 5},
                     {"Grade6", 6},
                     {"FriendUsePoint", 10},
                     {"ChrLevel_CanCreateSen", 60},
                     {"Guild_CannotLeaveTime", 24},
                     {"Academy_CannotJoinNotTime", 24},
                     {"SearchAcademy_ListCoolTime", 10},
                     {"KQPlayerList_ResetListCoolTime", 10},
                     {"PopUpDialogNPC_Raemi", 4},
                     {"PopUpDialogNPC_Raemi_LimitLv", 10}};
    for (const auto& c : constants) {
        ZrnRowBuilder row = tables.NewRow("SingleData.zrn");
        row.Text(0, 32, c.m_pcName).U16(32, c.m_usValue);
        tables.Add("SingleData.zrn", row);
    }
}

// The character information window's labels, the buff windows' tooltips and menu, and
// the death prompts' captions and countdowns.
void BuildCharInfoTexts(DemoTables& tables) {
    // Has the same shape as the list in BuildDialogTexts and shares the ids of each file with it.
    // 0x36602732 of TextData.zrn, 초기화 아이템, stands in both lists. Rewording it in only one of them
    // would make AddText stop the program.
    const struct {
        const char* m_pcFile;
        // The five sentences about the stats have the ids 0x8BD4EBFA to 0x8BD8EBFA in steps of
        // 0x10000, in the order 힘, 체력, 민첩, 지능, 정신력. The stat names near the top of the list come
        // in another order, with 민첩 before 체력, so the sentences cannot be matched to them by
        // position.
        std::uint32_t m_uiId;
        // Some entries are nothing but placeholders, such as "%d" and "%s%s%s". They are stored as
        // they stand. Their number, kind and order are part of the entry just as the words are, so
        // a rewording should keep them.
        const char* m_pcText;
    } texts[] = {
        {"TextData.zrn", 0xD6F6DEDF, "캐릭터 정보"},
        {"TextData.zrn", 0x1C3E377A, "호칭"},
        {"TextData.zrn", 0xDFF0F646, "호칭"},
        {"TextData.zrn", 0x80A49695, "이름"},
        {"TextData.zrn", 0x4A5F8BA3, "직업"},
        {"TextData.zrn", 0x8BAB92A9, "길드"},
        {"TextData.zrn", 0x455F99AC, "경험치"},
        {"TextData.zrn", 0x9BAE96E8, "명예"},
        {"TextData.zrn", 0x535F9BA8, "힘"},
        {"TextData.zrn", 0x445FA199, "민첩"},
        {"TextData.zrn", 0x9CAB8AE1, "체력"},
        {"TextData.zrn", 0x495F9DA2, "지능"},
        {"TextData.zrn", 0x575F9C9D, "정신력"},
        {"TextData.zrn", 0x485F49A4, "HP"},
        {"TextData.zrn", 0x535F49A4, "SP"},
        {"TextData.zrn", 0xA4AD92A3, "남은 포인트"},
        {"TextData.zrn", 0xF8F4E441, "킬 포인트"},
        {"TextData.zrn", 0x36602732, "초기화 아이템"},
        {"TextData.zrn", 0xD342414A, "공격력"},
        {"TextData.zrn", 0x34482B2B, "방어력"},
        {"TextData.zrn", 0x9A03F1DE, "명중"},
        {"TextData.zrn", 0xD9E9EA4E, "회피"},
        {"TextData.zrn", 0x3B4B7398, "마법 공격력"},
        {"TextData.zrn", 0x2D3C7698, "마법 저항"},
        {"TextData.zrn", 0xE9F84123, "추가 능력"},
        {"TextData.zrn", 0x7C9CDAE8, "아이템몰"},
        {"TextData.zrn", 0x82998E9C, "%d분 %d초 후 마을로 돌아갑니다."},
        {"TextData.zrn", 0x7795949C, "%d초 후 마을로 돌아갑니다."},
        {"TextData.zrn", 0xEC4E4530, "%s%s%s"},
        {"TextData.zrn", 0x98B2A8E5, "%d초 남음"},
        {"TextData.zrn", 0x9CACA8F0, "%d분 남음"},
        {"TextData2.zrn", 0xC580798B, "포인트 올리기"},
        {"TextData2.zrn", 0x80AC7BC0, "카드"},
        {"TextData2.zrn", 0x96BEDFF2, "버프"},
        {"TextData2.zrn", 0xDE13DBE2, "디버프"},
        {"TextData2.zrn", 0x8A03D3F2, "아이콘 숨기기"},
        {"TextData2.zrn", 0x9515DEF1, "아이콘 보이기"},
        {"TextData2.zrn", 0xE8FACDDB, "마을로 돌아가기"},
        {"TextData2.zrn", 0x475B8382, "부활 아이템 사용 (%d)"},
        {"TextData2.zrn", 0xFD07302D, "부활 스킬 받기"},
        {"TextData2.zrn", 0x4C507573, "이 자리에서 다시 태어나시겠습니까?"},
        // The title windows, the free-stat popup and the title results.
        {"TextData.zrn", 0x68A182C6, "호칭 목록"},
        {"TextData.zrn", 0xA5FAD5ED, "적용"},
        {"TextData2.zrn", 0xE1DB2D44, "현재 호칭: %s"},
        {"TextData2.zrn", 0xDAD4E331, "선택한 호칭: %s"},
        {"TextData.zrn", 0x31554C23, "스탯 호칭"},
        {"TextData.zrn", 0xA6B4A8DA, "확인"},
        {"TextData.zrn", 0xE0E7EBE3, "취소"},
        {"TextData.zrn", 0x354F417B, "추가 능력치"},
        {"TextData.zrn", 0x16404892, "최소 공격력"},
        {"TextData.zrn", 0x16414C8B, "최대 공격력"},
        {"TextData.zrn", 0xD0F94C4F, "치명타율"},
        {"TextData.zrn", 0x393C303D, "회피율"},
        {"TextData.zrn", 0x273C7779, "방어력"},
        {"TextData.zrn", 0x2F368A93, "마법 방어력"},
        {"TextData.zrn", 0x2D8F9C72, "명중률"},
        {"TextData.zrn", 0x263F3F94, "마법 명중률"},
        {"TextData3.zrn", 0xE2DB033E, "최대 HP"},
        {"TextData3.zrn", 0xFBE9C230, "최대 SP"},
        {"TextData.zrn", 0x8BD4EBFA, "힘: 공격력이 오릅니다."},
        {"TextData.zrn", 0x8BD5EBFA, "체력: HP와 방어력이 오릅니다."},
        {"TextData.zrn", 0x8BD6EBFA, "민첩: 명중과 회피가 오릅니다."},
        {"TextData.zrn", 0x8BD7EBFA, "지능: 마법 공격력이 오릅니다."},
        {"TextData.zrn", 0x8BD8EBFA, "정신력: SP와 마법 저항이 오릅니다."},
        {"TextData.zrn", 0xE60FBF0F, "호칭을 바꿀 수 없습니다."},
        {"TextData.zrn", 0x35592775, "탈것을 탄 채로는 호칭을 바꿀 수 없습니다."},
        {"TextData.zrn", 0x40501919, "지금은 호칭을 바꿀 수 없습니다."},
        {"TextData2.zrn", 0xBD31174E, "이미 쓰고 있는 호칭입니다."},
        // The weapon title windows.
        {"TextData2.zrn", 0x80A583D6, "무기에 칭호를 새기거나 지웁니다."},
        {"TextData2.zrn", 0xDCEBE03A, "무기를 올려 주세요"},
        {"TextData2.zrn", 0xA5A4A8EF, "닫기"},
        {"TextData2.zrn", 0x3E4E9197, "무기 칭호 등록"},
        {"TextData2.zrn", 0xD6F2DD21, "무기 칭호 삭제"},
        {"TextData2.zrn", 0xEBFFD741, "칭호를 새길 무기"},
        {"TextData2.zrn", 0x98FEEDF6, "제작자"},
        {"TextData2.zrn", 0xA896FCE2, "빈 칸이 있습니다."},
        {"TextData.zrn", 0x746C6EE7, "무기 칭호가 바뀌었습니다."},
        {"TextData.zrn", 0xF03E111C, "칭호를 더 새길 수 없습니다."},
        // The system menu, the logout countdown, the option pages and key remapping.
        {"TextData.zrn", 0xF1FDF101, "시스템 메뉴"},
        {"TextData.zrn", 0x98A7F8F9, "도움말"},
        {"TextData.zrn", 0xD9F94C4E, "게임 옵션"},
        {"TextData.zrn", 0xE7495556, "사운드"},
        {"TextData.zrn", 0x2C4566AE, "단축키 설정"},
        {"TextData.zrn", 0x9F808694, "캐릭터 선택"},
        {"TextData.zrn", 0xE9F54255, "로그아웃"},
        {"TextData.zrn", 0xE2EB4C3E, "게임 종료"},
        {"TextData.zrn", 0x9FE7FBFC, "닫기"},
        {"TextData.zrn", 0x3F543D74, "%d초 후에 종료합니다."},
        {"TextData.zrn", 0xE2F70740, "옵션"},
        {"TextData.zrn", 0x47A08085, "기본값"},
        {"TextData.zrn", 0x9BE7FBE5, "취소"},
        {"TextData.zrn", 0xDD594F31, "그래픽 설정"},
        {"TextData.zrn", 0x2E3A4C30, "화면 설정"},
        {"TextData.zrn", 0xD9EFF842, "게임 설정"},
        {"TextData.zrn", 0xF5F7FCE9, "거부 설정"},
        {"TextData.zrn", 0x9EF6F6EB, "사운드 설정"},
        {"TextData2.zrn", 0xE4332521, "변경한 값은 적용을 누르면 저장됩니다."},
        {"TextData.zrn", 0x2A7B899C, "전체 음량"},
        {"TextData.zrn", 0xDE2B3549, "배경 음악"},
        {"TextData.zrn", 0x31717A8F, "효과음"},
        {"TextData.zrn", 0x9380AED3, "환경음"},
        {"TextData.zrn", 0x2931AD8E, "지형 시야"},
        {"TextData.zrn", 0x3530A075, "사물 시야"},
        {"TextData.zrn", 0x39453B7B, "캐릭터 그림자"},
        {"TextData.zrn", 0xEDFA4C3D, "외곽선"},
        {"TextData.zrn", 0xCDB7D5D8, "해상도"},
        {"TextData.zrn", 0x819379D4, "안티앨리어싱 켬"},
        {"TextData.zrn", 0x8193BFCC, "안티앨리어싱 끔"},
        {"TextData.zrn", 0x352E4430, "글로우 효과"},
        {"TextData2.zrn", 0xF0D1C8CA, "화면 흔들림"},
        {"TextData2.zrn", 0xA4A0E9ED, "캐릭터 오라"},
        {"TextData3.zrn", 0x7F936B6A, "인터페이스"},
        {"TextData3.zrn", 0x989EAFBE, "UI 숨기기"},
        {"TextData.zrn", 0x2A428FA5, "내 이름"},
        {"TextData.zrn", 0xA18283D6, "다른 캐릭터 이름"},
        {"TextData.zrn", 0xE0FB4C37, "NPC 이름"},
        {"TextData.zrn", 0xDFFA4C36, "몬스터 이름"},
        {"TextData.zrn", 0x6B8AE5EF, "아이템 이름"},
        {"TextData.zrn", 0x393C4A58, "HP 바"},
        {"TextData.zrn", 0x39479AA4, "SP 바"},
        {"TextData.zrn", 0xE33F303C, "인터페이스 도움말"},
        {"TextData.zrn", 0x2844739D, "말풍선"},
        {"TextData.zrn", 0x333F838B, "창 위치 초기화"},
        {"TextData.zrn", 0x83C9EEDD, "채팅창 숨기기"},
        {"TextData.zrn", 0x838194A3, "귓속말 거부"},
        {"TextData.zrn", 0x29468694, "거래 거부"},
        {"TextData.zrn", 0xF1D9CB42, "파티 거부"},
        {"TextData.zrn", 0xE9D0DF24, "길드 거부"},
        {"TextData.zrn", 0x9CA5E9DB, "시스템 메시지 거부"},
        {"TextData.zrn", 0x91A8DFDA, "확인 창 거부"},
        {"TextData.zrn", 0xA48492D0, "채팅 입력 유지"},
        {"TextData2.zrn", 0x78797F75, "입체 이름판"},
        {"TextData2.zrn", 0xECEED61B, "게임 팁"},
        {"TextData2.zrn", 0xE0EC2B54, "플레이 가이드"},
        {"TextData3.zrn", 0x2A597F77, "자동 겹치기"},
        {"TextData.zrn", 0x244566A7, "단축키 설정"},
        {"TextData.zrn", 0xF1F7FCF9, "일반"},
        {"TextData.zrn", 0x97AF01E7, "이동"},
        {"TextData.zrn", 0x534A3742, "퀵슬롯"},
        {"TextData.zrn", 0x3343908B, "없음"},
        {"TextData.zrn", 0xF8554241, "키를 누르세요"},
        {"TextData.zrn", 0x9FBEF2E2, "%s (%s)"},
        {"TextData2.zrn", 0xA79985A1, "F1-F7 키는 지정할 수 없습니다."},
        {"TextData.zrn", 0x9BF9F4F6, "적용"},
        {"TextData.zrn", 0x9005EDF9, "기본값"},
        {"TextData.zrn", 0x97E7FBF5, "취소"},
        // The names of the remappable actions.
        {"TextData.zrn", 0x392C5A44, "시스템 메뉴 / 닫기"},
        {"TextData.zrn", 0x1E6A9D86, "캐릭터 정보"},
        {"TextData.zrn", 0x35849D96, "인벤토리"},
        {"TextData.zrn", 0xDE33523A, "스킬"},
        {"TextData.zrn", 0xE8395936, "퀘스트"},
        {"TextData.zrn", 0x3085A787, "친구"},
        {"TextData.zrn", 0x2B6EA294, "길드"},
        {"TextData.zrn", 0x24244F45, "액션"},
        {"TextData.zrn", 0x29205A79, "채팅 입력"},
        {"TextData.zrn", 0x6F6B96F6, "일반 채팅"},
        {"TextData.zrn", 0x9B609A7D, "길드 채팅"},
        {"TextData.zrn", 0x877EA286, "파티 채팅"},
        {"TextData.zrn", 0x687E0CCD, "귓속말"},
        {"TextData.zrn", 0xC1E4E133, "충전 아이템"},
        {"TextData2.zrn", 0x839E68F4, "줍기"},
        {"TextData2.zrn", 0xE2DAD147, "탈것"},
        {"TextData2.zrn", 0xCDC81050, "카드"},
        {"TextData2.zrn", 0x7C857D9E, "수집"},
        {"TextData2.zrn", 0xC0EA0236, "펫"},
        {"TextData2.zrn", 0xFDF7DB2E, "원정대"},
        {"TextData2.zrn", 0xABCEBA58, "채팅 탭"},
        {"TextData.zrn", 0xE2DB06F1, "앞으로"},
        {"TextData.zrn", 0xD4D65134, "뒤로"},
        {"TextData.zrn", 0xD8E05A37, "왼쪽"},
        {"TextData.zrn", 0xDC3A4E38, "오른쪽"},
        {"TextData.zrn", 0x293D518B, "걷기 / 달리기"},
        {"TextData.zrn", 0xE8DE563E, "점프"},
        {"TextData.zrn", 0xD83A4B44, "앉기"},
        {"TextData.zrn", 0xE7E75640, "감정 표현"},
        {"TextData.zrn", 0x312B5A44, "HP 회복"},
        {"TextData.zrn", 0x31365A44, "SP 회복"},
        {"TextData.zrn", 0x7D6E9C97, "대상 바꾸기"},
        {"TextData.zrn", 0xE72C5840, "개인 상점"},
        {"TextData.zrn", 0xD43D5A43, "파티 창"},
        {"TextData.zrn", 0x2F2FA284, "전체 지도"},
        {"TextData.zrn", 0x83D5E5D9, "세계 지도"},
        {"TextData.zrn", 0xAE1E232B, "다른 캐릭터 숨기기"},
        {"TextData2.zrn", 0xFB453836, "자동 사냥"},
        {"TextData2.zrn", 0x9BF6EDF0, "미니 하우스 입구"},
        // The quest window, its description and the epic quest window.
        {"TextData.zrn", 0xA604FBF0, "퀘스트"},
        {"TextData.zrn", 0x9FB2A8D8, "진행중"},
        {"TextData.zrn", 0xD6EAF4F4, "대기중"},
        {"TextData.zrn", 0xDA03E902, "완료"},
        {"TextData.zrn", 0xEF05ED51, "포기"},
        {"TextData.zrn", 0x8B87929C, "이 퀘스트를 포기하시겠습니까?"},
        {"TextData.zrn", 0x8BF7ED01, "레벨"},
        {"TextData.zrn", 0x94F8F4F9, "퀘스트 이름"},
        {"TextData.zrn", 0xF807FCEC, "상태"},
        {"TextData.zrn", 0xA6A69872, "종류"},
        {"TextData.zrn", 0x9AF8F4FF, "제목"},
        {"TextData.zrn", 0x7A95849C, "목표"},
        {"TextData.zrn", 0xEE023049, "찾아갈 사람"},
        {"TextData.zrn", 0xEEE74F4D, "설명"},
        {"TextData.zrn", 0x52210D1B, "[%s] 퀘스트를 완료했습니다."},
        // The quest start item window's accept button and the reward panel's captions.
        {"TextData.zrn", 0xDD03DFE0, "수락하기"},
        {"TextData.zrn", 0x3D403A6E, "보상"},
        {"TextData.zrn", 0x1F483544, "선택 보상"},
        // The NPC quest window's title and its closing button.
        {"TextData.zrn", 0xA304FBEA, "NPC 퀘스트"},
        {"TextData.zrn", 0x9AE7FBF4, "닫기"},
        {"TextData2.zrn", 0x474930A2, "진행 (%d)"},
        {"TextData2.zrn", 0x3F4856B5, "수락 가능 (%d)"},
        {"TextData2.zrn", 0x3F4857B5, "수락 가능"},
        {"TextData2.zrn", 0x499B738E, "%d"},
        {"TextData2.zrn", 0xD4E6E5E7, "수락"},
        {"TextData2.zrn", 0xEAF7DC4C, "시작 NPC"},
        {"TextData2.zrn", 0x346578AA, "대화할 NPC:"},
        {"TextData2.zrn", 0x968BBFE6, "에픽 퀘스트"},
        {"TextData2.zrn", 0x292C0C8D, "완료한 에픽 퀘스트 %d / %d"},
        {"TextData2.zrn", 0x908E7DD5, "수락 가능한 퀘스트"},
        {"TextData2.zrn", 0xF2F3DC4D, "퀘스트 목록"},
        {"TextData2.zrn", 0xBAD4C4E8, "지도"},
        // The kingdom quest timer and team board, the event ranking.
        {"TextData2.zrn", 0xAFDAD647, "남은 처치 수: %d"},
        {"TextData2.zrn", 0x78C0D8F8, "처치 목표를 모두 채웠습니다. 보상을 받으세요."},
        {"TextData.zrn", 0xBAEA2A3E, "왕국 퀘스트 종료까지 5분 남았습니다."},
        {"TextData3.zrn", 0x3E5B283C, "%d 라운드"},
        {"TextData3.zrn", 0x405F2230, "대기 중"},
        {"TextData3.zrn", 0xF821DC11, "경기 종료"},
        {"TextData3.zrn", 0xD72D2235, "이벤트 순위"},
        {"TextData3.zrn", 0x6AA4E1D5, "순위"},
        {"TextData3.zrn", 0x6AA0DBD4, "이름"},
        {"TextData3.zrn", 0x6CEAE8D6, "점수"},
        {"TextData3.zrn", 0x64EDE1BE, "1차 순위 보기"},
        {"TextData3.zrn", 0x57AEEBC0, "2차 순위 보기"},
        {"TextData3.zrn", 0x72DAFBE2, "닫기"},
        {"TextData.zrn", 0xE0F43441, "왕국 퀘스트 최종 순위"},
        {"TextData.zrn", 0x91B1F3ED, "순위"},
        {"TextData.zrn", 0xE4023F31, "이름"},
        {"TextData.zrn", 0xE84E4234, "점수"},
        {"TextData.zrn", 0xEE47443F, "감점"},
        {"TextData.zrn", 0x2D48512F, "처치"},
        {"TextData.zrn", 0x9FFFE9F3, "도움"},
        {"TextData2.zrn", 0x9E876F93, "실시간 순위"},
        {"TextData2.zrn", 0x98B19897, "점수"},
        {"TextData2.zrn", 0x9EB18EEB, "이름"},
    };
    // A term used in several windows has one entry for each id: 방어력 appears under 0x34482B2B and
    // under 0x273C7779. These become separate rows, so rewording the term means changing each
    // entry.
    for (const auto& text : texts) {
        AddText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
    // The 48 quick-slot keys: four sets of twelve.
    for (std::uint32_t set = 0; set < 4; ++set) {
        // Both counters start at 0 while the labels count from 1: set 0 with key 0 is labelled
        // 1-1, and set 3 with key 11 is labelled 4-12.
        for (std::uint32_t key = 0; key < 12; ++key) {
            // The ids follow two patterns, split where the label goes from one digit to two. Keys
            // 0 to 8 add 0x100 each, so in set 0 they run from 0x4F9ADDF4 to 0x4F9AE5F4. Keys 9 to
            // 11 start again at 0x4FCADDF4 and add 0x10000 each, ending at 0x4FCCDDF4. A further
            // set adds 0x01000000, which makes the last id 0x52CCDDF4. The steps change different
            // bytes without a carry between them, so the 48 ids are distinct.
            const std::uint32_t id = key < 9 ? 0x4F9ADDF4u + set * 0x01000000u + key * 0x100u
                                             : 0x4FCADDF4u + set * 0x01000000u + (key - 9) * 0x10000u;
            // The label is put together in UTF-8 and converted as a whole. 퀵슬롯 1-1 then has 6 + 1
            // + 3 = 10 bytes, which makes a row of 79. No entry of the lists has such a label, so
            // a formula that ran into a listed id would be caught by AddText as a clash.
            AddText(tables, "TextData.zrn", id,
                    DemoText("퀵슬롯 " + std::to_string(set + 1) + "-" + std::to_string(key + 1)));
        }
    }
}


// The friend windows' headers, buttons, tabs and lines.
void BuildFriendsTexts(DemoTables& tables) {
    // Covers much more than friends: shops, storage, item mall, skill trainer, party finder,
    // shouting and the expedition windows have their texts here too. It is the last list
    // BuildDemoTexts works through, so where it repeats an id of an earlier list, the earlier row
    // stays and this entry adds nothing.
    const struct {
        const char* m_pcFile;
        // Entries of one file can agree in wording and still be separate: 접속자만 is listed as
        // 0x39428786 and as 0x708D957F. Look an entry up by its id, since a search for the words
        // may find more than one.
        std::uint32_t m_uiId;
        // Has no fixed column width, unlike the words of the filters, because AddText makes the
        // row as long as the text needs. The letters do have to exist in code page 949: a text
        // that cannot be converted comes back from DemoText in UTF-8 and is stored that way
        // without a message.
        const char* m_pcText;
    } texts[] = {
        {"TextData.zrn", 0xE3504941, "커뮤니티"},
        {"TextData.zrn", 0xDCF3EDF4, "친구"},
        {"TextData.zrn", 0x8BF7ED01, "레벨"},
        {"TextData.zrn", 0x34329AB0, "표시"},
        {"TextData.zrn", 0x39428786, "접속자만"},
        {"TextData.zrn", 0x28344C40, "모두 보기"},
        {"TextData.zrn", 0x708D957F, "접속자만"},
        {"TextData.zrn", 0xD8E95635, "상세 정보"},
        {"TextData.zrn", 0x352A3F47, "간단히"},
        {"TextData.zrn", 0x95F9F1F2, "접속 중"},
        {"TextData.zrn", 0xDA01413E, "기록 없음"},
        {"TextData.zrn", 0xF44C3A3C, "사제"},
        {"TextData.zrn", 0x9BEAF4F4, "길드"},
        {"TextData.zrn", 0xC8F53F44, "결혼"},
        {"TextData.zrn", 0x1C4B503E, "파티 찾기"},
        {"TextData.zrn", 0x1B15336D, "친구로 추가할 이름을 입력하세요."},
        {"TextData.zrn", 0x8AA0A8EF, "추가"},
        {"TextData.zrn", 0xB5ECC6AC, "%s 님이 친구가 되었습니다."},
        {"TextData.zrn", 0x3C4C2240, "%s 님이 접속했습니다."},
        {"TextData2.zrn", 0x2D524575, "요청 받기"},
        {"TextData2.zrn", 0x353E7A97, "채팅 차단 목록"},
        {"TextData2.zrn", 0xD1CB1226, "삭제"},
        {"TextData2.zrn", 0x8CCBC5D1, "모두 삭제"},
        {"TextData3.zrn", 0x2B444487, "%s 님에게 친구 요청을 보냈습니다."},
        {"TextData3.zrn", 0x9BE4C2CD, "친구 포인트: %d"},
        {"TextData3.zrn", 0x73938387, "친구 목록"},
        {"TextData3.zrn", 0x738D7382, "친구 찾기"},
        {"TextData3.zrn", 0xC8E5EF29, "포인트 사용"},
        {"TextData3.zrn", 0x2E4A1B0B, "커뮤니티"},
        // The NPC item shop and the storage.
        {"TextData.zrn", 0xF0574438, "상점"},
        {"TextData.zrn", 0xDC05F8EC, "무기"},
        {"TextData.zrn", 0x9BF2F7F8, "방어구"},
        {"TextData.zrn", 0x8CA0A8EE, "잡화"},
        {"TextData3.zrn", 0x02392E3E, "재구매"},
        {"TextData.zrn", 0x9603EFF2, "구입했습니다."},
        {"TextData.zrn", 0x378CA581, "창고"},
        {"TextData.zrn", 0x89B68F88, "찾기"},
        {"TextData.zrn", 0x2CB89180, "맡기기"},
        {"TextData.zrn", 0x382C423D, "맡길 금액을 입력하세요."},
        {"TextData.zrn", 0xD5F0EF45, "찾을 금액을 입력하세요."},
        {"TextData.zrn", 0x4142947C, "보고 있는 창고"},
        {"TextData.zrn", 0x32537F78, "보고 있는 확장 창고"},
        {"TextData.zrn", 0xE4F8E933, "창고 보기"},
        {"TextData.zrn", 0xE0E9FA1E, "확장 창고 보기"},
        {"TextData.zrn", 0xE3F5403A, "창고 확장이 필요합니다."},
        {"TextData2.zrn", 0x91F6E0D8, "이 아이템은 창고에 넣을 수 없습니다."},
        // The NPC shop with special tabs and the soul-stone shop.
        {"TextData.zrn", 0xF557442A, "특수 상점"},
        {"TextData2.zrn", 0xF602040C, "칭호 허가서"},
        {"TextData2.zrn", 0x82B1C1C9, "인챈트 아이템"},
        {"TextData3.zrn", 0xAFF6D637, "일반 상품"},
        {"TextData3.zrn", 0x5083C8E4, "교환 아이템이 부족합니다."},
        {"TextData.zrn", 0xC1F9E727, "소지금이 부족하여 살 수 없습니다."},
        {"TextData2.zrn", 0xE1FC4A4C, "길드 자금이 부족합니다."},
        {"TextData.zrn", 0x354F412F, "소지금이 모자랍니다."},
        {"TextData2.zrn", 0x4B341F27, "코인이 부족합니다."},
        {"TextData.zrn", 0x4A344943, "구입할 개수를 입력하세요."},
        {"TextData.zrn", 0xA5998A9A, "소울 스톤 상점"},
        {"TextData.zrn", 0xA7F7F6F2, "파워 소울"},
        {"TextData.zrn", 0x3A4F4135, "소울 스톤을 살 돈이 없습니다."},
        {"TextData.zrn", 0x640400E3, "더 이상 가질 수 없습니다."},
        {"TextData.zrn", 0xEDCBFCE1, "HP 소울 스톤 개수"},
        {"TextData.zrn", 0xEDD6FCE1, "SP 소울 스톤 개수"},
        {"TextData.zrn", 0xD2FCD5E1, "HP 소울 스톤을 살 수 없습니다."},
        {"TextData.zrn", 0xE5FCC1DF, "SP 소울 스톤을 살 수 없습니다."},
        {"TextData2.zrn", 0x314B3839, "미스터리 볼트를 열 수 있습니다!"},
        // The item mall.
        {"TextData.zrn", 0xF40ADF3A, "아이템 몰"},
        {"TextData.zrn", 0x09286CA0, "구입한 유료 아이템"},
        {"TextData2.zrn", 0x265A978F, "지금은 아이템 몰을 열 수 없습니다."},
        // The skill trainer.
        {"TextData.zrn", 0x484D3C43, "스킬 상점"},
        {"TextData.zrn", 0xD6F6F1FB, "액티브"},
        {"TextData.zrn", 0xE5F8FB3F, "패시브"},
        {"TextData.zrn", 0xE7E5F043, "생산"},
        // The party finder.
        {"TextData.zrn", 0xE3E7F54C, "등록 메시지"},
        {"TextData.zrn", 0x818D7FA9, "등록"},
        {"TextData.zrn", 0x8F8F799B, "다시 등록"},
        {"TextData.zrn", 0x748473A5, "등록 취소"},
        {"TextData.zrn", 0x32648786, "귓속말"},
        {"TextData.zrn", 0x888F8FA9, "등록할 메시지를 입력하세요."},
        {"TextData.zrn", 0xCCE7EB31, "목록에서 캐릭터를 선택하세요."},
        {"TextData2.zrn", 0xBBAE8B7D, "파티를 찾는 메시지를 입력하세요."},
        {"TextData2.zrn", 0xDDF50F1C, "등록한 메시지를 지웁니다."},
        {"TextData2.zrn", 0x0404C6D5, "선택한 캐릭터를 파티에 초대합니다."},
        // The shout window.
        {"TextData.zrn", 0x59487899, "모든 플레이어에게 외칩니다."},
        {"TextData.zrn", 0xFA051E34, "외칠 말을 입력하세요."},
        {"TextData.zrn", 0xD8F8002B, "공지 중에는 외칠 수 없습니다."},
        {"TextData.zrn", 0xDC4F373E, "잠시 후에 다시 외칠 수 있습니다."},
        {"TextData.zrn", 0x89B5F6C7, "68자까지 외칠 수 있습니다."},
        {"TextData.zrn", 0x820DE0EB, "외칠 말을 입력하세요!"},
        {"TextData3.zrn", 0xE012BCE5, "색상 태그는 쓸 수 없습니다."},
        // The expedition's party windows and loot windows.
        {"TextData2.zrn", 0x05F5D33E, "%d 파티"},
        // The expedition window's invite, form and leave buttons and the form tooltip.
        {"TextData2.zrn", 0xFAF92532, "초대"},
        {"TextData2.zrn", 0xF2E8292C, "결성"},
        {"TextData2.zrn", 0x07E4D726, "탈퇴"},
        {"TextData2.zrn", 0xA885CBFC, "파티장만 원정대를 결성할 수 있습니다."},
        {"TextData2.zrn", 0x304B7C53, "캐릭터가 보이지 않습니다."},
        {"TextData2.zrn", 0x5D49726B, "일반 아이템"},
        {"TextData2.zrn", 0x5544186E, "고급 아이템"},
        {"TextData2.zrn", 0x5549182E, "희귀 아이템"},
        {"TextData2.zrn", 0x61406A86, "영웅 아이템"},
        {"TextData2.zrn", 0x59986183, "전설 아이템"},
        {"TextData2.zrn", 0xD5F3BA10, "원정대장만 루팅 담당을 정할 수 있습니다."},
        {"TextData2.zrn", 0x4F9E7082, "상태 보기"},
    };
    for (const auto& text : texts) {
        // As an example, "%d 파티" is 2 + 1 + 4 = 7 bytes after conversion and gives a row of 68 + 7
        // + 1 = 76 bytes.
        AddText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}
} // namespace

// The texts do not depend on the options, so the parameter has no name. A second call on the same
// tables would not be neutral: the text rows would be recognised as repeats, but the filter,
// message and constant rows would be added again.
void BuildDemoTexts(DemoTables& tables, const DemoDataOptions&) {
    // Comes first so that the three text tables carry the scramble flag before the lists add their
    // rows.
    BuildTextTables(tables);
    BuildDialogTexts(tables);
    // This call and the next two fill files of their own and note no text ids, so the text tables
    // do not depend on where these calls stand.
    BuildFilters(tables);
    BuildScriptMessages(tables);
    BuildConstants(tables);
    // Swapping the text builders after the first call would change the order in which rows are
    // added, and which builder adds a repeated one. It would not change a wording, because a
    // repeat is accepted only when it is identical.
    BuildCharInfoTexts(tables);
    BuildFriendsTexts(tables);
}

// Gives the other parts of the demo data access to AddText, which is local to this file. The ids
// are noted in the shared tables object, so a clash between two parts is found whichever of them
// runs first. The text is not converted here: pass Korean through DemoText beforehand, or it lands
// in the table as UTF-8.
void AddDemoText(DemoTables& tables, std::string_view file, std::uint32_t id,
                 const std::string& text) {
    AddText(tables, file, id, text);
}
