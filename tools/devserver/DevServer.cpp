// Standard input commands (one a line; <id> is a connection number or "last"):
//   seed <id> <value>            send the seed message 2/7 and unscramble from seed mod 499
//   keepalive <id>               send the keep-alive 2/4
//   time <id> <h> <m> <s>        send the server time 2/14
//   send <id> <dept> <cmd> [hex] send one framed message with that payload
//   raw <id> <hex>               send bytes exactly as given (framing left to the test)
//   index <id> <n>               unscramble the next body from table index n
//   pause <id> / resume <id>     stop / restart reading from the connection
//   close <id>                   close the connection
//   fault <request>:<action>     arm a fault for the next request of its kind (DevFaults.h)
//   sight <id> <pace ms>         start the sight scenario on a zone connection as its 6/3
//                                would, with that step (0: the actor lists only)
//   link <id> same|other <map>   send the zone connection's character to the map's entry
//                                point: 6/9 on this server, or 6/10 through a reconnect to
//                                the zone role, whose next zone login arrives on the map
//   walkers <id> <pace ms> [x y] start the walkers on a zone connection as its 6/3 would
//                                with --walkers-pace-ms, with that step (0: standing),
//                                round the character's place or round (x, y)
//   walkstep <id>                every walker of the connection takes its next move now
//   combat <id> <pace ms>        start the combat-text scenario on a zone connection as its
//                                6/3 would, with that step (0: its still scene only)
//   scenario <file>              play the scenario script of the file on the zone role
//                                (DevScenario.h); it replaces the one played before
//   quit                         stop the server
// Each command is answered "ok <command>" once its bytes are queued, or "error <text>".
//
// Output lines: "listening <port> <role>" (one a role, the login role first),
// "accept <id>", "sent <id> <dept> <cmd> <len>",
// "recv <id> <dept> <cmd> <len> <payload hex>", "login <id> <what the login role did>",
// "world <id> <what the world-manager role did>", "zone <id> <what the zone role did>",
// "fault <id> <request> <what was played>", "scenario <id> <dept> <cmd>" (a message the
// scenario sent), "zone <id> link same|other <map> [session <key>]" (a map change sent), "short
// <id> <len>" (a body shorter than its opcode), "empty <id>" (a zero-length frame), "toolong <id>"
// (a frame longer than a body may be; the connection is closed), "closed <id>".

#include "tools/devserver/DevServer.h"

#include "platform/Settings.h"
#include "platform/SystemFile.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <ctime>
#include <sstream>

