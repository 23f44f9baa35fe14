#pragma once
// The development server's world-manager role: the login with the account name and the
// session key that the login role's world choice handed out, answered with the account's
// characters from the store (the "char" lines of the accounts file, DevLogin.h) as
// 130-byte slot records, or refused.

#include "tools/devserver/DevHairShop.h"
#include "tools/devserver/DevLogin.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

class DevWorldMgr {
public:
    // The store and the worlds come from the login role's file.
    explicit DevWorldMgr(const DevLogin& login) : m_login(login) {}
    // With a store it may write: creation requests add their characters to it.
    explicit DevWorldMgr(DevLogin& login) : m_login(login), m_store(&login) {}

    // The answers to one client message, and a line for the log (empty: none). A login
    // is accepted when the account exists and the key is the one of a listed world: 8/17
    // then 3/20 with a new session number; otherwise 3/21 with the refusal code.
    std::vector<DevReply> Handle(unsigned department, unsigned command,
                                 const std::vector<std::uint8_t>& payload, std::string& note);

    // The character list body: session number, count, the account's records in slot
    // order (at most 255).
    std::vector<std::uint8_t> CharList(const std::string& account, std::uint16_t session) const;
    // One 130-byte slot record.
    static std::vector<std::uint8_t> SlotRecord(const DevChar& character, std::uint32_t number);

    // 5/1, the creation request of the logged-in account (DevCharCreate.cpp): a new
    // character in the requested slot answered with 5/6 and its slot record; 5/4 with a
    // refusal code for a short body, no login or a read-only store (133), a name in use
    // (130) or a slot that is taken or out of range (131).
    std::vector<DevReply> HandleCreate(const std::vector<std::uint8_t>& payload,
                                       std::string& note);

private:
    const DevLogin& m_login;
    DevLogin* m_store = nullptr;
    // The account of the last accepted login on this role.
    std::string m_account;
    std::uint16_t m_nextSession = 1;

    // The hair shop: its coupons and looks changes; the leave request 3/31 is answered
    // with the character list of the account logged in.
    DevHairShop m_hairShop;
};

} // namespace devserver
