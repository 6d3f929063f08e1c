// A WRQ-series receiver on the scripted instrument, written from the receiver's sentence and
// byte tables: "$PASH" sentences ended by CR LF answered with "$PASHR" replies, host mode
// after "$PASHS,HOS" with the identify (0x02) and read-memory (0x04) exchanges over a memory
// image, and a zero byte that ends host mode. Sessions are listed in order; the one after the
// last has a word count of 0.
#pragma once

#include "scripted_instrument.h"

#include <stdint.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace instdrv_test {

struct WrqSession {
    std::string site; // 4 characters as the header holds them
    int16_t week;
    int32_t seconds;
    uint32_t startAddress; // word address in the image
    uint32_t words;
};

class WrqReceiverEmulator {
public:
    // A memory image of the given words, its bytes from the seed.
    WrqReceiverEmulator(ScriptedInstrument& instrument, uint32_t imageWords, uint32_t seed);

    // The 80-byte header of a session number (zeros past the last session).
    std::string Header(uint32_t session) const;
    // Bytes of the image from a word address.
    std::string Words(uint32_t address, uint32_t count) const;

    std::vector<WrqSession> sessions;
    std::string rid = "UZ,00,0A,R,1A,,0"; // the RID reply's fields
    std::string ion;                      // 76 bytes
    // Replies that do not begin "$PASHR" given to the next so many of a sentence.
    std::map<std::string, int> junkReplies;
    // Sentences without a reply.
    std::map<std::string, bool> silent;
    // Identify requests from this session number on go unanswered (-1: all answered).
    int silentFromSession = -1;
    // What a hostile receiver makes of a reply before it goes (empty: silence): told what the
    // reply answers ("sentence $PASHQ,RID", "header 3", "read 4010") and the reply.
    std::function<std::string(const std::string& what, const std::string& reply)> tamper;
    // Sentences heard, without CR LF; every read-memory request as (address, count).
    std::vector<std::string> sentences;
    std::vector<std::pair<uint32_t, uint32_t>> reads;
    bool hostMode = false;

private:
    void Take(ScriptedInstrument& self, const std::string& bytes, DWORD at);
    void Sentence(ScriptedInstrument& self, const std::string& text, DWORD at);
    void HostByte(ScriptedInstrument& self, uint8_t byte, DWORD at);
    void Reply(ScriptedInstrument& self, const std::string& what, const std::string& reply, DWORD at);

    std::string image_;
    std::string line_;
    enum class HostState { kIdle, kSessionNumber, kReadRequest } hostState_ = HostState::kIdle;
    std::string request_;
};

} // namespace instdrv_test