namespace devserver {

namespace {

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

DevServer::DevServer(const Options& options, std::FILE* log) : m_options(options), m_log(log) {
    m_random ^= static_cast<std::uint32_t>(NowMs());
    m_login.SetWorldServer("127.0.0.1", options.worldPort);
    m_world.SetZoneServer("127.0.0.1", options.zonePort);
    if ((options.role == "zone" || options.role == "all") && !options.dataPath.empty()) {
        m_zone.ComputeDigests(options.dataPath);
        m_dice.SetRates(m_zone.HouseDiceRates());
        m_gambleDice.SetRates(m_zone.GambleDiceRates());
    }
    // The gamble house's rounds move the coins of the bank.
    m_gambleDice.SetSettle([this](int connection, std::int64_t change) { return m_bank.Settle(connection, change); });
    if (options.sightPaceMs >= 0 || options.walkersPaceMs >= 0) {
        m_zone.SetSightStarter([this](int connection, const std::string&) {
            std::vector<DevReply> lists;
            if (m_options.sightPaceMs >= 0) {
                lists = SightLists(connection, NowMs(), m_options.sightPaceMs);
            }
            // The walkers gather round where the zone login put the character.
            const DevZone::MapPoint place = m_zone.PlaceOf(connection);
            for (DevReply& reply : WalkerLists(connection, NowMs(), m_options.walkersPaceMs,
                                               static_cast<std::uint32_t>(std::max(place.x, 0)),
                                               static_cast<std::uint32_t>(std::max(place.y, 0)))) {
                lists.push_back(std::move(reply));
            }
            return lists;
        });
    }
}

bool DevServer::LoadScenario(const std::string& path, std::string& error) {
    return m_scenario.LoadFile(path, error);
}

void DevServer::Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(m_log, format, args);
    va_end(args);
    std::fputc('\n', m_log);
    std::fflush(m_log);
}

DevServer::Connection* DevServer::Find(const std::string& id) {
    int number = 0;
    if (id == "last") {
        number = m_lastId;
    } else {
        std::istringstream in(id);
        if (!(in >> number)) {
            return nullptr;
        }
    }
    auto it = m_connections.find(number);
    return it == m_connections.end() ? nullptr : &it->second;
}

void DevServer::SendBody(Connection& connection, unsigned department, unsigned command,
                         const std::vector<std::uint8_t>& payload) {
    const std::vector<std::uint8_t> body = MakeBody(department, command, payload);
    if (AppendFrame(connection.out, body)) {
        Print("sent %d %u %u %zu", connection.id, department, command, body.size());
    }
    // The bank learns the balances the zone tells (and answers a slot machine's win).
    if (connection.role == "zone") {
        for (const auto& [id, reply] : m_bank.Saw(connection.id, department, command, payload)) {
            SendBody(connection, reply.department, reply.command, reply.payload);
        }
    }
}

void DevServer::SendSeed(Connection& connection, std::uint16_t seed) {
    SendBody(connection, 2, 7,
             {static_cast<std::uint8_t>(seed & 0xFF), static_cast<std::uint8_t>(seed >> 8)});
    connection.unscrambler.SetSeed(seed);
}

void DevServer::SendTime(Connection& connection) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (m_options.clockSeconds >= 0) {
        // A fixed time of day: the day's colours are the same on every run.
        local.tm_hour = m_options.clockSeconds / 3600;
        local.tm_min = m_options.clockSeconds / 60 % 60;
        local.tm_sec = m_options.clockSeconds % 60;
    }
    SendBody(connection, 2, 14,
             {static_cast<std::uint8_t>(local.tm_hour), static_cast<std::uint8_t>(local.tm_min),
              static_cast<std::uint8_t>(local.tm_sec)});
}

void DevServer::Accept(Listener& listener) {
    while (std::unique_ptr<platform::TcpSocket> socket = listener.socket.Accept()) {
        Connection& connection = m_connections[m_nextId];
        connection.id = m_nextId++;
        connection.role = listener.role;
        connection.socket = std::move(socket);
        m_lastId = connection.id;
        Print("accept %d", connection.id);
        const long long now = NowMs();
        if (!m_options.manual) {
            m_random = m_random * 1103515245u + 12345u;
            const std::uint16_t seed =
                m_options.fixedSeed ? m_options.seed : static_cast<std::uint16_t>(m_random >> 16);
            SendSeed(connection, seed);
            if (connection.role != "login") {
                SendTime(connection);
            }
            connection.nextKeepAliveMs = now + m_options.keepAliveMs;
            connection.nextTimeMs = now + m_options.timeMs;
        }
        WriteTo(connection);
    }
}

