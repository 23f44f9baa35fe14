// The two passes over the process arguments.

#include "gameapp/MainApp.h"

#include "app/OptionFiles.h"
#include "app/ParseDecimal.h"
#include "app/SteamGlue.h"
#include "data/AccountCharData.h"
#include "data/DataRow.h"
#include "data/RowScanTables.h"
#include "login/LoginInfo.h"
#include "platform/AppWindow.h"

#include <string_view>
#include <vector>

namespace {

enum class Value { Missing, Empty, Given };

// Looks at the argument after index i without moving i; the caller steps on. The view points into
// the argument list and is valid only while that list is unchanged, and it is left untouched when
// the value is missing.
Value NextValue(const std::vector<std::string>& args, std::size_t i, std::string_view& out) {
    if (i + 1 >= args.size()) {
        return Value::Missing;
    }
    out = args[i + 1];
    return out.empty() ? Value::Empty : Value::Given;
}

} // namespace

// Runs in the constructor before SetupDisplay. Index 0, the program's name, is skipped, and an
// empty argument in an option's place ends the walk.
void MainApp::ParseCommandLine1() {
    LoginInfo& login = LoginInfo::Instance();
    std::size_t i = 1;
    // A value is the next argument; an option that needs one and has none ends the walk,
    // an empty one is consumed without effect.
    auto value = [&](std::string_view& out) { return NextValue(m_kArgs, i, out); };
    while (i < m_kArgs.size() && !m_kArgs[i].empty()) {
        const std::string_view arg = m_kArgs[i];
        std::string_view v;
        if (arg == "-f" || arg == "-d" || arg == "-win") {
            ++i;
        } else if (arg == "-w") {
            // Steps over the option and its value unread. As the last argument this moves i past
            // the end, which the loop condition catches.
            i += 2;
        } else if (arg == "-steam_login") {
            // The launcher SDK answers "not present" here: the flag stays clear.
            StartSteamLogin();
            ++i;
        } else if (arg == "-i" || arg == "-tvr_server" || arg == "-tip") {
            const Value given = value(v);
            if (given == Value::Missing) {
                break;
            }
            i += 2;
            if (given == Value::Empty) {
                continue;
            }
            // An address from -tip holds against a later -tvr_server, but not against -i or
            // another -tip: "-tip A -tvr_server B" keeps A, while "-tip A -i B" ends with B.
            if (arg != "-tvr_server" || !login.m_bServerFromTip) {
                login.SetLoginAddress(v);
                m_kLoginAddressText.assign(v);
            }
            if (arg == "-tip") {
                login.m_bServerFromTip = true;
            }
        } else if (arg == "-u" || arg == "-tvr_store" || arg == "-p") {
            const Value given = value(v);
            if (given == Value::Missing) {
                break;
            }
            i += 2;
            if (given == Value::Empty) {
                continue;
            }
            if (arg == "-p") {
                login.m_uiLoginPort = static_cast<std::uint32_t>(ParseDecimal(v));
            } else {
                m_kStoreText.assign(v);
            }
        } else {
            // An unknown word is passed over alone, so the options of the second pass and their
            // values go by here one at a time.
            ++i;
        }
    }
}

void MainApp::ParseCommandLine2() {
    AccountCharData& character = AccountCharData::Instance();
    std::size_t i = 1;
    auto value = [&](std::string_view& out) { return NextValue(m_kArgs, i, out); };
    while (i < m_kArgs.size() && !m_kArgs[i].empty()) {
        const std::string_view arg = m_kArgs[i];
        std::string_view v;
        // Options with a value are listed here once, so the missing and empty cases are handled in
        // one place below. A new one has to be added here as well as to the chain.
        const bool takesValue = arg == "-c" || arg == "-g" || arg == "-h" || arg == "-face" ||
                                arg == "-m" || arg == "-a" || arg == "-app";
        if (!takesValue) {
            if (arg == "-s") {
                GetSoundOptions().m_uiMasterVolume = 0;
            }
            ++i;
            continue;
        }
        const Value given = value(v);
        if (given == Value::Missing) {
            break;
        }
        i += 2;
        if (given == Value::Empty) {
            continue;
        }
        if (arg == "-c") {
            character.SetClass(CharClass::FindClassIdByName(v));
        } else if (arg == "-g") {
            // The cast keeps the low eight bits, so 256 would become 0; the same holds for hair,
            // face and slot.
            character.SetGender(static_cast<std::uint8_t>(ParseDecimal(v)));
        } else if (arg == "-h") {
            character.SetHair(static_cast<std::uint8_t>(ParseDecimal(v)));
        } else if (arg == "-face") {
            character.SetFace(static_cast<std::uint8_t>(ParseDecimal(v)));
        } else if (arg == "-m") {
            // The name is cut to 12 characters before it is both stored and looked up, so the two
            // agree.
            const std::string_view name = v.substr(0, 12);
            character.SetMapName(name);
            const DataRow row = FindMapInfoRow(name);
            // The position is two 32-bit values at offsets 50 and 54, eight bytes together.
            // Without a row that long the map name is still set and the position stays as it was.
            if (row.Has(50, 8)) {
                character.SetMapPosition(row.I32(50), row.I32(54));
            }
        } else if (arg == "-a") {
            character.SetSelectedSlot(static_cast<std::uint8_t>(ParseDecimal(v)));
        } else if (arg == "-app") {
            m_pkAppWindow->SetTitle(std::string(v).c_str());
        }
    }
}
