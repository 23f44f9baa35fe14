/*
 * Runs named sequences of one-shot timers for a character, one sequence at a time. Start finds a
 * sequence by name and makes it the running one; Update passes the time to its parts, whose
 * callbacks reach the character through process-wide hooks, and lets it go when no part is active.
 * Sequences and parts are reference counted, and the containers here hold them by smart pointer.
 */
#include "effects/DirectionControllers.h"

#include <utility>

namespace {

DirectionCharHooks& DirectionHooks() {
    static DirectionCharHooks s_kDirectionHooks;
    return s_kDirectionHooks;
}

TimerController* MakeDirectionPart(const char* pcArgument, float fDelay,
                                   const TimerController::Callback& kCallback) {
    auto* pkPart = new TimerController;
    pkPart->SetName(pcArgument);
    pkPart->SetTime(fDelay); // remaining time and interval
    pkPart->SetRepeatCount(1);
    pkPart->SetCallback(kCallback);
    return pkPart;
}

} // namespace

void SetDirectionCharHooks(DirectionCharHooks kHooks) { DirectionHooks() = std::move(kHooks); }

const DirectionCharHooks& GetDirectionCharHooks() { return DirectionHooks(); }

void DirectionController::AddPart(TimerController* pkPart) {
    if (pkPart) {
        m_kParts.emplace_back(pkPart);
    }
}

void DirectionController::Start() {
    for (const auto& spPart : m_kParts) {
        spPart->Start(true);
    }
}

void DirectionController::Update(float fTime) {
    for (const auto& spPart : m_kParts) {
        spPart->Update(fTime);
    }
}

bool DirectionController::IsActive() const {
    for (const auto& spPart : m_kParts) {
        if (spPart->IsActive()) {
            return true;
        }
    }
    return false;
}

// A refused sequence that nobody else references is deleted on return, so a caller without its own
// reference must not touch it after false.
bool DirectionControllers::Add(const std::string& kName, DirectionController* pkSequence) {
    DirectionControllerPtr spOffered = pkSequence; // released here when refused
    if (!pkSequence || m_kSequences.count(kName)) {
        return false;
    }
    m_kSequences.emplace(kName, spOffered);
    return true;
}

DirectionController* DirectionControllers::Find(const std::string& kName) const {
    const auto it = m_kSequences.find(kName);
    return it == m_kSequences.end() ? nullptr : it->second.Get();
}

bool DirectionControllers::Start(const std::string& kName) {
    if (m_spRunning) {
        return false;
    }
    DirectionController* pkSequence = Find(kName);
    if (!pkSequence) {
        return false;
    }
    // Stays set while the parts' callbacks run, so a Start made from inside a callback returns
    // false.
    m_spRunning = pkSequence;
    pkSequence->Start();
    return true;
}

void DirectionControllers::Update(float fTime) {
    if (!m_spRunning) {
        return;
    }
    // A part's callback may start or drop things on the character: hold the sequence.
    DirectionControllerPtr spRunning = m_spRunning;
    spRunning->Update(fTime);
    // A sequence without parts is never active and is dropped at its first update.
    if (!spRunning->IsActive()) {
        m_spRunning = nullptr;
    }
}

// The returned set has no reference yet: the caller has to put it in a smart pointer. The
// callbacks capture the character's address, so the set must not be updated once the character is
// gone.
DirectionControllers* BuildMetamorphosisDirections(Char& kChar) {
    Char* pkChar = &kChar;
    const TimerController::Callback kPlay = [pkChar](const char* pcAction) {
        // Looked up when the part fires, so hooks installed after the set was built still take
        // effect.
        if (DirectionHooks().m_kPlayAction) {
            DirectionHooks().m_kPlayAction(*pkChar, pcAction);
        }
    };
    const TimerController::Callback kEnd = [pkChar](const char*) {
        if (DirectionHooks().m_kEndMetamorphosis) {
            DirectionHooks().m_kEndMetamorphosis(*pkChar);
        }
    };
    auto* pkSet = new DirectionControllers;
    DirectionControllerPtr spIn = new DirectionController;
    spIn->AddPart(MakeDirectionPart("Metamorphosis", 0.0f, kPlay));
    spIn->AddPart(MakeDirectionPart("bird_idle", 2.0f, kPlay));
    pkSet->Add("Metamorphosis", spIn);
    DirectionControllerPtr spOut = new DirectionController;
    spOut->AddPart(MakeDirectionPart("UnMetamorphosis", 0.0f, kPlay));
    // kEnd ignores its argument, so this name selects nothing.
    spOut->AddPart(MakeDirectionPart("dummy", 2.0f, kEnd));
    pkSet->Add("UnMetamorphosis", spOut);
    return pkSet;
}