void DevServer::HandleBody(Connection& connection, std::vector<std::uint8_t>& body) {
    connection.unscrambler.Apply(body);
    if (body.size() < 2) {
        Print("short %d %zu", connection.id, body.size());
        return;
    }
    const unsigned opcode = body[0] | (body[1] << 8);
    const unsigned department = opcode >> 10;
    const unsigned command = opcode & 0x3FF;
    Print("recv %d %u %u %zu %s", connection.id, department, command, body.size(),
          ToHex(body.data() + 2, body.size() - 2).c_str());
    if (department == 2 && command == 4) {
        SendBody(connection, 2, 5, {}); // a client asking: answer it
    }
    if (m_options.manual) {
        return;
    }
    const std::vector<std::uint8_t> payload(body.begin() + 2, body.end());
    if (PlayFault(connection, department, command, payload)) {
        return;
    }
    std::string note;
    if (connection.role == "zone") {
        for (const DevReply& reply :
             m_zone.Handle(connection.id, department, command, payload, note)) {
            SendBody(connection, reply.department, reply.command, reply.payload);
        }
        if (!note.empty()) {
            Print("zone %d %s", connection.id, note.c_str());
        }
        // The map is ready: the scenario's timers run from now for this connection.
        if (department == 6 && command == 3) {
            m_scenario.Start(connection.id, NowMs(), m_zone.MapOf(connection.id));
            if (m_options.combatPaceMs >= 0 && !m_zone.KeepsCrowdOut(connection.id)) {
                StartCombat(connection, NowMs(), m_options.combatPaceMs);
            }
        }
        // The side inventories ask for their pages at every map entry: without a scenario
        // that keeps goods for the player, the pages are empty.
        if (!m_scenario.Answers(department, command, payload, m_zone.MapOf(connection.id))) {
            if (const std::optional<DevReply> page = DevZone::EmptySidePage(department, command)) {
                SendBody(connection, page->department, page->command, page->payload);
            }
        }
        bool targetAnswered = false;
        for (const DevScenario::Fired& fired :
             m_scenario.OnMessage(department, command, payload, connection.id, NowMs(), m_zone.MapOf(connection.id))) {
            PlayScenario(connection, fired);
            targetAnswered = targetAnswered || (fired.reply.department == 9 && fired.reply.command == 2);
        }
        // A targeting the scenario does not answer itself gets the target's values.
        if (department == 9 && command == 1 && !targetAnswered) {
            if (const std::optional<DevReply> info = DevZone::TargetInfo(payload)) {
                SendBody(connection, info->department, info->command, info->payload);
            }
        }
        RelayChat(connection, department, command, payload);
        return;
    }
    if (connection.role != "login" && connection.role != "world") {
        return;
    }
    const bool login = connection.role == "login";
    const std::vector<DevReply> replies = login
                                              ? m_login.Handle(department, command, payload, note)
                                              : m_world.Handle(department, command, payload, note);
    if (!note.empty()) {
        Print("%s %d %s", login ? "login" : "world", connection.id, note.c_str());
    }
    for (const DevReply& reply : replies) {
        SendBody(connection, reply.department, reply.command, reply.payload);
    }
    if (!login) {
        // Scenario rules answer the world manager's requests too (the kingdom-quest lists),
        // on the world manager's connection.
        for (const DevScenario::Fired& fired : m_scenario.OnMessage(department, command, payload, connection.id, NowMs())) {
            PlayScenario(connection, fired);
        }
        RelayChat(connection, department, command, payload);
    }
}

std::uint16_t DevServer::LevelOf(const std::string& name) const {
    for (const DevChar& character : m_login.Chars()) {
        if (character.name == name) {
            return character.level;
        }
    }
    return 1;
}

void DevServer::SendTo(const std::vector<std::pair<int, DevReply>>& messages) {
    for (const auto& [id, reply] : messages) {
        const auto found = m_connections.find(id);
        if (found != m_connections.end()) {
            SendBody(found->second, reply.department, reply.command, reply.payload);
        }
    }
}

