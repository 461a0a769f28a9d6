#pragma once

// Doubles of the library lists' and scene memory's seams: a user store whose
// rights and preferences the tests set, and a messenger that records what
// would be shown and answers confirmations on request.

#include "console/params/CPrmRW.h"
#include "console/screens/library/CLibMessenger.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace test {

// User parameters by address (0 for any other).
class CFakeUserStore : public CPrmRW {
public:
    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override
    {
        resolved.address = address;
        return true;
    }
    [[nodiscard]] std::int32_t GetResolved(const SPrmResolved& resolved) override
    {
        const auto it = values.find(resolved.address);
        return it == values.end() ? 0 : it->second;
    }
    std::map<prm::Address, std::int32_t> values;
};

struct SConfirmation {
    std::string text;
    std::string question;
    std::string button;
    CLibMessenger::Action onOK;
};

template <class TBase>
class CRecordingMessengerT : public TBase {
public:
    void Caution(const char* text) override { cautions.emplace_back(text); }
    void Error(const char* text) override { errors.emplace_back(text); }
    void Confirm(const char* text, const char* question, const char* button, CLibMessenger::Action onOK) override
    {
        confirms.push_back({text, question != nullptr ? question : "", button, std::move(onOK)});
    }
    void ShowResult(int code) override { results.push_back(code); }
    void OpenStoreWindow(int number, CHMIWindow*) override { storeWindows.push_back(number); }
    void OpenNameEditWindow(int row, CHMIWindow*) override { nameWindows.push_back(row); }
    void CloseWindowChain(CHMIWindow*) override { ++chainsClosed; }
    void CloseOpener(CHMIWindow*) override { ++openersClosed; }
    // Answers the last confirmation with OK.
    void AnswerOK()
    {
        ASSERT_FALSE(confirms.empty());
        CLibMessenger::Action run = confirms.back().onOK;
        run();
    }

    std::vector<std::string> cautions;
    std::vector<std::string> errors;
    std::vector<SConfirmation> confirms;
    std::vector<int> results;
    std::vector<int> storeWindows;
    std::vector<int> nameWindows;
    int chainsClosed = 0;
    int openersClosed = 0;
};

using CRecordingMessenger = CRecordingMessengerT<CLibMessenger>;

} // namespace test
