// The link the dialog tests drive: Connect opens the port of the scripted instrument (or
// fails as told), SendFiles keeps the chain's paths and sends one acknowledged block per file
// through the base's exchange, Disconnect clears the connected field, and GetFileList hands
// over copies of fixed records. Every call is counted in order.
#pragma once

#include "instdrv/commbase.h"

#include <functional>
#include <string>
#include <vector>

namespace instdrv_test {

class TestLink : public CommBase {
public:
    using CommBase::CommBase;

    int Disconnect() override {
        calls.push_back("Disconnect");
        if (onDisconnect) onDisconnect();
        connected = 0;
        return 1;
    }
    int Connect() override {
        calls.push_back("Connect");
        if (failConnect) {
            SetError("Error opening port.");
            return 0;
        }
        if (!port && !OpenPort()) return 0;
        connected = 1;
        return 1;
    }
    int SendFiles(SendFileNode* files) override {
        calls.push_back("SendFiles");
        sentChainLength = 0;
        for (SendFileNode* node = files; node; node = node->next) {
            ++sentChainLength;
            sentPaths.push_back(node->path);
            if (!SendBuffer(node->path, 8)) return 0;
        }
        return 1;
    }
    int ReceiveFile(DeviceFileRecord* file) override {
        calls.push_back("ReceiveFile");
        return onReceive ? onReceive(file) : 0;
    }
    int DeleteFile(const char*) override { return 0; }
    int GetFileList(const uint32_t* kinds, DeviceFileRecord** list) override {
        calls.push_back("GetFileList");
        askedKinds = kinds;
        askedTries = tries;
        if (failList) {
            SetError("Error getting response");
            return 0;
        }
        DeviceFileRecord** tail = list;
        for (const DeviceFileRecord& record : records) {
            DeviceFileRecord* copy = new DeviceFileRecord(record);
            copy->next = nullptr;
            *tail = copy;
            tail = &copy->next;
        }
        *tail = nullptr;
        return 1;
    }

    std::function<void()> onDisconnect;
    std::function<int(DeviceFileRecord*)> onReceive;
    bool failConnect = false;
    bool failList = false;
    std::vector<DeviceFileRecord> records;
    std::vector<std::string> calls;
    std::vector<std::string> sentPaths;
    int sentChainLength = -1;
    const uint32_t* askedKinds = nullptr;
    int askedTries = 0;
};

inline void FreeRecords(DeviceFileRecord* list) {
    FreeDeviceFileRecords(list);
}

} // namespace instdrv_test