void DevServer::RelayChat(Connection& connection, unsigned department, unsigned command,
                          const std::vector<std::uint8_t>& payload) {
    std::string note;
    if (connection.role == "world") {
        if (department == 4 && command == 1) {
            m_chat.NoteCharacter(connection.id, m_world.StartedName());
        } else if (department == 8 && command == 12) {
            SendTo(m_chat.Whisper(connection.id, payload, note));
        } else {
            SendTo(m_social.Handle(connection.id, department, command, payload, note));
        }
    } else if (department == 6 && command == 3) {
        SendTo(m_zone.Meet(connection.id));
    } else if (department == 19) {
        SendTo(m_trade.Handle(connection.id, command, payload, note));
    } else if (department == 43) {
        SendTo(m_dice.Handle(connection.id, m_zone.HandleOf(connection.id), command, payload, NowMs(), note));
    } else if (department == DevGambleDice::kDepartment) {
        SendTo(m_gambleDice.Handle(connection.id, m_zone.HandleOf(connection.id), command, payload, NowMs(), note));
        std::string banked;
        SendTo(m_bank.Handle(connection.id, command, payload, banked));
        note += note.empty() || banked.empty() ? banked : "; " + banked;
    } else if (department == 8 && command == 1) {
        if (const std::optional<DevReply> line =
                DevChat::Say(m_zone.HandleOf(connection.id), payload)) {
            std::vector<std::pair<int, DevReply>> messages;
            for (int id : m_zone.InSight(connection.id)) {
                messages.emplace_back(id, *line);
            }
            note = "say to " + std::to_string(messages.size());
            SendTo(messages);
        }
    } else if (department == 26) {
        SendTo(m_store.Handle(connection.id, command, payload, note));
    } else if (department == 8 && command == 10 && payload.size() == 2) {
        // A talk to a walker opens its NPC menu (8/28: the NPC's mob id).
        const std::uint16_t handle = static_cast<std::uint16_t>(payload[0] | payload[1] << 8);
        const int index = handle - DevWalkers::kFirstHandle;
        if (index >= 0 && index < DevWalkers::kWalkerCount) {
            const std::uint16_t mob = DevWalkers::MobIdOf(index);
            SendBody(connection, 8, 28, {static_cast<std::uint8_t>(mob), static_cast<std::uint8_t>(mob >> 8)});
            note = "npc menu " + std::to_string(mob);
        }
    } else if (department == 8 && command == 32 && payload.size() == 1) {
        // An emote plays for everyone on the map, the one who asked included (8/33:
        // the actor's handle, then the action view row).
        const std::uint16_t handle = m_zone.HandleOf(connection.id);
        const DevReply emote{8, 33, {static_cast<std::uint8_t>(handle), static_cast<std::uint8_t>(handle >> 8),
                                     payload[0]}};
        std::vector<std::pair<int, DevReply>> messages;
        for (int id : m_zone.InSight(connection.id)) {
            messages.emplace_back(id, emote);
        }
        note = "emote " + std::to_string(payload[0]) + " to " + std::to_string(messages.size());
        SendTo(messages);
    } else if (department == 8 && command == 34 && payload.size() == 3) {
        // An emote played again from where it stands: the others see it from that time
        // (8/35: the actor's handle, the row, the milliseconds).
        const std::uint16_t handle = m_zone.HandleOf(connection.id);
        const DevReply emote{8, 35, {static_cast<std::uint8_t>(handle), static_cast<std::uint8_t>(handle >> 8),
                                     payload[0], payload[1], payload[2]}};
        std::vector<std::pair<int, DevReply>> messages;
        for (int id : m_zone.InSight(connection.id)) {
            if (id != connection.id) {
                messages.emplace_back(id, emote);
            }
        }
        note = "emote " + std::to_string(payload[0]) + " again at " +
               std::to_string(payload[1] | payload[2] << 8) + " ms to " + std::to_string(messages.size());
        SendTo(messages);
    }
    if (!note.empty()) {
        Print("%s %d %s", connection.role.c_str(), connection.id, note.c_str());
    }
}

bool DevServer::PlayFault(Connection& connection, unsigned department, unsigned command,
                          const std::vector<std::uint8_t>& payload) {
    const std::string request = DevFaults::RequestOf(connection.role, department, command);
    const std::optional<DevFault> fault = m_faults.Take(request);
    if (!fault) {
        return false;
    }
    Print("fault %d %s %s", connection.id, request.c_str(), DevFaults::Describe(*fault).c_str());
    switch (fault->action) {
    case DevFaultAction::Refuse:
    case DevFaultAction::Empty: {
        const DevReply reply = DevFaults::Refusal(*fault, department, command, payload);
        SendBody(connection, reply.department, reply.command, reply.payload);
        break;
    }
    case DevFaultAction::Drop:
        connection.dropped = true; // closed once what it read has been handled
        break;
    case DevFaultAction::Silent:
        break;
    }
    return true;
}

void DevServer::ReadFrom(Connection& connection) {
    std::uint8_t buffer[65536];
    for (;;) {
        std::size_t moved = 0;
        const platform::SocketResult result =
            connection.socket->Receive(buffer, sizeof(buffer), moved);
        if (result == platform::SocketResult::WouldBlock) {
            break;
        }
        if (result != platform::SocketResult::Done) {
            CloseConnection(connection.id);
            return;
        }
        connection.reader.Feed(buffer, moved);
        std::vector<std::uint8_t> body;
        for (;;) {
            const FrameReader::Status status = connection.reader.Next(body);
            if (status == FrameReader::Status::NeedMore) {
                break;
            }
            if (status == FrameReader::Status::TooLong) {
                Print("toolong %d", connection.id);
                CloseConnection(connection.id);
                return;
            }
            if (status == FrameReader::Status::Empty) {
                Print("empty %d", connection.id);
                continue;
            }
            HandleBody(connection, body);
            if (connection.dropped) {
                CloseConnection(connection.id);
                return;
            }
        }
    }
    WriteTo(connection);
}

void DevServer::WriteTo(Connection& connection) {
    while (!connection.out.empty()) {
        std::size_t moved = 0;
        const platform::SocketResult result =
            connection.socket->Send(connection.out.data(), connection.out.size(), moved);
        if (result == platform::SocketResult::WouldBlock) {
            return;
        }
        if (result != platform::SocketResult::Done) {
            CloseConnection(connection.id);
            return;
        }
        connection.out.erase(connection.out.begin(),
                             connection.out.begin() + static_cast<std::ptrdiff_t>(moved));
    }
}

void DevServer::CloseConnection(int id) {
    auto it = m_connections.find(id);
    if (it == m_connections.end()) {
        return;
    }
    it->second.socket->Close(0);
    m_connections.erase(it);
    SendTo(m_trade.Forget(id));
    m_dice.Forget(id);
    m_gambleDice.Forget(id);
    m_bank.Forget(id);
    SendTo(m_store.Forget(id));
    m_zone.Forget(id);
    m_sight.Stop(id);
    m_walkers.Stop(id);
    m_combat.Stop(id);
    m_scenario.Stop(id);
    SendTo(m_social.Forget(id));
    m_chat.Forget(id);
    Print("closed %d", id);
}

std::vector<DevReply> DevServer::SightLists(int connection, long long nowMs, int paceMs) {
    if (m_sight.IsRunning(connection)) {
        return {};
    }
    // The crowd gathers round where the zone login put the character.
    const DevZone::MapPoint place = m_zone.PlaceOf(connection);
    std::vector<DevReply> lists =
        m_sight.Start(connection, static_cast<std::uint32_t>(std::max(place.x, 0)),
                      static_cast<std::uint32_t>(std::max(place.y, 0)), nowMs, paceMs);
    Print("zone %d sight %d players %d mobs", connection, DevSight::kPlayerCount,
          DevSight::kMobCount);
    return lists;
}

std::vector<DevReply> DevServer::WalkerLists(int connection, long long nowMs, int paceMs,
                                             std::uint32_t x, std::uint32_t y) {
    if (paceMs < 0 || m_walkers.IsRunning(connection)) {
        return {};
    }
    Print("zone %d walkers %d", connection, DevWalkers::kWalkerCount);
    return m_walkers.Start(connection, x, y, nowMs, paceMs);
}

void DevServer::StartWalkers(Connection& connection, long long nowMs, int paceMs, std::uint32_t x,
                             std::uint32_t y) {
    for (const DevReply& reply : WalkerLists(connection.id, nowMs, paceMs, x, y)) {
        SendBody(connection, reply.department, reply.command, reply.payload);
    }
}

void DevServer::StartSight(Connection& connection, long long nowMs, int paceMs) {
    for (const DevReply& reply : SightLists(connection.id, nowMs, paceMs)) {
        SendBody(connection, reply.department, reply.command, reply.payload);
    }
}

void DevServer::PlayScenario(Connection& connection, const DevScenario::Fired& fired) {
    if (!fired.linkMap.empty()) {
        Link(connection, fired.linkMap, fired.linkOther);
        return;
    }
    Print("scenario %d %u %u", connection.id, fired.reply.department, fired.reply.command);
    // The gamble table's join without a body seats the player at the table, which answers.
    if (connection.role == "zone" &&
        DevGambleDice::IsSeatLine(fired.reply.department, fired.reply.command, fired.reply.payload)) {
        std::string note;
        SendTo(m_gambleDice.Seat(connection.id, m_zone.HandleOf(connection.id), NowMs(), note));
        Print("zone %d %s", connection.id, note.c_str());
        return;
    }
    SendBody(connection, fired.reply.department, fired.reply.command, fired.reply.payload);
}

bool DevServer::Link(Connection& connection, const std::string& map, bool otherServer) {
    std::uint16_t port = 0;
    for (const auto& listener : m_listeners) {
        if (listener->role == "zone") {
            port = listener->socket.GetPort();
        }
    }
    std::string note;
    const std::optional<DevReply> link =
        connection.role == "zone"
            ? m_zone.Link(connection.id, map, otherServer, "127.0.0.1", port, note)
            : std::nullopt;
    Print("zone %d %s", connection.id, note.empty() ? "link off the zone role" : note.c_str());
    if (!link) {
        return false;
    }
    // The crowd, the walkers and the combat scene gather again round the new place when the
    // client reports the map ready.
    m_sight.Stop(connection.id);
    m_walkers.Stop(connection.id);
    m_combat.Stop(connection.id);
    SendBody(connection, link->department, link->command, link->payload);
    return true;
}

void DevServer::StartCombat(Connection& connection, long long nowMs, int paceMs) {
    const DevZone::MapPoint place = m_zone.PlaceOf(connection.id);
    const std::vector<DevReply> replies =
        m_combat.Start(connection.id, static_cast<std::uint32_t>(std::max(place.x, 0)),
                       static_cast<std::uint32_t>(std::max(place.y, 0)), nowMs, paceMs);
    if (!replies.empty()) {
        Print("zone %d combat texts", connection.id);
    }
    for (const DevReply& reply : replies) {
        SendBody(connection, reply.department, reply.command, reply.payload);
    }
}

void DevServer::RunTimers(long long nowMs) {
    if (m_options.manual) {
        return;
    }
    // The timed scenarios' messages, each to its connection while it is open.
    const auto send = [this](const auto& timed) {
        for (const auto& [id, reply] : timed) {
            if (Connection* connection = Find(std::to_string(id))) {
                SendBody(*connection, reply.department, reply.command, reply.payload);
            }
        }
    };
    send(m_sight.Tick(nowMs));
    send(m_walkers.Tick(nowMs));
    send(m_combat.Tick(nowMs));
    send(m_dice.Tick(nowMs));
    send(m_gambleDice.Tick(nowMs));
    for (auto& [id, connection] : m_connections) {
        if (m_options.keepAliveMs > 0 && nowMs >= connection.nextKeepAliveMs) {
            SendBody(connection, 2, 4, {});
            connection.nextKeepAliveMs = nowMs + m_options.keepAliveMs;
        }
        if (m_options.timeMs > 0 && nowMs >= connection.nextTimeMs) {
            SendTime(connection);
            connection.nextTimeMs = nowMs + m_options.timeMs;
        }
    }
    for (const auto& [id, fired] : m_scenario.Tick(nowMs)) {
        if (Connection* connection = Find(std::to_string(id))) {
            PlayScenario(*connection, fired);
        }
    }
    std::vector<int> ids;
    for (auto& [id, connection] : m_connections) {
        ids.push_back(id);
    }
    for (int id : ids) {
        if (Connection* connection = Find(std::to_string(id))) {
            WriteTo(*connection);
        }
    }
}

bool DevServer::HandleCommandLine(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    std::string id;
    if (!(in >> command)) {
        return true;
    }
    if (command == "quit") {
        Print("ok quit");
        m_quit = true;
        return true;
    }
    if (command == "scenario") {
        std::string path, error;
        in >> path;
        if (!m_scenario.LoadFile(path, error)) {
            Print("error %s", error.c_str());
            return false;
        }
        Print("ok scenario");
        return true;
    }
    if (command == "fault") {
        std::string fault, error;
        in >> fault;
        if (!m_faults.Arm(fault, error)) {
            Print("error %s", error.c_str());
            return false;
        }
        Print("ok fault");
        return true;
    }
    in >> id;
    Connection* connection = Find(id);
    if (!connection) {
        Print("error no connection %s", id.c_str());
        return false;
    }
    if (command == "seed") {
        unsigned value = 0;
        if (!(in >> value) || value > 0xFFFF) {
            Print("error bad seed");
            return false;
        }
        SendSeed(*connection, static_cast<std::uint16_t>(value));
    } else if (command == "sight") {
        int pace = 0;
        if (!(in >> pace) || pace < 0 || connection->role != "zone") {
            Print("error bad sight");
            return false;
        }
        StartSight(*connection, NowMs(), pace);
    } else if (command == "link") {
        std::string kind, map;
        if (!(in >> kind >> map) || (kind != "same" && kind != "other") ||
            !Link(*connection, map, kind == "other")) {
            Print("error bad link");
            return false;
        }
    } else if (command == "walkers") {
        int pace = 0;
        if (!(in >> pace) || pace < 0 || connection->role != "zone") {
            Print("error bad walkers");
            return false;
        }
        // Round the character's place, or round the point given.
        const DevZone::MapPoint place = m_zone.PlaceOf(connection->id);
        long long x = std::max(place.x, 0);
        long long y = std::max(place.y, 0);
        if (in >> x) {
            if (!(in >> y) || x < 0 || y < 0 || x > 0xFFFFFFFFLL || y > 0xFFFFFFFFLL) {
                Print("error bad walkers");
                return false;
            }
        }
        StartWalkers(*connection, NowMs(), pace, static_cast<std::uint32_t>(x),
                     static_cast<std::uint32_t>(y));
    } else if (command == "walkstep") {
        if (!m_walkers.IsRunning(connection->id)) {
            Print("error no walkers");
            return false;
        }
        for (const DevReply& reply : m_walkers.StepAll(connection->id)) {
            SendBody(*connection, reply.department, reply.command, reply.payload);
        }
    } else if (command == "combat") {
        int pace = 0;
        if (!(in >> pace) || pace < 0 || connection->role != "zone") {
            Print("error bad combat");
            return false;
        }
        StartCombat(*connection, NowMs(), pace);
    } else if (command == "keepalive") {
        SendBody(*connection, 2, 4, {});
    } else if (command == "time") {
        unsigned hour = 0, minute = 0, second = 0;
        if (!(in >> hour >> minute >> second) || hour > 255 || minute > 255 || second > 255) {
            Print("error bad time");
            return false;
        }
        SendBody(*connection, 2, 14,
                 {static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute),
                  static_cast<std::uint8_t>(second)});
    } else if (command == "send") {
        unsigned department = 0, command2 = 0;
        std::string hex;
        std::vector<std::uint8_t> payload;
        if (!(in >> department >> command2) || department > 63 || command2 > 1023) {
            Print("error bad opcode");
            return false;
        }
        if ((in >> hex) && !platform::ParseHexBytes(hex, payload)) {
            Print("error bad hex");
            return false;
        }
        SendBody(*connection, department, command2, payload);
    } else if (command == "raw") {
        std::string hex;
        std::vector<std::uint8_t> bytes;
        if (!(in >> hex) || !platform::ParseHexBytes(hex, bytes)) {
            Print("error bad hex");
            return false;
        }
        connection->out.insert(connection->out.end(), bytes.begin(), bytes.end());
    } else if (command == "index") {
        unsigned index = 0;
        if (!(in >> index)) {
            Print("error bad index");
            return false;
        }
        connection->unscrambler.SetIndex(index);
    } else if (command == "pause") {
        connection->paused = true;
    } else if (command == "resume") {
        connection->paused = false;
    } else if (command == "close") {
        CloseConnection(connection->id);
        Print("ok close");
        return true;
    } else {
        Print("error unknown command %s", command.c_str());
        return false;
    }
    const int connectionId = connection->id;
    WriteTo(*connection);
    if (m_connections.count(connectionId) && !connection->out.empty()) {
        // Bytes the socket could not take yet go out as soon as it can; the command is
        // answered once they left.
        std::vector<platform::PollEntry> entries(1);
        entries[0].handle = connection->socket->GetHandle();
        entries[0].wantWrite = true;
        const long long deadline = NowMs() + 5000;
        while (m_connections.count(connectionId) && !connection->out.empty() &&
               NowMs() < deadline) {
            platform::Poll(entries, 100);
            WriteTo(*connection);
        }
    }
    Print("ok %s", command.c_str());
    return true;
}

bool DevServer::Listen() {
    const bool all = m_options.role == "all";
    const std::vector<std::string> roles = all ? std::vector<std::string>{"login", "world", "zone"}
                                               : std::vector<std::string>{m_options.role};
    for (const std::string& role : roles) {
        auto listener = std::make_unique<Listener>();
        listener->role = role;
        const std::uint16_t port = !all || role == "login" ? m_options.port : 0;
        if (!listener->socket.Listen(port)) {
            Print("error cannot listen on port %u", port);
            return false;
        }
        m_listeners.push_back(std::move(listener));
    }
    if (all) {
        // The roles hand out each other's ports.
        m_login.SetWorldServer("127.0.0.1", m_listeners[1]->socket.GetPort());
        m_world.SetZoneServer("127.0.0.1", m_listeners[2]->socket.GetPort());
    }
    for (const auto& listener : m_listeners) {
        Print("listening %u %s", listener->socket.GetPort(), listener->role.c_str());
    }
    return true;
}

int DevServer::Run() {
    if (!Listen()) {
        return 1;
    }
    const long long endMs = NowMs() + static_cast<long long>(m_options.maxSeconds) * 1000;
    while (!m_quit) {
        const long long now = NowMs();
        if (now >= endMs) {
            Print("timeout");
            break;
        }
        RunTimers(now);
        std::vector<platform::PollEntry> entries;
        std::vector<int> ids;
        for (const auto& listener : m_listeners) {
            platform::PollEntry listen;
            listen.handle = listener->socket.GetHandle();
            listen.wantRead = true;
            entries.push_back(listen);
        }
        if (m_options.readStdin) {
            platform::PollEntry input;
            input.handle = platform::kStandardInput;
            input.wantRead = true;
            entries.push_back(input);
        }
        for (auto& [id, connection] : m_connections) {
            platform::PollEntry entry;
            entry.handle = connection.socket->GetHandle();
            entry.wantRead = !connection.paused;
            entry.wantWrite = !connection.out.empty();
            entries.push_back(entry);
            ids.push_back(id);
        }
        if (platform::Poll(entries, 50) < 0) {
            Print("error poll");
            return 1;
        }
        std::size_t next = 0;
        for (const auto& listener : m_listeners) {
            if (entries[next++].readable) {
                Accept(*listener);
            }
        }
        if (m_options.readStdin) {
            const platform::PollEntry& input = entries[next++];
            if (input.readable || input.hangup) {
                char buffer[4096];
                const std::ptrdiff_t count =
                    platform::ReadSomeSystemFile(platform::kStandardInput, buffer, sizeof(buffer));
                if (count <= 0) {
                    break; // the test that drives us has gone
                }
                m_stdinBuffer.append(buffer, static_cast<std::size_t>(count));
                std::size_t end = 0;
                while (!m_quit && (end = m_stdinBuffer.find('\n')) != std::string::npos) {
                    const std::string line = m_stdinBuffer.substr(0, end);
                    m_stdinBuffer.erase(0, end + 1);
                    HandleCommandLine(line);
                }
            }
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const platform::PollEntry& entry = entries[next + i];
            Connection* connection = Find(std::to_string(ids[i]));
            if (!connection) {
                continue;
            }
            if (entry.writable) {
                WriteTo(*connection);
            }
            connection = Find(std::to_string(ids[i]));
            if (connection && !connection->paused && (entry.readable || entry.hangup)) {
                ReadFrom(*connection);
            }
        }
    }
    while (!m_connections.empty()) {
        CloseConnection(m_connections.begin()->first);
    }
    return 0;
}

} // namespace devserver
